#include "eval/base_features.h"

#include <algorithm>
#include <bit>

#include "eval/evaluation_tables.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"

namespace vek {

StageValues handPieceValue(const BoardState& state) {
    StageValues value{};
    for (Ptype kind : HAND_PTYPE_ORDER) {
        const int first = FIRST_PIECE_NUMBER[kind];
        for (int i = 0; i < state.handCount[0][kind - 8]; ++i) value += handCountValues[first + i];
        for (int i = 0; i < state.handCount[1][kind - 8]; ++i) value -= handCountValues[first + i];
    }
    return value;
}

template <Side M>
StageValues updateHandPieceValue(const BoardState& state, Move move, StageValues value) {
    const uint8_t* hand = state.handCount[sideIndex(M)];
    if (move.isDrop()) {
        const int kind = move.kindAfterMove();
        const StageValues& left = handCountValues[FIRST_PIECE_NUMBER[kind] + hand[kind - 8]];
        return M == BLACK ? value - left : value + left;
    }
    if (move.isCapture()) {
        const int kind = unpromote(move.capturedPtype());
        const StageValues& gained = handCountValues[FIRST_PIECE_NUMBER[kind] + hand[kind - 8] - 1];
        return M == BLACK ? value + gained : value - gained;
    }
    return value;
}

template StageValues updateHandPieceValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updateHandPieceValue<WHITE>(const BoardState&, Move, StageValues);

StageValues pieceRankTerm(Side owner, int ptype, int square) {
    const StageValues& v = pieceRankValues[9 * ptype + farSideRank(owner, square)];
    return owner == BLACK ? v : -v;
}

StageValues pieceRankValue(const BoardState& state) {
    StageValues value{};
    for (const Piece p : state.pieces)
        if (p.square() != 0) value += pieceRankTerm(p.owner(), p.ptype(), p.square());
    return value;
}

void countPieces(const BoardState& state, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                 uint32_t& pieceKindMask) {
    std::fill(pieceCounts, pieceCounts + 32, 0);
    std::fill(boardPieceCounts, boardPieceCounts + 32, 0);
    pieceKindMask = 0;
    // A number not in play holds the edge word and lands under WHITE's EDGE
    // slot, which nothing reads.
    for (const Piece p : state.pieces) {
        if (p.ptype() == KING) continue;
        const int i = pieceCountIndex(p.owner(), p.ptype());
        ++pieceCounts[i];
        pieceKindMask |= uint32_t(1) << (p.ptypeO() + 16);
        if (p.square() != 0) ++boardPieceCounts[i];
    }
}

int32_t countHandNonPawns(const BoardState& state, Side side) {
    const uint8_t* hand = state.handCount[sideIndex(side)];
    return hand[ROOK - 8] + hand[BISHOP - 8] + hand[GOLD - 8] + hand[SILVER - 8] + hand[KNIGHT - 8] + hand[LANCE - 8];
}

KingForceCounts kingForceCounts(const NewProgress& progress, const BoardState& state) {
    const PieceSet blackArea = progress.kingAreaEffects[0] & ALL_PIECES_MASK;
    const PieceSet whiteArea = progress.kingAreaEffects[1] & ALL_PIECES_MASK;
    const PieceSet black = state.onBoard[0], white = state.onBoard[1];
    auto count = [](PieceSet set) { return std::min(std::popcount(set), 16); };
    KingForceCounts k;
    k.a = std::min(progress.kingAreaAttackSum[1], 127);
    k.b = std::min(progress.kingAreaAttackSum[0], 127);
    k.c = std::min(progress.kingAreaDefenceSum[0], 127);
    k.d = std::min(progress.kingAreaDefenceSum[1], 127);
    k.q1 = count(black & whiteArea);
    k.q2 = count(white & blackArea);
    k.q3 = count(black & whiteArea & state.effectedPieces[0]);
    k.q4 = count(white & blackArea & state.effectedPieces[1]);
    k.q5 = count(black & blackArea);
    k.q6 = count(white & whiteArea);
    k.blackKingRank = farSideRank(BLACK, state.kingSquare(BLACK));
    k.whiteKingRank = farSideRank(WHITE, state.kingSquare(WHITE));
    return k;
}

int32_t kingAttackValueOf(const BoardState& state, const KingForceCounts& k) {
    return campFormationValue(state) + advancedKingValue<BLACK>(state) + advancedKingValue<WHITE>(state) +
           kingAttackTable[k.a + 128 * (k.q1 + 17 * k.whiteKingRank)] -
           kingAttackTable[k.b + 128 * (k.q2 + 17 * k.blackKingRank)];
}

StageValues attackForceTerm(const KingForceCounts& k) {
    return attackForceValues[9 * (k.q1 + 17 * k.q3) + k.whiteKingRank] -
           attackForceValues[9 * (k.q2 + 17 * k.q4) + k.blackKingRank];
}

StageValues defenceForceTerm(const KingForceCounts& k) {
    return defenceForceValues[k.c + 128 * (k.q5 + 17 * k.blackKingRank)] -
           defenceForceValues[k.d + 128 * (k.q6 + 17 * k.whiteKingRank)];
}

StageValues pawnShortageTerm(const BoardState& state, const int32_t pieceCounts[32]) {
    const int pawns = pieceCounts[PAWN] + pieceCounts[PPAWN];  // BLACK's, board and hand
    if (pawns >= 10 && state.handCount[1][PAWN - 8] == 0) return -pawnShortageValue;
    if (pawns <= 8 && state.handCount[0][PAWN - 8] == 0) return pawnShortageValue;
    return {};
}

StageValues handNonPawnTotalTerm(const int32_t handNonPawnCount[2]) {
    return handNonPawnTotalValues[handNonPawnCount[0]] - handNonPawnTotalValues[handNonPawnCount[1]];
}

StageValues bishopDropTerm(const BoardState& state) {
    StageValues t{};
    if (state.handCount[0][BISHOP - 8]) t += bishopDropTargetValues[state.board[makeSquare(5, 3)].ptypeO() + 16];
    if (state.handCount[1][BISHOP - 8]) {
        // WHITE's target seen with the owners exchanged; empty stays empty.
        const int p = state.board[makeSquare(5, 7)].ptypeO();
        const int mirrored = p == 0 ? 0 : p > 0 ? p - 16 : p + 16;
        t -= bishopDropTargetValues[mirrored + 16];
    }
    return t;
}

StageValues rookForkTerms(const BoardState& state) {
    StageValues t{};
    for (Side side : PLAYERS) {
        const PieceSet rooks = state.onBoard[sideIndex(side)] & PTYPE_PIECE_MASK[ROOK] & ~state.promoted;
        forEachPiece(rooks, [&](int n) { rookBishopForkValue(side, state, state.pieces[n], t); });
    }
    return t;
}

void takeEffectedSnapshots(OpenMidEndingEval& eval, const BoardState& state) {
    const PieceSet unpromotedPawns = PTYPE_PIECE_MASK[PAWN] & ~state.promoted;
    for (int s = 0; s < 2; ++s) {
        eval.effectedSnapshot[s] = state.effectedPieces[s];
        eval.effectedNonPawnSnapshot[s] = state.effectedPieces[s] & ~unpromotedPawns;
    }
}

}  // namespace vek
