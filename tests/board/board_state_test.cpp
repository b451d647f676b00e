// Board state built from scratch: every derived field against the reference
// rules, colour mirrors, and the documented cases of the start position,
// pins, neighbourhoods and piece placement.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <random>

#include "board/board_state.h"
#include "board/parse_error.h"
#include "board/state_check.h"
#include "board/tables.h"
#include "support/board_fixtures.h"
#include "support/reference_check.h"

using namespace vek;
using fixtures::Layout;

namespace {

// The neighbourhood word holds one byte per property and one bit per direction: byte 2 with
// direction 3 is bit 19.
uint64_t neighbourBit(int byte, int direction) { return uint64_t(1) << (8 * byte + direction); }

// The kings' numbers follow their owners, so a mirror swaps pieces 30 and 31.
uint64_t swapKings(uint64_t bits) {
    // Bit 30 moves up to 31 and bit 31 down to 30. The masks drop what each shift also produces,
    // such as bit 29 from king 30, and all other bits pass through unchanged.
    const uint64_t kings = bits & KINGS_MASK;
    return (bits & ~KINGS_MASK) | ((kings << 1) & pieceBit(31)) | ((kings >> 1) & pieceBit(30));
}

// Several tests below pick entries 1 to 4 by index, so new layouts belong at the end. A piece
// given at file 0, rank 0 is in hand.
const std::vector<Layout>& handBuiltLayouts() {
    static const std::vector<Layout> layouts = {
        fixtures::startLayout(),
        {"own rook behind own silver aims at the white king",
         {{WHITE, 5, 1, KING}, {BLACK, 5, 5, SILVER}, {BLACK, 5, 8, ROOK}, {BLACK, 1, 9, KING}}},
        {"white gold pinned by a rook",
         {{WHITE, 5, 1, KING}, {WHITE, 5, 5, GOLD}, {BLACK, 5, 8, ROOK}, {BLACK, 1, 9, KING}}},
        {"adjacent undefended rook gives check",
         {{BLACK, 5, 5, KING}, {WHITE, 5, 4, ROOK}, {WHITE, 9, 1, KING}}},
        {"adjacent rook defended by a gold",
         {{BLACK, 5, 5, KING}, {WHITE, 5, 4, ROOK}, {WHITE, 4, 3, GOLD}, {BLACK, 6, 6, GOLD}, {WHITE, 9, 1, KING}}},
        {"pinned defenders on and off their line",
         {{BLACK, 5, 9, KING},
          {BLACK, 5, 6, ROOK},
          {WHITE, 5, 3, LANCE},
          {WHITE, 4, 6, KNIGHT},
          {BLACK, 4, 8, GOLD},
          {WHITE, 1, 5, BISHOP},
          {WHITE, 6, 7, SILVER},
          {WHITE, 5, 1, KING}}},
        {"knight check, adjacent dragon, pieces in hand",
         {{WHITE, 5, 1, KING},
          {BLACK, 4, 3, KNIGHT},
          {BLACK, 6, 2, PROOK},
          {BLACK, 5, 9, KING},
          {BLACK, 0, 0, GOLD},
          {BLACK, 0, 0, PAWN},
          {WHITE, 0, 0, PAWN},
          {WHITE, 0, 0, ROOK}}},
        {"discovered-check blockers of both sides",
         {{WHITE, 5, 1, KING},
          {BLACK, 9, 5, PBISHOP},
          {BLACK, 7, 3, SILVER},
          {BLACK, 1, 9, KING},
          {WHITE, 1, 5, ROOK},
          {WHITE, 1, 7, GOLD},
          {WHITE, 4, 2, PSILVER}}},
        {"king in the corner",
         {{BLACK, 1, 9, KING},
          {BLACK, 2, 9, KNIGHT},
          {BLACK, 1, 8, LANCE},
          {WHITE, 3, 7, PPAWN},
          {WHITE, 4, 6, PBISHOP},
          {WHITE, 2, 7, PKNIGHT},
          {WHITE, 9, 1, KING},
          {BLACK, 0, 0, SILVER},
          {WHITE, 0, 0, BISHOP}}},
        {"double check by lance and bishop",
         {{BLACK, 5, 5, KING},
          {WHITE, 5, 1, LANCE},
          {WHITE, 2, 2, BISHOP},
          {WHITE, 9, 9, KING},
          {BLACK, 4, 6, GOLD},
          {BLACK, 6, 4, PLANCE},
          {WHITE, 6, 6, PAWN}}},
        {"rook and dragon on one file",
         {{BLACK, 5, 9, KING},
          {WHITE, 5, 2, PROOK},
          {WHITE, 5, 4, ROOK},
          {BLACK, 5, 6, PAWN},
          {BLACK, 3, 9, BISHOP},
          {WHITE, 7, 7, KNIGHT},
          {WHITE, 1, 1, KING},
          {BLACK, 2, 2, GOLD}}},
    };
    return layouts;
}

}  // namespace

TEST(BoardState, DerivedDataMatchesReferenceOnHandBuiltPositions) {
    for (const Layout& layout : handBuiltLayouts()) {
        ref::expectMatchesReference(fixtures::build(layout), layout.name);
        // The mirrored build runs the same case with the colours exchanged, so code that treats
        // one side differently shows up.
        ref::expectMatchesReference(fixtures::build(fixtures::mirrored(layout)), layout.name + " mirrored");
    }
}

TEST(BoardState, DerivedDataMatchesReferenceOnRandomPositions) {
    // The fixed seed makes each run build the same layouts, so the number in a failure message is
    // enough to find the position again.
    std::mt19937 rng(20261221);
    for (int i = 0; i < 300; ++i) {
        const Layout layout = fixtures::randomLayout(rng);
        ref::expectMatchesReference(fixtures::build(layout), "random position " + std::to_string(i));
        // One bad position tends to break many fields; stopping here keeps the output to the first
        // of them.
        if (HasFailure()) break;
    }
}

// Turning the board by half a turn and swapping the owners swaps every
// per-side field; with the same placing order the piece numbers agree but
// for the kings.
TEST(BoardState, ColourMirrorSwapsEveryPerSideField) {
    std::mt19937 rng(7);
    // A copy, because random layouts are appended and the shared list must stay as it is for the
    // other tests.
    std::vector<Layout> layouts = handBuiltLayouts();
    for (int i = 0; i < 50; ++i) layouts.push_back(fixtures::randomLayout(rng));
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const BoardState a = fixtures::build(layout);
        const BoardState b = fixtures::build(fixtures::mirrored(layout));
        for (int s = 0; s < BOARD_CELLS; ++s) {
            const SquareEffect e = a.effects[s], m = b.effects[rotateSquare(s)];
            // The low 48 bits, which cover the piece numbers, must agree once the kings are
            // swapped. The effect counts are compared on their own below because they change
            // sides.
            ASSERT_EQ(swapKings(e & 0x0000ffffffffffffull), m & 0x0000ffffffffffffull) << s;
            ASSERT_EQ(effectCount(e, BLACK), effectCount(m, WHITE)) << s;
            ASSERT_EQ(effectCount(e, WHITE), effectCount(m, BLACK)) << s;
        }
        for (int si = 0; si < 2; ++si) {
            EXPECT_EQ(swapKings(a.pinned[si]), b.pinned[1 - si]);
            // No turning is needed here: the directions in this word are seen from the king's
            // owner, so the two sides' words are equal as they stand.
            EXPECT_EQ(a.kingNeighbourhood[si], b.kingNeighbourhood[1 - si]);
            EXPECT_EQ(swapKings(a.effectedPieces[si]), b.effectedPieces[1 - si]);
            // Half a turn reverses each direction, and d ^ 4 gives the opposite one: 0 pairs with
            // 4, 1 with 5, and so on. The end square has to be turned as well.
            for (int d = 0; d < 8; ++d) EXPECT_EQ(a.kingRayEnd[si][d], rotateSquare(b.kingRayEnd[1 - si][d ^ 4]));
        }
    }
}

TEST(BoardState, StartPosition) {
    const BoardState st = fixtures::build(fixtures::startLayout());
    EXPECT_EQ(st.pinned[0] | st.pinned[1], 0u);
    // The index is the direction from the ray's end towards the king, not away from it. D
    // therefore finds the pawn on 5g in front of black's king on 5i, while U finds the cell behind
    // the king, just off the board.
    EXPECT_EQ(st.kingRayEnd[0][D], makeSquare(5, 7));
    EXPECT_EQ(st.kingRayEnd[0][U], makeSquare(5, 10));
    EXPECT_FALSE(isOnBoard(st.kingRayEnd[0][U]));
    uint64_t expected = 0;
    // The three squares in front of the king are empty at the start and are the only directions
    // with bits, in each of three bytes. White expects the same word because its directions are
    // seen from its own side.
    for (int byte : {1, 2, 4})
        for (int c : {UL, U, UR}) expected |= neighbourBit(byte, c);
    EXPECT_EQ(st.kingNeighbourhood[0], expected);
    EXPECT_EQ(st.kingNeighbourhood[1], expected);
    EXPECT_EQ(st.occupied.count(), 40);
    EXPECT_EQ(std::popcount(st.onBoard[0]), 20);
    EXPECT_EQ(st.promoted, 0u);
    for (int x = 1; x <= 9; ++x) {
        EXPECT_EQ(st.pawnSquare[0][x], makeSquare(x, 7));
        EXPECT_EQ(st.pawnSquare[1][x], makeSquare(x, 3));
    }
}

TEST(BoardState, PinsIncludeBlockersOfEitherColour) {
    const auto& layouts = handBuiltLayouts();
    const BoardState ownBlocker = fixtures::build(layouts[1]);
    const int silver = ownBlocker.board[makeSquare(5, 5)].number();
    // The mask holds any piece that alone stands between a king and an enemy slider, whoever owns
    // it. Here it is black's own silver, which could uncover a check by the rook.
    EXPECT_EQ(ownBlocker.pinned[sideIndex(WHITE)], pieceBit(silver));
    // Intersecting with the side's own pieces leaves the true pins, of which there are none here.
    // The gold in the next layout survives the same intersection.
    EXPECT_EQ(ownBlocker.pinned[sideIndex(WHITE)] & ownBlocker.onBoard[sideIndex(WHITE)], 0u);

    const BoardState truePin = fixtures::build(layouts[2]);
    const int gold = truePin.board[makeSquare(5, 5)].number();
    EXPECT_EQ(truePin.pinned[sideIndex(WHITE)], pieceBit(gold));
    EXPECT_EQ(truePin.pinned[sideIndex(WHITE)] & truePin.onBoard[sideIndex(WHITE)], pieceBit(gold));
}

TEST(BoardState, KingCannotStepAwayFromAnAdjacentSlidingChecker) {
    const BoardState st = fixtures::build(handBuiltLayouts()[3]);  // black king 5e, white rook 5d
    const uint64_t info = st.kingNeighbourhood[sideIndex(BLACK)];
    EXPECT_TRUE(info & neighbourBit(1, U)) << "the undefended rook can be taken";
    EXPECT_TRUE(info & neighbourBit(2, U));
    EXPECT_FALSE(info & neighbourBit(1, D)) << "the square behind the king stays on the rook's line";
    EXPECT_TRUE(info & neighbourBit(1, L));

    // The added white gold on 4c guards 5d, so the bit that allowed the capture of the rook must
    // now be clear.
    const BoardState defended = fixtures::build(handBuiltLayouts()[4]);
    EXPECT_FALSE(defended.kingNeighbourhood[sideIndex(BLACK)] & neighbourBit(1, U));
}

TEST(BoardState, SetPieceNumbersAndPawnFiles) {
    SimpleState s;
    // Square 0 means in hand. The piece still takes a number, the first of its kind, but it sets
    // no file in pawnSquare.
    s.setPiece(WHITE, 0, PAWN);
    EXPECT_EQ(s.pieces[0], makePiece(WHITE, 0, 0, PAWN));
    EXPECT_EQ(s.hand[sideIndex(WHITE)], pieceBit(0));
    for (int f = 0; f < 16; ++f) EXPECT_EQ(s.pawnSquare[1][f], 0);

    // The promoted pawn takes the next pawn number, 1. Its file stays 0 because pawnSquare records
    // unpromoted pawns only, which is what the check for two pawns on a file relies on.
    s.setPiece(BLACK, makeSquare(3, 4), PPAWN);
    EXPECT_EQ(s.board[makeSquare(3, 4)].number(), 1);
    EXPECT_EQ(s.pawnSquare[0][3], 0);

    s.setPiece(BLACK, makeSquare(5, 9), KING);
    EXPECT_EQ(s.board[makeSquare(5, 9)].number(), BLACK_KING_NUMBER);
    s.setPiece(WHITE, makeSquare(5, 1), KING);
    EXPECT_EQ(s.board[makeSquare(5, 1)].number(), WHITE_KING_NUMBER);
    // Promotion does not change the range of numbers: a dragon takes the rook's number 38.
    s.setPiece(WHITE, makeSquare(8, 2), PROOK);
    EXPECT_EQ(s.board[makeSquare(8, 2)], makePiece(WHITE, makeSquare(8, 2), 38, PROOK));
    s.setPiece(BLACK, makeSquare(2, 2), GOLD);
    EXPECT_EQ(s.board[makeSquare(2, 2)].number(), 26);
    // One bit for each of the six pieces placed, so no refused or repeated number has slipped in.
    EXPECT_EQ(s.usedPieces, pieceBit(0) | pieceBit(1) | pieceBit(26) | pieceBit(30) | pieceBit(31) | pieceBit(38));
}

TEST(BoardState, SetPieceRefusesWhatCannotBePlacedAndLeavesTheStateAlone) {
    SimpleState s;
    // These three pieces use up black's king and both rooks and occupy 1a, which sets up the
    // refusals below.
    s.setPiece(BLACK, makeSquare(5, 9), KING);
    s.setPiece(BLACK, makeSquare(1, 1), ROOK);
    s.setPiece(WHITE, makeSquare(2, 1), ROOK);
    const SimpleState before = s;
    // Checks the exact message and then that the used numbers, the board and the hands are
    // unchanged, so a refusal has to come before the first write.
    auto expectRefused = [&](Side side, int square, Ptype ptype, const std::string& message) {
        try {
            s.setPiece(side, square, ptype);
            ADD_FAILURE() << "placed " << message;
        } catch (const usi::ParseError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(s.usedPieces, before.usedPieces);
        EXPECT_EQ(0, std::memcmp(s.board, before.board, sizeof s.board));
        EXPECT_EQ(0, std::memcmp(s.hand, before.hand, sizeof s.hand));
    };
    expectRefused(WHITE, 0, ROOK, "vek::SimpleState::setPiece! maybe too many pieces ROOK OFF -");
    // A promoted rook draws on the same two numbers as a plain one, so it is refused too.
    expectRefused(BLACK, makeSquare(5, 5), PROOK, "vek::SimpleState::setPiece! maybe too many pieces PROOK Square(55) +");
    expectRefused(BLACK, makeSquare(4, 4), KING, "vek::SimpleState::setPiece! maybe too many pieces KING Square(44) +");
    expectRefused(WHITE, makeSquare(1, 1), GOLD, "vek::SimpleState::setPiece! no room for GOLD Square(11) -");
    // Cell 17 prints as file 1, rank 0: it lies beyond the edge. Only square 0 stands for the
    // hand, so other cells off the board have no room for a piece.
    expectRefused(WHITE, 17, GOLD, "vek::SimpleState::setPiece! no room for GOLD Square(10) -");
    expectRefused(WHITE, makeSquare(3, 3), EMPTY, "vek::SimpleState::setPiece! not a piece kind EMPTY Square(33) -");

    SimpleState pawns;
    // All 18 pawn numbers are used by one side. A promoted pawn for the other side still fails,
    // since both sides and both forms share the supply.
    for (int i = 0; i < 18; ++i) pawns.setPiece(BLACK, 0, PAWN);
    EXPECT_THROW(pawns.setPiece(WHITE, 0, PPAWN), PlacementError);
}

TEST(BoardState, TwoUnpromotedPawnsOnAFileAreRefused) {
    SimpleState s;
    s.setPiece(BLACK, makeSquare(5, 9), KING);
    s.setPiece(WHITE, makeSquare(5, 1), KING);
    s.setPiece(BLACK, makeSquare(7, 7), PAWN);  // number 0
    s.setPiece(BLACK, makeSquare(7, 5), PAWN);  // number 1: the second found
    // setPiece accepts all three pawns; the rule is enforced when the derived data is built.
    s.setPiece(BLACK, makeSquare(7, 3), PAWN);
    BoardState st;
    // Assigning through the base part copies the placement alone, so the rebuild can be called by
    // itself and the state is still there to look at after it throws.
    static_cast<SimpleState&>(st) = s;
    try {
        rebuildDerivedState(st);
        ADD_FAILURE() << "three pawns on one file accepted";
    } catch (const DoublePawnError& e) {
        EXPECT_STREQ(e.what(), "2FU!");
    }
    // The file keeps the pawn found first, number 0 on 7g; the second pawn raised the error
    // without replacing it.
    EXPECT_EQ(st.pawnSquare[0][7], makeSquare(7, 7));

    // A promoted pawn and a pawn of the other side share the file freely.
    s = SimpleState();
    s.setPiece(BLACK, makeSquare(7, 7), PAWN);
    s.setPiece(BLACK, makeSquare(7, 5), PPAWN);
    s.setPiece(WHITE, makeSquare(7, 3), PAWN);
    EXPECT_NO_THROW(BoardState{s});
}

// Without a king a side gets no pins, no rays and no neighbourhood work; this
// runs under the sanitizers to show nothing is read outside the arrays.
TEST(BoardState, KinglessSidesAreSafe) {
    const Layout noKings{"no kings", {{BLACK, 5, 5, ROOK}, {WHITE, 5, 1, LANCE}, {WHITE, 3, 3, BISHOP}, {BLACK, 0, 0, GOLD}}};
    // A king in hand has no square, so for black this counts as having no king, just like the
    // first layout.
    const Layout kingInHand{"king in hand",
                            {{BLACK, 0, 0, KING}, {WHITE, 5, 1, KING}, {BLACK, 5, 5, ROOK}, {BLACK, 3, 3, BISHOP}}};
    for (const Layout& layout : {noKings, kingInHand}) {
        BoardState st;
        static_cast<SimpleState&>(st) = fixtures::place(layout);
        // An arbitrary mark that shows whether the field is written. It has to survive both the
        // rebuild and the later refreshPins.
        st.kingNeighbourhood[0] = 0x1234;
        rebuildDerivedState(st);
        EXPECT_FALSE(st.hasKing(BLACK));
        EXPECT_EQ(st.pinned[0], 0u);
        for (uint8_t end : st.kingRayEnd[0]) EXPECT_EQ(end, 0);
        EXPECT_EQ(st.kingNeighbourhood[0], 0x1234u) << layout.name;

        // With no king there is no line to repair, so the slot must keep its starting value of 0.
        int slot = 0;
        updateKingRay(st, makeSquare(5, 5), slot, BLACK);
        EXPECT_EQ(slot, 0);
        st.touchedSquares = NEIGHBOUR_SETS[makeSquare(5, 5)];
        const PieceSet none[2] = {~0ull, ~0ull};
        refreshPins(st, none);
        EXPECT_EQ(st.kingNeighbourhood[0], 0x1234u);
        ref::expectMatchesReference(st, layout.name);
    }
}

TEST(BoardState, KingRayRepairMatchesAFullRescan) {
    // Move the blocker off the white king's file by hand and repair the ray.
    BoardState st = fixtures::build(handBuiltLayouts()[2]);  // white gold 5e pinned by rook 5h
    const int from = makeSquare(5, 5), to = makeSquare(4, 5);
    const Piece gold = st.board[from];
    // The board cell and the piece list both hold the piece with its square, so both change, and
    // the gold keeps its number.
    st.board[to] = makePiece(WHITE, to, gold.number(), GOLD);
    st.pieces[gold.number()] = st.board[to];
    st.board[from] = PIECE_EMPTY;
    // The gold no longer blocks 5e and attacks from a new square, so the effects must be rebuilt
    // before the rook's line is read.
    rebuildEffectTable(st);
    BoardState repaired = st;
    int slot = 0;
    // The old pin is removed first. The ray is then repaired for the square the gold left and for
    // the one it reached, as after a real move.
    repaired.pinned[1] &= ~pieceBit(gold.number());
    updateKingRay(repaired, from, slot, WHITE);
    updateKingRay(repaired, to, slot, WHITE);
    // 5e lies on the king's file and sets the slot. 4e shares no line with the king on 5a, so the
    // second call leaves the slot alone.
    EXPECT_EQ(slot, LONG_U);
    // The yardstick starts from the same edited state but scans all of the king's rays anew.
    BoardState rescanned = st;
    computePinMask(rescanned, WHITE);
    EXPECT_EQ(repaired.pinned[1], rescanned.pinned[1]);
    EXPECT_EQ(repaired.pinned[1], 0u);
    EXPECT_EQ(0, std::memcmp(repaired.kingRayEnd, rescanned.kingRayEnd, sizeof repaired.kingRayEnd));
    EXPECT_EQ(repaired.kingRayEnd[1][U], makeSquare(5, 8)) << "the rook is now first on the file";
}

// The self-check names the first field that no longer matches its position.
TEST(BoardState, SelfCheckNamesAStaleField) {
    const BoardState start = fixtures::position("startpos");
    EXPECT_EQ(staleDerivedField(start), nullptr);
    const int pawn = start.board[makeSquare(5, 7)].number();
    const struct {
        // The name expected is that of the first mismatch found, so a case must not also disturb a
        // field that is checked earlier. Both placement errors report "board", including the one
        // where the pawn on 5g is in white's hand as well.
        const char* field;
        std::function<void(BoardState&)> corrupt;
    } cases[] = {
        {"board", [&](BoardState& st) { st.board[makeSquare(5, 6)] = st.pieces[pawn]; }},
        {"board", [&](BoardState& st) { st.hand[sideIndex(WHITE)] |= pieceBit(pawn); }},
        {"handCount", [](BoardState& st) { st.handCount[0][GOLD - 8] = 1; }},
        {"effects", [](BoardState& st) { st.effects[makeSquare(5, 5)] += shortDelta(BLACK, 0); }},
        {"longSource", [&](BoardState& st) { st.longSource[pawn][U] = 38; }},
        {"pinned", [&](BoardState& st) { st.pinned[0] = pieceBit(pawn); }},
        {"kingNeighbourhood", [](BoardState& st) { st.kingNeighbourhood[1] = 0; }},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so an earlier fault cannot hide the one under test.
        BoardState st = start;
        c.corrupt(st);
        // If the damage went unnoticed the result would be null, which this macro reports as a
        // plain mismatch.
        EXPECT_STREQ(staleDerivedField(st), c.field);
    }
}
