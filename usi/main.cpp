// The program: the USI input loop, or with arguments the benchmark or the
// usage text.
#include <cstdio>
#include <iostream>
#include <string>

#include "search/position_keys.h"
#include "search/search_tables.h"
#include "search/thread_pool.h"
#include "usi/benchmark.h"
#include "usi/command_loop.h"
#include "usi/engine_identity.h"
#include "usi/home_path.h"
#include "usi/static_init.h"
#include "usi/worker_start.h"

namespace {

void printUsage(const std::string& program) {
    std::cout << "Usage(1): " << program << std::endl;
    std::cout << "Usage(2): " << program << " bench [hash size = 128] [threads = 1] "
              << "[limit = 12] [fen positions file = default] "
              << "[limited by depth, time, nodes or perft = depth]" << std::endl;
    std::cout << "Usage(3): " << program << " makebook negaMaxBook.txt book.txt" << std::endl;
}

// Returns the exit status: 0 after a quit or when no further line comes, 1 when a command reports
// that set-up failed.
int runUsiLoop() {
    std::cout << vek::engineIdText() << " by " << vek::engineAuthor << std::endl;
    std::cout << "using " << vek::homePath() << " as KETTREL_HOME" << std::endl;
    for (std::string line; vek::nextCommandLine(line);) {
        switch (vek::handleUsiCommand(line)) {
            case vek::CommandResult::READ_NEXT: break;
            case vek::CommandResult::QUIT: return 0;
            case vek::CommandResult::SET_UP_FAILED: return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Every process-wide table and object, in one fixed order, before anything
    // else; running out of memory there ends the program with one line.
    vek::initialiseStatics();
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);
    vek::initPositionKeys();
    vek::initSearchTables();
    vek::startWorkerThreadsOrExit();

    int status = 0;
    if (argc >= 2) {
        const std::string mode = argv[1];
        if (mode == "bench" && argc <= 7) {
            status = vek::runBenchmark(argc, argv);
        } else if (mode == "makebook" && argc >= 4) {
            // Book making is not part of this engine: nothing to do.
        } else {
            printUsage(argv[0]);
        }
    } else {
        status = runUsiLoop();
    }
    vek::shutdownThreads(vek::threadPool);
    return status;
}
