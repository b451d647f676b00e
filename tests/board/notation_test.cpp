// Position and move text: round trips, the documented readings, and the
// table of malformed inputs with their exact errors.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "support/board_fixtures.h"
#include "support/reference_rules.h"
#include "support/state_compare.h"

using namespace vek;
using fixtures::position;

namespace {

// Turns text into positions and moves and back, and compares the outcome with the original state,
// text or error message. Positions go through parseUsiPosition or the fixture helper, and single
// moves through strToMove, which needs the position the move is played from. Random games starting
// from this list widen the round trips beyond hand-written cases. Entry 3, the start position with
// white to move, is also used by its index, so it must keep its place.
const char* const FIXTURES[] = {
    "startpos",
    "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1",
    "sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1",
    "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1",
    "sfen 4k4/9/9/9/9/9/9/9/4K4 b 2R2B4G4S4N4L9P9p 1",
};

}  // namespace

TEST(PositionText, StartPositionReadsAndWrites) {
    const BoardState a = position("position startpos");
    const BoardState b = position("startpos");
    const BoardState c = position(std::string("sfen ") + std::string(startPositionSfen));
    fixtures::expectSameDerivedState(a, b, "startpos");
    fixtures::expectSameDerivedState(a, c, "sfen");
    EXPECT_EQ(stateToUsiText(a), "startpos");
    EXPECT_EQ(stateToUsiText(position(FIXTURES[3])), FIXTURES[3]) << "white to move is not the start position";
}

// Text -> state -> text over the fixtures and the positions of random games,
// and every legal move -> text -> move.
TEST(PositionText, RoundTrips) {
    // One generator serves the whole list, so adding or reordering fixtures changes the games
    // played from the later ones.
    std::mt19937 rng(11);
    for (const char* fixture : FIXTURES) {
        BoardState st = position(fixture);
        for (int ply = 0; ply < 60; ++ply) {
            const std::string text = stateToUsiText(st);
            SCOPED_TRACE(text);
            // Reading the text back gives the same position, if not the same piece numbers.
            const BoardState again = position(text);
            EXPECT_EQ(again.sideToMove, st.sideToMove);
            EXPECT_EQ(0, std::memcmp(again.handCount, st.handCount, sizeof st.handCount));
            for (int s = 0; s < BOARD_CELLS; ++s) {
                // ptypeO leaves out the piece number held in the piece word, so two like pawns
                // that swapped numbers still compare equal.
                EXPECT_EQ(again.board[s].ptypeO(), st.board[s].ptypeO()) << s;
                EXPECT_EQ(again.countOf(BLACK, s), st.countOf(BLACK, s)) << s;
                EXPECT_EQ(again.countOf(WHITE, s), st.countOf(WHITE, s)) << s;
            }
            EXPECT_EQ(stateToUsiText(again), text);
            const std::vector<Move> moves = ref::legalEngineMoves(st);
            for (Move m : moves) {
                const std::string word = moveToUsi(m);
                // The text names neither the side nor a captured piece. The reader takes them from
                // st, so the word must be read before makeMove changes it.
                EXPECT_EQ(usi::strToMove(word, st), m) << word;
            }
            // HasFailure covers the whole test, so after one mismatch this game stops and each
            // later fixture stops after its first position.
            if (moves.empty() || HasFailure()) break;
            makeMove(st, moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)]);
        }
    }
}

TEST(PositionText, Readings) {
    EXPECT_EQ(position("sfen 4k4/9/9/9/9/9/9/9/4K4 b 2P 1").handCount[0][PAWN - 8], 2);

    const BoardState start = position("startpos");
    // strToMove does not judge legality: a black pawn cannot promote on rank 6, yet the + is kept
    // as a flag. Refusing illegal moves is left to parseUsiPosition.
    EXPECT_EQ(usi::strToMove("7g7f+", start), Move::normal(makeSquare(7, 7), makeSquare(7, 6), makePtypeO(BLACK, PAWN),
                                                           EMPTY, true));
    EXPECT_EQ(usi::strToMove("win", start), MOVE_DECLARE_WIN);
    EXPECT_EQ(usi::strToMove("resign", start), MOVE_NONE);
    EXPECT_EQ(usi::strToMove("pass", start), movePass(BLACK));
    // The text of a pass has no side, so the position supplies it: black at the start, white in
    // this fixture.
    EXPECT_EQ(usi::strToMove("0000", position(FIXTURES[3])), movePass(WHITE));
    EXPECT_EQ(usi::charToPtypeO('p'), makePtypeO(WHITE, PAWN));
    EXPECT_EQ(usi::charToPtypeO('R'), makePtypeO(BLACK, ROOK));
    // Drops use an upper-case letter for either side, unlike a lone piece letter, whose case gives
    // the owner. A promoted kind cannot be dropped and is written as ! instead of a letter.
    EXPECT_EQ(moveToUsi(Move::drop(makeSquare(5, 5), makePtypeO(WHITE, PAWN))), "P*5e");
    EXPECT_EQ(moveToUsi(Move::drop(makeSquare(5, 5), makePtypeO(WHITE, PPAWN))), "!*5e");
    EXPECT_EQ(moveToUsi(Move::normal(makeSquare(2, 2), makeSquare(3, 3), makePtypeO(BLACK, BISHOP), EMPTY, true)),
              "2b3c+");
    EXPECT_EQ(ptypeOToUsiText(makePtypeO(WHITE, PROOK)), "+r");
    EXPECT_EQ(ptypeOToUsiText(PtypeO(EMPTY)), "");

    // Moves after the position; the caller's state keeps the position before them.
    BoardState before;
    std::vector<Move> moves;
    parseUsiPosition("position startpos moves 7g7f 3c3d", before, moves);
    EXPECT_EQ(stateToUsiText(before), "startpos");
    ASSERT_EQ(moves.size(), 2u);
    // The fixture helper plays the moves, and the written move number is still 1 after two of
    // them.
    EXPECT_EQ(stateToUsiText(position("startpos moves 7g7f 3c3d")),
              "sfen lnsgkgsnl/1r5b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b - 1");
    parseUsiPosition("sfen 4k4/9/9/9/9/9/9/9/4K4 b - moves 5i5h", before, moves);
    EXPECT_EQ(moves, std::vector<Move>{usi::strToMove("5i5h", before)}) << "the move number may be left out";
    EXPECT_EQ(stateToUsiText(position("sfen 4k4/9/9/9/9/9/9/9/4K4 b -")), "sfen 4k4/9/9/9/9/9/9/9/4K4 b - 1");
    // The list still holds 5i5h from the call before, so finding it empty shows that the reader
    // replaces its contents rather than appending.
    parseUsiPosition("startpos moves", before, moves);
    EXPECT_TRUE(moves.empty());
    // A pass only hands over the turn.
    EXPECT_EQ(stateToUsiText(position("startpos moves pass 0000 pass")), stateToUsiText(position(FIXTURES[3])));
}

// Malformed input of every reader: the error class and its exact message.
TEST(PositionText, Errors) {
    const BoardState start = position("startpos");
    struct Case {
        std::string input;
        std::string message;
        bool placement = false;  // a PlacementError rather than a plain ParseError
        bool doublePawn = false;
    };
    // Each message wraps the input and the inner cause. Text is split by position: in +P*5e the *
    // is not the second character, so this is read as a board move whose target is the third and
    // fourth characters, *5. Drop letters must be upper case and a king cannot be dropped. The
    // last case is well formed, but 5e is empty, so there is no piece to move.
    const Case moveCases[] = {
        {"7g7", "usi::strToMove failed for 7g7 by Invalid move string: 7g7"},
        {"7g7fX", "usi::strToMove failed for 7g7fX by Invalid move string: 7g7fX"},
        {"7g7f++", "usi::strToMove failed for 7g7f++ by Invalid move string: 7g7f++"},
        {"Q*5e", "usi::strToMove failed for Q*5e by Invalid piece character: Q"},
        {"p*5e", "usi::strToMove failed for p*5e by Invalid piece character: p"},
        {"K*5e", "usi::strToMove failed for K*5e by Invalid piece character: K"},
        {"P*5e+", "usi::strToMove failed for P*5e+ by Invalid move string: P*5e+"},
        {"+P*5e", "usi::strToMove failed for +P*5e by Invalid square character: *5"},
        {"0a1b", "usi::strToMove failed for 0a1b by Invalid square character: 0a"},
        {"5e5d", "usi::strToMove failed for 5e5d by No piece on square: 5e5d"},
    };
    for (const Case& c : moveCases) {
        try {
            usi::strToMove(c.input, start);
            ADD_FAILURE() << "read " << c.input;
        } catch (const usi::ParseError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(psn::strToSquare("5"), psn::ParseError);
    EXPECT_THROW(psn::strToMove("5e5d", start), psn::ParseError);
    EXPECT_THROW(usi::charToPtypeO('x'), usi::ParseError);

    const std::string k = "4k4/9/9/9/9/9/9/9/4K4";
    // Hand counts fail at two stages. 0P, 3R and 99999999999P, which does not fit in 32 bits, are
    // refused while the hand is read, and the message is the hand word. 18P2p gets past that, but
    // asks for 20 pawns where a set has 18; black's 18 are placed first, so the error names a
    // white pawn, shown by the final -. The 2FU! case has two unpromoted black pawns on file 5.
    const Case positionCases[] = {
        {"position foo 7g7f", "sfen not found foo"},
        {"", "sfen not found "},
        {"sfen 10/9/9/9/9/9/9/9/9 b - 1", "10/9/9/9/9/9/9/9/9"},
        {"sfen lnsgkgsnlp/9/9/9/9/9/9/9/4K4 b - 1", "lnsgkgsnlp/9/9/9/9/9/9/9/4K4"},
        {"sfen 4k3/9/9/9/9/9/9/9/4K4 b - 1", "4k3/9/9/9/9/9/9/9/4K4"},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4/9 b - 1", "4k4/9/9/9/9/9/9/9/4K4/9"},
        {"sfen 4+k4/9/9/9/9/9/9/9/4K4 b - 1", "4+k4/9/9/9/9/9/9/9/4K4"},
        {"sfen 4k3+/9/9/9/9/9/9/9/4K4 b - 1", "4k3+/9/9/9/9/9/9/9/4K4"},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4?", "usi: unknown input ?"},
        {"sfen " + k + " x - 1", " turn error x"},
        {"sfen " + k + " b 0P 1", "0P"},
        {"sfen " + k + " b 99999999999P 1", "99999999999P"},
        {"sfen " + k + " b 3R 1", "3R"},
        {"sfen " + k + " b K 1", "K"},
        {"sfen " + k + " b P! 1", "P!"},
        {"sfen " + k + " b P2 1", "usi: hand count without a piece: P2"},
        {"sfen " + k + " b 2 1", "usi: hand count without a piece: 2"},
        {"sfen " + k + " b 2P2 1", "usi: hand count without a piece: 2P2"},
        {"sfen " + k + " b - x", "usi: the move number is not a number: x"},
        {"sfen " + k + " b - -1", "usi: the move number is not a number: -1"},
        {"sfen " + k + " b - 1\x80", "usi: the move number is not a number: 1\x80"},
        {"sfen " + k + " b - \xef\xbc\x91", "usi: the move number is not a number: \xef\xbc\x91"},  // a wide 1
        {"sfen 4k4/9/9/9/9/9/9/4K4 b - 1", "usi: the board must cover nine ranks of nine squares: 4k4/9/9/9/9/9/9/4K4"},
        {"sfen 4k4/9/9/9/9/9/9/9/K b - 1", "usi: the board must cover nine ranks of nine squares: 4k4/9/9/9/9/9/9/9/K"},
        {"sfen", "usi: the board is missing"},
        {"sfen moves 7g7f", "usi: the board is missing"},
        {"sfen " + k, "usi: the side to move is missing"},
        {"sfen " + k + " b", "usi: the hand is missing"},
        {"sfen " + k + " b moves 5i5h", "usi: the hand is missing"},
        {"sfen " + k + " b 18P2p 1", "vek::SimpleState::setPiece! maybe too many pieces PAWN OFF -", true},
        {"sfen 4k4/9/9/9/4P4/4P4/9/9/4K4 b - 1", "2FU!", false, true},
        {"sfen 9/9/9/9/9/9/9/9/4K4 b - 1", "usi: each side needs its king on the board: sfen 9/9/9/9/9/9/9/9/4K4 b - 1"},
        {"sfen 4k4/4R4/9/9/9/9/9/9/4K4 b - 1",
         "usi: the side not to move is in check: sfen 4k4/4R4/9/9/9/9/9/9/4K4 b - 1"},
        {"sfen " + k + " b - 1 x 5i5h", "moves not found x"},
        {"startpos moves 7g7e", "invalid move 7g7e"},
        {"startpos moves 3c3d", "invalid move 3c3d"},
        {"startpos moves resign", "invalid move resign"},
        {"startpos moves win", "invalid move win"},
        {"sfen 4k4/9/9/9/9/9/9/9/4K3r b - 1 moves pass", "invalid move pass"},
        {"startpos moves 7g7f 3c3d 8h2b 3a2b 2b3c", "invalid move 2b3c"},
        {"startpos moves 7g7f 5e5d", "usi::strToMove failed for 5e5d by No piece on square: 5e5d"},
        {"sfen 4r3k/9/9/9/9/9/9/4G4/4K4 b - 1 moves 5h6h", "invalid move 5h6h"},
        {"sfen 8k/9/6NG1/9/9/9/9/9/4K4 b P 1 moves P*1b", "invalid move P*1b"},
    };
    // Among the move cases, 5h6h uncovers the king to the rook on 5a, and a pass is refused while
    // in check. 2b3c fails because white's silver has just retaken on 2b and black is to move.
    // P*1b would be mate by a pawn drop: the gold on 2c guards 1b and 2b, and the knight on 3c
    // guards 2a.
    for (const Case& c : positionCases) {
        BoardState st = start;
        st.sideToMove = WHITE;  // a marker that must survive every failure
        std::vector<Move> moves = {MOVE_NONE};
        try {
            parseUsiPosition(c.input, st, moves);
            ADD_FAILURE() << "read " << c.input;
        } catch (const DoublePawnError& e) {
            EXPECT_TRUE(c.doublePawn) << c.input;
            EXPECT_EQ(e.what(), c.message);
        } catch (const PlacementError& e) {
            EXPECT_TRUE(c.placement) << c.input;
            EXPECT_EQ(e.what(), c.message);
        } catch (const usi::ParseError& e) {
            EXPECT_FALSE(c.placement || c.doublePawn) << c.input;
            EXPECT_EQ(e.what(), c.message) << c.input;
        }
        EXPECT_EQ(st.sideToMove, WHITE) << "the target changed on " << c.input;
        BoardState unchanged = start;
        unchanged.sideToMove = WHITE;
        // The side alone would miss a reader that had placed some pieces before failing, so the
        // derived state is compared as well.
        fixtures::expectSameDerivedState(st, unchanged, c.input);
    }
    // The same drop is legal once the king has a way out.
    EXPECT_NO_THROW(position("sfen 8k/9/7G1/9/9/9/9/9/4K4 b P 1 moves P*1b"));
}
