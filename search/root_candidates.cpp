#include "search/root_candidates.h"

#include <algorithm>

namespace vek {

std::vector<RootCandidate> rootCandidates;

namespace {

bool ranksBefore(const RootCandidate& a, const RootCandidate& b) {
    return a.score != b.score ? a.score > b.score : a.previousScore > b.previousScore;
}

}  // namespace

void sortRootCandidates(RootCandidate* first, RootCandidate* last) {
    // Insertion: the list is sorted but for the few candidates that one
    // search changed.
    for (RootCandidate* next = first; next != last; ++next) {
        RootCandidate* place = next;
        while (place != first && ranksBefore(*next, *(place - 1))) --place;
        if (place != next) std::rotate(place, next, next + 1);
    }
}

}  // namespace vek
