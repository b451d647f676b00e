/*
 * Plays random legal games from one seeded generator and collects a copy of the board before each
 * move. The second function adds random placements to those positions.
 */
#include "support/random_games.h"

#include <random>

#include "board/make_move.h"
#include "board/rule_checks.h"
#include "movegen/move_generators.h"
#include "support/board_fixtures.h"
#include "support/state_compare.h"

namespace fixtures {

using namespace vek;

std::vector<BoardState> randomGamePositions(std::string_view start, unsigned seed, int games, int plies) {
    std::mt19937 rng(seed);
    std::vector<BoardState> out;
    for (int g = 0; g < games; ++g) {
        BoardState st = position(start);
        for (int ply = 0; ply < plies; ++ply) {
            // Stored before the move is made: with plies 3, a game gives the start and the
            // positions after its first two moves.
            out.push_back(st);
            ScoredMove moves[MAX_MOVES];
            std::vector<Move> legal;
            // The generator's list is filtered through isLegalMove, and the draw is made among the
            // moves that pass.
            for (ScoredMove* p = moves, *end = generateLegalMoves(st, moves); p != end; ++p)
                if (isLegalMove(st, p->move)) legal.push_back(p->move);
            if (legal.empty()) break;
            makeMove(st, legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)]);
            expectConsistentInDebug(st);
        }
    }
    return out;
}

std::vector<BoardState> gameAndLayoutPositions(std::string_view start, unsigned seed, int games, int plies,
                                               int layouts) {
    std::vector<BoardState> out = randomGamePositions(start, seed, games, plies);
    // A fresh generator makes the layouts depend on the seed alone, not on how many numbers the
    // games drew.
    std::mt19937 rng(seed);
    for (int i = 0; i < layouts; ++i) out.push_back(build(randomLayout(rng)));
    return out;
}

}  // namespace fixtures
