/*
 * Sorts both lists by the raw word of the moves, returns when they are equal, and otherwise
 * reports both set differences in one failure. The lists are taken by value, so sorting leaves the
 * caller's order alone.
 */
#include "support/move_multiset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "board/move_text.h"

namespace fixtures {

using vek::Move;

void expectSameMultiset(std::vector<Move> actual, std::vector<Move> expected, const std::string& where) {
    const auto byWord = [](Move a, Move b) { return a.word < b.word; };
    std::sort(actual.begin(), actual.end(), byWord);
    std::sort(expected.begin(), expected.end(), byWord);
    if (actual == expected) return;
    std::vector<Move> extra, missing;
    // Duplicates are counted: a move found three times in actual and once in expected is listed
    // twice as extra. Both ranges must be sorted by byWord.
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(extra), byWord);
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(missing),
                        byWord);
    ::testing::Message message;
    message << where << "\n  extra:";
    for (Move m : extra) message << " " << vek::moveToUsi(m);
    message << "\n  missing:";
    for (Move m : missing) message << " " << vek::moveToUsi(m);
    ADD_FAILURE() << message;
}

}  // namespace fixtures
