// The game position kept by the command handler: set-up ply, the history it
// keeps for repetitions, and refusals that leave it as it was.
#include <gtest/gtest.h>

#include "board/position_text.h"
#include "search/search_position.h"
#include "usi/command_loop.h"

using namespace vek;

TEST(CommandLoop, GamePlyAndHistory) {
    SearchPosition& root = rootPosition();
    ASSERT_EQ(handleUsiCommand("position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 5"),
              CommandResult::READ_NEXT);
    EXPECT_EQ(root.gamePly, 4) << "the move number counts plies from 1";
    handleUsiCommand("position startpos moves 7g7f 3c3d");
    EXPECT_EQ(root.gamePly, 2);
    EXPECT_EQ(root.currentRecord, &root.rootRecord);
    EXPECT_EQ(root.currentState, &root.ownState);
    EXPECT_EQ(root.rootRecord.keyCount, 2);
    EXPECT_EQ(root.key(), computePositionKey(root.state()));

    // Twenty moves of kings going out and back: only the last 16 earlier keys stay.
    std::string moves = "position startpos moves";
    for (int i = 0; i < 5; ++i) moves += " 5i5h 5a5b 5h5i 5b5a";
    handleUsiCommand(moves);
    EXPECT_EQ(root.rootRecord.keyCount, 16);
    EXPECT_EQ(root.rootRecord.pliesSinceNull, 20);
    EXPECT_EQ(root.gamePly, 20);
    EXPECT_EQ(root.keyHistory[15], root.keyHistory[11]) << "the cycle of four plies is in the kept history";
    EXPECT_EQ(stateToUsiText(root.state()), "startpos");

    // Moves inside a set-up text become the game's history as those of "position" do.
    handleUsiCommand("position startpos moves 7g7f 3c3d");
    SearchPosition direct;
    setPositionFromSfen(direct, std::string(startPositionSfen) + " moves 7g7f 3c3d");
    EXPECT_EQ(direct.gamePly, 2);
    EXPECT_EQ(direct.rootRecord.keyCount, 2);
    EXPECT_EQ(direct.keyHistory[0], root.keyHistory[0]);
    EXPECT_EQ(direct.keyHistory[1], root.keyHistory[1]);
    EXPECT_EQ(direct.key(), root.key());
    // Without a move number the moves are played all the same.
    handleUsiCommand("position sfen 4k4/9/9/9/9/9/9/9/4K4 b - moves 5i5h 5a5b");
    EXPECT_EQ(stateToUsiText(root.state()), "sfen 9/4k4/9/9/9/9/9/4K4/9 b - 1");
    EXPECT_EQ(root.rootRecord.keyCount, 2);
    EXPECT_EQ(root.gamePly, 2);
}

TEST(CommandLoop, RefusalsLeaveThePositionAndTheIgnoreList) {
    SearchPosition& root = rootPosition();
    handleUsiCommand("position startpos moves 7g7f");
    handleUsiCommand("ignore_moves 3c3d 8c8d");
    const PositionKey key = root.key();
    ASSERT_EQ(ignoredRootMoves().size(), 2u);
    handleUsiCommand("ignore_moves 3c3d 9a9b");  // 9a9b is no legal move here
    EXPECT_EQ(ignoredRootMoves().size(), 2u);
    handleUsiCommand("position startpos moves 7g7f 3c3d 2b2a");
    EXPECT_EQ(root.key(), key);
    EXPECT_EQ(root.gamePly, 1);
    handleUsiCommand("position foo");
    EXPECT_TRUE(ignoredRootMoves().empty()) << "every position command empties the ignore list";
    EXPECT_EQ(root.key(), key);
}
