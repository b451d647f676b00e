// The search finds forced mates: problems of 1, 3, 5 and 7 plies whose
// answers the full-rules reference confirms, with a score that tells the
// mate's distance, for either side to move, on one thread or split among
// several.
#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "search/score.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/reference_mate.h"
#include "support/search_harness.h"
#include "support/worker_threads.h"

using namespace vek;

namespace {

struct Problem {
    const char* sfen;
    int plies;  // of the shortest mate
};

// Each is a mate by checks of exactly this length: the reference's
// full-width search (every move of the attacker, quiet ones too) found no
// shorter one when the table was made.
constexpr Problem PROBLEMS[] = {
    {"sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1", 1},
    // A quiet move that leaves the defender no legal move at all.
    {"sfen 8k/9/9/6R2/9/9/9/9/6K2 b R 1", 1},
    {"sfen 6g1k/6BRB/7l1/9/9/9/9/9/6K2 b R 1", 3},
    {"sfen 5S1kp/9/9/6+B2/9/9/9/9/6K2 b S 1", 3},  // a quiet first move
    {"sfen 6G1k/6pns/9/6+B+B1/9/9/9/9/4K4 b N 1", 5},
    {"sfen 3l2n2/4k4/9/1+R7/4G4/9/9/9/5K3 b RS 1", 5},
    {"sfen 5+B1G1/6N1k/8p/9/9/9/9/9/3K5 b BS 1", 5},
    {"sfen 8l/7k1/6l1L/6P2/4B4/9/9/9/6K2 b B 1", 7},
    {"sfen 9/Llk1+B4/sn7/2N6/9/9/9/9/4K4 b 2S 1", 7},
    {"sfen 2g6/Pk1s5/3n5/2BG5/9/9/9/9/4K4 b R 1", 7},
};

// The move mates in the given number of plies by the reference's count: by
// checks alone when it checks, else (affordable for short mates only) with
// every move of the attacker considered.
bool referenceMates(const BoardState& st, Move first, int plies) {
    BoardState after = st;
    makeMove(after, first);
    const ref::Position p = ref::fromState(after);
    if (plies > 1 && ref::checkForcesMate(p, plies - 1)) return true;
    return plies <= 3 && ref::everyReplyLosesWithin(p, plies);
}

}  // namespace

TEST(MateSearch, FindsEveryProblemAtItsDistance) {
    for (const Problem& problem : PROBLEMS) {
        const BoardState original = fixtures::position(problem.sfen);
        for (const BoardState& st : {original, fixtures::colourMirror(original)}) {
            int oneThreadScore = 0;
            for (const int threads : {1, 2, 4, 8, 12}) {
                SCOPED_TRACE(stateToUsiText(st) + ", threads " + std::to_string(threads));
                const fixtures::ThreadedSearch pool({threads, 1});  // split wherever the depth allows
                fixtures::SearchHarness search(st);
                const int score = search.deepen(problem.plies + 1);
                if (threads == 1) oneThreadScore = score;
                // The mate finders at node entry score one above the move loop.
                EXPECT_GE(score, SCORE_MATE - problem.plies);
                EXPECT_LE(score, SCORE_MATE + 1 - problem.plies);
                EXPECT_EQ(score, oneThreadScore);
                EXPECT_TRUE(referenceMates(st, search.bestMove(), problem.plies)) << moveToUsi(search.bestMove());
            }
        }
    }
}
