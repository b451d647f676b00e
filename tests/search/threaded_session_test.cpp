// The program searching on several threads, through its pipes: legal answers
// from every benchmark position, "stop", "quit" and the end of input in the
// middle of a split search, a node limit that counts every thread's nodes,
// and many searches in a row that leave no thread running and no memory
// behind.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/move_text.h"
#include "support/board_fixtures.h"
#include "support/program_session.h"
#include "support/reference_rules.h"
#include "usi/benchmark_positions.h"

using fixtures::UsiSession;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The search ended in one "bestmove" with a move legal under the full rules.
::testing::AssertionResult playsLegally(const Lines& lines, const std::string& positionText) {
    const std::vector<std::string> last = lines.empty() ? std::vector<std::string>{} : wordsOf(lines.back());
    if (last.size() < 2 || last[0] != "bestmove") return ::testing::AssertionFailure() << "no bestmove";
    for (vek::Move m : ref::legalEngineMoves(fixtures::position(positionText)))
        if (vek::moveToUsi(m) == last[1]) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << last[1] << " is not legal in " << positionText;
}

// A session whose searches split from four plies of remaining depth.
void setThreads(UsiSession& session, int threads, bool sleeping = false) {
    session.writeLine("setoption name Threads value " + std::to_string(threads));
    session.writeLine("setoption name Minimum Split Depth value 4");
    session.writeLine(sleeping ? "setoption name Use Sleeping Threads value true"
                               : "setoption name Use Sleeping Threads value false");
}

// The principal variation of an "info" line is a line of legal moves from
// the position (mating pawn drops left to the search).
::testing::AssertionResult legalLine(const std::vector<std::string>& words, const std::string& positionText) {
    const auto pv = std::find(words.begin(), words.end(), "pv");
    std::string played = positionText + " moves";
    for (auto word = pv + (pv == words.end() ? 0 : 1); word < words.end(); ++word) {
        const std::vector<vek::Move> legal = ref::legalEngineMoves(fixtures::position(played), false);
        if (std::none_of(legal.begin(), legal.end(), [&](vek::Move m) { return vek::moveToUsi(m) == *word; }))
            return ::testing::AssertionFailure() << *word << " is not legal after " << played;
        played += " " + *word;
    }
    return ::testing::AssertionSuccess();
}

// Reads the lines of a running search up to the start of the iteration.
bool reachesIteration(UsiSession& session, int depth) {
    std::string wanted = "info depth ";
    wanted += std::to_string(depth);
    while (auto line = session.readLine(120s))
        if (*line == wanted) return true;
    return false;
}

// Every thread of the process is asleep, within a watchdog.
bool allThreadsAsleep(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    for (auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;) {
        bool asleep = true;
        if (DIR* tasks = opendir(dir.c_str())) {
            while (const dirent* entry = readdir(tasks)) {
                if (entry->d_name[0] == '.') continue;
                std::ifstream stat(dir + "/" + entry->d_name + "/stat");
                const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
                const size_t close = text.rfind(')');
                if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'R') asleep = false;
            }
            closedir(tasks);
        }
        if (asleep) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

}  // namespace

TEST(ThreadedSession, EveryBenchmarkPositionGetsALegalMoveOnEveryThreadCount) {
    for (const int threads : {2, 4, 8, 12}) {
        UsiSession session;
        setThreads(session, threads);
        for (const char* const* sfen = vek::benchmarkPositions; **sfen; ++sfen) {
            const std::string position = std::string("sfen ") + *sfen;
            SCOPED_TRACE(std::to_string(threads) + " threads, " + position);
            session.writeLine("position " + position);
            EXPECT_TRUE(playsLegally(session.go("go nodes 10000", 120s), position));
        }
        EXPECT_EQ(session.wait(), 0);
    }
}

// The root shares its candidates from the fourth iteration on: every line
// shown, also those its helping threads found (the second position often
// changes its mind in the seventh), is a legal line, the node counts never
// fall, and the move played leads the last line.
TEST(ThreadedSession, TheSharedRootShowsLegalLinesAndPlaysTheLastOne) {
    UsiSession session;
    setThreads(session, 8);
    for (const int index : {3, 13}) {
        const std::string position = std::string("sfen ") + vek::benchmarkPositions[index];
        SCOPED_TRACE(position);
        session.writeLine("position " + position);
        const Lines lines = session.go("go depth 7", 120s);
        ASSERT_TRUE(playsLegally(lines, position));
        std::vector<std::string> last;
        unsigned long long nodes = 0;
        for (const std::string& line : lines) {
            const std::vector<std::string> words = wordsOf(line);
            const auto count = std::find(words.begin(), words.end(), "nodes");
            if (count + 1 < words.end()) {
                EXPECT_GE(std::stoull(*(count + 1)), nodes) << line;
                nodes = std::stoull(*(count + 1));
            }
            if (words.size() < 2 || words[0] != "info" || std::find(words.begin(), words.end(), "pv") == words.end())
                continue;
            EXPECT_TRUE(legalLine(words, position)) << line;
            last = words;
        }
        const auto pv = std::find(last.begin(), last.end(), "pv");
        ASSERT_LT(pv + 1, last.end());
        EXPECT_EQ(*(pv + 1), wordsOf(lines.back())[1]);
    }
    EXPECT_EQ(session.wait(), 0);
}

// Each way of ending a search, while the threads spin or sleep between pieces of work.
TEST(ThreadedSession, StopQuitAndEndOfInputEndASplitSearch) {
    enum Ending { STOP, QUIT, END_OF_INPUT };
    for (const bool sleeping : {false, true}) {
        for (const Ending ending : {STOP, QUIT, END_OF_INPUT}) {
            SCOPED_TRACE(sleeping ? "sleeping" : "spinning");
            SCOPED_TRACE(ending);
            UsiSession session;
            setThreads(session, 12, sleeping);
            session.writeLine("position startpos");
            session.writeLine("go infinite");
            ASSERT_TRUE(reachesIteration(session, 7));
            if (ending == STOP) {
                EXPECT_TRUE(playsLegally(session.go("stop"), "startpos"));
                // The program goes on with the next search.
                EXPECT_TRUE(playsLegally(session.go("go depth 3"), "startpos"));
            } else {
                if (ending == QUIT) session.writeLine("quit");
                session.closeInput();
                EXPECT_TRUE(playsLegally(session.readUntil("bestmove"), "startpos")) << "not yet";
            }
            EXPECT_EQ(session.wait(), 0);
        }
    }
}

// The poll of thread 0 stops the search once all threads together have made
// the limit's nodes: the count of the last "info" line reaches the limit and
// overshoots it only by what the threads make between two polls.
TEST(ThreadedSession, TheNodeLimitCountsEveryThread) {
    constexpr uint64_t LIMIT = 200000;
    std::string go = "go nodes ";
    go += std::to_string(LIMIT);
    for (const int threads : {1, 2, 4, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        UsiSession session;
        setThreads(session, threads);
        session.writeLine("position startpos");
        const Lines lines = session.go(go, 120s);
        ASSERT_TRUE(playsLegally(lines, "startpos"));
        ASSERT_GE(lines.size(), 2u);
        const std::vector<std::string> speed = wordsOf(lines[lines.size() - 2]);
        ASSERT_GE(speed.size(), 3u);
        ASSERT_EQ(speed[1], "nodes");
        const uint64_t nodes = std::stoull(speed[2]);
        EXPECT_GE(nodes, LIMIT);
        EXPECT_LE(nodes, LIMIT + LIMIT / 20);
        EXPECT_EQ(session.wait(), 0);
    }
}

TEST(ThreadedSession, ManySearchesLeaveNoThreadRunningAndNoMemoryBehind) {
    UsiSession session;
    session.writeLine("setoption name Hash value 4");
    long threadsAfterFirst = 0;
    [[maybe_unused]] long memoryAfterWarmUp = 0;
    for (int i = 0; i < 200; ++i) {
        setThreads(session, 1 + i * 5 % 12, i % 3 == 0);
        const std::string position = std::string("sfen ") + vek::benchmarkPositions[i % 17];
        session.writeLine("position " + position);
        ASSERT_TRUE(playsLegally(session.go("go nodes 4000", 120s), position)) << i;
        if (i == 0) threadsAfterFirst = session.statusField("Threads");
        if (i == 49) memoryAfterWarmUp = session.statusField("VmRSS");
    }
    EXPECT_EQ(session.statusField("Threads"), threadsAfterFirst);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // (AddressSanitizer holds freed blocks back and ThreadSanitizer keeps a
    // history per thread, so memory grows there; the leak check of the
    // AddressSanitizer build at the program's exit stands in.)
    EXPECT_LT(session.statusField("VmRSS") - memoryAfterWarmUp, 4096) << "kB";
#endif
    EXPECT_TRUE(allThreadsAsleep(session.processId()));
    session.writeLine("quit");
    EXPECT_EQ(session.wait(), 0);
}
