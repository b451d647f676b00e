// "isready", "eval", "perft", "d" and "show_tree" through the program's
// pipes, with the engine's default data set in ./data; and the table that
// "isready" and the options "Hash" and "Clear Hash" prepare while the engine
// is idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_data.h"
#include "support/program_session.h"
#include "support/temp_directory.h"

using fixtures::UsiSession;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The session's error text written since the last call.
class ErrorsSince {
public:
    explicit ErrorsSince(UsiSession& session) : session(session) {}
    std::string next() {
        const std::string all = session.errorText();
        const std::string fresh = all.substr(seen);
        seen = all.size();
        return fresh;
    }

private:
    UsiSession& session;
    size_t seen = 0;
};

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// The count of "perft": the "Nodes" line of its answer (-1 without one).
long long perftCount(UsiSession& session, const std::string& command) {
    const Lines lines = session.ask(command);
    for (const std::string& line : lines)
        if (startsWith(line, "Nodes ")) return std::stoll(line.substr(6));
    return -1;
}

// The generation of the table's entry for the game position, as "show_tree"
// prints it first; nothing when the table holds no such entry.
std::optional<int> rootEntryGeneration(UsiSession& session, ErrorsSince& errors) {
    session.ask("show_tree");
    std::istringstream dump(errors.next());
    const std::string field = "tte->generation=";
    for (std::string line; std::getline(dump, line);)
        if (startsWith(line, field)) return std::stoi(line.substr(field.size()));
    return std::nullopt;
}

}  // namespace

// The weight files are read once; the book, when "OwnBook" is on, at every
// "isready", so a book gone since the first one fails the second.
TEST(DataCommands, IsReadyTwice) {
    fixtures::TempDirectory dir;
    fixtures::writeDefaultData(dir.path());
    UsiSession session({}, dir.path());
    EXPECT_EQ(session.ask("isready"), Lines{"readyok"});
    fs::remove(dir.path() / "data" / "eval.bin");
    fs::remove(dir.path() / "data" / "progress.txt");
    EXPECT_EQ(session.ask("isready"), Lines{"readyok"});
    session.ask("setoption name OwnBook value false");
    fs::remove(dir.path() / "data" / "book.txt");
    EXPECT_EQ(session.ask("isready"), Lines{"readyok"}) << "no book asked for";
    session.ask("setoption name OwnBook value true");
    session.writeLine("isready");
    session.writeLine("echo still there");
    EXPECT_TRUE(session.readAll().empty()) << "the program ends at the failed set-up";
    EXPECT_EQ(session.wait(), 1);
    EXPECT_TRUE(session.errorText().ends_with("Failed opening book file: ./data/book.txt\nset up failed\n"))
        << session.errorText();
}

// Each data file missing, broken or a directory: the loader's message, "set
// up failed", no answer after it and a failure status.
TEST(DataCommands, IsReadyWithAFileMissingOrBroken) {
    const char* const DIRECTORY = "<a directory>";
    struct Case {
        const char* file;
        const char* text;  // null: the file is removed
        const char* message;
    } const cases[] = {
        {"progress.txt", nullptr, "Failed to load NewProgress data from file ./data/progress.txt\n"},
        {"progress.txt", "1\n2\nthree\n", "./data/progress.txt"},
        {"eval.bin", nullptr, "file ./data/eval.bin\n"},
        {"eval.bin", "short", "Failed to load OpenMidEndingEval data"},
        {"book.txt", nullptr, "Failed opening book file: ./data/book.txt\n"},
        {"book.txt", "no separator\n", "format error in the book file : no separator\n"},
        {"progress.txt", DIRECTORY, "Failed to load NewProgress data from file ./data/progress.txt\n"},
        {"eval.bin", DIRECTORY, "file ./data/eval.bin\n"},
        {"book.txt", DIRECTORY, "Failed opening book file: ./data/book.txt\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.text == DIRECTORY ? " a directory" : c.text ? " broken" : " missing"));
        fixtures::TempDirectory dir;
        fixtures::writeDefaultData(dir.path());
        const fs::path file = dir.path() / "data" / c.file;
        if (c.text == DIRECTORY) {
            fs::remove(file);
            fs::create_directory(file);
        } else if (c.text) {
            writeText(file, c.text);
        } else {
            fs::remove(file);
        }
        UsiSession session({}, dir.path());
        session.writeLine("isready");
        session.writeLine("echo still there");
        EXPECT_TRUE(session.readAll().empty());
        EXPECT_EQ(session.wait(), 1);
        const std::string errors = session.errorText();
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_TRUE(errors.ends_with("set up failed\n")) << errors;
    }
}

// The value is BLACK's view of the material (ten times the thousandths of
// the default set's piece values while the four stages weigh alike), the
// progress at most progressMax - 2 before halving.
TEST(DataCommands, EvalAndDisplay) {
    UsiSession session({}, fixtures::defaultDataDirectory());
    ASSERT_EQ(session.ask("isready"), Lines{"readyok"});
    struct Case {
        const char* position;
        Lines head;
    } const cases[] = {
        {"startpos", {"value=0", "progress=0", "progressMax=30", "0 "}},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b R 1", {"value=100000", "progress=4", "progressMax=30", "0 "}},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 w r 1", {"value=-100000", "progress=4", "progressMax=30", "0 "}},
        {"sfen 3gk4/9/5+P3/9/9/9/9/9/4K4 b 2R2B3G4S4N4L16P 1",
         {"value=1180000", "progress=29", "progressMax=30", "0 "}},
    };
    for (const Case& c : cases) {
        session.ask(std::string("position ") + c.position);
        const Lines lines = session.ask("eval");
        ASSERT_GT(lines.size(), c.head.size()) << c.position;
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + long(c.head.size())), c.head) << c.position;
    }

    session.ask("position startpos moves 7g7f");
    const std::string key = session.key().substr(5);
    const Lines display = session.ask("d");
    const Lines expected = {
        "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL w - 1",
        "",
        "+---+---+---+---+---+---+---+---+",
        "Fen is: lnsgkgsnl/1r5b1/ppppppppp/9/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL/ w ",
        "Key is: " + std::to_string(std::stoull(key, nullptr, 16)),
    };
    EXPECT_EQ(display, expected);
    session.ask("position startpos");
    EXPECT_EQ(session.ask("d").front(), "startpos");
}

// "perft N" counts N plies with the engine's generators: the moves of the
// last ply (evasions in check) without making them.
TEST(DataCommands, Perft) {
    UsiSession session;
    ErrorsSince errors(session);
    session.ask("position startpos moves 7g7f 3c3d");
    const std::string key = session.key();
    EXPECT_EQ(perftCount(session, "perft 3"), 47720);
    EXPECT_EQ(session.key(), key) << "the count leaves the position as it was";
    session.ask("position startpos");
    const Lines one = session.ask("perft 1");
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0], "");
    EXPECT_EQ(one[1], "Nodes 30");
    EXPECT_TRUE(startsWith(one[2], "Time (ms) ")) << one[2];
    EXPECT_TRUE(startsWith(one[3], "Nodes/second ") && one[3] != "Nodes/second 0") << one[3];
    EXPECT_EQ(perftCount(session, "perft 2"), 900);
    EXPECT_EQ(perftCount(session, "perft 3"), 25440) << "the generators leave out needless non-promotions";
    EXPECT_EQ(perftCount(session, "perft 0"), 30);
    EXPECT_EQ(perftCount(session, "perft -4"), 30);
    EXPECT_TRUE(session.ask("perft").empty());
    EXPECT_TRUE(session.ask("perft x").empty());
    EXPECT_EQ(errors.next(), "");

    // BLACK in check from a rook: the king's four steps off the file and
    // three gold drops in between.
    session.ask("position sfen 4k4/9/9/9/4r4/9/9/9/4K4 b G 1");
    EXPECT_EQ(perftCount(session, "perft 1"), 4 + 3);
    // Bare kings are cheap to count deep: a deeper request counts six plies.
    session.ask("position sfen 4k4/9/9/9/9/9/9/9/4K4 b - 1");
    const long long six = perftCount(session, "perft 6");
    EXPECT_GT(six, 0);
    EXPECT_EQ(perftCount(session, "perft 99999999999"), six);
    EXPECT_EQ(errors.next(), "perft counts at most 6 plies\n");
}

// Lines that come in during a count are answered after it, in order; "stop"
// ends it without an answer.
TEST(DataCommands, InputDuringPerft) {
    UsiSession session;
    session.writeLine("perft 4");
    session.writeLine("perft 1");
    session.writeLine("echo after");
    const Lines lines = session.readUntil("after", 60s);
    std::vector<std::string> counts;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(counts),
                 [](const std::string& l) { return startsWith(l, "Nodes "); });
    EXPECT_EQ(counts, (Lines{"Nodes 718565", "Nodes 30"}));

    session.writeLine("perft 6");  // some seconds even in a fast build
    session.writeLine("stop");
    session.writeLine("echo stopped");
    EXPECT_EQ(session.readUntil("stopped", 60s), Lines{"stopped"});
    EXPECT_TRUE(session.errorText().ends_with("perft stopped\n")) << session.errorText();
    session.writeLine("perft 1");
    session.writeLine("quit");
    EXPECT_EQ(session.readAll().size(), 4u) << "quit waits for the count";
    EXPECT_EQ(session.wait(), 0);
}

// "show_tree" prints the table entries along the principal variation on
// the error stream: nothing before the first search.
TEST(DataCommands, ShowTree) {
    UsiSession session({}, fixtures::defaultDataDirectory());
    ErrorsSince errors(session);
    session.ask("setoption name OwnBook value false");
    ASSERT_EQ(session.ask("isready"), Lines{"readyok"});
    EXPECT_TRUE(session.ask("show_tree").empty());
    EXPECT_EQ(errors.next(), "");
    const Lines answer = session.go("go depth 3");
    ASSERT_FALSE(answer.empty());
    std::istringstream bestmove(answer.back());
    std::string word, best;
    bestmove >> word >> best;
    EXPECT_TRUE(session.ask("show_tree").empty()) << "all on the error stream";
    std::istringstream dump(errors.next());
    Lines entry;
    for (std::string line; std::getline(dump, line) && entry.size() < 6;) entry.push_back(line);
    ASSERT_EQ(entry.size(), 6u);
    const char* const fields[] = {"tte->value=", "tte->type=", "tte->generation=", "tte->depth=", "tte->static_value="};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(startsWith(entry[i], fields[i])) << entry[i];
    EXPECT_TRUE(startsWith(entry[5], "move=Move(+,")) << entry[5] << " after bestmove " << best;
}

// "Hash" and "Clear Hash" act on the table as soon as they are set: a new
// cluster count empties it, the same count keeps it, the button empties it
// and springs back (so "isready" does not clear it again), and the
// generation goes on across a clear.
TEST(DataCommands, TheTableFollowsItsOptionsAtOnce) {
    UsiSession session({}, fixtures::defaultDataDirectory());
    ErrorsSince errors(session);
    session.ask("setoption name OwnBook value false");
    ASSERT_EQ(session.ask("isready"), Lines{"readyok"});
    ASSERT_FALSE(session.go("go depth 3").empty());
    const std::optional<int> first = rootEntryGeneration(session, errors);
    ASSERT_TRUE(first);
    session.ask("setoption name Hash value 65");  // as many clusters as 64
    EXPECT_EQ(rootEntryGeneration(session, errors), first) << "the same count keeps the entries";
    session.ask("setoption name Clear Hash");
    EXPECT_FALSE(rootEntryGeneration(session, errors)) << "cleared before any search";
    ASSERT_FALSE(session.go("go depth 3").empty());
    EXPECT_EQ(rootEntryGeneration(session, errors), *first + 1) << "the generation goes on";
    ASSERT_EQ(session.ask("isready"), Lines{"readyok"});
    EXPECT_EQ(rootEntryGeneration(session, errors), *first + 1) << "the button reads false again";
    session.ask("setoption name Hash value 4");
    EXPECT_FALSE(rootEntryGeneration(session, errors)) << "a new size starts empty";
}

// Every way a front end may size or clear a large table between moves costs
// the next move nothing: its "go byoyomi 100" answers about as fast as one
// with nothing to prepare, and the table is already in memory when the search
// starts (pages that arrive zeroed on first touch would move the cost into
// the search).
TEST(DataCommands, NoMovePaysForTheTable) {
    using Clock = std::chrono::steady_clock;
    const int big = sizeof(void*) == 8 ? 2048 : 1024;  // megabytes
    const std::string bigHash = "setoption name Hash value " + std::to_string(big);
    const std::string halfHash = "setoption name Hash value " + std::to_string(big / 2);
    const struct Row {
        const char* name;
        std::vector<std::string> commands;  // "go" stands for a search
        int megabytes;
    } rows[] = {
        {"a new size, isready, no search yet", {bigHash, "isready"}, big},
        {"a search, a new size", {"go", bigHash}, big},
        {"a search at the size, Clear Hash, isready", {bigHash, "go", "setoption name Clear Hash", "isready"}, big},
        {"a search at the size, Clear Hash", {bigHash, "go", "setoption name Clear Hash"}, big},
        {"a search at Hash 64, a new size", {"setoption name Hash value 64", "go", halfHash}, big / 2},
    };
    const std::string go = "go byoyomi 100";
    const auto timedGo = [&](UsiSession& session) {
        const Clock::time_point start = Clock::now();
        const Lines answer = session.go(go);
        EXPECT_FALSE(answer.empty() || !startsWith(answer.back(), "bestmove")) << "no bestmove";
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UsiSession session({}, fixtures::defaultDataDirectory());
        session.ask("setoption name OwnBook value false");
        ASSERT_EQ(session.ask("isready"), Lines{"readyok"});
        session.ask("position startpos moves 7g7f 3c3d");
        timedGo(session);  // (an emulator translates the code of the first search)
        const auto unprepared = std::min(timedGo(session), timedGo(session));
        for (const std::string& command : row.commands) {
            if (command == "go")
                ASSERT_FALSE(session.go(go).empty());
            else if (command == "isready")
                ASSERT_EQ(session.ask(command), Lines{"readyok"});
            else
                EXPECT_TRUE(session.ask(command).empty());
        }
        EXPECT_GE(session.statusField("VmRSS"), long(row.megabytes) * 1024) << "kB in memory before the search";
        // Under an emulator a search's time shows the translation and the
        // host's load more than the table: the memory check above stands.
        const auto prepared = timedGo(session);
        if (!fixtures::programRunsUnderEmulator()) {
            EXPECT_LT(prepared, 2 * unprepared + std::chrono::milliseconds(50));
        }
        EXPECT_EQ(session.wait(), 0);
    }
}
