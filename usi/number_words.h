// Numbers read from the words of a command line.
#pragma once

#include <cstdint>
#include <sstream>

namespace vek {

// The next word as a number, clamped to 32 bits; false (and the stream
// failed) when it is not one.
bool readNumber(std::istringstream& words, int32_t& value);

}  // namespace vek
