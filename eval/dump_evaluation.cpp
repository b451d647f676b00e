// The diagnostic dump behind "eval".
#include <initializer_list>
#include <ostream>

#include "eval/evaluation.h"
#include "eval/progress.h"

namespace vek {

// Prints 32 counts as two bracketed halves of 16: indices 0 to 15, then 16 to 31. A comma follows
// each number and each half, the last ones too, so the text ends in "],]". Returns the stream so
// that the caller can go on writing.
std::ostream& printCountTable(std::ostream& os, const int32_t counts[32]) {
    os << '[';
    for (int half = 0; half < 2; ++half) {
        os << '[';
        for (int i = 0; i < 16; ++i) os << counts[16 * half + i] << ',';
        os << "],";
    }
    return os << ']';
}

// Writes the stored entries and snapshots as text, mostly one numbered line per group, and changes
// nothing in the evaluation. The labels have gaps, such as 6 and 13, so a line is found by its
// label and not by its position. The three lambdas return the stream, which lets separators be
// chained after them.
std::ostream& dumpEvaluation(const OpenMidEndingEval& e, std::ostream& os) {
    using enum FeatureEntry;
    // The separator starts empty and becomes a comma after the first entry, so three entries print
    // as a,b,c with no trailing comma.
    auto values = [&](std::initializer_list<FeatureEntry> entries) -> std::ostream& {
        const char* separator = "";
        for (FeatureEntry k : entries) {
            os << separator << e[k];
            separator = ",";
        }
        return os;
    };
    auto pair = [&](FeatureEntry first, FeatureEntry second) -> std::ostream& {
        return os << '{' << e[first] << ',' << e[second] << '}';
    };
    // Unlike the lists above, this form keeps a comma after the last item: 3 and 4 print as
    // [3,4,].
    auto sidePair = [&](const auto& items) -> std::ostream& {
        return os << '[' << items[0] << ',' << items[1] << ",]";
    };

    // The label stands alone on its line; the progress dump starts on the next one.
    os << "0 " << std::endl;
    dumpProgress(e, os);
    os << "1 ";
    pair(KING_ESCAPE_BLACK, KING_ESCAPE_WHITE) << ',';
    pair(KING_AREA_EFFECTS_BLACK, KING_AREA_EFFECTS_WHITE) << std::endl;
    os << "2 ";
    pair(KING_AREA_ATTACK_PATTERN_BLACK, KING_AREA_ATTACK_PATTERN_WHITE) << ',';
    pair(KING_ROOK_BISHOP_BLACK, KING_ROOK_BISHOP_WHITE) << std::endl;
    os << "3 ";
    pair(HAND_PIECE_ORDER_BLACK_TO_MOVE, HAND_PIECE_ORDER_WHITE_TO_MOVE) << ',';
    pair(ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE, ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE) << ',';
    pair(ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE, ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE) << std::endl;
    os << "4 ";
    pair(ATTACKER_PAIRS_BLACK_TO_MOVE, ATTACKER_PAIRS_WHITE_TO_MOVE) << ',';
    pair(FORKS_BLACK_TO_MOVE, FORKS_WHITE_TO_MOVE) << std::endl;
    os << "5 ";
    values({PIECE_RANKS, PIECE_FILES}) << std::endl;
    os << "7 ";
    values({HAND_PIECES, COMBINED, PAWN_BLOCKED}) << std::endl;
    os << "8 ";
    values({ROOK_MOBILITY, BISHOP_MOBILITY, LANCE_MOBILITY}) << std::endl;
    os << "9 ";
    // Three commas in a row leave two empty fields before the adjacent-pair value.
    values({KNIGHT_BLOCKED, PAWN_FILES, PROMOTED_PIECES, ROOK_FILES, ROOK_REACH, BISHOP_REACH, BISHOP_FRONT}) << ",,,";
    values({KING_ADJACENT_PAIRS}) << std::endl;
    os << "10 ";
    values({ROOK_TARGETS}) << std::endl;
    os << "11 ";
    values({HAND_COMBINATION, HAND_KING_RANKS, KNIGHT_CHECKS, KNIGHT_PAWN_THREATS, PAWN_FRONTS}) << ',';
    pair(PIECE_COUNTS_BLACK_KING, PIECE_COUNTS_WHITE_KING) << ',';
    values({LANCE_TARGETS, OWN_PAWN_FILES, BISHOP_KING_DIAGONALS, ROOK_SILVER_KNIGHT, BISHOP_SILVER_KNIGHT});
    os << std::endl;
    os << "12 [";
    for (const SquareSet& set : e.knightThreatSets) os << '{' << set.low << ',' << set.high << "},";
    os << ']' << std::endl;
    os << "15 ";
    sidePair(e.effectedSnapshot) << std::endl;
    os << "16 ";
    sidePair(e.effectedNonPawnSnapshot) << std::endl;
    os << "19 ";
    sidePair(e.kingTwoPieceValues) << std::endl;
    os << "20 ";
    sidePair(e.handNonPawnCount) << std::endl;
    os << "21 [";
    for (const auto& counts : e.kingGuardCounts) os << '[' << counts[0] << ',' << counts[1] << ',' << counts[2] << ",],";
    os << ']' << std::endl;
    os << "22 ";
    printCountTable(os, e.pieceCounts) << ',';
    printCountTable(os, e.boardPieceCounts) << std::endl;
    os << e.kingAttackValue << ',' << e.neighbourPairValue << std::endl;
    os << "30 " << (e.sideToMove == WHITE ? '-' : '+') << std::endl;
    os << "31 " << e.pieceKindMask << std::endl;
    // The casts make the stream write numbers; a char-sized value would otherwise come out as a
    // character.
    os << "32 [" << unsigned(e.kingSafetyBytes[0]) << ',' << unsigned(e.kingSafetyBytes[1]) << ",]" << std::endl;
    return os;
}

}  // namespace vek
