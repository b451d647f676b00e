#include "search/search_start.h"

#include <iostream>

#include "board/move_text.h"
#include "search/book.h"
#include "search/draw_value.h"
#include "search/iterative_deepening.h"
#include "search/search_flags.h"
#include "search/search_log.h"
#include "search/search_poll.h"
#include "search/thread_pool.h"
#include "search/time_budget.h"
#include "search/transposition_table.h"
#include "usi/engine_options.h"
#include "usi/search_texts.h"

namespace vek {

namespace {

// A pondering or infinite search answers only when the front end asks.
bool waitsForFrontEnd(const GoLimits& limits) { return limits.ponder || limits.infinite; }

void printBestMove(Move best, Move ponder) {
    std::cout << "bestmove " << protocolMoveText(best);
    if (optionIsTrue("Ponder") && ponder != MOVE_NONE) std::cout << " ponder " << protocolMoveText(ponder);
    std::cout << std::endl;
}

// The options that shape the search and the table it uses.
void applyOptions(const SearchPosition& root) {
    readSearchSettings();
    setDrawValue(optionNumber("DrawValue"), root.sideToMove());
    readThreadOptions(threadPool);
    prepareTable();
}

}  // namespace

void prepareTable() {
    transpositionTable.resize(optionNumber("Hash"));
    if (optionIsTrue("Clear Hash")) {
        engineOptions()["Clear Hash"].setValue("false");
        transpositionTable.clear();
    }
}

bool answerWithoutSearch(Move move, const GoLimits& limits) {
    searchFlags.quit = false;
    if (waitsForFrontEnd(limits)) awaitStopCommand();
    printBestMove(move, MOVE_NONE);
    return !searchFlags.quit;
}

bool startSearch(SearchPosition& root, const GoLimits& limits, const Move* searchMoves) {
    root.nodes = 0;  // the node limit counts this search's nodes only
    startSearchClock(limits, root.gamePly, readTimeOptions());
    if (optionIsTrue("OwnBook")) {
        const Move bookMove = probeBook(root);
        if (bookMove != MOVE_NONE) return answerWithoutSearch(bookMove, limits);
    }
    applyOptions(root);
    wakeActiveThreads(threadPool);
    if (optionIsTrue("Use Search Log")) openSearchLog(optionText("Search Log Filename"), root, limits);

    Move ponder = MOVE_NONE;
    const Move best = deepenIteratively(root, searchMoves, ponder);
    std::cout << "info" << speedToUsi(root.nodes) << std::endl;
    closeSearchLog(root.nodes, best, ponder);
    threadPool.activeThreads.store(1, std::memory_order_relaxed);

    if (waitsForFrontEnd(limits) && !searchFlags.released) awaitStopCommand();
    printBestMove(best, ponder);
    return !searchFlags.quit;
}

}  // namespace vek
