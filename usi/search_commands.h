// The commands that search, configure or answer the handshake: "go",
// "setoption" and "usi". Each reads the rest of its line from the stream.
#pragma once

#include <sstream>
#include <string>

namespace vek {

// The result ends the input loop when false.
bool goCommand(std::istringstream& words);
void setOptionCommand(std::istringstream& words);
void usiCommand();

}  // namespace vek
