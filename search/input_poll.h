// Input read while a long computation runs on the main thread: a zero-timeout
// test for a waiting line, and the line itself.
#pragma once

#include <string>

namespace vek {

// Whether a line of input is waiting; replaceable so that tests decide.
extern bool (*inputWaiting)();
// A zero-timeout select on standard input.
bool standardInputWaiting();

// Reads one line (a trailing carriage return removed); false at end of input.
bool readInputLine(std::string& line);

}  // namespace vek
