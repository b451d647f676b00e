// Working directories for the engine program with its data files in ./data,
// as "isready" and "bench" read them.
#pragma once

#include <filesystem>

namespace fixtures {

// Writes the engine's default data set into directory/data.
void writeDefaultData(const std::filesystem::path& directory);

// A directory holding the default set, written on first use and removed
// when the test process ends.
const std::filesystem::path& defaultDataDirectory();

}  // namespace fixtures
