/*
 * Writes the default data set through the engine's data tool, turning a failed write into a test
 * failure that carries the tool's log, and keeps one shared copy in a temporary directory.
 */
#include "support/engine_data.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_directory.h"
#include "tools/data_sets.h"

namespace fixtures {

void writeDefaultData(const std::filesystem::path& directory) {
    std::ostringstream log;
    if (!vek::data::writeDataSet(directory / "data", vek::data::DataSet::DEFAULT, 0, false, log))
        ADD_FAILURE() << log.str();
}

const std::filesystem::path& defaultDataDirectory() {
    static const TempDirectory directory;
    // The comma expression makes the write part of a static's initialiser, so it runs on the first
    // call alone, after directory exists.
    static const bool written = (writeDefaultData(directory.path()), true);
    (void)written;
    return directory.path();
}

}  // namespace fixtures
