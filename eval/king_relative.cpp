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

namespace {
constexpr bool isGuardKind(Ptype kind) { return kind == GOLD || kind == SILVER || kind == PSILVER; }
}  // namespace

template <Side M>
void updateKingGuardCounts(OpenMidEndingEval& eval, const BoardState& state, Move move) {
    constexpr Side O = opponent(M);
    if (isGuardKind(move.capturedPtype()))
        if (const int ring = kingGuardRing(state.kingSquare(O), move.to()))
            --eval.kingGuardCounts[sideIndex(O)][ring - 1];
    const Ptype kind = move.kindAfterMove();
    if (isGuardKind(kind)) {
        int32_t* counts = eval.kingGuardCounts[sideIndex(M)];
        const int king = state.kingSquare(M);
        if (!move.isDrop())
            if (const int ring = kingGuardRing(king, move.from())) --counts[ring - 1];
        if (const int ring = kingGuardRing(king, move.to())) ++counts[ring - 1];
    }
    if (kind == KING) {
        countKingGuards(eval, BLACK, state);
        countKingGuards(eval, WHITE, state);
    }
}

template <Side S>
StageValues pinnedDefendedPieceValue(const BoardState&) {
    return {};
}

template <Side K>
StageValues pieceKingValue(const BoardState&) {
    return {};
}

template <Side M, Side K>
StageValues updatePieceKingValue(const BoardState&, Move, StageValues old) {
    return old;
}

StageValues silverFormationValue(const BoardState&) { return {}; }
StageValues goldFormationValue(const BoardState&) { return {}; }

template <Side K>
StageValuesPair attackedPieceValue(const BoardState&) {
    return {};
}

template <Side M, Side K>
StageValuesPair updateAttackedPieceAfterMove(const BoardState&, Move, StageValuesPair old) {
    return old;
}

StageValuesPair attackerPairValue(const BoardState&) { return {}; }

StageValues lanceTargetValue(const BoardState&) { return {}; }

#define VEK_INSTANTIATE(S)                                                                            \
    template void updateKingGuardCounts<S>(OpenMidEndingEval&, const BoardState&, Move);              \
    template StageValues pinnedDefendedPieceValue<S>(const BoardState&);                              \
    template StageValues pieceKingValue<S>(const BoardState&);                                        \
    template StageValues updatePieceKingValue<S, BLACK>(const BoardState&, Move, StageValues);        \
    template StageValues updatePieceKingValue<S, WHITE>(const BoardState&, Move, StageValues);        \
    template StageValuesPair attackedPieceValue<S>(const BoardState&);                                \
    template StageValuesPair updateAttackedPieceAfterMove<S, BLACK>(const BoardState&, Move, StageValuesPair); \
    template StageValuesPair updateAttackedPieceAfterMove<S, WHITE>(const BoardState&, Move, StageValuesPair);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
