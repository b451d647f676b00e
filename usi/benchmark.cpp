/*
 * Loads the evaluation data, turns the arguments into options and one limit, then takes the
 * positions in turn and sums the nodes counted by runSearch or perft. The benchmark sets up a
 * position of its own through setPositionFromSfen, so the command loop's game position is not
 * used. While the positions run, an InputWithoutEnd object replaces the shared inputSource. A
 * position text that is refused costs only that position, not the run.
 */
#include "usi/benchmark.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "eval/eval_file.h"
#include "search/clock.h"
#include "search/go_limits.h"
#include "search/input_poll.h"
#include "usi/benchmark_positions.h"
#include "usi/command_loop.h"
#include "usi/engine_options.h"
#include "usi/home_path.h"
#include "usi/perft.h"
#include "usi/search_setup.h"
#include "usi/search_texts.h"

namespace vek {

namespace {

// The searches read standard input as "go" does ("stop" ends one search,
// "quit" the benchmark), but its end asks for nothing: the benchmark also
// runs with no input at all.
bool inputWaitingBeforeItsEnd() { return std::cin.good() && standardInputWaiting(); }
// Reports success even for a failed read, with the line emptied, so the caller sees a blank line
// instead of the end of input.
bool readLineOrNothing(std::string& line) {
    if (!readStandardInputLine(line)) line.clear();
    return true;
}

// Swaps the global inputSource on construction and puts the saved one back on destruction, which
// also covers a thrown exception. Copies are deleted because each would restore the source again.
class InputWithoutEnd {
public:
    InputWithoutEnd() : saved(inputSource) { inputSource = {inputWaitingBeforeItsEnd, readLineOrNothing}; }
    ~InputWithoutEnd() { inputSource = saved; }
    InputWithoutEnd(const InputWithoutEnd&) = delete;
    InputWithoutEnd& operator=(const InputWithoutEnd&) = delete;

private:
    InputSource saved;
};

// The leading number of the text as atoi reads it (0 without one), in 64
// bits with saturation, then clamped into 32 bits.
int32_t limitNumber(const std::string& text, int64_t scale = 1) {
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    // Clamping before multiplying keeps the product within 32 bits: with scale 1000 the bound is
    // 2147483, so "3000000" seconds become 2147483000 milliseconds.
    const long long most = INT32_MAX / scale;
    return int32_t(std::clamp<long long>(number, -most, most) * scale);
}

// The file's lines, empty ones (also a lone carriage return) left out;
// false when it cannot be opened.
bool readPositionFile(const std::string& name, std::vector<std::string>& positions) {
    std::ifstream file(name);
    if (!file) return false;
    // Cleared only once the file is open, so a failed open leaves the caller's list intact.
    positions.clear();
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) positions.push_back(line);
    }
    return true;
}

}  // namespace

int runBenchmark(int argc, char** argv) {
    if (!loadEvaluationData(homePath())) {
        std::cerr << "set up failed\n";
        return 1;
    }
    std::vector<std::string> positions(std::begin(benchmarkPositions),
                                       std::find(std::begin(benchmarkPositions), std::end(benchmarkPositions),
                                                 std::string_view()));
    // The default replaces only a missing argument. One given as an empty string stays empty: Hash
    // or Threads then keeps its value, and a limit reads as 0.
    const auto argument = [&](int i, const char* byDefault) { return std::string(i < argc ? argv[i] : byDefault); };
    const std::string hash = argument(2, "128"), threads = argument(3, "1"), limit = argument(4, "12"),
                      fileName = argument(5, "default"), kind = argument(6, "depth");

    EngineOptions& options = engineOptions();
    if (!hash.empty()) options["Hash"].setValue(hash);
    if (!threads.empty()) options["Threads"].setValue(threads);
    options["OwnBook"].setValue("false");

    GoLimits limits;
    if (kind == "nodes")
        limits.nodes = limitNumber(limit);
    else if (kind == "time")
        limits.moveTime = std::max(limitNumber(limit, 1000), 0);
    else
        limits.depth = limitNumber(limit);

    if (fileName != "default" && !readPositionFile(fileName, positions)) {
        std::cerr << "Unable to open FEN file " << fileName << std::endl;
        return 1;
    }

    const InputWithoutEnd input;
    const Move noRestriction[1] = {MOVE_NONE};
    const auto position = std::make_unique<SearchPosition>();
    // Capped once, before the clock starts, so a note about the cut is not repeated per position.
    // perft takes half plies: a limit of 3 is passed as 6, and zero or less as 0, which counts the
    // legal moves.
    const int32_t perftPlies = kind == "perft" ? perftPliesWithinCap(limits.depth) : 0;
    const int64_t start = nowMilliseconds();
    uint64_t total = 0;
    const size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
        try {
            setPositionFromSfen(*position, positions[i]);
        } catch (const std::exception& e) {
            std::cerr << "\nBench position " << i + 1 << "/" << n << " skipped: " << e.what() << std::endl;
            continue;
        }
        position->threadIndex = 0;
        std::cerr << "\nBench position: " << i + 1 << "/" << n << std::endl;
        if (kind == "perft") {
            PerftInput stop;
            const uint64_t count = perft(*position, 2 * std::max(perftPlies, 0), &stop);
            // A "stop" only shortens this position's count, and the partial number is still added;
            // a held "quit" ends the loop before the addition, as a false runSearch does below.
            if (stop.quitHeld) break;
            total += count;
            std::cerr << "\nPerft " << perftPlies << " nodes counted: " << count << std::endl;
        } else {
            if (!runSearch(*position, limits, noRestriction)) break;
            total += position->nodes;
        }
    }
    const int64_t elapsed = nowMilliseconds() - start;
    std::cerr << "\n==============================="
              << "\nTotal time (ms) : " << elapsed << "\nNodes searched  : " << total
              << "\nNodes/second    : " << nodesPerSecond(total, elapsed) << std::endl
              << std::endl;
    return 0;
}

}  // namespace vek
