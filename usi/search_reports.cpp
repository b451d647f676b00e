/*
 * Passes a search's events on as flushed text lines on standard output and to an optional log. The
 * log is opened in searchStarted and closed in searchEnded, so iterationEnded has to be called
 * between those two for its line to be kept.
 */
#include "usi/search_reports.h"

#include <iostream>
#include <utility>

#include "board/move_text.h"
#include "usi/answers_meanwhile.h"
#include "usi/search_texts.h"

namespace vek {

UsiReporter::UsiReporter(std::optional<std::string> logFileName) : logFileName(std::move(logFileName)) {}

void UsiReporter::searchStarted(const SearchPosition& root, const GoLimits& limits) {
    // Without a name the log stays closed, and the later iteration and close calls on it return at
    // once.
    if (logFileName) log.open(*logFileName, root, limits);
}

void UsiReporter::iterationStarted(int depth) { std::cout << "info depth " << depth << std::endl; }

void UsiReporter::pvLine(const RootCandidate& candidate, const SearchPosition& position, int depth,
                         int selectiveDepth, int alpha, int beta, int pvIndex) {
    std::cout << pvInfoLine(candidate, position, depth, selectiveDepth, alpha, beta, pvIndex) << std::endl;
}

void UsiReporter::iterationEnded(const SearchPosition& position, int depth, const RootCandidate& first) {
    log.iteration(position, depth, first);
}

// The speed text brings its own leading space: 500000 nodes after 2000 ms give "info nodes 500000
// nps 250000 time 2000".
void UsiReporter::progress(uint64_t nodes) { std::cout << "info" << speedToUsi(nodes) << std::endl; }

void UsiReporter::noLegalMove(int score) { std::cout << "info depth 0 score " << scoreToUsi(score) << std::endl; }

void UsiReporter::searchEnded(uint64_t nodes, Move best, Move ponder) {
    progress(nodes);
    log.close(nodes, best, ponder);
}

void UsiReporter::bestMove(Move best, Move ponder) {
    std::cout << "bestmove " << protocolMoveText(best);
    if (ponder != MOVE_NONE) std::cout << " ponder " << protocolMoveText(ponder);
    std::cout << std::endl;
}

void UsiReporter::echo(std::string_view text) { answerEchoMeanwhile(text); }

void UsiReporter::isReady(const std::string& line) { answerIsReadyMeanwhile(line); }

}  // namespace vek
