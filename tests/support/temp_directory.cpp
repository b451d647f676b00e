/*
 * Makes a uniquely named directory under the system's temporary path and deletes it with the
 * object.
 */
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

namespace fixtures {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kettrel-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the pattern holds the real name only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a directory from " << pattern;
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the program if it left a destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::write(const std::string& name, std::span<const uint8_t> bytes) const {
    const std::string file = (path_ / name).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file;
    return file;
}

}  // namespace fixtures
