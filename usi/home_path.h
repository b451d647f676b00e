// The fixed data directory, below the working directory.
#pragma once

#include <string>

namespace vek {

inline std::string homePath() { return "./data/"; }

}  // namespace vek
