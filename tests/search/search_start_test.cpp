// A whole search from "go" to "bestmove" in the test process, with the
// clock, the input and the book behind their seams: the lines of each
// iteration, MultiPV and the skill level, the root's mates, values cut short
// by a stop, the clock rules as properties, the rules that end a search
// early, pondering, the book and the search log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/move_text.h"
#include "board/position_text.h"
#include "search/book.h"
#include "search/root_candidates.h"
#include "search/search_flags.h"
#include "search/search_start.h"
#include "search/skill_level.h"
#include "search/time_budget.h"
#include "support/board_fixtures.h"
#include "support/reference_rules.h"
#include "support/search_seams.h"
#include "support/temp_directory.h"
#include "usi/engine_options.h"
#include "usi/search_setup.h"
#include "usi/search_texts.h"

using namespace vek;
using fixtures::FakeClock;
using fixtures::ScriptedInput;
using Lines = std::vector<std::string>;

namespace {

// The options a search reads, set for one test and put back afterwards. A
// small table cleared by the first search, no book and one thread unless the
// test says otherwise.
class OptionScope {
public:
    explicit OptionScope(std::initializer_list<std::pair<const char*, const char*>> values = {})
        : saved(engineOptions()) {
        for (const auto& [name, value] : {std::pair{"Hash", "4"}, {"Clear Hash", "true"}, {"OwnBook", "false"}, {"Threads", "1"}})
            engineOptions()[name].setValue(value);
        for (const auto& [name, value] : values) engineOptions()[name].setValue(value);
    }
    ~OptionScope() { engineOptions() = saved; }

private:
    EngineOptions saved;
};

Lines splitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

struct SearchRun {
    Lines lines;
    bool goOn = true;

    std::string bestMoveWord() const {
        if (lines.empty() || !startsWith(lines.back(), "bestmove ")) return "<no bestmove>";
        std::istringstream words(lines.back().substr(9));
        std::string word;
        words >> word;
        return word;
    }
    // The "info depth N" lines that open each iteration.
    std::vector<int> iterations() const {
        std::vector<int> depths;
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string info, depth, extra;
            int n = 0;
            if (words >> info >> depth >> n && info == "info" && depth == "depth" && !(words >> extra))
                depths.push_back(n);
        }
        return depths;
    }
    Lines pvLinesOfDepth(int depth) const {
        // Appended, not added up: GCC 12 warns falsely on "literal" + std::string there.
        std::string prefix = "info depth ";
        prefix += std::to_string(depth);
        prefix += " seldepth ";
        Lines found;
        for (const std::string& line : lines)
            if (startsWith(line, prefix)) found.push_back(line);
        return found;
    }
};

// One "go" on the position with a frozen clock unless the test runs its own,
// and the input the test has scripted (none by default).
SearchRun search(SearchPosition& root, const GoLimits& limits, std::vector<Move> searchMoves = {}) {
    searchMoves.push_back(MOVE_NONE);
    SearchRun run;
    ::testing::internal::CaptureStdout();
    run.goOn = runSearch(root, limits, searchMoves.data());
    run.lines = splitLines(::testing::internal::GetCapturedStdout());
    return run;
}

GoLimits depthLimit(int depth) {
    GoLimits limits;
    limits.depth = depth;
    return limits;
}

// The move word's text is a legal move of the position under the full rules.
::testing::AssertionResult isLegalAnswer(const SearchPosition& root, const std::string& word) {
    for (Move m : ref::legalEngineMoves(root.state()))
        if (moveToUsi(m) == word) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << word << " is not a legal move of " << stateToUsiText(root.state());
}

struct Root {
    explicit Root(const char* text) { fixtures::setUp(position, text); }
    Move move(const char* text) const { return usi::strToMove(text, position.state()); }
    SearchPosition position;
};

}  // namespace

TEST(SearchStart, EachIterationPrintsItsDepthAndMultiPvLines) {
    OptionScope options{{"MultiPV", "3"}};
    FakeClock clock;
    ScriptedInput input({}, false);
    Root root("startpos");
    const SearchRun run = search(root.position, depthLimit(3));
    EXPECT_EQ(run.iterations(), (std::vector<int>{1, 2, 3}));
    for (int depth = 1; depth <= 3; ++depth) {
        const Lines lines = run.pvLinesOfDepth(depth);
        ASSERT_EQ(lines.size(), 3u) << depth;
        for (int k = 0; k < 3; ++k) {
            std::string multiPv = " multipv ";
            multiPv += std::to_string(k + 1);
            multiPv += " score cp ";
            EXPECT_NE(lines[k].find(multiPv), std::string::npos) << lines[k];
        }
    }
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_TRUE(startsWith(run.lines[run.lines.size() - 2], "info nodes ")) << run.lines[run.lines.size() - 2];
    EXPECT_TRUE(isLegalAnswer(root.position, run.bestMoveWord()));
    EXPECT_NE(run.pvLinesOfDepth(3)[0].find(" pv " + run.bestMoveWord() + " "), std::string::npos);
    EXPECT_TRUE(run.goOn);
    EXPECT_EQ(optionText("Clear Hash"), "false") << "the button springs back once the table is cleared";
}

// Below level 20 four lines are searched while the option's one is printed,
// and the move played is one of them.
TEST(SearchStart, SkillLevelChoosesAmongFourLines) {
    OptionScope options{{"Skill Level", "3"}};
    FakeClock clock;
    ScriptedInput input({}, false);
    Root root("startpos");
    const SearchRun run = search(root.position, depthLimit(4));
    for (int depth = 1; depth <= 4; ++depth) EXPECT_EQ(run.pvLinesOfDepth(depth).size(), 1u) << depth;
    ASSERT_GE(rootCandidates.size(), 4u);
    std::vector<std::string> lines;
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_GT(rootCandidates[k].score, -SCORE_INFINITE) << "searched as a PV line: " << k;
        lines.push_back(moveToUsi(rootCandidates[k].move()));
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), run.bestMoveWord()), lines.end()) << run.bestMoveWord();
}

// The choice itself, with fixed draws: score + ((weakness * (best - score) +
// variance * (r mod weakness)) >> 7) decides, the first of equals wins, and
// a candidate more than 512 below the one before ends the choice.
TEST(SkillLevel, ChoiceFollowsTheDraws) {
    static std::vector<uint64_t> draws;
    static size_t next = 0;
    const auto saved = skillRandom;
    skillRandom = [] { return draws[next++ % draws.size()]; };
    Root root("startpos");
    const char* const moves[] = {"7g7f", "2g2f", "5g5f", "1g1f"};
    auto candidates = [&](std::vector<int> scores) {
        std::vector<RootCandidate> list;
        for (size_t i = 0; i < scores.size(); ++i) {
            list.emplace_back(root.move(moves[i]));
            list.back().score = scores[i];
        }
        return list;
    };
    struct Case {
        std::vector<int> scores;
        int skill;
        int64_t now;  // now mod 50 draws are skipped first
        std::vector<uint64_t> draws;
        size_t chosen;
        size_t drawsUsed;
    } const cases[] = {
        // weakness 120, variance 30: 100 + 3600 * 0 >> 7 ... the draws raise the later ones.
        {{100, 90, 80, 70}, 0, 0, {0, 119, 0, 0}, 1, 4},      // 90 + ((1200 + 30*119) >> 7) = 127 > 100
        {{100, 90, 80, 70}, 0, 0, {0, 0, 0, 0}, 0, 4},        // 100, 99, 98, 97
        {{100, 90, 80, 70}, 19, 0, {0, 81, 81, 81}, 1, 4},    // weakness 82: 90 + ((820 + 2430) >> 7) = 115
        {{100, 90, 80, 70}, 0, 2, {5, 5, 0, 119, 0, 0}, 1, 6},  // two draws skipped first
        {{100, -500, -600, -700}, 0, 0, {0, 119, 119, 119}, 0, 1},  // a gap of 600 ends it at once
        {{100, 99}, 0, 0, {0, 0}, 0, 2},                       // 100 and 99 + (120 >> 7) = 99: the first stays
    };
    for (const Case& c : cases) {
        draws = c.draws;
        next = 0;
        FakeClock clock(c.now);
        Move best = MOVE_NONE, ponder = usi::strToMove("7g7f", root.position.state());
        pickSkillLevelMove(candidates(c.scores), 4, c.skill, best, ponder);
        EXPECT_EQ(best, root.move(moves[c.chosen])) << c.scores[1] << " skill " << c.skill;
        EXPECT_EQ(ponder, MOVE_NONE);
        EXPECT_EQ(next, c.drawsUsed) << c.scores[1] << " skill " << c.skill;
    }
    skillRandom = saved;
}

// A mate the root's tests prove in the first iteration is the move played,
// at once; not when it is left out of the moves to search, and never a
// mating pawn drop, which the rules forbid.
TEST(SearchStart, RootMates) {
    OptionScope options;
    FakeClock clock;
    ScriptedInput input({}, false);
    struct Case {
        const char* position;
        std::vector<const char*> searchMoves;
        std::string played;  // empty: any legal move but the forbidden one
        const char* forbidden;
    } const cases[] = {
        {"sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1", {}, "G*5b", ""},
        {"sfen 8k/9/8G/9/9/9/9/9/7K1 b B 1", {}, "B*9i", ""},  // three plies by checks
        {"sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1", {"5i4h", "5i6h"}, "", "G*5b"},
        {"sfen 8k/9/6N1G/9/9/9/9/9/4K4 b P 1", {}, "", "P*1b"},
    };
    for (const Case& c : cases) {
        Root root(c.position);
        std::vector<Move> list;
        for (const char* text : c.searchMoves) list.push_back(root.move(text));
        const SearchRun run = search(root.position, depthLimit(c.played.empty() ? 5 : 20), list);
        if (!c.played.empty()) {
            EXPECT_EQ(run.bestMoveWord(), c.played) << c.position;
            EXPECT_EQ(run.iterations(), std::vector<int>{1}) << c.position;
        } else {
            EXPECT_NE(run.bestMoveWord(), c.forbidden) << c.position;
        }
        EXPECT_TRUE(isLegalAnswer(root.position, run.bestMoveWord())) << c.position;
        if (!list.empty()) {
            EXPECT_NE(std::find(list.begin(), list.end(), root.move(run.bestMoveWord().c_str())), list.end());
        }
    }
}

// BLACK is threatened with G*5h (the rook on 9h guarding it); only a pawn
// dropped between the rook and 5h, or on 5h, holds. With the draw value
// positive, a search cut short by the node limit returns more than any move
// is worth here: the value of the move it was searching must not count.
TEST(SearchStart, AValueCutShortByAStopIsNeverTaken) {
    OptionScope options{{"DrawValue", "100"}};
    FakeClock clock;
    ScriptedInput input({}, false);
    Root root("sfen 8k/8p/9/9/9/9/9/r8/4K4 b Pg 1");
    search(root.position, depthLimit(1));
    const uint64_t firstIteration = root.position.nodes;
    ASSERT_LT(firstIteration, 400u);
    const std::vector<std::string> holding = {"P*8h", "P*7h", "P*6h", "P*5h"};
    for (int32_t limit = int32_t(firstIteration) + 1; limit < 1000; limit += 7) {
        GoLimits limits;
        limits.nodes = limit;
        const SearchRun run = search(root.position, limits);
        EXPECT_NE(std::find(holding.begin(), holding.end(), run.bestMoveWord()), holding.end())
            << run.bestMoveWord() << " at " << limit << " nodes";
    }
}

// The clock, moved on by every reading, stands for time passing with the
// polls: the answer comes before the byoyomi ends, with the margin kept, and
// a main clock is never used beyond the budget's maximum.
TEST(SearchStart, TimeLimitsAreKept) {
    // No emergency reserve, so that the main clock's budget is a real one.
    OptionScope options{{"Emergency Base Time", "0"}, {"Emergency Move Time", "0"}};
    ScriptedInput input({}, false);
    Root root("startpos");
    struct Case {
        int32_t btime, binc, byoyomi;
        int64_t tick;
    } const cases[] = {
        {0, 0, 1000, 10}, {0, 0, 200, 3}, {3000, 0, 0, 1}, {2000, 500, 0, 4}, {400, 0, 0, 1},
    };
    for (const Case& c : cases) {
        GoLimits limits;
        limits.time = c.btime;
        limits.increment = c.binc;
        limits.moveTime = c.byoyomi;
        TimeBudget budget;
        planTimeBudget(budget, limits, root.position.gamePly, readTimeOptions());
        FakeClock clock(1000);
        FakeClock::tickOnEachRead(c.tick);
        const SearchRun run = search(root.position, limits);
        const int64_t used = FakeClock::now() - 1000;
        FakeClock::tickOnEachRead(0);
        EXPECT_TRUE(isLegalAnswer(root.position, run.bestMoveWord()));
        if (c.byoyomi > 0)
            EXPECT_LE(used, moveTimeDeadline(c.byoyomi) + 4 * c.tick) << c.byoyomi;
        else
            EXPECT_LE(used, budget.maximum + 4 * c.tick) << c.btime << " maximum " << budget.maximum;
    }
}

// With one legal move under a clock the search ends by the seventh iteration
// even when the clock never moves; two mate scores in a row end it from the
// fifth (here BLACK is mated whatever it does).
TEST(SearchStart, ClearCasesEndEarly) {
    OptionScope options;
    FakeClock clock;
    ScriptedInput input({}, false);
    GoLimits clocked;
    clocked.time = 600000;
    Root single("sfen 4k4/9/9/9/8r/9/6s2/9/8K b - 1");
    ASSERT_EQ(ref::legalEngineMoves(single.position.state()).size(), 1u);
    SearchRun run = search(single.position, clocked);
    ASSERT_FALSE(run.iterations().empty());
    EXPECT_LE(run.iterations().back(), 7);
    EXPECT_TRUE(isLegalAnswer(single.position, run.bestMoveWord()));

    Root mated("sfen 8k/8p/9/9/9/9/9/r8/4K4 b g 1");
    GoLimits infiniteTime;
    infiniteTime.time = 600000;
    run = search(mated.position, infiniteTime);
    EXPECT_EQ(run.iterations().back(), 5);
    EXPECT_TRUE(isLegalAnswer(mated.position, run.bestMoveWord()));
}

// No legal move, in check or not: the side to move has lost and resigns.
TEST(SearchStart, NoLegalMoveResigns) {
    OptionScope options;
    FakeClock clock;
    ScriptedInput input({}, false);
    for (const char* text : {"sfen 4k4/9/9/9/9/9/4s4/4g4/4K4 b - 1", "sfen 1r2k4/9/9/9/9/9/9/8r/K8 b - 1"}) {
        Root root(text);
        const SearchRun run = search(root.position, depthLimit(5));
        EXPECT_EQ(run.lines, (Lines{"info depth 0 score cp -29999", "info nodes 0 nps 0 time 1", "bestmove resign"}))
            << text;
    }
}

// A pondering or infinite search that ends by itself waits for the front
// end; "quit" or the end of input then also ends the program.
TEST(SearchStart, PonderingAndInfiniteSearchesWait) {
    OptionScope options{{"Ponder", "true"}};
    FakeClock clock;
    Root root("startpos");
    struct Case {
        bool ponder, infinite;
        Lines input;
        bool endOfInput, goOn;
    } const cases[] = {
        {true, false, {"echo x", "ponderhit"}, false, true}, {true, false, {"stop", "isready"}, false, true},
        {false, true, {"gameover lose"}, false, true},       {false, true, {"quit"}, false, false},
        {true, false, {}, true, false},
    };
    for (const Case& c : cases) {
        ScriptedInput input(c.input, c.endOfInput);
        GoLimits limits = depthLimit(2);
        limits.ponder = c.ponder;
        limits.infinite = c.infinite;
        const SearchRun run = search(root.position, limits);
        ASSERT_GE(run.lines.size(), 2u);
        EXPECT_TRUE(startsWith(run.lines.back(), "bestmove ")) << run.lines.back();
        EXPECT_TRUE(isLegalAnswer(root.position, run.bestMoveWord()));
        EXPECT_NE(run.lines.back().find(" ponder "), std::string::npos) << run.lines.back();
        EXPECT_EQ(run.goOn, c.goOn) << c.input.size();
        const Lines left(ScriptedInput::pending().begin(), ScriptedInput::pending().end());
        EXPECT_EQ(left, c.input.size() > 1 && c.input[1] == "isready" ? Lines{"isready"} : Lines{});
    }
}

// A book move is answered without a search; a pondering "go" answers it
// only after "stop" or "ponderhit".
TEST(SearchStart, BookMoves) {
    OptionScope options{{"OwnBook", "true"}};
    const fixtures::TempDirectory dir;
    const std::string path = (dir.path() / "search_start_book.txt").string();
    std::ofstream(path) << "startpos:2g2f 5\n";
    fixtures::FixedBookDraws draws({3});
    ASSERT_TRUE(loadBookFile(path));
    FakeClock clock;
    Root root("startpos");
    {
        ScriptedInput input({}, false);
        EXPECT_EQ(search(root.position, depthLimit(3)).lines, Lines{"bestmove 2g2f"});
    }
    {
        ScriptedInput input({"ponderhit", "position startpos"}, false);
        GoLimits limits = depthLimit(3);
        limits.ponder = 1;
        EXPECT_EQ(search(root.position, limits).lines, Lines{"bestmove 2g2f"});
        EXPECT_EQ(ScriptedInput::pending(), std::deque<std::string>{"position startpos"});
    }
    bookNodes.clear();
    bookIndex.clear();
    std::remove(path.c_str());
}

// The log gets a header naming the position and the limits, a line per
// iteration, and the totals with the move played; searches append.
TEST(SearchStart, SearchLog) {
    const fixtures::TempDirectory dir;
    const std::string path = (dir.path() / "search_start_log.txt").string();
    std::remove(path.c_str());
    OptionScope options{{"Use Search Log", "true"}, {"Search Log Filename", path.c_str()}};
    FakeClock clock;
    ScriptedInput input({}, false);
    Root root("startpos");
    GoLimits limits = depthLimit(2);
    limits.time = 1234;
    const SearchRun run = search(root.position, limits);
    search(root.position, depthLimit(1));
    std::ifstream file(path);
    const Lines log = splitLines(std::string(std::istreambuf_iterator<char>(file), {}));
    ASSERT_EQ(log.size(), 17u) << "searches of 9 and 8 lines: " << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "");
    EXPECT_EQ(log[1], "Searching: lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL/ b ");
    EXPECT_EQ(log[2], "infinite: 0 ponder: 0 time: 1234 increment: 0 moves to go: 0");
    EXPECT_TRUE(startsWith(log[3], " 1   +0.00   00:00 ")) << log[3];
    EXPECT_TRUE(startsWith(log[4], " 2   +0.00   00:00 ")) << log[4];
    EXPECT_TRUE(startsWith(log[5], "Nodes: ")) << log[5];
    EXPECT_EQ(log[6], "Nodes/second: 0");
    EXPECT_EQ(log[7], "Best move: " + run.bestMoveWord());
    EXPECT_TRUE(startsWith(log[8], "Ponder move: ") && log[8] != "Ponder move: resign") << log[8];
    EXPECT_EQ(log[9], "");
    EXPECT_EQ(log[11], "infinite: 0 ponder: 0 time: 0 increment: 0 moves to go: 0");
    EXPECT_EQ(log[14], "Nodes/second: 0");
    EXPECT_TRUE(startsWith(log[16], "Ponder move: ")) << log[16];
    std::remove(path.c_str());

    // A log that cannot be opened is left out; the search answers as ever.
    engineOptions()["Search Log Filename"].setValue("/nonexistent/directory/log.txt");
    EXPECT_TRUE(isLegalAnswer(root.position, search(root.position, depthLimit(2)).bestMoveWord()));
    EXPECT_TRUE(isLegalAnswer(root.position, search(root.position, depthLimit(1)).bestMoveWord()));
}

// A node limit cuts the last iteration short. Its log line shows the score
// that its info line shows, the first candidate's, never the root's opening
// bound (-#0).
TEST(SearchStart, SearchLogOfACutIteration) {
    const fixtures::TempDirectory dir;
    const std::string path = (dir.path() / "search_start_cut_log.txt").string();
    OptionScope options{{"Use Search Log", "true"}, {"Search Log Filename", path.c_str()}};
    FakeClock clock;
    ScriptedInput input({}, false);
    Root root("sfen lnsgkgsnl/1r5b1/p1pppp1pp/1p4p2/9/2P4P1/PP1PPPP1P/1B5R1/LNSGKGSNL b - 1");
    for (int32_t limit = 1000; limit <= 20000; limit += 1900) {
        std::remove(path.c_str());
        GoLimits limits;
        limits.nodes = limit;
        const SearchRun run = search(root.position, limits);
        std::ifstream file(path);
        const Lines log = splitLines(std::string(std::istreambuf_iterator<char>(file), {}));
        const auto totals =
            std::find_if(log.begin(), log.end(), [](const std::string& l) { return startsWith(l, "Nodes: "); });
        ASSERT_TRUE(totals != log.end()) << limit;
        // The last iteration's line: above the totals and its PV's continuation lines.
        const auto line = std::find_if(std::make_reverse_iterator(totals), log.rend(),
                                       [](const std::string& l) { return !startsWith(l, std::string(28, ' ')); });
        ASSERT_TRUE(line != log.rend()) << limit;
        const std::string& last = *line;
        const RootCandidate& first = rootCandidates[0];
        const std::string shown = searchLogPvLine(root.position, run.iterations().back(), first.score, 0, first.pv);
        EXPECT_EQ(last.substr(0, 10), shown.substr(0, 10)) << limit << ": " << last;
        EXPECT_EQ(last.find("-#0"), std::string::npos) << limit << ": " << last;
    }
    std::remove(path.c_str());
}
