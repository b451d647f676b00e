// The promotion policy shared by every generator, as one table by kind and
// relative rank: pawns, bishops and rooks always promote when they can,
// lances and knights keep the plain move only onto the third rank, silvers
// keep both. Also the promotion class of a piece on a square, which lets a
// piece's walker decide once for all its moves.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "board/types.h"

namespace vek {

struct PromotionRule {
    bool zone;           // a move of the kind from or to this rank may promote
    bool keepsPlain;     // when it may, the plain move to this rank is written as well
    uint8_t pieceClass;  // see promotionClass
};

// [kind][relative rank 1..9]; rank 0 is unused.
inline constexpr auto PROMOTION_RULES = [] {
    std::array<std::array<PromotionRule, 10>, 16> t{};
    for (int kind = 0; kind < 16; ++kind)
        for (int r = 1; r <= 9; ++r) {
            PromotionRule& rule = t[kind][r];
            rule.zone = canPromote(kind) && r <= 3;
            rule.keepsPlain = !canPromote(kind) || kind == SILVER || ((kind == LANCE || kind == KNIGHT) && r >= 3);
            switch (kind) {
                case PAWN: rule.pieceClass = r <= 4 ? 3 : 0; break;
                case LANCE:
                case BISHOP:
                case ROOK: rule.pieceClass = r <= 3 ? 2 : 1; break;
                case KNIGHT: rule.pieceClass = r <= 4 ? 3 : r == 5 ? 2 : 0; break;
                default: rule.pieceClass = r <= 3 ? 2 : r == 4 ? 1 : 0;
            }
        }
    return t;
}();

constexpr const PromotionRule& promotionRule(Side side, int kind, int square) {
    assert(isOnBoard(square));
    return PROMOTION_RULES[kind][relativeRankOf(side, square)];
}

// The moves the policy writes for a move of the side's piece of this kind.
inline constexpr unsigned PLAIN_MOVE = 1, PROMOTING_MOVE = 2;

constexpr unsigned promotionVariants(Side side, int kind, int from, int to) {
    const PromotionRule& target = promotionRule(side, kind, to);
    if (!target.zone && !promotionRule(side, kind, from).zone) return PLAIN_MOVE;
    return PROMOTING_MOVE | (target.keepsPlain ? PLAIN_MOVE : 0);
}

constexpr bool mayPromote(Side side, int kind, int from, int to) {
    return promotionVariants(side, kind, from, to) & PROMOTING_MOVE;
}

// Of a piece of a basic kind on the square: 0 no move from it can promote;
// 1 only moves entering the zone can; 2 every move may; 3 every move must
// (pawn from relative rank 4 or nearer, knight onto ranks 1 and 2).
constexpr int promotionClass(Side side, int basicKind, int square) {
    return promotionRule(side, basicKind, square).pieceClass;
}

}  // namespace vek
