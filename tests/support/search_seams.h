// Stand-ins for the search's seams while the object lives: input lines fed
// from a script, a clock that shows a set time, and book draws from a list.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "search/book.h"
#include "search/clock.h"
#include "search/input_poll.h"

namespace fixtures {

class ScriptedInput {
public:
    // With endOfInput the script ends in the end of input; otherwise nothing
    // more is waiting once the lines are read.
    explicit ScriptedInput(std::vector<std::string> lines, bool endOfInput = true);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Lines not read yet.
    static std::deque<std::string>& pending();

private:
    vek::InputSource saved_;
};

class FakeClock {
public:
    explicit FakeClock(int64_t now = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    static void set(int64_t now);
    // From now on every reading of the clock moves it on by this many ms
    // (0 stops it again): the search's time passes with its polls.
    static void tickOnEachRead(int64_t step);
    static int64_t now();

private:
    vek::ClockFunction saved_;
};

class FixedBookDraws {
public:
    // Draws the values in turn, then the last one again.
    explicit FixedBookDraws(std::vector<long> draws);
    ~FixedBookDraws();
    FixedBookDraws(const FixedBookDraws&) = delete;
    FixedBookDraws& operator=(const FixedBookDraws&) = delete;

    static int seedCount();

private:
    vek::BookRandom saved_;
};

}  // namespace fixtures
