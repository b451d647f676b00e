#include "eval/major_pieces.h"

namespace vek {

StageValues rookFileValue(const BoardState&) { return {}; }
StageValues rookTargetValue(const BoardState&) { return {}; }
StageValues bishopFrontValue(const BoardState&) { return {}; }
StageValues bishopKingDiagonalValue(const BoardState&) { return {}; }
StageValues bishopsFacingValue(const BoardState&) { return {}; }
StageValues rooksFacingValue(const BoardState&) { return {}; }
StageValues rookPairRankValue(const BoardState&) { return {}; }
StageValues rookSilverKnightValue(const BoardState&) { return {}; }
StageValues bishopSilverKnightValue(const BoardState&) { return {}; }
StageValues rookReachValue(const BoardState&) { return {}; }
StageValues bishopReachValue(const BoardState&) { return {}; }

template <Side S>
StageValues rookBishopForkValue(const BoardState&, Piece) {
    return {};
}

namespace {
template <Side S>
StageValues rookBishopForks(const BoardState& state) {
    StageValues sum{};
    const PieceSet rooks = state.onBoard[sideIndex(S)] & PTYPE_PIECE_MASK[ROOK] & ~state.promoted;
    forEachPiece(rooks, [&](int n) { sum += rookBishopForkValue<S>(state, state.pieces[n]); });
    return sum;
}
}  // namespace

StageValues rookBishopForkTotal(const BoardState& state) {
    return rookBishopForks<BLACK>(state) + rookBishopForks<WHITE>(state);
}

template <Side K>
StageValues kingRookBishopValue(const BoardState&) {
    return {};
}

template StageValues rookBishopForkValue<BLACK>(const BoardState&, Piece);
template StageValues rookBishopForkValue<WHITE>(const BoardState&, Piece);
template StageValues kingRookBishopValue<BLACK>(const BoardState&);
template StageValues kingRookBishopValue<WHITE>(const BoardState&);

}  // namespace vek
