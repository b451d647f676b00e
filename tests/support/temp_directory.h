// A fresh directory for the files a test writes, removed with everything in
// it when the object goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace fixtures {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file in the directory, written with the bytes.
    std::string write(const std::string& name, std::span<const uint8_t> bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace fixtures
