// Proves a forced mate in which every move of the attacker (the side to
// move) gives check: each check is answered by every legal reply, down to the
// mate-in-one finder. Depth n proves mates of n + 1 plies for even n.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// Lets a long solve be abandoned: `poll` runs every 1024 positions and
// returns true to stop.
struct SolveControl {
    bool (*poll)(void* context) = nullptr;
    void* context = nullptr;
    uint32_t visits = 0;
    bool stopped = false;

    bool interrupted() {
        if (!stopped && poll && (++visits & 1023) == 0 && poll(context)) stopped = true;
        return stopped;
    }
};

// Deeper requests are solved to this depth: the recursion keeps two move
// lists and two boards per level on the stack.
inline constexpr int MAX_MATE_DEPTH = 63;

// True with the first check of a proof in `out`. An attacker in check proves
// nothing.
bool solveMateByChecks(int depth, const BoardState& st, Move& out, SolveControl* control = nullptr);

// The answer to "go mate": "checkmate " and the move, or "checkmate timeout"
// when none was found or the solve was stopped. The shortest mates are
// proved first, so a deep request answers a short mate at once.
std::ostream& answerGoMate(std::ostream& os, const BoardState& st, int depth, SolveControl* control = nullptr);

}  // namespace vek
