// The declaration boundaries: pieces in the zone, points for each side, the
// king's place and check. Every case is also played in WHITE's colours.
#include <gtest/gtest.h>

#include "movegen/declaration.h"
#include "support/board_fixtures.h"

using namespace vek;
using fixtures::Layout;
using fixtures::Placement;

namespace {

// BLACK's king on 5a with ten pieces on ranks 1 to 3 worth 18 points (a horse,
// a rook, four golds and four silvers); WHITE's king far away.
std::vector<Placement> entered(int handPawns) {
    std::vector<Placement> p = {
        {BLACK, 5, 1, KING},   {WHITE, 5, 9, KING},   {BLACK, 9, 2, ROOK},   {BLACK, 8, 2, PBISHOP},
        {BLACK, 7, 3, GOLD},   {BLACK, 6, 3, GOLD},   {BLACK, 4, 3, GOLD},   {BLACK, 3, 3, GOLD},
        {BLACK, 9, 3, SILVER}, {BLACK, 8, 3, SILVER}, {BLACK, 2, 3, SILVER}, {BLACK, 1, 3, SILVER},
        {BLACK, 0, 0, ROOK},
    };
    for (int i = 0; i < handPawns; ++i) p.push_back({BLACK, 0, 0, PAWN});
    return p;
}

template <typename Edit>
std::vector<Placement> edited(std::vector<Placement> p, Edit edit) {
    edit(p);
    return p;
}

}  // namespace

TEST(Declaration, Boundaries) {
    struct Case {
        Layout layout;
        bool black;  // as laid out, BLACK to move
        bool white;  // mirrored, WHITE to move
    };
    const Case cases[] = {
        {{"28 points", entered(5)}, true, true},
        {{"27 points", entered(4)}, false, true},
        {{"26 points", entered(3)}, false, false},
        {{"a silver promoted still counts one", edited(entered(4), [](auto& p) { p[8].ptype = PSILVER; })}, false, true},
        {{"a bishop in hand counts five",
          edited(entered(0), [](auto& p) { p.push_back({BLACK, 0, 0, BISHOP}); })},
         true, true},
        {{"nine pieces besides the king, 37 points",
          edited(entered(10), [](auto& p) {
              p.erase(p.begin() + 11);
              p.push_back({BLACK, 0, 0, BISHOP});
          })},
         false, false},
        {{"a silver on rank 4 leaves nine in the zone", edited(entered(12), [](auto& p) { p[11].rank = 4; })}, false,
         false},
        {{"the king on rank 4", edited(entered(12), [](auto& p) { p[0].rank = 4; })}, false, false},
        {{"the king on rank 3", edited(entered(5), [](auto& p) { p[0] = {BLACK, 5, 3, KING}; })}, true, true},
        {{"the king in check", edited(entered(12), [](auto& p) { p.push_back({WHITE, 6, 2, BISHOP}); })}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canDeclareWin(fixtures::build(c.layout)), c.black) << c.layout.name;
        EXPECT_EQ(canDeclareWin(fixtures::build(fixtures::mirrored(c.layout))), c.white) << c.layout.name << " (mirrored)";
    }
}
