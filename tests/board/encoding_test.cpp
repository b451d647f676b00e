// Scalar encodings: squares, piece and move words, and their printed texts.
#include <gtest/gtest.h>

#include <sstream>

#include "board/move.h"
#include "board/piece.h"
#include "board/printers.h"
#include "board/sets.h"

using namespace vek;

namespace {

// Packs squares, pieces and moves into their integer words, reads them back through the accessors
// and compares with results worked out separately or with exact words. Loops run the arithmetic
// and the lookup tables over ranges of squares, kinds and piece numbers, while fixed words pin the
// bit layout. Printed forms are compared as exact strings, which this helper gets by streaming a
// value. The tests share no state.
template <typename T>
std::string text(T value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

}  // namespace

TEST(Squares, OnBoardTestHoldsForExactlyTheBoardSquares) {
    for (int s = 0; s < 256; ++s) {
        // A square is 16 * file + rank + 1. Taking 1 off first puts the rank in the low four bits:
        // 26 gives 25, which is file 1, rank 9, while 27 gives rank 10 and is off the board.
        const int x = (s - 1) >> 4, y = (s - 1) & 15;
        const bool board = s >= 1 && x >= 1 && x <= 9 && y >= 1 && y <= 9;
        EXPECT_EQ(isOnBoard(s), board) << s;
    }
    for (int s : {0, 17, 27, 155, 172}) EXPECT_FALSE(isOnBoard(s)) << s;
    for (int s : {18, 26, 34, 154}) EXPECT_TRUE(isOnBoard(s)) << s;
}

TEST(Squares, IndexAndRotation) {
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const int s = makeSquare(x, y);
            EXPECT_EQ(fileOf(s), x);
            EXPECT_EQ(rankOf(s), y);
            // Indices run from 1 to 81, file by file, which leaves 0 for off the board. File 2,
            // rank 8 has index 1 * 9 + 8 = 17, not to be mixed up with square 17, which is file 1,
            // rank 0.
            EXPECT_EQ(squareIndex(s), (x - 1) * 9 + y);
            EXPECT_EQ(squareOfIndex(squareIndex(s)), s);
            EXPECT_EQ(rotateSquare(s), makeSquare(10 - x, 10 - y));
            EXPECT_EQ(SINGLE_SQUARE_SET[s].count(), 1);
            EXPECT_TRUE(SINGLE_SQUARE_SET[s].testIndex(squareIndex(s)));
        }
    EXPECT_EQ(squareOfIndex(0), 0);
    EXPECT_TRUE(SINGLE_SQUARE_SET[0].empty());
    EXPECT_TRUE(SINGLE_SQUARE_SET[17].empty());
}

TEST(PieceKinds, PromotionOwnershipAndLongKinds) {
    EXPECT_EQ(promote(PAWN), PPAWN);
    EXPECT_EQ(unpromote(PROOK), ROOK);
    const PtypeO whitePawn = makePtypeO(WHITE, PAWN);
    // White's signed kind is the plain kind minus 16, so PAWN, which is 10, becomes -6 and the
    // sign gives the owner.
    EXPECT_EQ(int(whitePawn), -6);
    EXPECT_EQ(ptypeOf(whitePawn), PAWN);
    EXPECT_EQ(ownerOf(whitePawn), WHITE);
    EXPECT_EQ(ownerOf(makePtypeO(BLACK, ROOK)), BLACK);
    for (int p = 0; p < 16; ++p) {
        const bool slides = p == LANCE || p == BISHOP || p == ROOK || p == PBISHOP || p == PROOK;
        EXPECT_EQ(isLongPtype(p), slides) << ptypeName(p);
        EXPECT_EQ((PTYPE_DIRECTION_MASK[p] & LONG_DIRECTION_BITS) != 0, slides) << ptypeName(p);
    }
    EXPECT_EQ(opponent(BLACK), WHITE);
    EXPECT_EQ(opponent(WHITE), BLACK);
    EXPECT_EQ(sideIndex(WHITE), 1);
}

TEST(PieceKinds, NumbersByKind) {
    for (int p = 2; p < 16; ++p) {
        // A promoted kind must have the same number range as its unpromoted kind, so both are
        // checked against basic. The loop starts at 2 because 0 and 1 are EMPTY and EDGE, which
        // own no numbers.
        const Ptype basic = unpromote(p);
        for (int n = 0; n < PIECE_COUNT; ++n) {
            const bool inRange = n >= FIRST_PIECE_NUMBER[p] && n < END_PIECE_NUMBER[p];
            EXPECT_EQ(inRange, PIECE_KIND_BY_NUMBER[n] == basic) << ptypeName(p) << " " << n;
            EXPECT_EQ(inRange, ((PTYPE_PIECE_MASK[p] >> n) & 1) != 0);
        }
    }
    EXPECT_EQ(PTYPE_PIECE_MASK[EMPTY] | PTYPE_PIECE_MASK[EDGE], 0u);
    for (int n = 0; n < PIECE_COUNT; ++n)
        EXPECT_EQ(n >= FIRST_LONG_PIECE, isLongPtype(PIECE_KIND_BY_NUMBER[n])) << n;
}

TEST(PieceKinds, LetterTables) {
    for (int p = KING; p <= ROOK; ++p) {
        // The reverse table is indexed from 'B', so 'B' is entry 0. This loop shows that each
        // letter maps back to its kind; the count below shows that no further entry is filled.
        const char letter = PTYPE_LETTERS[p - 8];
        EXPECT_EQ(PIECE_LETTER_PTYPE[letter - 'B'], p) << letter;
    }
    int named = 0;
    for (uint8_t p : PIECE_LETTER_PTYPE) named += p != 0;
    EXPECT_EQ(named, 8);
}

TEST(PieceWords, LayoutAndCellMarks) {
    const Piece whiteRook = makePiece(WHITE, makeSquare(2, 8), 38, ROOK);
    // From the top, the word holds the signed kind in 16 bits, the number in 8 and the square in
    // 8: ROOK - 16 = -1 gives ffff, 38 is hex 26, and file 2, rank 8 is 41, hex 29.
    EXPECT_EQ(uint32_t(whiteRook.word), 0xffff2629u);
    EXPECT_EQ(whiteRook.square(), makeSquare(2, 8));
    EXPECT_EQ(whiteRook.number(), 38);
    EXPECT_EQ(whiteRook.ptype(), ROOK);
    EXPECT_EQ(int(whiteRook.ptypeO()), ROOK - 16);
    EXPECT_EQ(whiteRook.owner(), WHITE);
    EXPECT_TRUE(whiteRook.isPiece());
    EXPECT_EQ(makePiece(BLACK, 0, 38, ROOK).owner(), BLACK);

    EXPECT_TRUE(PIECE_EMPTY.isEmpty());
    EXPECT_FALSE(PIECE_EMPTY.isPiece());
    EXPECT_TRUE(PIECE_EDGE.isEdge());
    EXPECT_FALSE(PIECE_EDGE.isPiece());
    EXPECT_EQ(PIECE_EDGE.ptype(), EDGE);
    // The edge mark reads as white's, so owner() names a real side only once isPiece() holds.
    EXPECT_EQ(PIECE_EDGE.owner(), WHITE);
}

TEST(MoveWords, FieldsAndSpecialValues) {
    const Move m = Move::normal(makeSquare(2, 2), makeSquare(8, 8), makePtypeO(BLACK, BISHOP), BISHOP, true);
    EXPECT_EQ(m.from(), makeSquare(2, 2));
    EXPECT_EQ(m.to(), makeSquare(8, 8));
    EXPECT_EQ(m.capturedPtype(), BISHOP);
    EXPECT_TRUE(m.isPromotion());
    EXPECT_EQ(m.ptype(), BISHOP);
    EXPECT_EQ(m.kindAfterMove(), PBISHOP);
    EXPECT_EQ(m.side(), BLACK);

    const Move drop = Move::drop(makeSquare(5, 5), makePtypeO(WHITE, PAWN));
    EXPECT_TRUE(drop.isDrop());
    EXPECT_EQ(drop.side(), WHITE);
    EXPECT_EQ(drop.kindAfterMove(), PAWN);

    // A pass carries its side: black's word is zero, but white's has the top four bits set, so a
    // test against zero finds only black's.
    EXPECT_EQ(movePass(BLACK).word, 0);
    EXPECT_EQ(uint32_t(movePass(WHITE).word), 0xf0000000u);
}

// isValidMove gets the move word alone, so it can judge squares, kinds and flags but not whether a
// position allows the move. Capturing a king is refused, and so is a good pawn drop once bit 28 is
// set in its word.
TEST(MoveWords, ShapeValidity) {
    const int s55 = makeSquare(5, 5), s54 = makeSquare(5, 4);
    struct Case {
        Move move;
        bool valid;
    } cases[] = {
        {MOVE_NONE, false},
        {MOVE_DECLARE_WIN, false},
        {movePass(BLACK), false},
        {movePass(WHITE), false},
        {Move::normal(s55, s54, makePtypeO(BLACK, PAWN), EMPTY, false), true},
        {Move::normal(s55, s54, makePtypeO(WHITE, GOLD), SILVER, false), true},
        {Move::normal(s55, s54, makePtypeO(BLACK, ROOK), KING, false), false},
        {Move::drop(s55, makePtypeO(BLACK, PAWN)), true},
        {Move::drop(17, makePtypeO(BLACK, PAWN)), false},
        {Move::normal(17, s54, makePtypeO(BLACK, PAWN), EMPTY, false), false},
        {Move{Move::drop(s55, makePtypeO(BLACK, PAWN)).word | 0x10000000}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidMove(c.move), c.valid) << c.move;
}

TEST(Printers, Texts) {
    const int s77 = makeSquare(7, 7), s76 = makeSquare(7, 6), s55 = makeSquare(5, 5);
    EXPECT_EQ(squareText(s77), "Square(77)");
    EXPECT_EQ(squareText(0), "OFF");

    EXPECT_EQ(text(makePtypeO(WHITE, PAWN)), "PtypeO(-,PAWN)");
    EXPECT_EQ(text(makePtypeO(BLACK, PROOK)), "PtypeO(+,PROOK)");
    // EMPTY and EDGE print a number where real kinds print a sign; for white's EDGE that is 1 - 16
    // = -15.
    EXPECT_EQ(text(PtypeO(EMPTY)), "PtypeO(0,EMPTY)");
    EXPECT_EQ(text(makePtypeO(WHITE, EDGE)), "PtypeO(-15,EDGE)");

    EXPECT_EQ(text(makePiece(BLACK, 0, 38, ROOK)), "Piece(+,ROOK,num=38,OFF)");
    EXPECT_EQ(text(makePiece(WHITE, s55, 22, PSILVER)), "Piece(-,PSILVER,num=22,Square(55))");

    EXPECT_EQ(text(Move{0}), "MOVE_PASS");
    EXPECT_EQ(text(movePass(WHITE)), "MOVE_PASS");
    EXPECT_EQ(text(MOVE_NONE), "MOVE_INVALID");
    EXPECT_EQ(text(Move{1}), "MOVE_INVALID");
    EXPECT_EQ(text(MOVE_DECLARE_WIN), "MOVE_DECLARE_WIN");
    EXPECT_EQ(text(Move::normal(s77, s76, makePtypeO(BLACK, PAWN), EMPTY, false)),
              "Move(+,PAWN,Square(77)->Square(76))");
    EXPECT_EQ(text(Move::normal(makeSquare(4, 4), makeSquare(3, 3), makePtypeO(BLACK, SILVER), KNIGHT, true)),
              "Move(+,PSILVER,Square(44)->Square(33),promote,capture=KNIGHT)");
    EXPECT_EQ(text(Move::drop(s55, makePtypeO(WHITE, PAWN))), "Drop(-,PAWN,Square(55))");
    // A move that fails isValidMove, here by capturing a king, prints as a dump of its fields that
    // ends in a newline.
    EXPECT_EQ(text(Move::normal(s77, s76, makePtypeO(BLACK, ROOK), KING, false)),
              "InvalidMove Square(77) Square(76) PtypeO(+,ROOK) PtypeO(+,ROOK) 0 KING\n");
}
