/*
 * Records one search at a time in a text file, with the stream's open state as the switch: until
 * open succeeds, iteration and close return without writing, and close readies the object for
 * another open.
 */
#include "usi/search_log.h"

#include "board/move_text.h"
#include "search/search_flags.h"
#include "usi/position_display.h"
#include "usi/search_texts.h"

namespace vek {

void SearchLog::open(const std::string& fileName, const SearchPosition& root, const GoLimits& limits) {
    file.open(fileName, std::ios::out | std::ios::app);
    file << "\nSearching: " << positionToFenText(root) << "\ninfinite: " << int(limits.infinite)
         << " ponder: " << int(limits.ponder) << " time: " << limits.time << " increment: " << limits.increment
         << " moves to go: " << limits.movesToGo << std::endl;
}

void SearchLog::iteration(const SearchPosition& position, int depth, const RootCandidate& first) {
    if (inUse()) file << searchLogPvLine(position, depth, first.score, searchElapsed(), first.pv) << std::endl;
}

void SearchLog::close(uint64_t nodes, Move best, Move ponder) {
    if (!inUse()) return;
    file << "Nodes: " << nodes << "\nNodes/second: " << nodesPerSecond(nodes, searchElapsed())
         << "\nBest move: " << protocolMoveText(best);
    // The best move's line is still unfinished here. logPonderMove starts with a line break and so
    // ends it; when the move's low eight bits are all zero, no ponder line is written and
    // std::endl ends it instead.
    if ((best.word & 0xff) != 0)
        logPonderMove(ponder);
    else
        file << std::endl;
    file.close();
}

void SearchLog::logPonderMove(Move ponder) { file << "\nPonder move: " << protocolMoveText(ponder) << std::endl; }

}  // namespace vek
