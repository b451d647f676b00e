/*
 * Gathers the options into plain settings and starts a search or a ready answer. runSearch first
 * brings the table to the size asked for, then picks the log file, builds the reporter and calls
 * startSearch; answerMove goes without table, settings and log.
 */
#include "usi/search_setup.h"

#include <optional>
#include <string>

#include "search/search_start.h"
#include "search/transposition_table.h"
#include "usi/engine_options.h"
#include "usi/search_reports.h"

namespace vek {

ThreadSettings threadSettingsFromOptions() {
    ThreadSettings s;
    s.threads = optionNumber("Threads");
    s.minimumSplitDepth = optionNumber("Minimum Split Depth");
    s.maxThreadsPerSplitPoint = optionNumber("Maximum Number of Threads per Split Point");
    s.useSleepingThreads = optionIsTrue("Use Sleeping Threads");
    return s;
}

TimeOptions readTimeOptions() {
    TimeOptions o;
    o.emergencyMoveHorizon = optionNumber("Emergency Move Horizon");
    o.emergencyBaseTime = optionNumber("Emergency Base Time");
    o.emergencyMoveTime = optionNumber("Emergency Move Time");
    o.minimumThinkingTime = optionNumber("Minimum Thinking Time");
    o.ponder = optionIsTrue("Ponder");
    return o;
}

SearchSettings searchSettingsFromOptions() {
    SearchSettings s;
    s.threads = threadSettingsFromOptions();
    s.hashMegabytes = optionNumber("Hash");
    s.multiPv = optionNumber("MultiPV");
    s.skillLevel = optionNumber("Skill Level");
    s.drawValue = optionNumber("DrawValue");
    s.ownBook = optionIsTrue("OwnBook");
    s.time = readTimeOptions();
    return s;
}

void prepareTableFromOptions() {
    transpositionTable.resize(optionNumber("Hash"));
    if (optionIsTrue("Clear Hash")) {
        // Resetting the option makes one press empty the table once; left at true, it would cost
        // the table its contents before every search.
        engineOptions()["Clear Hash"].setValue("false");
        transpositionTable.clear();
    }
}

bool runSearch(SearchPosition& root, const GoLimits& limits, const Move* searchMoves) {
    prepareTableFromOptions();
    const std::optional<std::string> log =
        optionIsTrue("Use Search Log") ? std::optional(optionText("Search Log Filename")) : std::nullopt;
    // The reporter is a local object passed by reference, so startSearch must be finished with it
    // when it returns.
    UsiReporter reporter(log);
    return startSearch(root, limits, searchMoves, searchSettingsFromOptions(), reporter);
}

bool answerMove(Move move, const GoLimits& limits) {
    // Built without a file name, so this answer is not logged even while "Use Search Log" is on.
    UsiReporter reporter;
    return answerWithoutSearch(move, limits, reporter);
}

}  // namespace vek
