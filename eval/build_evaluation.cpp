// The evaluation built from scratch, feature by feature in a fixed order.
#include "eval/base_features.h"
#include "eval/combined_terms.h"
#include "eval/drop_forks.h"
#include "eval/evaluation.h"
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

// Fills the caller's object from the state alone and returns a reference to it. The state's
// derived data must be current, as some features read it directly. The order of steps carries
// data: progress, then counts, then the features that use them. A step moved above one it depends
// on would read a cleared field and give a wrong value without any error.
OpenMidEndingEval& buildEvaluation(OpenMidEndingEval& e, const BoardState& st) {
    using enum FeatureEntry;
    // Cleared whole first (every entry zero, no parent link, padding
    // included), so that equal objects are equal byte for byte.
    e = OpenMidEndingEval{};

    setUpProgress(e, st);
    e.sideToMove = st.sideToMove;
    // Taken only after setUpProgress has filled e. The later steps that need progress data use P,
    // not e.
    const NewProgress P = progressSnapshot(e);

    // The counts that later features read.
    countKingGuards(e, BLACK, st);
    countKingGuards(e, WHITE, st);
    // Fills three fields at once: pieceKindMask is read by the kind presence term, and both count
    // arrays by the piece count entries further down.
    countPieces(st, e.pieceCounts, e.boardPieceCounts, e.pieceKindMask);
    e.handNonPawnCount[0] = countHandNonPawns(st, BLACK);
    e.handNonPawnCount[1] = countHandNonPawns(st, WHITE);

    e[HAND_PIECES] = handPieceValue(st);
    e.neighbourPairValue = neighbourPairValue(st);
    e.kingTwoPieceValues[0] = kingTwoPieceValue<BLACK>(st);
    e.kingTwoPieceValues[1] = kingTwoPieceValue<WHITE>(st);

    e[ROOK_MOBILITY] = rookMobilityValue(st);
    e[BISHOP_MOBILITY] = bishopMobilityValue(st);
    e[LANCE_MOBILITY] = lanceMobilityValue(st);
    e[KNIGHT_BLOCKED] = knightBlockedValue(st);
    // The kind mask goes by piece number, so promoted rooks are included. ALL_PIECES_MASK names
    // every piece, as there is no earlier evaluation to carry terms over from. The bishop call
    // below works on the same reachTerms.
    e[ROOK_REACH] = updateReachTerms(st, PTYPE_PIECE_MASK[ROOK], ALL_PIECES_MASK, e.reachTerms);
    e[BISHOP_REACH] = updateReachTerms(st, PTYPE_PIECE_MASK[BISHOP], ALL_PIECES_MASK, e.reachTerms);
    e[KING_AREA_EFFECTS_BLACK] = kingAreaEffectValue<BLACK>(st);
    e[KING_AREA_EFFECTS_WHITE] = kingAreaEffectValue<WHITE>(st);

    // Kept in a local because the counts are used twice, for the attack value here and for the
    // king safety and material terms below.
    const KingForceCounts counts = kingForceCounts(P, st);
    e.kingAttackValue = kingAttackValueOf(st, counts);

    // The entries folded into the combined one first: its terms read them.
    e[KING_ESCAPE_BLACK] = kingEscapeValue<BLACK>(st);
    e[KING_ESCAPE_WHITE] = kingEscapeValue<WHITE>(st);
    e[KING_ROOK_BISHOP_BLACK] = kingRookBishopValue<BLACK>(st);
    e[KING_ROOK_BISHOP_WHITE] = kingRookBishopValue<WHITE>(st);
    e[KING_AREA_ATTACK_PATTERN_BLACK] = kingAreaAttackPatternValue<BLACK>(st, P.kingAreaAttackedRows[0]);
    e[KING_AREA_ATTACK_PATTERN_WHITE] = kingAreaAttackPatternValue<WHITE>(st, P.kingAreaAttackedRows[1]);
    // This plain assignment starts the combined entry, and four later additions build on it. An
    // addition placed above this line would be overwritten.
    e[COMBINED] = silverFormationValue(st) + goldFormationValue(st) + kindPresenceValue(e.pieceKindMask);
    e.kingShapeTerms = kingShapeTerms(st, e, P);
    // Receives e itself, so it can use only what is filled by now; the file, rank and hand
    // combination entries are not yet computed.
    e[COMBINED] += kingSafetyAndMaterialTerms(st, e, counts);
    e[COMBINED] += attackerAndLineTerms(st, P);

    e[PAWN_FILES] = pawnFileValue(st);
    e[PIECE_FILES] = pieceFileValue(st);
    e[PIECE_RANKS] = pieceRankValue(st);

    // The hand combination reads the exposure flags.
    e.kingSafetyBytes[0] = uint8_t(kingExposedFlag<BLACK>(st));
    e.kingSafetyBytes[1] = uint8_t(kingExposedFlag<WHITE>(st));
    e[HAND_COMBINATION] = handCombinationValue(st, e.kingSafetyBytes);
    e.setPair(HAND_PIECE_ORDER_ENTRIES, handPieceOrderValue(st));

    e[ROOK_FILES] = rookFileValue(st);
    e[HAND_KING_RANKS] = handKingRankValue(st);
    e[PAWN_BLOCKED] = pawnBlockedValue(st);
    e[KNIGHT_CHECKS] = knightCheckValue(st);
    e[PAWN_FRONTS] = pawnFrontValue(st);
    e[PROMOTED_PIECES] = promotedMinorPiecesValue(st);

    takeEffectedSnapshots(e, st);

    e[PIECE_KING_BLACK] = pieceKingValue<BLACK>(st);
    e[PIECE_KING_WHITE] = pieceKingValue<WHITE>(st);
    e.setPair(ATTACKED_PIECES_BLACK_KING_ENTRIES, attackedPieceValue<BLACK>(st));
    e.setPair(ATTACKED_PIECES_WHITE_KING_ENTRIES, attackedPieceValue<WHITE>(st));
    e.setPair(ATTACKER_PAIRS_ENTRIES, attackerPairValue(st));
    e[KNIGHT_PAWN_THREATS] = knightPawnThreatValue(st);

    // Both kings share one entry here, unlike the piece-king entries above. The halves are added,
    // so each must already carry its own sign.
    e[KING_ADJACENT_PAIRS] = kingAdjacentPairValue<BLACK>(st) + kingAdjacentPairValue<WHITE>(st);
    e[BISHOP_FRONT] = bishopFrontValue(st);
    e[ROOK_TARGETS] = rookTargetValue(st);

    // One call yields three entries. It relies on the counts taken near the top, not on a fresh
    // count.
    const PieceCountValues pieceCountValues = pieceCountValue(st, e.pieceCounts, e.boardPieceCounts);
    e[PIECE_COUNTS_BLACK_KING] = pieceCountValues.blackKing;
    e[PIECE_COUNTS_WHITE_KING] = pieceCountValues.whiteKing;
    e[PIECE_COUNT_ADJUSTMENTS] = pieceCountValues.adjustments;

    e[LANCE_TARGETS] = lanceTargetValue(st);
    e[OWN_PAWN_FILES] = ownPawnFileValue(st);
    e[BISHOP_KING_DIAGONALS] = bishopKingDiagonalValue(st);
    e[ROOK_SILVER_KNIGHT] = rookSilverKnightValue(st);
    e[BISHOP_SILVER_KNIGHT] = bishopSilverKnightValue(st);

    // The last two parts of the combined entry; the entry is incomplete until both are added.
    e[COMBINED] += progressTerms(P);
    e[COMBINED] += forkAndDiscoveryTerms(st);

    // Three kinds of fork are summed before being stored, so the pair holds only their total and
    // no single share can be read back from it.
    e.setPair(FORKS_ENTRIES, silverForkValue(st) + dropForkValue(st) + knightForkValue(st, e.knightThreatSets));

    // The entries are filled but not yet totalled. The marker has to be set after the clearing
    // above, which leaves a zero that could pass for a finished total of 0.
    e.cachedValue = EVAL_NOT_COMPUTED;
    return e;
}

}  // namespace vek
