// Whether a threat follows from the move before it, one case per rule and
// the cases just outside them.
#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "board/move_text.h"
#include "search/connected_moves.h"
#include "support/board_fixtures.h"

using namespace vek;

TEST(ConnectedMoves, EachRule) {
    struct Case {
        const char* before;  // the previous move is BLACK's, and so is the threat
        const char* previous;
        const char* threat;
        bool connected;
    } cases[] = {
        // The same piece again: back where it came from; after a drop; a detour it did not need.
        {"sfen 4k4/9/9/9/9/9/9/4G4/4K4 b - 1", "5h4g", "4g5h", false},
        {"sfen 4k4/9/3p5/9/9/9/9/9/4K4 b N 1", "N*5e", "5e4c", false},
        {"sfen 4k4/9/3p5/9/9/9/9/9/4K4 b N 1", "N*5e", "5e6c", true},
        {"sfen k8/9/9/9/9/9/9/4R4/K8 b - 1", "5h5f", "5f5d", false},
        {"sfen k8/9/9/9/9/9/9/4R4/K8 b - 1", "5h3h", "3h3d", true},
        // Into the square the previous move left.
        {"sfen 4k4/9/9/9/9/9/9/4G4/3SK4 b - 1", "5h4g", "6i5h", true},
        // Through the square the previous move left.
        {"sfen 4k4/9/9/9/4G4/9/9/9/K3R4 b - 1", "5e4d", "5i5c", true},
        // The piece the previous move placed now guards the target.
        {"sfen 4k4/9/9/9/9/9/6P2/4G4/4K4 b - 1", "5h4g", "3g3f", true},
        // It sees through the threatening piece to its target.
        {"sfen 4k4/9/9/9/9/4S4/9/R8/K8 b - 1", "9h5h", "5f5e", true},
        // The threat captures the piece that attacks it and uncovers the slider behind it on the king.
        {"sfen 4k4/3g5/4S4/9/R8/9/9/9/K8 b - 1", "9e5e", "5c6b", true},
        // None of these: a quiet move far away.
        {"sfen 4k4/9/9/9/9/9/P8/4G4/4K4 b - 1", "9g9f", "5h4g", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.previous + " " + c.threat);
        BoardState st = fixtures::position(c.before);
        const Move previous = usi::strToMove(c.previous, st);
        makeMove(st, previous);
        SimpleState mover = st;  // the threat is a move of the side that just moved
        mover.sideToMove = opponent(st.sideToMove);
        const Move threat = usi::strToMove(c.threat, mover);
        EXPECT_EQ(isConnectedThreat(st, previous, threat), c.connected);
    }
}
