// Exchange evaluation: worked cases with pins, x-rays and promotions, each
// also in its colour mirror; mirror symmetry and the bounds every result
// obeys over random games.
#include <gtest/gtest.h>

#include "board/move_text.h"
#include "board/position_text.h"
#include "movegen/exchange.h"
#include "movegen/move_generators.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/random_games.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::Layout;

namespace {

struct ExchangeCase {
    Layout layout;
    const char* move;
    int32_t expected;
};

// Kings stand out of the way unless the case needs them.
const ExchangeCase CASES[] = {
    {{"a pawn takes an undefended gold",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 6, PAWN}, {WHITE, 5, 5, GOLD}}},
     "5f5e", 1536},
    {{"a rook takes a pawn that a gold defends",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 8, ROOK}, {WHITE, 5, 4, PAWN}, {WHITE, 5, 3, GOLD}}},
     "5h5d", 256 - 2432},
    {{"a silver steps where only a gold covers",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 6, SILVER}, {WHITE, 5, 4, GOLD}}},
     "5f5e", -1408},
    {{"a silver steps where nobody covers", {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 6, SILVER}}},
     "5f5e", 0},
    {{"a pawn takes a silver on rank 4", {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 5, PAWN}, {WHITE, 5, 4, SILVER}}},
     "5e5d", 1408},
    {{"a pawn takes a silver on rank 3 and promotes",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 4, PAWN}, {WHITE, 5, 3, SILVER}}},
     "5d5c+", 1408 + 640},
    {{"a defending pawn takes in its zone and promotes",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 8, ROOK}, {WHITE, 5, 7, GOLD}, {WHITE, 5, 6, PAWN}}},
     "5h5g", 1536 - 2432 - 640},
    {{"the defender declines to lose its gold for a silver",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 4, 5, SILVER}, {WHITE, 5, 4, PAWN}, {WHITE, 5, 3, GOLD},
       {BLACK, 5, 8, ROOK}}},
     "4e5d", 256},
    {{"the rook behind the capturing pawn backs it up",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 5, PAWN}, {BLACK, 5, 8, ROOK}, {WHITE, 5, 4, PAWN},
       {WHITE, 5, 3, GOLD}}},
     "5e5d", 256},
    {{"a retaking pawn promotes in its zone",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 7, 5, BISHOP}, {WHITE, 5, 3, SILVER}, {WHITE, 5, 2, GOLD},
       {BLACK, 5, 4, PAWN}}},
     "7e5c+", 1408 + 448 - 2496 + 1536 + 640},
    {{"the rook behind the retaking gold joins in",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 4, 5, SILVER}, {WHITE, 5, 4, PAWN}, {WHITE, 5, 3, GOLD},
       {WHITE, 6, 3, SILVER}, {BLACK, 5, 5, GOLD}, {BLACK, 5, 8, ROOK}}},
     "4e5d", 256},
    {{"the rook behind the defending gold joins in and promotes",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 5, KING}, {BLACK, 4, 5, SILVER}, {WHITE, 5, 4, PAWN}, {WHITE, 5, 3, GOLD},
       {BLACK, 5, 1, ROOK}}},
     "4e5d", 256},
    // The gold on 5b is pinned to its king by the dragon, which also covers
    // 4b: the gold may take only after the dragon has, and the king never can.
    {{"a pinned defender waits for its pinner",
      {{BLACK, 9, 9, KING}, {WHITE, 5, 1, KING}, {WHITE, 5, 2, GOLD}, {BLACK, 5, 3, PROOK}, {BLACK, 3, 3, SILVER}}},
     "3c4b", 0},
    {{"the pinner itself moves, and the defender is free",
      {{BLACK, 9, 9, KING}, {WHITE, 5, 1, KING}, {WHITE, 5, 2, GOLD}, {BLACK, 5, 3, PROOK}}},
     "5c4c", -2880},
    // The rook takes first; once the dragon has left 5d to retake, the gold
    // on 5c is free and takes the dragon.
    {{"a pinned defender takes once its pinner has left the line",
      {{BLACK, 9, 9, KING}, {WHITE, 5, 1, KING}, {WHITE, 5, 3, GOLD}, {BLACK, 5, 4, PROOK}, {WHITE, 4, 1, ROOK},
       {BLACK, 3, 4, SILVER}}},
     "3d4c", -1408},
    // The pawn on 5d is pinned by the rook on 8d, which does not cover 5e: the
    // pawn never takes, and the black king may not take the knight while the
    // pawn still covers the square.
    {{"a defender pinned by a non-attacker never takes, nor may the king then",
      {{BLACK, 4, 6, KING}, {WHITE, 1, 4, KING}, {WHITE, 5, 4, PAWN}, {BLACK, 8, 4, ROOK}, {WHITE, 4, 3, KNIGHT},
       {BLACK, 6, 6, GOLD}, {WHITE, 5, 5, SILVER}}},
     "6f5e", 1408 - 1536},
    // With the pinned pawn removed the opponent has no taker left.
    {{"the only defender is pinned by a non-attacker",
      {{BLACK, 4, 6, KING}, {WHITE, 1, 4, KING}, {WHITE, 5, 4, PAWN}, {BLACK, 8, 4, ROOK}, {BLACK, 6, 6, GOLD},
       {WHITE, 5, 5, SILVER}}},
     "6f5e", 1408},
    // BLACK's knight on 4g is pinned by the rook on 1g, which does not cover
    // 5e: the gold retakes, and the white king may not take it.
    {{"a retaker pinned by a non-attacker is dropped, and the other king may not take",
      {{BLACK, 9, 7, KING}, {WHITE, 4, 4, KING}, {BLACK, 4, 7, KNIGHT}, {WHITE, 1, 7, ROOK}, {BLACK, 4, 6, GOLD},
       {BLACK, 6, 4, SILVER}, {WHITE, 5, 4, PAWN}}},
     "6d5e", -1408 + 256},
    {{"a retaker pinned by a non-attacker is dropped",
      {{BLACK, 9, 7, KING}, {WHITE, 1, 1, KING}, {BLACK, 4, 7, KNIGHT}, {WHITE, 1, 7, ROOK}, {BLACK, 6, 4, SILVER},
       {WHITE, 5, 4, PAWN}}},
     "6d5e", -1408},
    // The silver on 5h is pinned by the dragon on 5g: it retakes after the
    // gold, once the dragon has taken.
    {{"a pinned retaker waits for its pinner",
      {{BLACK, 5, 9, KING}, {WHITE, 1, 1, KING}, {BLACK, 5, 8, SILVER}, {WHITE, 5, 7, PROOK}, {BLACK, 3, 7, GOLD},
       {BLACK, 4, 8, PAWN}, {WHITE, 4, 6, PAWN}}},
     "4h4g", 0},
    {{"a dropped silver onto a square a pawn covers",
      {{BLACK, 9, 9, KING}, {WHITE, 1, 1, KING}, {WHITE, 5, 4, PAWN}, {BLACK, 0, 0, SILVER}}},
     "S*5e", -1408},
};

void expectMirrorAgrees(const BoardState& st, Move m, int32_t value, const std::string& where) {
    const BoardState mirror = fixtures::colourMirror(st);
    // The kings trade numbers; every other piece keeps its own.
    for (int n = 0; n < PIECE_COUNT; ++n)
        if ((st.usedPieces & pieceBit(n)) && !(KINGS_MASK & pieceBit(n))) {
            const int s = st.pieces[n].square();
            ASSERT_EQ(mirror.pieces[n].square(), s ? rotateSquare(s) : 0) << where << ": piece numbers moved";
        }
    EXPECT_EQ(exchangeValue(mirror, fixtures::mirroredMove(m)), value) << where << " (mirrored) " << moveToUsi(m);
}

}  // namespace

TEST(Exchange, TablesHoldTheKindValues) {
    EXPECT_EQ(exchangeValueOf(makePtypeO(WHITE, PROOK)), 2880);
    EXPECT_EQ(exchangeValueOf(makePtypeO(BLACK, PROOK)), -2880);
    EXPECT_EQ(EXCHANGE_ORDER[PROOK], 2688);
    EXPECT_EQ(promotionGainOf(makePtypeO(BLACK, PAWN)), 640);
    EXPECT_EQ(promotionGainOf(makePtypeO(WHITE, SILVER)), -64);
    // The gain is the promoted value less the plain one.
    for (int kind = PAWN; kind <= ROOK; ++kind)
        EXPECT_EQ(promotionGainOf(makePtypeO(BLACK, kind)),
                  exchangeValueOf(makePtypeO(WHITE, promote(kind))) - exchangeValueOf(makePtypeO(WHITE, kind)))
            << ptypeName(kind);
}

TEST(Exchange, WorkedCases) {
    for (const ExchangeCase& c : CASES) {
        SCOPED_TRACE(c.layout.name);
        const BoardState st = fixtures::build(c.layout);
        const Move m = usi::strToMove(c.move, st);
        EXPECT_EQ(exchangeValue(st, m), c.expected) << c.layout.name;
        expectMirrorAgrees(st, m, c.expected, c.layout.name);
    }
}

// The result never exceeds what the move itself wins, and is exactly that
// when the opponent cannot reach the square; the mirror gives the same value.
TEST(Exchange, RandomGamesAreBoundedAndMirrorSymmetric) {
    std::vector<BoardState> positions = fixtures::randomGamePositions("startpos", 11, 6, 160);
    for (int i = 0; *benchmarkPositions[i]; ++i) positions.push_back(fixtures::position(std::string("sfen ") + benchmarkPositions[i]));
    for (const BoardState& st : positions) {
        ScoredMove moves[MAX_MOVES];
        const ScoredMove* end = generateLegalMoves(st, moves);
        const std::string where = stateToUsiText(st);
        for (const ScoredMove* p = moves; p != end && !HasFailure(); ++p) {
            const Move m = p->move;
            int32_t gain = m.isCapture() ? exchangeValueOf(makePtypeO(WHITE, m.capturedPtype())) : 0;
            if (m.isPromotion()) gain += promotionGainOf(makePtypeO(BLACK, m.ptype()));
            const int32_t value = exchangeValue(st, m);
            EXPECT_LE(value, gain) << where << " " << moveToUsi(m);
            if (st.countOf(opponent(st.sideToMove), m.to()) == 0) {
                EXPECT_EQ(value, gain) << where << " " << moveToUsi(m);
            }
            expectMirrorAgrees(st, m, value, where);
        }
        if (HasFailure()) return;
    }
}
