/*
 * Swaps the search's input, clock and book-random hooks for scripted ones; each destructor puts
 * the saved hook back. The replacements are plain functions, so their data lives in file-level
 * variables shared by the objects of a kind. Overlapping objects must be destroyed in reverse
 * order for the first hooks to return.
 */
#include "support/search_seams.h"

#include <algorithm>

namespace fixtures {

namespace {

std::deque<std::string> scriptLines;
bool scriptEnds = true;

// A used-up script that ends still reports waiting, so that a reader goes on to call scriptRead
// and gets false as the end of input.
bool scriptWaiting() { return !scriptLines.empty() || scriptEnds; }

bool scriptRead(std::string& line) {
    if (scriptLines.empty()) return false;
    line = scriptLines.front();
    scriptLines.pop_front();
    return true;
}

int64_t clockNow = 0;
int64_t clockStep = 0;
// Returns the time before the step is added: from 100 with step 5 the readings are 100, 105, 110.
int64_t fakeNow() {
    const int64_t now = clockNow;
    clockNow += clockStep;
    return now;
}

std::vector<long> drawList;
size_t drawsMade = 0;
int seeds = 0;

void countSeed(long) { ++seeds; }
// With draws 7 and 9 the results are 7, 9, 9 and so on; an empty list gives 0.
long nextDraw() {
    const long value = drawList.empty() ? 0 : drawList[std::min(drawsMade, drawList.size() - 1)];
    ++drawsMade;
    return value;
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<std::string> lines, bool endOfInput) : saved_(vek::inputSource) {
    scriptLines.assign(lines.begin(), lines.end());
    scriptEnds = endOfInput;
    vek::inputSource = {scriptWaiting, scriptRead};
}

ScriptedInput::~ScriptedInput() { vek::inputSource = saved_; }

std::deque<std::string>& ScriptedInput::pending() { return scriptLines; }

FakeClock::FakeClock(int64_t now) : saved_(vek::millisecondClock) {
    clockNow = now;
    clockStep = 0;
    vek::millisecondClock = fakeNow;
}

FakeClock::~FakeClock() { vek::millisecondClock = saved_; }

void FakeClock::set(int64_t now) { clockNow = now; }

void FakeClock::tickOnEachRead(int64_t step) { clockStep = step; }

int64_t FakeClock::now() { return clockNow; }

FixedBookDraws::FixedBookDraws(std::vector<long> draws) : saved_(vek::bookRandom) {
    drawList = std::move(draws);
    drawsMade = 0;
    seeds = 0;
    vek::bookRandom = {countSeed, nextDraw};
}

FixedBookDraws::~FixedBookDraws() { vek::bookRandom = saved_; }

int FixedBookDraws::seedCount() { return seeds; }

}  // namespace fixtures
