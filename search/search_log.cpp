/*
 * Writes one log entry per search through a global stream: openSearchLog begins it, closeSearchLog
 * ends it and closes the file, and append mode keeps the earlier entries.
 */
#include "search/search_log.h"

#include "board/move_text.h"
#include "search/search_flags.h"
#include "usi/position_display.h"
#include "usi/search_texts.h"

namespace vek {

std::ofstream searchLogFile;

void openSearchLog(const std::string& fileName, const SearchPosition& root, const GoLimits& limits) {
    // Error bits left on the stream would make it discard everything written below.
    searchLogFile.clear();
    if (!searchLogFile.is_open()) searchLogFile.open(fileName, std::ios::out | std::ios::app);
    searchLogFile << "\nSearching: " << positionToFenText(root) << "\ninfinite: " << int(limits.infinite)
                  << " ponder: " << int(limits.ponder) << " time: " << limits.time
                  << " increment: " << limits.increment << " moves to go: " << limits.movesToGo << std::endl;
}

void closeSearchLog(uint64_t nodes, Move best, Move ponder) {
    if (!searchLogInUse()) {
        searchLogFile.clear();
        return;
    }
    // The rate depends on searchElapsed(), so this must run before the next search resets the
    // start time.
    searchLogFile << "Nodes: " << nodes << "\nNodes/second: " << nodesPerSecond(nodes, searchElapsed())
                  << "\nBest move: " << protocolMoveText(best);
    // Both branches end the line and flush it before the close.
    if ((best.word & 0xff) != 0)
        logPonderMove(ponder);
    else
        searchLogFile << std::endl;
    searchLogFile.close();
}

void logPonderMove(Move ponder) { searchLogFile << "\nPonder move: " << protocolMoveText(ponder) << std::endl; }

}  // namespace vek
