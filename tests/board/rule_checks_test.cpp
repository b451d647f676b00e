// The rule checks: results and the exact reasons they print.
#include <gtest/gtest.h>

#include <functional>

#include "board/move_text.h"
#include "board/position_text.h"
#include "board/printers.h"
#include "board/rule_checks.h"
#include "support/board_fixtures.h"

using namespace vek;
using fixtures::position;

namespace {

// The move and the check are stored as functions because both need the board state, which the loop
// builds from the position text only when the row runs.
struct Case {
    const char* position;
    std::function<Move(const BoardState&)> move;
    std::function<bool(const BoardState&, Move)> check;
    bool expected;
    // Compared as a whole, with leading spaces and newlines; an empty string demands that the
    // check prints nothing.
    std::string message;  // what goes to the error stream
};

// The lambda keeps only the pointer, so the word must outlive the table; string literals do. The
// state is needed because a word such as 5e5g names squares but not the piece that moves.
std::function<Move(const BoardState&)> text(const char* word) {
    return [word](const BoardState& st) { return usi::strToMove(word, st); };
}

// Ignores the state: a rook's 5h5c passes here although a pawn stands on 5e between the squares,
// and the player check refuses the same move.
const auto shape = [](const BoardState&, Move m) { return checkMoveShape(m, true); };
// Adds what the board shows. P*5e fails with a pawn on 5g but passes with a promoted pawn there,
// and a WHITE move is refused while BLACK is to move.
const auto player = [](const BoardState& st, Move m) { return checkPlayerMove(st, m, true); };
// The last argument only switches the report: the blocked 5h5c is still refused, with nothing
// printed.
const auto quietPlayer = [](const BoardState& st, Move m) { return checkPlayerMove(st, m, false); };
// The message tells which comparison with the board failed: 55 is empty (piece0), 77 holds a pawn
// and not the silver named (piece1), 79 is taken by BLACK's own silver, or 76 is empty while the
// move claims a captured pawn.
const auto byRule = [](const BoardState& st, Move m) { return checkMoveByRule(st, m); };
// Refuses without a word when the hand lacks the piece or the shape is wrong, as for P*5a; only a
// malformed move word makes it print.
const auto plausible = [](const BoardState& st, Move m) { return isPlausibleMove(st, m); };
// Covers a piece kind that cannot be dropped, a piece missing from the hand and an occupied
// target. The PPAWN row gets the first of these reasons, not the missing piece one.
const auto dropRule = [](const BoardState& st, Move m) { return checkDropRule(st, m); };
// Also looks at king safety. Gold 5h6h opens file 5 to the rook on 5a, so the player check accepts
// it and this one does not. P*1b is mate by a pawn drop while the knight on 3c guards 2a; without
// the knight the king can go to 2a and the drop is legal.
const auto legal = [](const BoardState& st, Move m) { return isLegalMove(st, m); };

}  // namespace

TEST(RuleChecks, ResultsAndReasons) {
    // Lambdas in the table capture this by reference, which holds because they run before the test
    // body ends.
    const int s55 = makeSquare(5, 5);
    // In the messages + is BLACK and - is WHITE, and Square(12) is file 1, rank 2, written 1b in
    // the move words. A promoting move prints the piece it becomes, so a silver shows as PSILVER.
    const Case cases[] = {
        {"sfen 4k4/8P/9/9/9/9/9/9/4K4 b - 1", text("1b1a"), shape, false,
         " must promote to this position : Move(+,PAWN,Square(12)->Square(11))\n"},
        {"sfen 4k4/9/9/9/L8/9/9/9/4K4 b - 1", text("9e9a"), shape, false,
         " must promote to this position : Move(+,LANCE,Square(95)->Square(91))\n"},
        {"sfen 4k4/9/9/9/N8/9/9/9/4K4 b - 1", text("9e8c"), shape, true, ""},
        {"sfen 4k4/9/4S4/9/9/9/9/9/4K4 b - 1", text("5c4d+"), shape, true, ""},
        {"sfen 4k4/9/4G4/9/9/9/9/9/4K4 b - 1", text("5c5b+"), shape, false,
         " illegal promote type or position : Move(+,EDGE,Square(53)->Square(52),promote)\n"},
        {"sfen 4k4/9/9/9/4S4/9/9/9/4K4 b - 1", text("5e5d+"), shape, false,
         " illegal promote type or position : Move(+,PSILVER,Square(55)->Square(54),promote)\n"},
        {"sfen 4k4/9/4+S4/9/9/9/9/9/4K4 b - 1", text("5c5b+"), shape, false,
         " inconsistent promote Move(+,SILVER,Square(53)->Square(52),promote),V(move)=92296275,ptype(move)=SILVER\n"},
        {"sfen 4k4/9/9/9/4S4/9/9/9/4K4 b - 1", text("5e5g"), shape, false,
         " No such move1 : Move(+,SILVER,Square(55)->Square(57))\n"},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b P 1", text("P*5a"), shape, false, " can't drop to : Drop(+,PAWN,Square(51))\n"},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 w n 1", text("N*5h"), shape, false, " can't drop to : Drop(-,KNIGHT,Square(58))\n"},
        {"sfen 4k4/9/9/9/9/9/4P4/9/4K4 b P 1", text("P*5e"), player, false, " Double Pawn : Drop(+,PAWN,Square(55))\n"},
        {"sfen 4k4/9/9/9/9/9/4+P4/9/4K4 b P 1", text("P*5e"), player, true, ""},
        {"sfen 4k4/9/9/9/4p4/9/9/4R4/4K4 b - 1", text("5h5c"), shape, true, ""},
        {"sfen 4k4/9/9/9/4p4/9/9/4R4/4K4 b - 1", text("5h5c"), player, false,
         " No such move2 : Move(+,ROOK,Square(58)->Square(53))\n"},
        {"sfen 4k4/9/9/9/4p4/9/9/4R4/4K4 b - 1", text("5h5c"), quietPlayer, false, ""},
        {"startpos", [](const BoardState&) { return Move::normal(makeSquare(3, 3), makeSquare(3, 4), makePtypeO(WHITE, PAWN), EMPTY, false); },
         player, false, "invalid player move : Move(-,PAWN,Square(33)->Square(34))\nstartpos"},
        {"startpos", text("G*5e"), plausible, false, ""},
        {"startpos", text("G*5e"), dropRule, false, "+ don't have : GOLD\n"},
        {"sfen 4k4/9/9/9/4p4/9/9/9/4K4 b G 1", text("G*5e"), dropRule, false, "drop on to piece : Drop(+,GOLD,Square(55))\n"},
        {"startpos", [](const BoardState&) { return Move::normal(makeSquare(5, 5), makeSquare(5, 4), makePtypeO(BLACK, PAWN), EMPTY, false); },
         byRule, false, " No such piece0 : Move(+,PAWN,Square(55)->Square(54))\n"},
        {"startpos", [](const BoardState&) { return Move::normal(makeSquare(7, 7), makeSquare(7, 6), makePtypeO(BLACK, SILVER), EMPTY, false); },
         byRule, false, " No such piece1  : Move(+,SILVER,Square(77)->Square(76))\n"},
        {"startpos", [](const BoardState&) { return Move::normal(makeSquare(6, 9), makeSquare(7, 9), makePtypeO(BLACK, GOLD), EMPTY, false); },
         byRule, false, " No move on  : Move(+,GOLD,Square(69)->Square(79))\n"},
        {"startpos", [](const BoardState&) { return Move::normal(makeSquare(7, 7), makeSquare(7, 6), makePtypeO(BLACK, PAWN), PAWN, false); },
         byRule, false, " Not such capture : Move(+,PAWN,Square(77)->Square(76),capture=PAWN)\nstartpos"},
        // A stale table move: a gold with the promotion flag would become an edge cell.
        {"sfen 4k4/9/4G4/9/9/9/9/9/4K4 b - 1", text("5c5b+"), plausible, false, ""},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b P 1", text("P*5a"), plausible, false, ""},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b P 1", text("P*5b"), plausible, true, ""},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b P 1", [&](const BoardState&) { return Move::drop(s55, makePtypeO(BLACK, PPAWN)); },
         plausible, false, ""},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b P 1", [&](const BoardState&) { return Move::drop(s55, makePtypeO(BLACK, PPAWN)); },
         dropRule, false, " invalid drop piece : Drop(+,PPAWN,Square(55))\n"},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b P 1", [&](const BoardState&) { return Move::drop(s55, makePtypeO(BLACK, KING)); },
         shape, false, " invalid drop piece : Drop(+,KING,Square(55))\n"},
        // Malformed words stop every check after their report.
        {"startpos", [](const BoardState&) { return Move{0x50001255}; }, plausible, false,
         "startpos\nInvalidMove Square(11) Square(54) PtypeO(80,EMPTY) PtypeO(80,EMPTY) 0 EMPTY\n\n"},
        {"startpos", [](const BoardState&) { return Move{0x50001255}; }, byRule, false,
         "startpos\nInvalidMove Square(11) Square(54) PtypeO(80,EMPTY) PtypeO(80,EMPTY) 0 EMPTY\n\n"},
        {"startpos", [](const BoardState&) { return Move{0x50001255}; }, player, false,
         "invalid player move : InvalidMove Square(11) Square(54) PtypeO(80,EMPTY) PtypeO(80,EMPTY) 0 EMPTY\n\nstartpos"},
        {"startpos", [](const BoardState&) { return MOVE_NONE; }, player, false, ""},
        // Full rules beyond the board checks.
        {"sfen 4r3k/9/9/9/9/9/9/4G4/4K4 b - 1", text("5h6h"), player, true, ""},
        {"sfen 4r3k/9/9/9/9/9/9/4G4/4K4 b - 1", text("5h6h"), legal, false, ""},
        {"sfen 3r4k/9/9/9/9/9/9/9/4K4 b - 1", text("5i6i"), legal, false, ""},
        {"sfen 4r3k/9/9/9/9/9/9/4G4/4K4 b - 1", text("5i4i"), legal, true, ""},
        {"sfen 8k/9/6NG1/9/9/9/9/9/4K4 b P 1", text("P*1b"), legal, false, ""},
        {"sfen 8k/9/6NG1/9/9/9/9/9/4K4 b P 1", text("P*2b"), legal, true, ""},
        {"sfen 8k/9/7G1/9/9/9/9/9/4K4 b P 1", text("P*1b"), legal, true, ""},
    };
    for (const Case& c : cases) {
        // A fresh state for each row, so no check can influence a later one.
        const BoardState st = position(c.position);
        // Made before the capture starts, so that output from reading the move word cannot end up
        // in the compared message.
        const Move m = c.move(st);
        // GoogleTest allows one stderr capture at a time, so each must be closed by the matching
        // Get call before the next row starts.
        testing::internal::CaptureStderr();
        const bool result = c.check(st, m);
        const std::string printed = testing::internal::GetCapturedStderr();
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the position and
        // move identify the row that failed.
        EXPECT_EQ(result, c.expected) << c.position << " " << m;
        EXPECT_EQ(printed, c.message) << c.position << " " << m;
    }
}
