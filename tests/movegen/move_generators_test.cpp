// The search generators against the full-rules reference: at every node of
// move-path trees and random games the generated moves equal, as a multiset,
// the reference's legal moves under the promotion policy (plus the mating
// pawn drops no generator excludes). Then the documented orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "board/rule_checks.h"
#include "movegen/move_generators.h"
#include "movegen/primitives.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/move_multiset.h"
#include "support/reference_rules.h"
#include "support/state_compare.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::expectSameMultiset;
using fixtures::position;

namespace {

using Moves = std::vector<Move>;

// Keeps only the moves of the half-open range, dropping the scores, and preserves generation
// order. The Orders test depends on that order; the multiset comparisons do not.
Moves collect(const ScoredMove* first, const ScoredMove* last) {
    Moves out;
    for (const ScoredMove* p = first; p != last; ++p) out.push_back(p->move);
    return out;
}

// Runs a generator with the shape (position, buffer) that returns one past its last written entry.
// That returned pointer marks the end of the range, so a generator that writes nothing gives an
// empty list. The buffer lives on this stack frame, so the moves are copied out before returning.
template <typename Generator>
Moves generated(const BoardState& st, Generator generate) {
    ScoredMove buffer[MAX_MOVES + 1];
    return collect(buffer, generate(st, buffer));
}

// Turns moves into move text in the same order, so a failed comparison prints readable moves.
std::vector<std::string> texts(const Moves& moves) {
    std::vector<std::string> out;
    for (Move m : moves) out.push_back(moveToUsi(m));
    return out;
}

// Every check the generators must pass in one position.
void checkPosition(const BoardState& st, const std::string& where) {
    const Moves legal = generated(st, generateLegalMoves);
    expectSameMultiset(legal, ref::generatedEngineMoves(st), where);
    // The phase generators are called only without a check, so the split into captures and quiet
    // moves is compared only there.
    if (inCheck(st)) return;
    Moves captures = generated(st, generateCaptures);
    const Moves quiet = generated(st, generateNonCaptures);
    // A promotion counts as capture phase even when it takes nothing: the bishop in the Orders
    // test gets 5e9a+ from generateCaptures although 9a is empty.
    for (Move m : captures)
        EXPECT_TRUE(m.isCapture() || m.isPromotion()) << where << " capture phase: " << moveToUsi(m);
    for (Move m : quiet)
        EXPECT_TRUE(!m.isCapture() && !m.isPromotion()) << where << " quiet phase: " << moveToUsi(m);
    // Joining the phases and comparing as a multiset catches both kinds of slip: a move produced
    // by both phases appears twice, and one produced by neither is missing.
    captures.insert(captures.end(), quiet.begin(), quiet.end());
    expectSameMultiset(captures, legal, where + " (captures + non-captures)");
}

// Checks this position first, then recurses into each generated move, so depth 1 covers the
// position and its direct successors. The text in where grows by one move per ply, which makes a
// failure message name the full path from the root.
void checkTree(const BoardState& st, int depth, const std::string& where) {
    checkPosition(st, where);
    // The expectations are non-fatal and would let the walk run on, so the recursion stops itself
    // at the first failure instead of repeating it across the whole tree.
    if (depth == 0 || ::testing::Test::HasFailure()) return;
    for (Move m : generated(st, generateLegalMoves)) {
        // makeMove changes its argument in place, so each child works on its own copy and the
        // parent stays valid for the next sibling.
        BoardState next = st;
        makeMove(next, m);
        fixtures::expectConsistentInDebug(next);
        checkTree(next, depth - 1, where + " " + moveToUsi(m));
        if (::testing::Test::HasFailure()) return;
    }
}

// The first entry is also used by index as a starting position of the random games, so reordering
// the list changes that test too.
const char* const FIXTURES[] = {
    "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1",
    "sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1",
    "sfen 4k4/9/9/9/9/9/3n5/9/4K4 b - 1",            // knight check
    "sfen k3l4/4G4/9/9/9/9/9/9/4K4 b - 1",           // lance-pinned gold
    "sfen 4k4/9/9/9/4r4/9/9/9/4K4 b GSNLP 1",        // rook check from afar, pieces in hand
    "sfen 4k4/4r4/9/9/9/9/9/4R4/4K4 w - 1",          // a rook pinned on its file
    "sfen 4k4/9/9/1b7/9/9/4B4/9/4K4 b P 1",          // bishops on a diagonal, pawn in hand
    "sfen 3gkg3/9/4P4/9/9/9/9/9/4K4 b GP 1",         // pawn-drop mate available
    "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/2P3P2/PP1PPP1PP/1B5R1/LNSGKGSNL w - 1",
    "sfen 8l/7P1/6P1k/7N1/9/9/9/9/K8 b RBLS 1",      // promotions, knights and lances near the far side
    "sfen 4k4/9/9/9/9/9/9/9/4K4 w 2R2B4G4S4N4L18P 1", // drops everywhere
};

}  // namespace

TEST(MoveGenerators, StartPositionTreeMatchesTheReference) {
    // Depth 3 compares the start position and the positions after one, two and three plies.
    checkTree(position("startpos"), 3, "startpos");
}

TEST(MoveGenerators, FixtureTreesMatchTheReference) {
    for (const char* fixture : FIXTURES) checkTree(position(fixture), 1, fixture);
}

TEST(MoveGenerators, BenchmarkPositionsMatchTheReference) {
    // The list ends with an empty string, whose first character stops the loop. Its entries lack
    // the leading "sfen ", which is added before parsing.
    for (int i = 0; *benchmarkPositions[i]; ++i) {
        const std::string text = std::string("sfen ") + benchmarkPositions[i];
        checkTree(position(text), 1, text);
    }
}

TEST(MoveGenerators, RandomGamesMatchTheReference) {
    // The fixed seed makes a failing game repeat on the next run with the same standard library.
    std::mt19937 rng(5);
    for (int g = 0; g < 60 && !HasFailure(); ++g) {
        // Odd games begin from the start position, even ones from the first fixture.
        BoardState st = position(g % 2 ? "startpos" : FIXTURES[0]);
        for (int ply = 0; ply < 200 && !HasFailure(); ++ply) {
            const Moves moves = generated(st, generateLegalMoves);
            // With no moves the game is over. Leaving here also protects the draw below, where
            // size() - 1 would wrap around for an empty list.
            if (moves.empty()) break;
            checkPosition(st, stateToUsiText(st));
            // Skip mating pawn drops: the game would end on an illegal move.
            Move m;
            do m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
            while (!isLegalMove(st, m));
            makeMove(st, m);
            fixtures::expectConsistentInDebug(st);
        }
    }
}

// The mirror image of a position has the mirror image of its moves.
TEST(MoveGenerators, ColourMirrorsGiveMirroredMoves) {
    std::vector<BoardState> positions;
    for (const char* fixture : FIXTURES) positions.push_back(position(fixture));
    for (int i = 0; *benchmarkPositions[i]; ++i) positions.push_back(position(std::string("sfen ") + benchmarkPositions[i]));
    for (const BoardState& st : positions) {
        // A rule coded correctly for only one side breaks the symmetry here. The comparison
        // ignores order, because generation order need not mirror.
        Moves expected;
        for (Move m : generated(st, generateLegalMoves)) expected.push_back(fixtures::mirroredMove(m));
        expectSameMultiset(generated(fixtures::colourMirror(st), generateLegalMoves), expected, stateToUsiText(st));
    }
}

TEST(MoveGenerators, KnightCheckHasFiveAnswers) {
    // A knight's check cannot be blocked, and nothing can take the knight on 6g. That leaves the
    // king's five steps from the edge square 5i: 6i, 4i, 6h, 5h and 4h, none of them attacked by
    // the knight.
    EXPECT_EQ(generated(position("sfen 4k4/9/9/9/9/9/3n5/9/4K4 b - 1"), generateEvasions).size(), 5u);
}

// Orders, written as move text in generation order.
TEST(MoveGenerators, Orders) {
    using Texts = std::vector<std::string>;
    const BoardState start = position("startpos");
    const Moves startMoves = generated(start, generateAllMoves);
    ASSERT_EQ(startMoves.size(), 30u);
    EXPECT_EQ(texts(Moves(startMoves.end() - 3, startMoves.end())), (Texts{"5i6h", "5i5h", "5i4h"})) << "king moves last";
    EXPECT_TRUE(generated(start, generateCaptures).empty());

    // Selects board moves by their origin, the first two characters of the text. Drops start with
    // a piece letter and '*', so they cannot match a square.
    auto movesFrom = [](const Moves& moves, const char* square) {
        Texts out;
        for (const std::string& t : texts(moves))
            if (t.compare(0, 2, square) == 0) out.push_back(t);
        return out;
    };
    // A bishop on rank 5 with an open diagonal up to rank 1.
    const BoardState bishop = position("sfen 4k4/9/9/9/4B4/9/9/9/8K b - 1");
    // Each diagonal runs outward from the bishop, nearest square first. Squares on ranks a to c
    // appear only as promotions: there is 5e7c+ but no 5e7c.
    EXPECT_EQ(movesFrom(generated(bishop, generateAllMoves), "5e"),
              (Texts{"5e6d", "5e7c+", "5e8b+", "5e9a+", "5e4f", "5e3g", "5e2h", "5e4d", "5e3c+", "5e2b+", "5e1a+", "5e6f",
                     "5e7g", "5e8h", "5e9i"}));
    // The capture phase lists the promotions of each diagonal from the far end inward, 9a before
    // 8b before 7c, the reverse of generateAllMoves.
    EXPECT_EQ(movesFrom(generated(bishop, generateCaptures), "5e"), (Texts{"5e9a+", "5e8b+", "5e7c+", "5e1a+", "5e2b+", "5e3c+"}));
    EXPECT_EQ(movesFrom(generated(bishop, generateNonCaptures), "5e"),
              (Texts{"5e6d", "5e4f", "5e3g", "5e2h", "5e4d", "5e6f", "5e7g", "5e8h", "5e9i"}));

    const BoardState silver = position("sfen k8/9/9/4S4/9/9/9/9/8K b - 1");
    // A silver keeps both choices, the promotion directly before the plain move to the same
    // square. 5d4e stays outside the far three ranks and so has one form.
    EXPECT_EQ(movesFrom(generated(silver, generateAllMoves), "5d"),
              (Texts{"5d6c+", "5d6c", "5d4e", "5d4c+", "5d4c", "5d6e", "5d5c+", "5d5c"}));

    // A lance on rank 5 under a white piece on rank 1.
    const BoardState lance = position("sfen k7s/9/9/9/8L/9/9/9/4K4 b - 1");
    // The lance runs from the farthest square inward, starting with the capture on 1a. The plain
    // move is kept on 1c only: on 1a it would be illegal, and on 1b the promotion policy leaves it
    // out.
    EXPECT_EQ(movesFrom(generated(lance, generateAllMoves), "1e"), (Texts{"1e1a+", "1e1b+", "1e1c+", "1e1c", "1e1d"}));
    const BoardState pawns = position("sfen k8/9/9/P8/4P4/9/9/9/8K b - 1");
    EXPECT_EQ(movesFrom(generated(pawns, generateAllMoves), "9d"), (Texts{"9d9c+"}));
    EXPECT_EQ(movesFrom(generated(pawns, generateAllMoves), "5e"), (Texts{"5e5d"}));
    EXPECT_EQ(movesFrom(generated(position("sfen k8/9/9/9/9/4p4/9/9/8K w - 1"), generateAllMoves), "5f"), (Texts{"5f5g+"}));
    const BoardState knights = position("sfen k8/9/9/4N4/9/N8/9/9/8K b - 1");
    // From rank 4 a knight lands on rank 2, where it must promote. From rank 6 it lands on rank 4
    // and cannot, and from rank 5 it has both choices. On file 9 one of its two targets is off the
    // board.
    EXPECT_EQ(movesFrom(generated(knights, generateAllMoves), "5d"), (Texts{"5d6b+", "5d4b+"}));
    EXPECT_EQ(movesFrom(generated(knights, generateAllMoves), "9f"), (Texts{"9f8d"}));
    EXPECT_EQ(movesFrom(generated(position("sfen k8/9/9/9/N8/9/9/9/8K b - 1"), generateAllMoves), "9e"),
              (Texts{"9e8c+", "9e8c"}));
    // Starting inside the far three ranks is enough to promote, so even the retreats to rank 4
    // come in both forms.
    EXPECT_EQ(movesFrom(generated(position("sfen k8/9/4S4/9/9/9/9/9/8K b - 1"), generateAllMoves), "5c"),
              (Texts{"5c6b+", "5c6b", "5c4d+", "5c4d", "5c4b+", "5c4b", "5c6d+", "5c6d", "5c5b+", "5c5b"}));

    // Drops: rank 1 takes only the rook, rank 2 the rook and the pawn, rank 3 all three.
    const Moves drops = generated(position("sfen k8/9/9/9/9/9/9/9/8K b RNP 1"), generateAllMoves);
    // Selects drops by target square. The length and the '*' in second place separate "R*5a" from
    // a board move such as "5e5d".
    auto dropsOn = [&](const char* square) {
        Texts out;
        for (const std::string& t : texts(drops))
            if (t.size() == 4 && t[1] == '*' && t.compare(2, 2, square) == 0) out.push_back(t);
        return out;
    };
    EXPECT_EQ(dropsOn("5a"), (Texts{"R*5a"}));
    EXPECT_EQ(dropsOn("5b"), (Texts{"R*5b", "P*5b"}));
    EXPECT_EQ(dropsOn("5c"), (Texts{"R*5c", "N*5c", "P*5c"}));
    const Moves filePawn = generated(position("sfen k8/9/9/9/9/9/4P4/9/8K b GP 1"), generateAllMoves);
    for (const std::string& t : texts(filePawn)) EXPECT_NE(t.substr(0, 3), "P*5") << "two pawns on file 5";
    // Drops belong to the quiet phase, so a pawn wrongly dropped on a blocked file would raise the
    // count above 12.
    const Moves noFile = generated(position("sfen k8/9/9/9/9/9/PPPPPPPPP/9/8K b P 1"), generateNonCaptures);
    EXPECT_EQ(noFile.size(), 12u) << "nine pawn steps and three king moves";
    for (Move m : noFile) EXPECT_FALSE(m.isDrop()) << "no file is free for the pawn in hand";

    // Pinned pieces keep their line; a pinned bishop on a file has no move.
    const BoardState pinnedRook = position("sfen 4k4/4r4/9/9/9/9/9/4R4/4K4 w - 1");
    // The pinned white rook may slide along the file up to and including the capture on 5h. From
    // rank 7 on, its moves appear only as promotions.
    EXPECT_EQ(movesFrom(generated(pinnedRook, generateAllMoves), "5b"),
              (Texts{"5b5c", "5b5d", "5b5e", "5b5f", "5b5g+", "5b5h+"}));
    EXPECT_TRUE(movesFrom(generated(position("sfen 4k4/4b4/9/9/9/9/9/4R4/4K4 w - 1"), generateAllMoves), "5b").empty());

    // Double check: king moves only.
    const Moves doubleCheck = generated(position("sfen 4k4/9/9/9/4r4/9/6b2/9/4K4 b G 1"), generateEvasions);
    // The rook on 5e and the bishop on 3g both give check, and the gold in hand could block only
    // one of the lines.
    for (Move m : doubleCheck) EXPECT_EQ(m.ptype(), KING);
    // A rook three squares away: captures, king moves, then square next to the king, then the next.
    const Moves interpose = generated(position("sfen 4k4/9/9/9/9/4r4/9/3G5/4K4 b NP 1"), generateEvasions);
    // On each interposing square the gold's board move comes before the pawn drop, and that before
    // the knight drop.
    EXPECT_EQ(texts(interpose), (Texts{"5i4h", "5i6i", "5i4i", "6h5h", "P*5h", "N*5h", "6h5g", "P*5g", "N*5g"}));
}

TEST(MoveGenerators, SafeMoveTest) {
    const BoardState st = position("sfen k3l4/4G4/9/9/9/9/9/9/4K4 b P 1");
    // The gold on 5b shields the king from the lance on 5a. Taking the lance keeps the king
    // covered, and a drop cannot uncover a line.
    EXPECT_FALSE(isSafeMove(st, usi::strToMove("5b6a", st))) << "the pinned gold leaves the lance's file";
    EXPECT_TRUE(isSafeMove(st, usi::strToMove("5b5a", st)));
    EXPECT_TRUE(isSafeMove(st, usi::strToMove("P*3c", st)));
    const BoardState check = position("sfen 4k4/9/9/9/9/9/9/3r5/4K4 b - 1");
    // The rook on 6h does not attack the king on 5i, but it covers 6i along its file. 4i lies on
    // neither of its lines.
    EXPECT_FALSE(isSafeMove(check, usi::strToMove("5i6i", check)));
    EXPECT_TRUE(isSafeMove(check, usi::strToMove("5i4i", check)));
}

TEST(MoveGenerators, PromotionClass) {
    // The square is where the move starts. The Orders test shows the effect: a knight on rank 5
    // (class 2) gets both forms, one on rank 4 (class 3) only promotions. Class 0 has no
    // promotion, and class 1 depends on the target square. A gold on rank 2 shares class 2
    // although it never promotes, so the class alone does not say that a piece can.
    EXPECT_EQ(promotionClass(BLACK, KNIGHT, makeSquare(5, 5)), 2);
    EXPECT_EQ(promotionClass(BLACK, KNIGHT, makeSquare(5, 4)), 3);
    EXPECT_EQ(promotionClass(WHITE, SILVER, makeSquare(5, 6)), 1);
    EXPECT_EQ(promotionClass(WHITE, PAWN, makeSquare(5, 5)), 0);
    EXPECT_EQ(promotionClass(WHITE, PAWN, makeSquare(5, 6)), 3);
    EXPECT_EQ(promotionClass(BLACK, ROOK, makeSquare(5, 9)), 1);
    EXPECT_EQ(promotionClass(BLACK, GOLD, makeSquare(5, 2)), 2);
}

// Builds with assertions stop a breached precondition before it reads or
// writes outside an array.
TEST(MoveGenerators, AssertionsGuardPreconditionsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off in this build";
#else
    const BoardState start = position("startpos");
    ScoredMove moves[MAX_MOVES];
    // EXPECT_DEATH runs the call in a child process and matches the text against its error output,
    // so the abort does not end the test run.
    EXPECT_DEATH(generateEvasions(start, moves), "without a check");
    BoardState st = start;
    // Both hands are empty in the start position, so no gold can be dropped.
    EXPECT_DEATH(makeMove(st, Move::drop(makeSquare(5, 5), makePtypeO(BLACK, GOLD))), "not in hand");
#endif
}
