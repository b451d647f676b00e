// Nodes per second of the search machinery: a search of one position (or of
// each benchmark position in turn) deepened one ply at a time from one ply
// to a fixed depth or until a fixed time is up, with a fresh table and
// history, on one thread or split among several (the thread options other
// than "Threads" and "Minimum Split Depth" at their defaults).
//
//   search_speed startpos|"<sfen>"|bench <plies>|<ms>ms [hash MB = 64] [threads = 1] [minimum split plies]
//
// One line per position on standard output: plies, score, best move, nodes,
// ms, nodes/s; for "bench" a total line after them.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/move_text.h"
#include "search/gains_table.h"
#include "search/input_poll.h"
#include "search/history.h"
#include "search/node_search.h"
#include "search/position_keys.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/search_tables.h"
#include "search/thread_pool.h"
#include "search/thread_stacks.h"
#include "search/transposition_table.h"
#include "usi/benchmark_positions.h"
#include "usi/command_loop.h"
#include "usi/engine_options.h"
#include "usi/search_setup.h"
#include "usi/static_init.h"
#include "usi/worker_start.h"

namespace {

long numberArgument(const char* text, long low, long high) {
    char* rest = nullptr;
    const long value = std::strtol(text, &rest, 10);
    return *rest == '\0' && value >= low && value <= high ? value : -1;
}

struct Speed {
    uint64_t nodes = 0;
    int64_t ms = 0;
};

void printSpeed(const std::string& what, const Speed& speed) {
    std::cout << what << " nodes " << speed.nodes << " ms " << speed.ms << " nps "
              << (speed.ms > 0 ? speed.nodes * 1000 / uint64_t(speed.ms) : 0) << std::endl;
}

// One search of the position with a fresh table and history, on the active threads.
Speed searchOnce(const std::string& sfen, long plies, long ms) {
    vek::SearchPosition& position = vek::rootPosition();
    vek::setPositionFromSfen(position, sfen);
    vek::transpositionTable.clear();
    vek::historyTable.clear();
    vek::gainsTable.clear();
    vek::GoLimits limits;
    if (ms > 0)
        limits.moveTime = int32_t(ms);
    else
        limits.depth = int32_t(plies);
    vek::startSearchClock(limits, position.gamePly, vek::TimeOptions{});
    vek::wakeActiveThreads(vek::threadPool);
    const auto stacks = std::make_unique<vek::ThreadStacks>();
    vek::SearchStackEntry* const root = vek::prepareRootStacks(*stacks, position);

    const auto start = std::chrono::steady_clock::now();
    int score = 0, depth = 0;
    vek::Move best = vek::MOVE_NONE;
    for (int d = 1; d <= (ms > 0 ? vek::MAX_SEARCH_PLY : plies) && !vek::searchFlags.stop; ++d) {
        root->mateTested = d > 1;
        const int value = vek::searchNode<vek::PV>(position, root, -vek::SCORE_INFINITE, vek::SCORE_INFINITE,
                                                   d * vek::DEPTH_ONE_PLY);
        if (vek::searchFlags.stop) break;
        score = value, depth = d, best = root->bestMove;
    }
    const Speed speed{position.nodes, std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count()};
    std::cout << "plies " << depth << " score " << score << " best " << vek::moveToUsi(best);
    printSpeed("", speed);
    position.eval = position.evalEnd = nullptr;
    return speed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 6) {
        std::cerr << "usage: " << argv[0]
                  << " startpos|\"<sfen>\"|bench <plies>|<ms>ms [hash MB] [threads] [minimum split plies]\n";
        return 2;
    }
    std::string limit = argv[2];
    const bool timed = limit.size() > 2 && limit.compare(limit.size() - 2, 2, "ms") == 0;
    if (timed) limit.resize(limit.size() - 2);
    const long plies = timed ? 0 : numberArgument(limit.c_str(), 1, vek::MAX_SEARCH_PLY);
    const long ms = timed ? numberArgument(limit.c_str(), 1, 3600000) : 0;
    const long hash = argc >= 4 ? numberArgument(argv[3], 1, 8192) : 64;
    const long threads = argc >= 5 ? numberArgument(argv[4], 1, vek::MAX_THREADS) : 1;
    const long splitPlies = argc == 6 ? numberArgument(argv[5], 4, 7) : 0;
    if (plies < 0 || ms < 0 || hash < 0 || threads < 0 || splitPlies < 0) {
        std::cerr << "plies: 1 to " << vek::MAX_SEARCH_PLY << "; time: 1 to 3600000 ms; hash: 1 to 8192 MB; threads: 1 to "
                  << vek::MAX_THREADS << "; minimum split plies: 4 to 7\n";
        return 2;
    }
    vek::initialiseStatics();
    vek::initPositionKeys();
    vek::initSearchTables();
    vek::startWorkerThreadsOrExit();
    vek::engineOptions()["Threads"].setValue(std::to_string(threads));
    if (splitPlies > 0) vek::engineOptions()["Minimum Split Depth"].setValue(std::to_string(splitPlies));
    vek::applyThreadSettings(vek::threadPool, vek::threadSettingsFromOptions());
    vek::transpositionTable.resize(int(hash));
    // The poll reads no input, so the program also runs with its input closed.
    vek::inputSource = {[] { return false; }, [](std::string&) { return false; }};

    std::vector<std::string> sfens;
    const std::string text = argv[1];
    if (text == "bench") {
        for (const char* const* p = vek::benchmarkPositions; **p; ++p) sfens.emplace_back(*p);
    } else {
        sfens.push_back(text == "startpos" ? "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1"
                                           : text.substr(text.rfind("sfen ", 0) == 0 ? 5 : 0));
    }
    Speed total;
    for (const std::string& sfen : sfens) {
        try {
            const Speed speed = searchOnce(sfen, plies, ms);
            total.nodes += speed.nodes;
            total.ms += speed.ms;
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    }
    if (sfens.size() > 1) printSpeed("total threads " + std::to_string(threads), total);
    vek::threadPool.activeThreads.store(1);
    vek::shutdownThreads(vek::threadPool);
    return 0;
}
