// "kettrel bench" as a script runs it: standard input closed, the engine's
// default data set in ./data, the totals on the error stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_data.h"
#include "support/program_session.h"
#include "support/temp_directory.h"

using Lines = std::vector<std::string>;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const char* const START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

// What one finished run left behind: standard output by line, the whole error text and the exit
// status.
struct BenchRun {
    Lines output;
    std::string errors;
    int status;

    long count(const std::string& prefix) const {
        // rfind with position 0 can match only at the start of a line, which makes it a prefix
        // test.
        return std::count_if(output.begin(), output.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    bool says(const std::string& text) const { return errors.find(text) != std::string::npos; }
    // The figure after a label of the totals, -1 without it.
    long long total(const std::string& label) const {
        // Takes the last line that begins with the label. The match starts at the newline, hence
        // the 1 added below before the label's length, and stoll stops at the first character
        // after the digits.
        const size_t at = errors.rfind("\n" + label);
        return at == std::string::npos ? -1 : std::stoll(errors.substr(at + 1 + label.size()));
    }
};

// Runs the program to its end. Input, if given, is written before the pipe is closed, and the
// error text is taken after the exit so that the closing totals are in it.
BenchRun bench(const Lines& arguments, const fs::path& directory = fixtures::defaultDataDirectory(),
               const std::string& input = "") {
    Lines command = {"bench"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    fixtures::ProgramSession session(command, directory);
    if (!input.empty()) session.writeLine(input);
    session.closeInput();
    BenchRun run;
    run.output = session.readAll(300s);
    run.status = session.wait(300s);
    run.errors = session.errorText();
    return run;
}

fs::path writeFile(const fixtures::TempDirectory& dir, const std::string& name, const std::string& text) {
    const fs::path file = dir.path() / name;
    // The temporary stream is destroyed at the end of this statement, so the file is closed before
    // a program is started on it.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace

// The node total of a fixed bench is the same on every build and target.
TEST(Benchmark, BuiltInPositionsGiveAFixedNodeCount) {
    // The third argument is the limit. A fourth would name a position file and a fifth the kind of
    // limit; without them the built-in positions are searched by depth.
    const BenchRun run = bench({"16", "1", "2"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.count("bestmove "), 17) << "the end of input is no quit";
    EXPECT_TRUE(run.says("\nBench position: 17/17\n"));
    EXPECT_EQ(run.total("Nodes searched  : "), 527167) << run.errors;
    EXPECT_GE(run.total("Total time (ms) : "), 0);
    EXPECT_TRUE(run.errors.ends_with("\n\n")) << run.errors;
}

TEST(Benchmark, QuitOnInputEndsTheRun) {
    const BenchRun run = bench({"16", "1", "2"}, fixtures::defaultDataDirectory(), "quit");
    EXPECT_EQ(run.status, 0);
    // How far the run gets before it reads "quit" depends on timing, so the test asks only for
    // fewer than all 17 positions, and for totals that are still printed.
    EXPECT_LT(run.count("bestmove "), 17);
    EXPECT_GE(run.total("Nodes searched  : "), 0);
}

// The limit kinds are matched exactly: any other text limits the depth.
TEST(Benchmark, LimitKinds) {
    fixtures::TempDirectory dir;
    const std::string file = writeFile(dir, "start.txt", std::string(START) + "\n").string();
    const BenchRun depth = bench({"16", "1", "2", file, "depth"});
    EXPECT_EQ(depth.status, 0);
    EXPECT_EQ(depth.count("bestmove "), 1);
    EXPECT_EQ(depth.count("info depth 2 "), 1);
    // Without a trailing space this prefix would catch depths 30 to 39 as well; the line above has
    // the space and matches depth 2 alone.
    EXPECT_EQ(depth.count("info depth 3"), 0);
    EXPECT_TRUE(depth.says("\nBench position: 1/1\n"));
    const long long searched = depth.total("Nodes searched  : ");
    EXPECT_GT(searched, 0);
    // "Perft" and "NODES" differ from the real kinds only in case. An equal node total shows that
    // each was run as a depth 2 search.
    for (const char* kind : {"Perft", "NODES", "Depth", ""}) {
        const BenchRun other = bench({"16", "1", "2", file, kind});
        EXPECT_EQ(other.total("Nodes searched  : "), searched) << kind;
        EXPECT_FALSE(other.says("Perft")) << kind;
    }
    // Leaves out the kind too, so a missing kind also has to mean depth.
    EXPECT_EQ(bench({"", "", "2", file}).total("Nodes searched  : "), searched) << "empty texts keep the options";

    const BenchRun perft = bench({"16", "1", "3", file, "perft"});
    EXPECT_TRUE(perft.output.empty());
    EXPECT_TRUE(perft.says("\nBench position: 1/1\n\nPerft 3 nodes counted: 25440\n")) << perft.errors;
    EXPECT_EQ(perft.total("Nodes searched  : "), 25440);
    // "x" is no number and is read as 0, yet the count is 30, the number of first moves from the
    // start position.
    EXPECT_TRUE(bench({"16", "1", "x", file, "perft"}).says("\nPerft 0 nodes counted: 30\n"));
    const fs::path kings = writeFile(dir, "kings.txt", "4k4/9/9/9/9/9/9/9/4K4 b - 1");
    // The limit is too large for 32 bits and has to come out as 6 plies. Bare kings have few
    // moves, which keeps a count that deep short.
    const BenchRun capped = bench({"16", "1", "99999999999", kings.string(), "perft"});
    EXPECT_TRUE(capped.says("perft counts at most 6 plies\n")) << capped.errors;
    EXPECT_TRUE(capped.says("\nPerft 6 nodes counted: ")) << capped.errors;

    const BenchRun nodes = bench({"16", "1", "500", file, "nodes"});
    EXPECT_EQ(nodes.count("bestmove "), 1);
    // Only a lower bound, as a search may pass its node limit before it stops.
    EXPECT_GE(nodes.total("Nodes searched  : "), 500);
}

// A file that cannot be opened ends the program before any search; empty
// lines are left out; a line that is no position is reported and skipped.
TEST(Benchmark, PositionFiles) {
    fixtures::TempDirectory dir;
    const BenchRun missing = bench({"16", "1", "2", (dir.path() / "none.txt").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.output.empty());
    EXPECT_EQ(missing.errors, "Unable to open FEN file " + (dir.path() / "none.txt").string() + "\n");

    // The second text ends in "\r\n", so a line holding nothing but a carriage return has to count
    // as empty too.
    for (const char* text : {"", "\n\n\r\n"}) {
        const BenchRun empty = bench({"16", "1", "2", writeFile(dir, "empty.txt", text).string()});
        EXPECT_EQ(empty.status, 0);
        EXPECT_FALSE(empty.says("Bench position"));
        EXPECT_EQ(empty.total("Nodes searched  : "), 0);
        // With no nodes searched the rate still has to be printed, as 0.
        EXPECT_EQ(empty.total("Nodes/second    : "), 0);
    }

    const std::string lines =
        std::string("garbage\n") + START + "\r\n9/9/9 b - 1\n4k4/9/9/9/9/9/9/9/4K4 b - 1 moves 5i5h\n";
    const BenchRun mixed = bench({"16", "1", "2", writeFile(dir, "mixed.txt", lines).string()});
    EXPECT_EQ(mixed.status, 0);
    EXPECT_EQ(mixed.count("bestmove "), 2);
    // A skipped line keeps its number and stays in the total, so the good positions are reported
    // as 2/4 and 4/4.
    EXPECT_TRUE(mixed.says("\nBench position 1/4 skipped: ")) << mixed.errors;
    EXPECT_TRUE(mixed.says("\nBench position: 2/4\n"));
    EXPECT_TRUE(mixed.says("\nBench position 3/4 skipped: "));
    EXPECT_TRUE(mixed.says("\nBench position: 4/4\n"));
}

TEST(Benchmark, DataThatCannotBeLoaded) {
    fixtures::TempDirectory empty;
    // The directory has no data folder, so loading fails before the first built-in position is
    // announced.
    const BenchRun run = bench({}, empty.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.empty());
    EXPECT_TRUE(run.errors.ends_with("set up failed\n")) << run.errors;
    EXPECT_FALSE(run.says("Bench position"));
}

TEST(Benchmark, TooManyArgumentsGiveTheUsage) {
    // Five arguments are the most the command takes; "extra" is the sixth. The usage goes to
    // standard output and the status stays 0.
    const BenchRun run = bench({"16", "1", "2", "default", "depth", "extra"});
    EXPECT_EQ(run.status, 0);
    // An assertion rather than an expectation, because output[0] is read next and must exist.
    ASSERT_EQ(run.output.size(), 3u);
    EXPECT_EQ(run.output[0].rfind("Usage(1): ", 0), 0u);
}
