// What the front end answers while a long computation (a search, a mate
// solve, a count) runs on the main thread, and the lines it keeps for the
// command loop until the computation is over.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace vek {

// Lines read during a computation that the command loop answers after it,
// in order, before any further line of input.
std::deque<std::string>& heldCommandLines();

// Whether "isready" has loaded the data; set by the command that loads them.
void noteDataLoaded(bool loaded);

// A front end may ask "isready" at any time. Once the data are loaded it gets
// "readyok" at once and the computation goes on; before that the line waits
// among the held lines, and the command loop loads the data after the
// computation (a search's threads read the weights while it runs).
void answerIsReadyMeanwhile(const std::string& line);

// The text of an "echo " line, at once, as a line of its own.
void answerEchoMeanwhile(std::string_view text);

}  // namespace vek
