#include "eval/update_eval.h"

#include "eval/base_features.h"
#include "eval/combined_terms.h"
#include "eval/drop_forks.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_escape.h"
#include "eval/king_forces.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"
#include "eval/neighbour_pairs.h"
#include "eval/pawn_features.h"
#include "eval/pawn_files.h"
#include "eval/piece_counts.h"
#include "eval/progress.h"
#include "eval/silver_forks.h"

namespace vek {

namespace {

// Sets the bits from first up to but not including end: bits(44, 46) is 3 << 44, so bits 44 and
// 45. The width must stay below 64, as shifting a 64-bit value by 64 is undefined.
constexpr uint64_t bits(int first, int end) { return ((uint64_t(1) << (end - first)) - 1) << first; }

// What the move changed, as the features that are recomputed only on a change
// test it. The line bits are those of changedEffects: the long effects of the
// rooks, bishops and lances, and the effects of the knights.
struct MoveChanges {
    explicit MoveChanges(const BoardState& st, Move move)
        : captured(move.capturedPtype()),
          kind(move.kindAfterMove()),
          kingMoved(kind == KING),
          rookLines(st.changedEffects & bits(46, 48)),
          bishopLines(st.changedEffects & bits(44, 46)),
          lanceLines(st.changedEffects & bits(40, 44)),
          knightEffects(st.changedEffects & bits(18, 22)),
          quietBoardMove(!move.isDrop() && captured == EMPTY),
          promotesSilverOrKnight(move.isPromotion() && (move.ptype() == KNIGHT || move.ptype() == SILVER)),
          pawnMovedOrTaken(move.ptype() == PAWN || captured == PAWN) {}

    // A bishop, rook, horse or dragon moved or was taken.
    bool majorMovedOrTaken() const { return isMajor(kind) || isMajor(captured); }
    bool silverOrKnightMoved() const { return kind == KNIGHT || kind == SILVER || promotesSilverOrKnight; }
    bool silverOrKnightTaken() const { return captured == KNIGHT || captured == SILVER; }
    bool rookSilverKnightMayChange() const {
        return silverOrKnightMoved() || unpromote(kind) == ROOK || captured == ROOK || captured == PROOK ||
               silverOrKnightTaken();
    }
    // The rook-file feature reads the rooks, the pawns on their files and the kings' files.
    bool rookFilesMayChange() const {
        return kingMoved || pawnMovedOrTaken || unpromote(kind) == ROOK || captured == ROOK || captured == PROOK;
    }
    bool bishopSilverKnightMayChange() const {
        return silverOrKnightMoved() || unpromote(kind) == BISHOP || captured == BISHOP || captured == PBISHOP ||
               silverOrKnightTaken();
    }

    Ptype captured, kind;
    bool kingMoved, rookLines, bishopLines, lanceLines, knightEffects, quietBoardMove, promotesSilverOrKnight,
        pawnMovedOrTaken;

private:
    static constexpr bool isMajor(Ptype ptype) { return unpromote(ptype) == BISHOP || unpromote(ptype) == ROOK; }
};

}  // namespace

template <Side M>
void updateEvalAfterMove(OpenMidEndingEval& e, const BoardState& st, Move move) {
    using enum FeatureEntry;
    const MoveChanges changed(st, move);

    updateHandNonPawnCounts<M>(e, move);
    updateKingGuardCounts<M>(e, st, move);

    // The king-area data of the progress estimate are read from here on.
    updateProgress<M>(e, st, move, e.progressLink);
    // Read in place: nothing below changes the progress part.
    const NewProgress& P = e.progress;
    const NewProgress& parent = e.progressLink->progress;

    e[KING_AREA_ATTACK_PATTERN_BLACK] = updateKingAreaAttackPatternValue<BLACK>(
        st, P.kingAreaAttackedRows[0], parent.kingAreaAttackedRows[0], e[KING_AREA_ATTACK_PATTERN_BLACK]);
    e[KING_AREA_ATTACK_PATTERN_WHITE] = updateKingAreaAttackPatternValue<WHITE>(
        st, P.kingAreaAttackedRows[1], parent.kingAreaAttackedRows[1], e[KING_AREA_ATTACK_PATTERN_WHITE]);
    e[HAND_PIECES] = updateHandPieceValue<M>(st, move, e[HAND_PIECES]);

    // Mobility and line features follow the pieces whose effects changed.
    // A reach term changes with its piece's lines, or with a king.
    const PieceSet reachRetaken = changed.kingMoved ? ALL_PIECES_MASK : effectLongPieces(st.changedEffects);
    if (changed.kingMoved || changed.rookLines) {
        e[ROOK_MOBILITY] = rookMobilityValue(st);
        e[ROOK_REACH] = updateReachTerms(st, PTYPE_PIECE_MASK[ROOK], reachRetaken, e.reachTerms);
    }
    if (changed.bishopLines) e[BISHOP_MOBILITY] = bishopMobilityValue(st);
    if (changed.kingMoved || changed.bishopLines)
        e[BISHOP_REACH] = updateReachTerms(st, PTYPE_PIECE_MASK[BISHOP], reachRetaken, e.reachTerms);
    if (changed.kingMoved || changed.lanceLines) {
        e[LANCE_MOBILITY] = lanceMobilityValue(st);
        e[LANCE_TARGETS] = lanceTargetValue(st);
    }
    if (changed.knightEffects) e[KNIGHT_BLOCKED] = knightBlockedValue(st);

    e[KING_ESCAPE_BLACK] = updateKingEscapeValue<BLACK>(st, e[KING_ESCAPE_BLACK]);
    e[KING_ESCAPE_WHITE] = updateKingEscapeValue<WHITE>(st, e[KING_ESCAPE_WHITE]);

    // The combined entry is summed afresh from here on, never differenced.
    e[COMBINED] = silverFormationValue(st) + goldFormationValue(st);

    const PieceCountValues pieceCountValues =
        updatePieceCounts<M>(st, move, e.pieceCounts, e.boardPieceCounts, e.pieceKindMask,
                             {e[PIECE_COUNTS_BLACK_KING], e[PIECE_COUNTS_WHITE_KING], e[PIECE_COUNT_ADJUSTMENTS]});
    e[PIECE_COUNTS_BLACK_KING] = pieceCountValues.blackKing;
    e[PIECE_COUNTS_WHITE_KING] = pieceCountValues.whiteKing;
    e[PIECE_COUNT_ADJUSTMENTS] = pieceCountValues.adjustments;

    e[KING_AREA_EFFECTS_BLACK] = updateKingAreaEffectValue<BLACK>(st, e[KING_AREA_EFFECTS_BLACK]);
    e[KING_AREA_EFFECTS_WHITE] = updateKingAreaEffectValue<WHITE>(st, e[KING_AREA_EFFECTS_WHITE]);

    const KingForceCounts counts = kingForceCounts(P, st);
    e.kingAttackValue = kingAttackValueOf(st, counts);

    // A king move alone changes only the frame of the mover's king.
    if (changed.majorMovedOrTaken() || (changed.kingMoved && M == BLACK))
        e[KING_ROOK_BISHOP_BLACK] = kingRookBishopValue<BLACK>(st);
    if (changed.majorMovedOrTaken() || (changed.kingMoved && M == WHITE))
        e[KING_ROOK_BISHOP_WHITE] = kingRookBishopValue<WHITE>(st);

    // Reads the entries folded into it and the hand, guard and piece counts,
    // all current by now.
    e.kingShapeTerms = updateKingShapeTerms(st, e, P, *e.progressLink);
    e[COMBINED] += kingSafetyAndMaterialTerms(st, e, counts);

    e.neighbourPairValue = updateNeighbourPairValue(st, move, e.neighbourPairValue);
    e.kingTwoPieceValues[0] = updateKingTwoPieceValue<M, BLACK>(st, move, e.kingTwoPieceValues[0]);
    e.kingTwoPieceValues[1] = updateKingTwoPieceValue<M, WHITE>(st, move, e.kingTwoPieceValues[1]);
    e[PAWN_FILES] = updatePawnFileValue<M>(st, move, e[PAWN_FILES]);
    e[PIECE_FILES] = updatePieceFileValue<M>(st, move, e[PIECE_FILES]);
    e[PIECE_RANKS] = updatePieceRankValue<M>(st, move, e[PIECE_RANKS]);

    // The hand combination changes only with the hands or the exposure flags.
    const uint8_t exposed[2] = {uint8_t(kingExposedFlag<BLACK>(st)), uint8_t(kingExposedFlag<WHITE>(st))};
    if (!changed.quietBoardMove || exposed[0] != e.kingSafetyBytes[0] || exposed[1] != e.kingSafetyBytes[1])
        e[HAND_COMBINATION] = handCombinationValue(st, exposed);
    e.kingSafetyBytes[0] = exposed[0];
    e.kingSafetyBytes[1] = exposed[1];

    e.setPair(HAND_PIECE_ORDER_ENTRIES, updateHandPieceOrderValue<M>(st, move, e[HAND_PIECE_ORDER_ENTRIES]));

    if (changed.rookFilesMayChange()) e[ROOK_FILES] = rookFileValue(st);
    e[HAND_KING_RANKS] = updateHandKingRankValue<M>(st, move, e[HAND_KING_RANKS]);
    e[PAWN_BLOCKED] = updatePawnBlockedValue<M>(st, move, e[PAWN_BLOCKED]);
    e[KNIGHT_CHECKS] = knightCheckValue(st);
    e[PAWN_FRONTS] = updatePawnFrontValue<M>(st, move, e[PAWN_FRONTS]);
    e[PROMOTED_PIECES] = updatePromotedPieceValue(st, move, e[PROMOTED_PIECES]);

    e[PIECE_KING_BLACK] = updatePieceKingValue<M, BLACK>(st, move, e[PIECE_KING_BLACK]);
    e[PIECE_KING_WHITE] = updatePieceKingValue<M, WHITE>(st, move, e[PIECE_KING_WHITE]);
    e.setPair(ATTACKED_PIECES_BLACK_KING_ENTRIES,
              updateAttackedPieceAfterMove<M, BLACK>(st, move, e[ATTACKED_PIECES_BLACK_KING_ENTRIES]));
    e.setPair(ATTACKED_PIECES_WHITE_KING_ENTRIES,
              updateAttackedPieceAfterMove<M, WHITE>(st, move, e[ATTACKED_PIECES_WHITE_KING_ENTRIES]));
    e.setPair(ATTACKER_PAIRS_ENTRIES, attackerPairValue(st));

    // Features called before this point see the parent's snapshots, those
    // after it the new ones.
    takeEffectedSnapshots(e, st);

    e[KING_ADJACENT_PAIRS] = updateKingAdjacentPairValue(st, move, e[KING_ADJACENT_PAIRS]);
    e[BISHOP_FRONT] = bishopFrontValue(st);
    e[KNIGHT_PAWN_THREATS] = knightPawnThreatValue(st);
    e[ROOK_TARGETS] = rookTargetValue(st);
    e[OWN_PAWN_FILES] = updateOwnPawnFileValue<M>(st, move, e[OWN_PAWN_FILES]);

    // After the piece counts: the kind mask is current.
    e[COMBINED] += kindPresenceValue(e.pieceKindMask);

    e[BISHOP_KING_DIAGONALS] = bishopKingDiagonalValue(st);
    e[COMBINED] += attackerAndLineTerms(st, P);

    if (changed.rookSilverKnightMayChange()) e[ROOK_SILVER_KNIGHT] = rookSilverKnightValue(st);
    if (changed.bishopSilverKnightMayChange()) e[BISHOP_SILVER_KNIGHT] = bishopSilverKnightValue(st);

    e[COMBINED] += forkAndDiscoveryTerms(st);
    e[COMBINED] += progressTerms(P);

    e.setPair(FORKS_ENTRIES,
              silverForkValue(st) + dropForkValue(st) + updateKnightForkValue<M>(st, move, e.knightThreatSets));

    e.cachedValue = EVAL_NOT_COMPUTED;
}

// The header only declares the template, so both sides must be instantiated here for callers
// elsewhere to link.
template void updateEvalAfterMove<BLACK>(OpenMidEndingEval&, const BoardState&, Move);
template void updateEvalAfterMove<WHITE>(OpenMidEndingEval&, const BoardState&, Move);

}  // namespace vek
