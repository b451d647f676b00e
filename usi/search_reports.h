// The front end's side of a search's reports: the protocol lines on standard
// output and, when it is in use, the search log.
#pragma once

#include <optional>
#include <string>

#include "search/search_reporter.h"
#include "usi/search_log.h"

namespace vek {

class UsiReporter final : public SearchReporter {
public:
    // With a log file name, every search reported here is logged there.
    explicit UsiReporter(std::optional<std::string> logFileName = std::nullopt);

    void searchStarted(const SearchPosition& root, const GoLimits& limits) override;
    void iterationStarted(int depth) override;
    void pvLine(const RootCandidate& candidate, const SearchPosition& position, int depth, int selectiveDepth,
                int alpha, int beta, int pvIndex) override;
    void iterationEnded(const SearchPosition& position, int depth, const RootCandidate& first) override;
    void progress(uint64_t nodes) override;
    void noLegalMove(int score) override;
    void searchEnded(uint64_t nodes, Move best, Move ponder) override;
    void bestMove(Move best, Move ponder) override;
    void echo(std::string_view text) override;
    void isReady(const std::string& line) override;

private:
    std::optional<std::string> logFileName;
    SearchLog log;
};

}  // namespace vek
