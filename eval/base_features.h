// The features that the evaluation object computes itself, shared by the
// build and the update after a move: pieces in hand, piece ranks, the piece
// counts, the attack and defence force round the kings with the king-attack
// value, the pawn shortage, the non-pawn hand totals and the bishop-drop
// target.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"
#include "eval/new_progress.h"
#include "eval/stage_values.h"

namespace vek {

// 0 on the rank farthest from the side, 8 on its own back rank.
constexpr int farSideRank(Side side, int square) {
    return side == BLACK ? rankOf(square) - 1 : 9 - rankOf(square);
}

// Slot of a kind-with-owner in pieceCounts and boardPieceCounts.
constexpr int pieceCountIndex(Side owner, int ptype) { return owner == WHITE ? ptype + 16 : ptype; }
// Its bit in pieceKindMask (PtypeO + 16).
constexpr uint32_t pieceKindBit(Side owner, int ptype) { return uint32_t(1) << (makePtypeO(owner, ptype) + 16); }

// Pieces in hand, one table for both sides.
StageValues handPieceValue(const BoardState& state);
template <Side M>
StageValues updateHandPieceValue(const BoardState& state, Move move, StageValues value);

// One piece's rank term with its sign; all pieces on the board.
StageValues pieceRankTerm(Side owner, int ptype, int square);
StageValues pieceRankValue(const BoardState& state);

void countPieces(const BoardState& state, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                 uint32_t& pieceKindMask);
int32_t countHandNonPawns(const BoardState& state, Side side);

// The counts round both king areas that the force tables are read by.
struct KingForceCounts {
    int a, b;  // the attackers' effect counts on WHITE's and on BLACK's king area (at most 127)
    int c, d;  // the defenders' effect counts on BLACK's and on WHITE's king area
    int q1, q2;  // BLACK's pieces reaching WHITE's king area, WHITE's reaching BLACK's (at most 16)
    int q3, q4;  // of those, the ones their own side defends
    int q5, q6;  // BLACK's pieces reaching BLACK's king area, WHITE's reaching WHITE's
    int blackKingRank, whiteKingRank;  // far-side ranks
};
KingForceCounts kingForceCounts(const NewProgress& progress, const BoardState& state);

int32_t kingAttackValueOf(const BoardState& state, const KingForceCounts& counts);
StageValues attackForceTerm(const KingForceCounts& counts);
StageValues defenceForceTerm(const KingForceCounts& counts);
StageValues pawnShortageTerm(const BoardState& state, const int32_t pieceCounts[32]);
StageValues handNonPawnTotalTerm(const int32_t handNonPawnCount[2]);
StageValues bishopDropTerm(const BoardState& state);

// The fork terms of every unpromoted rook on the board, BLACK's first.
StageValues rookForkTerms(const BoardState& state);

void takeEffectedSnapshots(OpenMidEndingEval& eval, const BoardState& state);

}  // namespace vek
