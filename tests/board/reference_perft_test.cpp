// The full-rules reference generator against published move-path counts; the
// engine's generators are later checked against this reference.
#include <gtest/gtest.h>

#include "support/board_fixtures.h"
#include "support/reference_rules.h"

namespace {

// Reads the text into an engine state first and converts that, so startpos and sfen strings are
// both accepted.
ref::Position referencePosition(const char* text) { return ref::fromState(fixtures::position(text)); }

}  // namespace

TEST(ReferencePerft, StartPosition) {
    const ref::Position start = referencePosition("startpos");
    EXPECT_EQ(ref::perft(start, 1), 30u);
    // 900 is 30 replies on average to each of the 30 first moves.
    EXPECT_EQ(ref::perft(start, 2), 900u);
    EXPECT_EQ(ref::perft(start, 3), 25470u);
    EXPECT_EQ(ref::perft(start, 4), 719731u);
}

TEST(ReferencePerft, StartPositionFivePlies) {
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG) || defined(__arm__)
    // GTEST_SKIP returns from the test body, so the count of nearly twenty million leaves below
    // never starts in these builds.
    GTEST_SKIP() << "counted in the optimised host build only";
#endif
    EXPECT_EQ(ref::perft(referencePosition("startpos"), 5), 19861490u);
}

TEST(ReferencePerft, MiddleGameWithPiecesInHand) {
    const ref::Position pos =
        referencePosition("sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1");
    EXPECT_EQ(ref::perft(pos, 1), 207u);
    EXPECT_EQ(ref::perft(pos, 2), 28684u);
}

TEST(ReferencePerft, MostMovesOfAnyPosition) {
    // One ply is enough, as the record concerns the moves of a single position.
    EXPECT_EQ(ref::perft(referencePosition("sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1"), 1), 593u);
}
