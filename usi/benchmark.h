// The "bench" mode of the program: the built-in positions (or those of a
// file) searched under one limit each, or counted by perft, then the total
// time, nodes and speed on the error stream.
#pragma once

namespace vek {

// argv[1] is "bench"; arguments 2 to 6, each optional: hash size ("128"),
// threads ("1"), limit ("12"), position file or "default", limit kind
// ("depth", "time" in seconds, "nodes" or "perft"; any other text is a
// depth). Returns the exit status: 1 when the data cannot be loaded or the
// position file cannot be opened.
int runBenchmark(int argc, char** argv);

}  // namespace vek
