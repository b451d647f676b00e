// Nodes per second of the search machinery: a single-thread search of one
// position to a fixed depth, deepened one ply at a time from one ply, with a
// fresh table and history.
//
//   search_speed startpos|"<sfen>" <plies> [hash MB = 64]
//
// One line on standard output: plies, score, best move, nodes, ms, nodes/s.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "board/move_text.h"
#include "search/gains_table.h"
#include "search/input_poll.h"
#include "search/history.h"
#include "search/node_search.h"
#include "search/position_keys.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/search_tables.h"
#include "search/thread_stacks.h"
#include "search/transposition_table.h"
#include "usi/command_loop.h"
#include "usi/static_init.h"

namespace {

long numberArgument(const char* text, long low, long high) {
    char* rest = nullptr;
    const long value = std::strtol(text, &rest, 10);
    return *rest == '\0' && value >= low && value <= high ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: " << argv[0] << " startpos|\"<sfen>\" <plies> [hash MB]\n";
        return 2;
    }
    const long plies = numberArgument(argv[2], 1, vek::MAX_SEARCH_PLY);
    const long hash = argc == 4 ? numberArgument(argv[3], 1, 8192) : 64;
    if (plies < 0 || hash < 0) {
        std::cerr << "plies: 1 to " << vek::MAX_SEARCH_PLY << "; hash: 1 to 8192 MB\n";
        return 2;
    }
    vek::initialiseStatics();
    vek::initPositionKeys();
    vek::initSearchTables();

    std::string text = argv[1];
    if (text == "startpos") text = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
    if (text.rfind("sfen ", 0) == 0) text.erase(0, 5);
    vek::SearchPosition& position = vek::rootPosition();
    try {
        vek::setPositionFromSfen(position, text);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    vek::transpositionTable.resize(int(hash));
    vek::transpositionTable.clear();
    vek::historyTable.clear();
    vek::gainsTable.clear();
    // A depth limit keeps the clock out of it; the poll reads no input, so the
    // program also runs with its input closed.
    vek::inputSource = {[] { return false; }, [](std::string&) { return false; }};
    vek::GoLimits limits;
    limits.depth = int32_t(plies);
    vek::startSearchClock(limits, position.gamePly, vek::TimeOptions{});
    const auto stacks = std::make_unique<vek::ThreadStacks>();
    vek::SearchStackEntry* const root = vek::prepareRootStacks(*stacks, position);

    const auto start = std::chrono::steady_clock::now();
    int score = 0;
    for (int depth = 1; depth <= plies; ++depth) {
        root->mateTested = depth > 1;
        score = vek::searchNode<vek::PV>(position, root, -vek::SCORE_INFINITE, vek::SCORE_INFINITE,
                                         depth * vek::DEPTH_ONE_PLY);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                        .count();
    const uint64_t nodes = position.nodes;
    std::cout << "plies " << plies << " score " << score << " best " << vek::moveToUsi(root->bestMove) << " nodes "
              << nodes << " ms " << ms << " nps " << (ms > 0 ? nodes * 1000 / uint64_t(ms) : 0) << std::endl;
    position.eval = position.evalEnd = nullptr;
    return 0;
}
