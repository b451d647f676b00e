// Static exchange evaluation: the material balance of the capture sequence a
// move starts on its destination, each side taking with its cheapest piece
// and free to stop.
#pragma once

#include <array>
#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// Values in units where a pawn is 256, by basic and promoted kind.
struct ExchangeKindValues {
    Ptype kind;
    int32_t value;
    int32_t promotionGain;  // promoted value minus this one, for promotable kinds
    int32_t order;          // sort key of attackers
};

inline constexpr ExchangeKindValues EXCHANGE_KIND_VALUES[] = {
    {PAWN, 256, 640, 256},       {LANCE, 1024, 256, 1024},    {KNIGHT, 1024, 256, 1024},
    {SILVER, 1408, 64, 1408},    {GOLD, 1536, 0, 1536},       {BISHOP, 2048, 448, 2048},
    {ROOK, 2432, 448, 2432},     {PPAWN, 896, 0, 896},        {PLANCE, 1280, 0, 1280},
    {PKNIGHT, 1280, 0, 1280},    {PSILVER, 1472, 0, 1472},    {PBISHOP, 2496, 0, 2496},
    {PROOK, 2880, 0, 2688},      {KING, 25600, 0, 25600},
};

using PtypeOTable = std::array<int32_t, 32>;  // indexed by ptypeOIndex

// A per-kind figure spread over both owners: `sign` for the BLACK piece, its
// negation for the WHITE one.
template <typename Field>
constexpr PtypeOTable byOwner(Field field, int sign) {
    PtypeOTable t{};
    for (const auto& e : EXCHANGE_KIND_VALUES) {
        t[ptypeOIndex(makePtypeO(BLACK, e.kind))] = sign * e.*field;
        t[ptypeOIndex(makePtypeO(WHITE, e.kind))] = -sign * e.*field;
    }
    return t;
}

// Signed from BLACK's view: a WHITE piece is worth +value to take, a BLACK
// one -value; a BLACK promotion adds +gain, a WHITE one -gain.
inline constexpr PtypeOTable EXCHANGE_VALUE = byOwner(&ExchangeKindValues::value, -1);
inline constexpr PtypeOTable PROMOTION_GAIN = byOwner(&ExchangeKindValues::promotionGain, 1);

inline constexpr std::array<int32_t, 16> EXCHANGE_ORDER = [] {
    std::array<int32_t, 16> t{};
    for (const auto& e : EXCHANGE_KIND_VALUES) t[e.kind] = e.order;
    return t;
}();

constexpr int32_t exchangeValueOf(PtypeO p) { return EXCHANGE_VALUE[ptypeOIndex(p)]; }
constexpr int32_t promotionGainOf(PtypeO p) { return PROMOTION_GAIN[ptypeOIndex(p)]; }

// The exchange result in BLACK-positive units for a move of side S, given the
// pinned pieces of the mover and of its opponent.
template <Side S>
int32_t evaluateExchange(const BoardState& st, Move move, PieceSet moverPinned, PieceSet opponentPinned);

// The exchange result for the mover (positive: the mover gains).
int32_t exchangeValue(const BoardState& st, Move move);

}  // namespace vek
