#include "search/search_poll.h"

#include <string>

#include "search/clock.h"
#include "search/input_poll.h"
#include "search/search_flags.h"
#include "search/search_reporter.h"

namespace vek {

PollState pollState;

void startSearchClock(const GoLimits& limits, int gamePly, const TimeOptions& options) {
    SearchFlags& flags = searchFlags;
    flags.printInfoNow = false;
    flags.failLow = false;
    flags.quit = false;
    flags.stop = false;
    flags.stopOnPonderhit = false;
    flags.firstRootMove = false;
    flags.released = false;
    flags.ponder = limits.ponder != 0;
    pollState.counter = 0;
    pollState.lastProgressTime = 0;
    searchStartTime = nowMilliseconds();
    searchLimits = limits;
    planTimeBudget(timeBudget, limits, gamePly, options);
    pollState.interval = limits.nodes >= 1 && limits.nodes <= 999 ? limits.nodes : 1000;
}

namespace {

// One thread: the position's own count. With helping threads the position
// may be a copy that holds a part of the search only, and the nodes of
// splits still running reach the root only when they end: each thread's
// count of the moves it made counts instead. Both count what the final
// "info ... nodes" line reports (moves made, not the entries of search
// functions, which re-searches and internal deepening enter more than once).
uint64_t nodesTowardsLimit(const SearchPosition& position) {
    if (threadPool.activeThreads.load(std::memory_order_relaxed) == 1) return position.nodes;
    return nodesOfAllThreads(threadPool);
}

}  // namespace

void checkInputAndLimits(const SearchPosition& position) {
    SearchFlags& flags = searchFlags;
    if (!flags.stop && inputWaiting()) {
        std::string line;
        const bool read = readInputLine(line);
        const PolledLine polled = read ? readPolledLine(line) : PolledLine{PolledCommand::QUIT, {}};
        // Lines the front end may send at any time answer without ending the search.
        const bool answersOnly = polled.command == PolledCommand::ECHO || polled.command == PolledCommand::ISREADY ||
                                 polled.command == PolledCommand::NONE;
        if (!answersOnly) flags.released = true;
        switch (polled.command) {
            case PolledCommand::QUIT:
                flags.stop = true;
                flags.quit = true;
                flags.ponder = false;
                return;
            case PolledCommand::ECHO: activeReporter().echo(polled.echoText); break;
            case PolledCommand::ISREADY: activeReporter().isReady(line); break;
            case PolledCommand::STOP:
            case PolledCommand::GAMEOVER:
                flags.ponder = false;
                flags.stop = true;
                break;
            case PolledCommand::PONDERHIT:
                flags.ponder = false;
                if (flags.stopOnPonderhit) flags.stop = true;
                break;
            case PolledCommand::NONE: break;
        }
    }

    const int64_t elapsed = nowMilliseconds() - searchStartTime;
    int64_t& last = pollState.lastProgressTime;
    if (elapsed < 1000 || elapsed < last) {
        last = 0;
    } else if (elapsed - last > 999) {
        last = elapsed;
        flags.printInfoNow = true;
    }

    if (flags.ponder) return;
    const GoLimits& limits = searchLimits;
    const TimeBudget& budget = timeBudget;
    const bool clockOver = (flags.firstRootMove && !flags.failLow && elapsed > budget.optimum + budget.extra) ||
                           elapsed > budget.maximum;
    const bool clockRules = limits.moveTime <= 0 && limits.depth <= 0 && limits.nodes <= 0 && !limits.infinite;
    if ((clockOver && clockRules) || (limits.moveTime > 0 && elapsed >= moveTimeDeadline(limits.moveTime)) ||
        (limits.nodes > 0 && nodesTowardsLimit(position) >= uint64_t(limits.nodes)))
        flags.stop = true;
}

void awaitStopCommand() {
    for (std::string line; readInputLine(line);) {
        const PolledLine polled = readPolledLine(line);
        switch (polled.command) {
            case PolledCommand::STOP:
            case PolledCommand::PONDERHIT:
            case PolledCommand::GAMEOVER: return;
            case PolledCommand::QUIT: searchFlags.quit = true; return;
            case PolledCommand::ECHO: activeReporter().echo(polled.echoText); break;
            case PolledCommand::ISREADY: activeReporter().isReady(line); break;
            case PolledCommand::NONE: break;
        }
    }
    searchFlags.quit = true;
}

}  // namespace vek
