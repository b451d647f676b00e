// The entries of the evaluation's feature cache. Each is named for the feature
// that writes it; a per-king pair ends in _BLACK and _WHITE (the king the
// feature is judged against), a pair feature's two values in _BLACK_TO_MOVE and
// _WHITE_TO_MOVE (the side to move for which the value adds it). The order is
// the cache layout and is fixed.
#pragma once

#include <cstdint>

namespace vek {

enum class FeatureEntry : uint8_t {
    KING_ESCAPE_BLACK,               // folded into COMBINED
    KING_ESCAPE_WHITE,               // folded into COMBINED
    KING_AREA_EFFECTS_BLACK,
    KING_AREA_EFFECTS_WHITE,
    KING_AREA_ATTACK_PATTERN_BLACK,  // folded into COMBINED
    KING_AREA_ATTACK_PATTERN_WHITE,  // folded into COMBINED
    KING_ROOK_BISHOP_BLACK,          // folded into COMBINED
    KING_ROOK_BISHOP_WHITE,          // folded into COMBINED
    ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE,
    ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE,
    ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE,
    ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE,
    HAND_PIECE_ORDER_BLACK_TO_MOVE,
    HAND_PIECE_ORDER_WHITE_TO_MOVE,
    ATTACKER_PAIRS_BLACK_TO_MOVE,
    ATTACKER_PAIRS_WHITE_TO_MOVE,
    FORKS_BLACK_TO_MOVE,  // silver-drop, drop and knight forks together
    FORKS_WHITE_TO_MOVE,
    PIECE_KING_BLACK,
    PIECE_KING_WHITE,
    PIECE_COUNTS_BLACK_KING,
    PIECE_COUNTS_WHITE_KING,
    PIECE_COUNT_ADJUSTMENTS,
    PIECE_RANKS,
    PIECE_FILES,
    HAND_PIECES,
    COMBINED,  // every term summed afresh by the build and after each move
    PAWN_BLOCKED,
    ROOK_MOBILITY,
    BISHOP_MOBILITY,
    LANCE_MOBILITY,
    KNIGHT_BLOCKED,  // folded into COMBINED
    PAWN_FILES,
    PROMOTED_PIECES,
    ROOK_FILES,
    ROOK_REACH,
    BISHOP_REACH,
    BISHOP_FRONT,
    KING_ADJACENT_PAIRS,
    ROOK_TARGETS,
    HAND_COMBINATION,
    HAND_KING_RANKS,
    KNIGHT_CHECKS,
    KNIGHT_PAWN_THREATS,
    PAWN_FRONTS,
    LANCE_TARGETS,
    OWN_PAWN_FILES,
    BISHOP_KING_DIAGONALS,
    ROOK_SILVER_KNIGHT,
    BISHOP_SILVER_KNIGHT,
};

inline constexpr int FEATURE_ENTRY_COUNT = int(FeatureEntry::BISHOP_SILVER_KNIGHT) + 1;

// The two entries a pair feature is stored in: its first value, its second.
struct PairEntries {
    FeatureEntry first, second;
};
inline constexpr PairEntries ATTACKED_PIECES_BLACK_KING_ENTRIES{FeatureEntry::ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE,
                                                                FeatureEntry::ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE};
inline constexpr PairEntries ATTACKED_PIECES_WHITE_KING_ENTRIES{FeatureEntry::ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE,
                                                                FeatureEntry::ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE};
inline constexpr PairEntries HAND_PIECE_ORDER_ENTRIES{FeatureEntry::HAND_PIECE_ORDER_BLACK_TO_MOVE,
                                                      FeatureEntry::HAND_PIECE_ORDER_WHITE_TO_MOVE};
inline constexpr PairEntries ATTACKER_PAIRS_ENTRIES{FeatureEntry::ATTACKER_PAIRS_BLACK_TO_MOVE,
                                                    FeatureEntry::ATTACKER_PAIRS_WHITE_TO_MOVE};
inline constexpr PairEntries FORKS_ENTRIES{FeatureEntry::FORKS_BLACK_TO_MOVE, FeatureEntry::FORKS_WHITE_TO_MOVE};

}  // namespace vek
