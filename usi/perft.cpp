#include "usi/perft.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "search/input_poll.h"
#include "search/position_moves.h"

namespace vek {

namespace {

// Input is read at the nodes with at least this many half plies left to
// count: often enough to stop at once, too seldom to cost time.
constexpr int32_t POLL_DEPTH = 6;

void pollInput(PerftInput& input) {
    if (!inputWaiting()) return;
    std::string line;
    if (!readInputLine(line)) return;
    switch (readPolledLine(line).command) {
        case PolledCommand::STOP: input.stopped = true; return;
        case PolledCommand::QUIT: input.quitHeld = true; break;
        default: break;
    }
    input.heldLines.push_back(std::move(line));
}

uint64_t countPaths(SearchPosition& position, int32_t depth, PerftInput* input) {
    ScoredMove moves[MAX_MOVES + 1];  // the legal moves and a mating pawn drop
    const ScoredMove* const end = generateLegalMoves(position, moves);
    if (depth <= 2) return uint64_t(end - moves);
    if (input && depth >= POLL_DEPTH) pollInput(*input);
    StateRecord record;
    BoardStateSlot slot;
    uint64_t total = 0;
    for (const ScoredMove* m = moves; m != end; ++m) {
        if (input && input->stopped) break;
        position.makeSearchMove(m->move, record, slot, isCheckingMove(position, m->move));
        total += countPaths(position, depth - 2, input);
        position.unmakeSearchMove();
    }
    return total;
}

}  // namespace

uint64_t perft(SearchPosition& position, int32_t depth, PerftInput* input) {
    // The moves made here follow no evaluation object.
    OpenMidEndingEval* const eval = position.eval;
    position.eval = nullptr;
    const uint64_t count = countPaths(position, std::min(depth, 2 * PERFT_MAX_PLIES), input);
    position.eval = eval;
    return count;
}

int32_t perftPliesWithinCap(int32_t plies) {
    if (plies <= PERFT_MAX_PLIES) return plies;
    std::cerr << "perft counts at most " << PERFT_MAX_PLIES << " plies" << std::endl;
    return PERFT_MAX_PLIES;
}

}  // namespace vek
