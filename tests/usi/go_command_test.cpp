// "go" through the program's pipes, as a front end sends it: every limit
// answered with exactly one "bestmove" that the full-rules reference accepts,
// the waits of pondering and infinite searches, the commands read during a
// search, the moves to search and to ignore, "win" and "resign".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "board/move_text.h"
#include "support/board_fixtures.h"
#include "support/engine_data.h"
#include "support/program_session.h"
#include "support/reference_rules.h"

using fixtures::UsiSession;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The legal moves of the position under the full rules, as move texts.
std::vector<std::string> legalTexts(const std::string& positionText) {
    std::vector<std::string> texts;
    for (vek::Move m : ref::legalEngineMoves(fixtures::position(positionText))) texts.push_back(vek::moveToUsi(m));
    return texts;
}

bool contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// A search's answer: "info" lines, then one "bestmove" whose move is legal
// in the position (and its ponder move legal after it).
::testing::AssertionResult answersLegally(const Lines& lines, const std::string& positionText) {
    if (lines.empty() || !startsWith(lines.back(), "bestmove "))
        return ::testing::AssertionFailure() << "no bestmove: " << ::testing::PrintToString(lines);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (!startsWith(lines[i], "info ")) return ::testing::AssertionFailure() << "stray line " << lines[i];
    const std::vector<std::string> words = wordsOf(lines.back());
    if (!contains(legalTexts(positionText), words[1]))
        return ::testing::AssertionFailure() << words[1] << " is not legal in " << positionText;
    if (words.size() == 4 && words[2] == "ponder") {
        const std::string after = positionText + (positionText.find(" moves ") == std::string::npos ? " moves " : " ") +
                                  words[1];
        if (!contains(legalTexts(after), words[3]))
            return ::testing::AssertionFailure() << "ponder " << words[3] << " is not legal in " << after;
    } else if (words.size() != 2) {
        return ::testing::AssertionFailure() << "malformed " << lines.back();
    }
    return ::testing::AssertionSuccess();
}

std::string bestMoveOf(const Lines& lines) { return lines.empty() ? "" : wordsOf(lines.back()).at(1); }

// What the program writes up to its next "bestmove" (or until the timeout).
Lines linesUpToBestMove(UsiSession& session, std::chrono::milliseconds timeout) {
    Lines lines;
    while (auto line = session.readLine(timeout)) {
        lines.push_back(*line);
        if (startsWith(*line, "bestmove")) break;
    }
    return lines;
}

struct ReleasedAnswer {
    Lines lines;                  // the answer, without the echo
    bool answeredUnasked = false;  // a bestmove came before the release
};

// Sends the "go", shows that it is thinking (an "echo" answered while it
// searches or waits), watches for a while that no answer comes unasked, then
// sends the line that releases it and reads the answer.
ReleasedAnswer goAndRelease(UsiSession& session, const std::string& go, const std::string& release) {
    ReleasedAnswer answer;
    session.writeLine(go);
    session.writeLine("echo thinking");
    for (const std::string& line : session.readUntil("thinking", 20s))
        if (line != "thinking") answer.lines.push_back(line);
    while (auto line = session.readLine(300ms)) answer.lines.push_back(*line);
    for (const std::string& line : answer.lines)
        if (startsWith(line, "bestmove")) answer.answeredUnasked = true;
    const Lines rest = session.go(release, 20s);
    answer.lines.insert(answer.lines.end(), rest.begin(), rest.end());
    return answer;
}

const char* const START = "startpos";
const char* const MIDDLE_GAME = "startpos moves 7g7f 3c3d 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b 2e2d 2c2d 2h2d";
// BLACK can declare: king on 3b, ten pieces in the zone, 28 points with its hand.
const char* const DECLARATION = "sfen +R+B+B+RGGG2/2GKPPPP1/PPPP5/9/9/9/9/9/4k4 b 2S2N2L4P 1";

}  // namespace

TEST(GoCommand, EveryLimitIsAnsweredOnceWithALegalMove) {
    UsiSession session({}, fixtures::defaultDataDirectory());
    EXPECT_EQ(session.ask("isready"), (Lines{"readyok"}));
    const char* const limits[] = {
        "go depth 3",
        "go nodes 3000",
        "go movetime 100",
        "go byoyomi 150",
        "go btime 0 wtime 0 byoyomi 100",
        "go btime 2000 wtime 3000 binc 100 winc 100",
        "go wtime 1000 btime 500 movestogo 1",
        "go",
        "go depth x",
        "go depth 0 nodes -5 movetime 50",
        "go nodes 99999999999999999999 movetime 60",
        "go depth 2 nodes 0",
        "go depth +2",
    };
    for (const char* position : {START, MIDDLE_GAME}) {
        session.ask(std::string("position ") + position);
        for (const char* go : limits) {
            EXPECT_TRUE(answersLegally(session.go(go), position)) << position << ": " << go;
            EXPECT_EQ(session.ask("echo next"), Lines{"next"}) << "nothing after the bestmove: " << go;
        }
    }
}

// "go infinite" and "go ponder" answer after "stop", "ponderhit" or a
// "gameover" line, also when the search is done before that.
TEST(GoCommand, InfiniteAndPonderSearchesAnswerWhenReleased) {
    UsiSession session;
    session.ask("setoption name Ponder value true");
    const char* const mateInOne = "sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1";
    struct Case {
        const char* position;
        const char* go;
        const char* release;
    } const cases[] = {
        {MIDDLE_GAME, "go infinite", "stop"},
        {MIDDLE_GAME, "go infinite", "gameover lose"},
        {MIDDLE_GAME, "go ponder btime 60000 wtime 60000", "stop"},
        {MIDDLE_GAME, "go ponder btime 60000 wtime 60000", "ponderhit"},
        {START, "go ponder btime 0 wtime 0 byoyomi 200", "ponderhit"},
        {MIDDLE_GAME, "go infinite depth 2", "stop"},
        {START, "go ponder depth 2", "ponderhit"},
        {mateInOne, "go infinite", "stop"},
        {mateInOne, "go ponder nodes 100", "ponderhit"},
    };
    for (const Case& c : cases) {
        session.ask(std::string("position ") + c.position);
        const ReleasedAnswer answer = goAndRelease(session, c.go, c.release);
        EXPECT_FALSE(answer.answeredUnasked) << c.go;
        EXPECT_TRUE(answersLegally(answer.lines, c.position)) << c.go << " / " << c.release;
        EXPECT_EQ(session.ask("echo next"), Lines{"next"}) << c.go;
    }
    // A declaration waits too.
    session.ask(std::string("position ") + DECLARATION);
    const ReleasedAnswer win = goAndRelease(session, "go ponder", "stop");
    EXPECT_FALSE(win.answeredUnasked);
    EXPECT_EQ(win.lines, Lines{"bestmove win"});
}

// "quit" or the end of input during a search, or during the wait of one,
// still gets its "bestmove" before the program ends.
TEST(GoCommand, QuitDuringASearchAnswersFirst) {
    for (const char* go : {"go infinite", "go ponder depth 1", "go btime 60000 wtime 60000"}) {
        for (bool endOfInput : {false, true}) {
            UsiSession session;
            session.ask(std::string("position ") + MIDDLE_GAME);
            session.writeLine(go);
            session.writeLine("echo thinking");
            // A short search may be done before it reads the echo.
            Lines lines = session.readUntil("thinking", 20s);
            EXPECT_EQ(lines.back(), "thinking");
            lines.pop_back();
            if (endOfInput)
                session.closeInput();
            else
                session.writeLine("quit");
            while (auto line = session.readLine(20s)) lines.push_back(*line);
            EXPECT_TRUE(answersLegally(lines, MIDDLE_GAME)) << go << (endOfInput ? " / end of input" : " / quit");
            EXPECT_EQ(session.wait(), 0) << go;
        }
    }
}

// During a search "echo " lines are answered and other commands dropped;
// after "stop" the next lines belong to the command loop again.
TEST(GoCommand, InputDuringASearch) {
    UsiSession session;
    session.ask(std::string("position ") + MIDDLE_GAME);
    session.writeLine("go infinite");
    session.writeLine("echo two words");
    EXPECT_EQ(session.readUntil("two words", 20s).back(), "two words");
    session.writeLine("usi");
    session.writeLine("stop");
    session.writeLine("echo after");
    const Lines lines = session.readUntil("after", 20s);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "after");
    EXPECT_TRUE(answersLegally(Lines(lines.begin(), lines.end() - 1), MIDDLE_GAME));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "usiok"), 0) << "usi is dropped while searching";
}

// "isready" during a search gets "readyok" at once, and the search goes on
// as if it had not come: a pondering or infinite one still waits for its
// release, also in the wait after it ran out of work.
TEST(GoCommand, IsReadyIsAnsweredWhileSearching) {
    UsiSession session({}, fixtures::defaultDataDirectory());
    EXPECT_EQ(session.ask("isready"), Lines{"readyok"});
    session.ask(std::string("position ") + MIDDLE_GAME);
    struct Case {
        const char* go;
        const char* release;  // null: the search ends by itself
    } const cases[] = {
        {"go infinite", "stop"},
        {"go ponder btime 60000 wtime 60000", "ponderhit"},
        {"go ponder depth 1", "stop"},  // the "isready" comes in the wait
        {"go movetime 2500", nullptr},
    };
    for (const Case& c : cases) {
        session.writeLine(c.go);
        session.writeLine("echo thinking");
        Lines lines = session.readUntil("thinking", 20s);
        session.writeLine("isready");
        const Lines ready = session.readUntil("readyok", 5s);
        lines.insert(lines.end(), ready.begin(), ready.end());
        ASSERT_FALSE(ready.empty()) << c.go;
        EXPECT_EQ(ready.back(), "readyok") << c.go;
        const Lines more = linesUpToBestMove(session, c.release ? 300ms : 20s);
        lines.insert(lines.end(), more.begin(), more.end());
        EXPECT_FALSE(c.release && startsWith(lines.back(), "bestmove")) << c.go << ": answered unasked";
        if (c.release) {
            const Lines rest = session.go(c.release, 20s);
            lines.insert(lines.end(), rest.begin(), rest.end());
        }
        std::erase_if(lines, [](const std::string& l) { return l == "thinking" || l == "readyok"; });
        EXPECT_TRUE(answersLegally(lines, MIDDLE_GAME)) << c.go;
        EXPECT_EQ(session.ask("echo next"), Lines{"next"}) << c.go;
    }

    // On one thread a fixed search counts the same nodes with an "isready"
    // read at its first poll as without one.
    session.ask("setoption name Threads value 1");
    auto nodesOfSearch = [&](bool ping) {
        session.ask("setoption name Clear Hash");
        session.writeLine("go depth 5");
        if (ping) session.writeLine("isready");
        const Lines lines = linesUpToBestMove(session, 60s);
        const auto ready = std::find(lines.begin(), lines.end(), "readyok");
        EXPECT_EQ(ready != lines.end(), ping) << "readyok before the bestmove";
        std::string nodes = "<none>";
        for (const std::string& line : lines)
            if (startsWith(line, "info nodes ")) nodes = wordsOf(line)[2];
        return nodes;
    };
    const std::string plain = nodesOfSearch(false);
    EXPECT_EQ(nodesOfSearch(true), plain);
    EXPECT_EQ(nodesOfSearch(false), plain);
}

// Before the data are loaded, a search's "isready" is answered after its
// "bestmove", once the command loop has loaded them (the search threads read
// the weights while it runs).
TEST(GoCommand, IsReadyBeforeTheDataWaitsForTheSearch) {
    UsiSession session({}, fixtures::defaultDataDirectory());
    session.ask(std::string("position ") + MIDDLE_GAME);
    session.writeLine("go infinite");
    session.writeLine("echo thinking");
    session.readUntil("thinking", 20s);
    session.writeLine("isready");
    session.writeLine("echo asked");
    const Lines meanwhile = session.readUntil("asked", 20s);
    EXPECT_EQ(std::count(meanwhile.begin(), meanwhile.end(), "readyok"), 0);
    EXPECT_TRUE(answersLegally(session.go("stop"), MIDDLE_GAME));
    EXPECT_EQ(session.readLine(20s), "readyok");
}

// The moves to search and to ignore: the answer is among them, or outside
// the ignored ones; a list that leaves nothing searches every legal move. A
// word that is no legal move here is left out with a line on the error
// stream, and a keyword ends the list: every "go" gets its one answer.
TEST(GoCommand, MovesToSearchAndToIgnore) {
    UsiSession session;
    session.ask("position startpos");
    std::vector<std::string> all = legalTexts(START);
    struct Case {
        std::string setUp, go;
        std::vector<std::string> allowed;  // empty: any but the ignored 7g7f and 2g2f
        std::string leftOut;               // the word the error stream names
    } const cases[] = {
        {"", "go depth 3 searchmoves 7g7f 2g2f", {"7g7f", "2g2f"}, ""},
        {"", "go depth 3 searchmoves 1g1f", {"1g1f"}, ""},
        {"ignore_moves 7g7f 2g2f", "go depth 2", {}, ""},  // anything else
        {"", "go depth 2", all, ""},                        // the ignore list is gone
        {"", "go depth 3 searchmoves 3c3d", all, "3c3d"},  // the other side's move
        {"", "go depth 3 searchmoves 2g2f 3c3d", {"2g2f"}, "3c3d"},
        {"", "go depth 3 searchmoves pass", all, "pass"},
        {"", "go depth 3 searchmoves resign", all, "resign"},
        {"", "go depth 3 searchmoves win", all, "win"},
        {"", "go depth 3 searchmoves 2g2f+", all, "2g2f+"},  // no promotion there
        {"", "go depth 3 searchmoves P*5e", all, "P*5e"},    // nothing in hand
        {"", "go depth 2 searchmoves zz99 1g1f", {"1g1f"}, "zz99"},
        {"", "go searchmoves 2g2f depth 3", {"2g2f"}, ""},
        {"", "go searchmoves 1g1f 9g9f movetime 100 searchmoves 2g2f", {"1g1f", "9g9f", "2g2f"}, ""},
        {"ignore_moves 7g7f 2g2f", "go depth 2 searchmoves 3c3d", {}, "3c3d"},
    };
    for (const Case& c : cases) {
        if (!c.setUp.empty()) session.ask(c.setUp);
        const size_t errorsBefore = session.errorText().size();
        const Lines lines = session.go(c.go);
        EXPECT_TRUE(answersLegally(lines, START)) << c.go;
        EXPECT_EQ(session.ask("echo next"), Lines{"next"}) << "nothing after the bestmove: " << c.go;
        if (c.allowed.empty())
            EXPECT_FALSE(bestMoveOf(lines) == "7g7f" || bestMoveOf(lines) == "2g2f") << c.setUp;
        else
            EXPECT_TRUE(contains(c.allowed, bestMoveOf(lines))) << c.go << ": " << bestMoveOf(lines);
        const std::string errors = session.errorText().substr(errorsBefore);
        if (c.leftOut.empty())
            EXPECT_EQ(errors, "") << c.go;
        else
            EXPECT_TRUE(startsWith(errors, "searchmoves leaves out " + c.leftOut + ": ") &&
                        std::count(errors.begin(), errors.end(), '\n') == 1)
                << c.go << ": " << errors;
    }
    // The limit after the list is read as one.
    const Lines afterList = session.go("go searchmoves 2g2f depth 3");
    EXPECT_TRUE(contains(afterList, "info depth 3") && !contains(afterList, "info depth 4"));
    // Ignoring every move but one plays that one; ignoring all plays on.
    std::vector<std::string> others(all.begin() + 1, all.end());
    std::string ignore = "ignore_moves";
    for (const std::string& m : others) ignore += " " + m;
    session.ask(ignore);
    EXPECT_EQ(bestMoveOf(session.go("go depth 2")), all[0]);
    session.ask(ignore + " " + all[0]);
    EXPECT_TRUE(answersLegally(session.go("go depth 2"), START));
    // A refused list leaves nothing ignored: with the most PV lines, one
    // line per legal move.
    session.ask("setoption name MultiPV value 500");
    for (const char* refused : {"ignore_moves zz99", "ignore_moves 1a1a"}) {
        session.ask(ignore);
        session.ask(refused);
        const Lines lines = session.go("go depth 1");
        EXPECT_TRUE(answersLegally(lines, START)) << refused;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return startsWith(l, "info depth 1 seldepth "); }),
                  std::ssize(all))
            << refused;
    }
    session.ask("setoption name MultiPV value 1");
    // More moves to search than a position can have: the list holds what fits.
    std::string many = "go depth 1 searchmoves";
    for (int i = 0; i < 700; ++i) many += i % 2 ? " 2g2f" : " 7g7f";
    const Lines manyAnswer = session.go(many);
    EXPECT_TRUE(answersLegally(manyAnswer, START));
    EXPECT_TRUE(bestMoveOf(manyAnswer) == "7g7f" || bestMoveOf(manyAnswer) == "2g2f") << bestMoveOf(manyAnswer);
}

// "win" only when the side to move meets the declaration rule, at once and
// without a search; "resign" only without a legal move.
TEST(GoCommand, WinAndResign) {
    UsiSession session;
    ASSERT_TRUE(ref::canDeclareWin(ref::fromState(fixtures::position(DECLARATION))));
    session.ask(std::string("position ") + DECLARATION);
    EXPECT_EQ(session.go("go btime 1000 wtime 1000"), Lines{"bestmove win"});
    // Points enough, but eight pieces in the zone: a search, and a move.
    const char* const short10 = "sfen +R+B+B+R5/3KPPPP1/9/9/9/9/9/9/4k4 b 4G2S2N2L10P 1";
    ASSERT_FALSE(ref::canDeclareWin(ref::fromState(fixtures::position(short10))));
    session.ask(std::string("position ") + short10);
    EXPECT_TRUE(answersLegally(session.go("go depth 2"), short10));

    for (const char* lost : {"sfen 4k4/9/9/9/9/9/4s4/4g4/4K4 b - 1", "sfen 1r2k4/9/9/9/9/9/9/8r/K8 b - 1"}) {
        ASSERT_TRUE(legalTexts(lost).empty()) << lost;
        session.ask(std::string("position ") + lost);
        EXPECT_EQ(session.go("go depth 3").back(), "bestmove resign") << lost;
    }
}

// With "Ponder" on, the answer names the reply it expects.
TEST(GoCommand, PonderMoveWithTheAnswer) {
    UsiSession session;
    session.ask(std::string("position ") + MIDDLE_GAME);
    EXPECT_EQ(wordsOf(session.go("go depth 4").back()).size(), 2u) << "no ponder move while the option is off";
    session.ask("setoption name Ponder value true");
    const Lines lines = session.go("go depth 4");
    EXPECT_EQ(wordsOf(lines.back()).size(), 4u) << lines.back();
    EXPECT_TRUE(answersLegally(lines, MIDDLE_GAME));
}

// The numbers of "go" as the search takes them, seen in the search log's
// header: the side to move's clock, 64-bit input held at 32 bits, a clock
// below zero as zero, and a word that is no number ending the list.
TEST(GoCommand, NumbersAsTheSearchTakesThem) {
    const std::string path = ::testing::TempDir() + "go_command_log.txt";
    std::remove(path.c_str());
    UsiSession session;
    session.ask("setoption name Use Search Log value true");
    session.ask("setoption name Search Log Filename value " + path);
    struct Case {
        const char* position;
        const char* go;
        const char* header;
    } const cases[] = {
        {"startpos moves 7g7f", "go btime 1000 wtime 2000 binc 10 winc 20 movestogo 5 depth 1",
         "time: 2000 increment: 20 moves to go: 5"},
        {"startpos", "go btime 1000 wtime 2000 binc 10 winc 20 depth 1", "time: 1000 increment: 10 moves to go: 0"},
        {"startpos", "go btime 99999999999 binc -30 depth 1", "time: 2147483647 increment: 0 moves to go: 0"},
        {"startpos", "go btime -5 movestogo 3 depth 1", "time: 0 increment: 0 moves to go: 3"},
        {"startpos", "go btime 700 movestogo x btime 900", "time: 700 increment: 0 moves to go: 0"},
        {"startpos", "go infinite btime 300", "time: 300 increment: 0 moves to go: 0"},
    };
    for (const Case& c : cases) {
        session.ask(std::string("position ") + c.position);
        const bool infinite = std::string(c.go).find("infinite") != std::string::npos;
        if (infinite) session.writeLine(c.go);
        EXPECT_TRUE(answersLegally(session.go(infinite ? "stop" : c.go), c.position)) << c.go;
    }
    session.writeLine("quit");
    EXPECT_EQ(session.wait(), 0);
    std::ifstream file(path);
    std::vector<std::string> headers;
    for (std::string line; std::getline(file, line);)
        if (startsWith(line, "infinite: ")) headers.push_back(line);
    ASSERT_EQ(headers.size(), std::size(cases));
    for (size_t i = 0; i < headers.size(); ++i) {
        std::string expected = i == 5 ? "infinite: 1" : "infinite: 0";
        expected += " ponder: 0 ";
        expected += cases[i].header;
        EXPECT_EQ(headers[i], expected) << cases[i].go;
    }
    std::remove(path.c_str());
}
