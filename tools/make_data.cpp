// Writes the engine's data files, eval.bin, progress.txt and book.txt, into a
// directory:
//
//   make_data default|coded|random <seed> <directory> [--replace]
//
// "default" is the set the engine plays with (material values only), "random"
// a seeded set with non-zero weights everywhere, "coded" one whose every value
// tells its own place. Files already in the directory are kept unless
// --replace is given.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/data_sets.h"

namespace {

int usage() {
    std::cerr << "usage: make_data default|coded|random <seed> <directory> [--replace]" << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using vek::data::DataSet;
    int arg = 1;
    if (arg >= argc) return usage();
    const std::string name = argv[arg++];
    DataSet set;
    uint32_t seed = 0;
    if (name == "default") {
        set = DataSet::DEFAULT;
    } else if (name == "coded") {
        set = DataSet::CODED;
    } else if (name == "random" && arg < argc) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(argv[arg++], &end, 10);
        if (*end != '\0' || value > UINT32_MAX) return usage();
        seed = uint32_t(value);
        set = DataSet::RANDOM;
    } else {
        return usage();
    }
    if (arg >= argc) return usage();
    const std::string directory = argv[arg++];
    bool replace = false;
    if (arg < argc && std::string(argv[arg]) == "--replace") {
        replace = true;
        ++arg;
    }
    if (arg != argc) return usage();
    return vek::data::writeDataSet(directory, set, seed, replace, std::cout) ? 0 : 1;
}
