#include "eval/king_relative.h"

namespace vek {

void countKingGuards(OpenMidEndingEval& eval, Side side, const BoardState& state) {
    int32_t* counts = eval.kingGuardCounts[sideIndex(side)];
    counts[0] = counts[1] = counts[2] = 0;
    const int king = state.kingSquare(side);
    // Promoted silvers count as silvers.
    const PieceSet guards = state.onBoard[sideIndex(side)] & (PTYPE_PIECE_MASK[GOLD] | PTYPE_PIECE_MASK[SILVER]);
    forEachPiece(guards, [&](int n) {
        if (const int ring = kingGuardRing(king, state.pieces[n].square())) ++counts[ring - 1];
    });
}

template <Side S>
StageValues pinnedDefendedPieceValue(const BoardState&) {
    return {};
}

void pieceKingValue(Side, const BoardState&, StageValues[2]) {}

StageValues silverFormationValue(const BoardState&) { return {}; }
StageValues goldFormationValue(const BoardState&) { return {}; }

void attackedPieceValue(Side, const BoardState&, StageValuesPair&) {}
void updateAttackedPieceAfterMove(Side, const BoardState&, Move, StageValuesPair[2]) {}
void attackerPairValue(const BoardState&, StageValuesPair& pair) { pair = {}; }

StageValues lanceTargetValue(const BoardState&) { return {}; }

template StageValues pinnedDefendedPieceValue<BLACK>(const BoardState&);
template StageValues pinnedDefendedPieceValue<WHITE>(const BoardState&);

}  // namespace vek
