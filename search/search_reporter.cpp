/*
 * Routes search events to one active reporter, which is a silent one with empty handlers until a
 * ReportingTo object puts another in its place.
 */
#include "search/search_reporter.h"

namespace vek {

namespace {

SearchReporter silentReporter;
constinit SearchReporter* active = &silentReporter;

}  // namespace

void SearchReporter::searchStarted(const SearchPosition&, const GoLimits&) {}
void SearchReporter::iterationStarted(int) {}
void SearchReporter::pvLine(const RootCandidate&, const SearchPosition&, int, int, int, int, int) {}
void SearchReporter::iterationEnded(const SearchPosition&, int, const RootCandidate&) {}
void SearchReporter::progress(uint64_t) {}
void SearchReporter::noLegalMove(int) {}
void SearchReporter::searchEnded(uint64_t, Move, Move) {}
void SearchReporter::bestMove(Move, Move) {}
void SearchReporter::echo(std::string_view) {}
void SearchReporter::isReady(const std::string&) {}

SearchReporter& activeReporter() { return *active; }

// Each object remembers the reporter it displaced, so nested ones unwind correctly only when
// destroyed in reverse order. The reporter is held by address and must outlive its turn.
ReportingTo::ReportingTo(SearchReporter& reporter) : saved(active) { active = &reporter; }
ReportingTo::~ReportingTo() { active = saved; }

}  // namespace vek
