// progress.txt: whitespace-separated decimal integers in 19 fixed blocks, the
// weights of the game-progress estimate, read once per process.
#pragma once

#include <string>

namespace vek {

inline constexpr int PROGRESS_FILE_VALUE_COUNT = 288501;

// Reads the file and derives every progress table from it, unless a load
// already succeeded. A file that is missing, short or malformed, whose scale
// is below 6, or whose weights could take the progress beyond 32 bits is
// refused with a message on the error stream; the tables are then left as
// they were and a later call tries again. Returns whether the data is loaded.
bool loadProgressFile(const std::string& path);

// Back to the state of start-up: nothing loaded. Part of clearing the tables.
void forgetProgressDataLoaded();

}  // namespace vek
