// What a search tells the front end, which turns it into text: the search
// writes none. Thread 0 alone reports, and only at the rare reporting points
// (an iteration, a new best line, the once-a-second progress, a line read by
// the poll, the end), never inside the tree's loops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/move.h"
#include "search/go_limits.h"
#include "search/root_candidates.h"
#include "search/search_position.h"

namespace vek {

// Each report does nothing unless the front end's reporter says otherwise.
class SearchReporter {
public:
    virtual ~SearchReporter() = default;

    // The search begins (the book had no move for it).
    virtual void searchStarted(const SearchPosition& root, const GoLimits& limits);
    // Iteration `depth` (plies) begins.
    virtual void iterationStarted(int depth);
    // The line of root candidate pvIndex (from 0) at the depth, with the
    // window it was searched with; the position's nodes are the ones shown.
    virtual void pvLine(const RootCandidate& candidate, const SearchPosition& position, int depth, int selectiveDepth,
                        int alpha, int beta, int pvIndex);
    // The iteration is over (or cut short by a stop); `first` leads.
    virtual void iterationEnded(const SearchPosition& position, int depth, const RootCandidate& first);
    // Another second has passed with these nodes searched.
    virtual void progress(uint64_t nodes);
    // No move to search: the side to move has lost, by the score.
    virtual void noLegalMove(int score);
    // The search is over, before any wait for the front end.
    virtual void searchEnded(uint64_t nodes, Move best, Move ponder);
    // The answer; ponder is MOVE_NONE when there is none to propose.
    virtual void bestMove(Move best, Move ponder);
    // Lines the front end may send at any time, read by the poll: "echo "
    // with its text, and "isready" (the line as read).
    virtual void echo(std::string_view text);
    virtual void isReady(const std::string& line);
};

// The reporter of the search in progress; outside a search (or while the
// search's parts run on their own, as in tests) one that reports nothing.
SearchReporter& activeReporter();

// Makes the reporter the active one while the object lives.
class ReportingTo {
public:
    explicit ReportingTo(SearchReporter& reporter);
    ~ReportingTo();
    ReportingTo(const ReportingTo&) = delete;
    ReportingTo& operator=(const ReportingTo&) = delete;

private:
    SearchReporter* saved;
};

}  // namespace vek
