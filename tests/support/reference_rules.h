// Full shogi rules on the reference board, for tests: legal moves (own king
// never left attacked, no mating pawn drop, no two unpromoted pawns on a
// file, no piece left without a move) and move-path counts.
#pragma once

#include <cstdint>
#include <vector>

#include "board/move.h"
#include "support/reference_board.h"

namespace ref {

struct RefMove {
    int fromX = 0, fromY = 0;  // 0, 0 for a drop
    int toX = 0, toY = 0;
    Ptype kind = vek::EMPTY;  // before the move
    bool promote = false;
    Ptype captured = vek::EMPTY;
    Side side = vek::BLACK;

    bool isDrop() const { return fromX == 0; }
};

bool isAttacked(const Position& pos, int x, int y, Side by);
bool inCheck(const Position& pos, Side side);

// Plays the move and hands the turn over.
void play(Position& pos, const RefMove& move);

// With excludePawnDropMates false, mating pawn drops are kept (the engine's
// generators leave that test to the search).
std::vector<RefMove> legalMoves(const Position& pos, bool excludePawnDropMates = true);
uint64_t perft(const Position& pos, int depth);

vek::Move toEngineMove(const RefMove& move);

// The entering-king declaration of the side to move: its king out of check
// in the promotion zone with ten more of its pieces there, and those pieces
// and its hand worth 28 points for BLACK, 27 for WHITE (bishops and rooks 5,
// other pieces 1).
bool canDeclareWin(const Position& pos);

// The legal moves of an engine state, as engine move words.
std::vector<vek::Move> legalEngineMoves(const vek::SimpleState& state, bool excludePawnDropMates = true);

// The legal moves as the engine's generators write them: the plain moves that
// the promotion policy leaves out are dropped, mating pawn drops are kept.
std::vector<vek::Move> generatedEngineMoves(const vek::SimpleState& state);

}  // namespace ref
