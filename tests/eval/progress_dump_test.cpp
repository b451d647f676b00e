// The progress lines of the "eval" dump.
#include <gtest/gtest.h>

#include <sstream>

#include "eval/evaluation.h"
#include "eval/progress.h"

using namespace vek;

// The expected text fixes the whole format: each line opens with its number, and each array
// element is followed by a comma, the last one included.
TEST(DumpProgress, LinesInOrderWithTheZoneControlBytesAsNumbers) {
    // Value-initialising leaves the fields not set below at zero, which the expected runs of 0
    // depend on.
    OpenMidEndingEval e{};
    NewProgress& p = e.progress;
    p.zoneControlValues = StageValues{{1, -2, 3, -4}};
    p.commonTerm = -17;
    p.kingAreaTerm[0] = 5;
    p.kingAreaTerm[1] = -6;
    p.kingDangerTerm[0] = 7;
    p.kingDangerTerm[1] = 8;
    p.handPresence[0] = 66;
    p.handPresence[1] = 1;
    p.facingPawnFiles = 2;
    // Kinds 10 and 13 would be a line feed and a carriage return as characters.
    p.zoneControlKind[0][1] = PAWN;
    p.zoneControlKind[1][9] = SILVER;
    p.zoneControlCount[0][PAWN - 8] = 3;
    // 256 + 16 * 15 + 10 = 506, printed behind the zeros of the slots before it.
    p.threatCodes[39] = 256 + 16 * ROOK + PAWN;
    // The cast comes before the shift because bit 39 does not fit a 32-bit integer.
    p.kingAreaStrongAttackers[1] = uint64_t(1) << 39;
    std::ostringstream os;
    dumpProgress(e, os);
    EXPECT_EQ(os.str(),
              "0 {1,-2,3,-4}\n"
              "1 -17\n"
              "2 [5,-6,]\n"
              "3 [7,8,]\n"
              "4 [66,1,]\n"
              "5 2\n"
              "6 [[0,10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,],[0,0,0,0,0,0,0,0,0,13,0,0,0,0,0,0,],]\n"
              "7 [[0,0,3,0,0,0,0,0,],[0,0,0,0,0,0,0,0,],]\n"
              "8 [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,506,]\n"
              "9 [0,549755813888,]\n");
}
