#include "search/search_start.h"

#include "search/book.h"
#include "search/draw_value.h"
#include "search/iterative_deepening.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/thread_pool.h"
#include "search/time_budget.h"
#include "search/transposition_table.h"

namespace vek {

namespace {

// A pondering or infinite search answers only when the front end asks.
bool waitsForFrontEnd(const GoLimits& limits) { return limits.ponder || limits.infinite; }

bool answer(Move move, const GoLimits& limits, SearchReporter& reporter) {
    searchFlags.quit = false;
    if (waitsForFrontEnd(limits)) awaitStopCommand();
    reporter.bestMove(move, MOVE_NONE);
    return !searchFlags.quit;
}

// The settings that shape the search and the table it uses. The front end
// sizes the table while the engine is idle; this only makes sure of it.
void applySettings(const SearchPosition& root, const SearchSettings& settings) {
    setDrawValue(settings.drawValue, root.sideToMove());
    applyThreadSettings(threadPool, settings.threads);
    transpositionTable.resize(settings.hashMegabytes);
}

}  // namespace

bool answerWithoutSearch(Move move, const GoLimits& limits, SearchReporter& reporter) {
    const ReportingTo reporting(reporter);
    return answer(move, limits, reporter);
}

bool startSearch(SearchPosition& root, const GoLimits& limits, const Move* searchMoves,
                 const SearchSettings& settings, SearchReporter& reporter) {
    const ReportingTo reporting(reporter);
    root.nodes = 0;  // the node limit counts this search's nodes only
    startSearchClock(limits, root.gamePly, settings.time);
    if (settings.ownBook) {
        const Move bookMove = probeBook(root);
        if (bookMove != MOVE_NONE) return answer(bookMove, limits, reporter);
    }
    applySettings(root, settings);
    wakeActiveThreads(threadPool);
    reporter.searchStarted(root, limits);

    Move ponder = MOVE_NONE;
    const Move best = deepenIteratively(root, searchMoves, settings, ponder);
    reporter.searchEnded(root.nodes, best, ponder);
    threadPool.activeThreads.store(1, std::memory_order_relaxed);

    if (waitsForFrontEnd(limits) && !searchFlags.released) awaitStopCommand();
    reporter.bestMove(best, settings.time.ponder ? ponder : MOVE_NONE);
    return !searchFlags.quit;
}

}  // namespace vek
