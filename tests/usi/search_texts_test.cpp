// The texts written about a search and a position: the USI score and speed,
// the info line of a root candidate, the search log's PV line, the FEN-like
// board text and the display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "search/search_flags.h"
#include "support/board_fixtures.h"
#include "support/search_seams.h"
#include "usi/position_display.h"
#include "usi/search_texts.h"

using namespace vek;
using fixtures::FakeClock;

namespace {

// Copies the moves into the candidate's own line and closes it with MOVE_NONE, so an empty pv
// gives a line holding just that end mark.
RootCandidate candidate(int score, const std::vector<Move>& pv) {
    RootCandidate c(pv.empty() ? MOVE_NONE : pv[0]);
    for (size_t i = 0; i < pv.size(); ++i) c.pv[i] = pv[i];
    // The end mark takes one place more than the moves, so the candidate's array must hold
    // pv.size() + 1 entries.
    c.pv[pv.size()] = MOVE_NONE;
    c.score = score;
    return c;
}

// The position with n nodes counted.
struct Counted {
    explicit Counted(uint64_t n, const char* text = "startpos") {
        fixtures::setUp(position, text);
        // Set after the set-up, so the count holds whatever the set-up leaves there.
        position.nodes = n;
    }
    SearchPosition position;
};

}  // namespace

TEST(SearchTexts, ScoreInHalvesUnlessMate) {
    // Halving truncates toward zero, so -3 gives -1 and 29799 gives 14899. From 29800 up, on
    // either side of zero, the score is written unhalved.
    const std::pair<int, const char*> cases[] = {
        {0, "cp 0"},           {-3, "cp -1"},         {3, "cp 1"},           {29799, "cp 14899"},
        {-29799, "cp -14899"}, {29800, "cp 29800"},   {-29800, "cp -29800"}, {30000, "cp 30000"},
        {-29999, "cp -29999"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(scoreToUsi(score), text) << score;
}

TEST(SearchTexts, SpeedSinceTheSearchStart) {
    FakeClock clock(5000);
    // Equal to the fake clock, so zero milliseconds have passed; the text then shows time 1 but
    // still nps 0.
    searchStartTime = 5000;
    EXPECT_EQ(speedToUsi(1234), " nodes 1234 nps 0 time 1") << "no time has passed";
    FakeClock::set(5250);
    EXPECT_EQ(speedToUsi(1000), " nodes 1000 nps 4000 time 250");
    // Beyond 32 bits in every field: a clock that has run for weeks.
    searchStartTime = 4'000'000'000;
    // 9,000,000,000,000 nodes * 1000 / 3,000,000,000 ms = 3,000,000 per second.
    FakeClock::set(searchStartTime + 3'000'000'000);
    EXPECT_EQ(speedToUsi(9'000'000'000'000), " nodes 9000000000000 nps 3000000 time 3000000000");
}

// The one speed rule of every figure: truncated, held at 32 bits, and 0
// before a millisecond has passed (also for a clock that went back).
TEST(SearchTexts, NodesPerSecond) {
    // One node in 3 ms is 333.3 and becomes 333. 2147483647 nodes in 1000 ms hit the limit
    // exactly, and one node more stays there. The largest 64-bit count times 1000 no longer fits
    // in 64 bits, yet must give the limit too.
    struct Case {
        uint64_t nodes;
        int64_t ms;
        int32_t rate;
    } const cases[] = {
        {0, 0, 0},
        {5, 0, 0},
        {5, -3, 0},
        {1, 3, 333},
        {1000, 1, 1000000},
        {2'147'483'647, 1000, 2147483647},
        {2'147'483'648, 1000, 2147483647},
        {3'000'000, 1, 2147483647},
        {~uint64_t(0), 1, 2147483647},
        {9'000'000'000'000, 3'000'000'000, 3000000},
    };
    for (const Case& c : cases) EXPECT_EQ(nodesPerSecond(c.nodes, c.ms), c.rate) << c.nodes << " in " << c.ms;
}

TEST(SearchTexts, InfoLineOfACandidate) {
    FakeClock clock(100);
    searchStartTime = 100;
    Counted counted(77);
    const BoardState& st = counted.position.state();
    const Move m1 = usi::strToMove("7g7f", st);
    struct Case {
        // A score at or above beta is a lower bound, one at or below alpha an upper bound; both
        // edges count, so with the window 0 to 20 only 1 to 19 are exact.
        int score, alpha, beta;
        std::string bound;
    } const cases[] = {
        {10, 0, 20, ""},
        {20, 0, 20, " lowerbound"},
        {20, 20, 20, " lowerbound"},  // beta is tested first
        {0, 0, 20, " upperbound"},
        {-5, 0, 20, " upperbound"},
    };
    // The last argument counts candidates from zero, so 1 is printed as multipv 2. The expected
    // score comes from scoreToUsi itself, whose numbers have their own test.
    for (const Case& c : cases)
        EXPECT_EQ(pvInfoLine(candidate(c.score, {m1}), counted.position, 3, 7, c.alpha, c.beta, 1),
                  "info depth 3 seldepth 7 multipv 2 score " + scoreToUsi(c.score) + c.bound +
                      " nodes 77 nps 0 time 1 pv 7g7f ")
            << c.score;
    // Special move words in a line, and the empty line.
    EXPECT_EQ(pvInfoLine(candidate(0, {movePass(WHITE), MOVE_DECLARE_WIN, m1}), counted.position, 1, 0, -1, 1, 0),
              "info depth 1 seldepth 0 multipv 1 score cp 0 nodes 77 nps 0 time 1 pv pass win 7g7f ");
    // The word pv and its space stay even when no move follows.
    EXPECT_EQ(pvInfoLine(candidate(0, {}), counted.position, 1, 0, -1, 1, 0),
              "info depth 1 seldepth 0 multipv 1 score cp 0 nodes 77 nps 0 time 1 pv ");
}

TEST(SearchTexts, SearchLogColumns) {
    Counted counted(0);
    const Move m = usi::strToMove("7g7f", counted.position.state());
    struct Case {
        // 128 is one pawn in the column, so 64 shows as +0.50 and -1 as -0.01. Mate scores show
        // moves, not plies: 29999 is one ply from 30000 and -29998 two plies from -30000, and both
        // give 1.
        int score;
        // Rounded down to whole seconds, so 3599999 is still 59:59; the hour field appears from
        // 3600000 on.
        int64_t ms;
        // Written in full below a million, in thousands below a thousand million, then in
        // millions.
        uint64_t nodes;
        std::string text;
    } const cases[] = {
        {29999, 7000, 999999, " 3      #1   00:07  999999  7g7f "},
        {-29998, 3599999, 1000000, " 3     -#1   59:59   1000K  7g7f "},
        {128, 3600000, 1000000000, " 3   +1.00 1:00:00   1000M  7g7f "},
        {64, 3723000, 999999999, " 3   +0.50 1:02:03 999999K  7g7f "},
        {0, 0, 0, " 3   +0.00   00:00       0  7g7f "},
        {-192, 59000, 12, " 3   -1.50   00:59      12  7g7f "},
        {-1, 1000, 5, " 3   -0.01   00:01       5  7g7f "},
    };
    for (const Case& c : cases) {
        counted.position.nodes = c.nodes;
        const Move pv[] = {m, MOVE_NONE};
        EXPECT_EQ(searchLogPvLine(counted.position, 3, c.score, c.ms, pv), c.text) << c.score;
    }
}

// Moves of four characters wrap after the tenth: the eleventh would reach
// column 55 of the PV's 52.
TEST(SearchTexts, SearchLogWrapsLongLines) {
    Counted counted(1);
    std::vector<Move> pv;
    // A copy that follows the line, since each text is read against the board it is played on;
    // counted.position stays at the start, where the log line begins.
    BoardState st = counted.position.state();
    for (const char* text : {"7g7f", "3c3d", "2g2f", "4c4d", "2f2e", "2b3c", "3i4h", "3a3b", "5i6h", "5a4b",
                             "6h7h", "4a3a", "4i5h"}) {
        pv.push_back(usi::strToMove(text, st));
        makeMove(st, pv.back());
    }
    pv.push_back(MOVE_NONE);
    const std::string fixed = "12   +0.00   00:00       1  ";
    EXPECT_EQ(searchLogPvLine(counted.position, 12, 0, 0, pv.data()),
              fixed + "7g7f 3c3d 2g2f 4c4d 2f2e 2b3c 3i4h 3a3b 5i6h 5a4b \n" + std::string(28, ' ') +
                  "6h7h 4a3a 4i5h ");
    // Ties the indent of the continuation line to the width of the columns before the PV.
    EXPECT_EQ(fixed.size(), 28u);
}

TEST(PositionDisplay, FenLikeText) {
    // Each rank ends in a slash, the last one included, and pieces in hand are left out, as the
    // third case shows.
    const std::pair<const char*, const char*> cases[] = {
        {"startpos", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL/ b "},
        {"sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1",
         "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL/ w "},
        {"sfen 4k4/9/9/9/4+P4/9/9/1+b7/4K3+R b 2G3p 1", "4k4/9/9/9/4+P4/9/9/1+b7/4K3+R/ b "},
    };
    for (const auto& [text, fen] : cases) {
        Counted counted(0, text);
        EXPECT_EQ(positionToFenText(counted.position), fen) << text;
    }
}

TEST(PositionDisplay, Display) {
    Counted counted(0, "sfen 4k4/9/9/9/9/9/9/9/4K4 w G 3");
    ::testing::internal::CaptureStdout();
    displayPosition(counted.position);
    // The sfen line keeps the hand but prints move number 1 for the 3 read in; the Fen line drops
    // both. The key is taken from the position, so only its decimal form is checked.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "sfen 4k4/9/9/9/9/9/9/9/4K4 w G 1\n\n+---+---+---+---+---+---+---+---+\nFen is: "
              "4k4/9/9/9/9/9/9/9/4K4/ w \nKey is: " +
                  std::to_string(counted.position.key()) + "\n");
}
