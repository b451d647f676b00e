// Cost of keeping the evaluation current: the update after a move against a
// full build of the same position, averaged over seeded random games from the
// start position and the benchmark positions (many pieces in hand), played
// with the engine's own generators.
//
//   eval_update_speed [games = 200] [plies = 160] [seed = 1]
//
// Each game's updates and builds are timed five times and the fastest run
// kept, which sheds most of the noise of a busy machine. One line on standard
// output: positions, ns per update, ns per build, and how many updates a
// build costs.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/position_text.h"
#include "eval/evaluation.h"
#include "eval/update_eval.h"
#include "movegen/move_generators.h"
#include "usi/benchmark_positions.h"
#include "usi/static_init.h"

namespace {

long numberArgument(int argc, char** argv, int i, long fallback, long low, long high) {
    if (i >= argc) return fallback;
    char* rest = nullptr;
    const long value = std::strtol(argv[i], &rest, 10);
    return *rest == '\0' && value >= low && value <= high ? value : -1;
}

using Clock = std::chrono::steady_clock;

constexpr int RUNS = 5;

double nanoseconds(Clock::duration d) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

}  // namespace

int main(int argc, char** argv) {
    const long games = numberArgument(argc, argv, 1, 200, 1, 1000000);
    const long plies = numberArgument(argc, argv, 2, 160, 1, 1000);
    const long seed = numberArgument(argc, argv, 3, 1, 0, 0xffffffffL);
    if (argc > 4 || games < 0 || plies < 0 || seed < 0) {
        std::cerr << "usage: " << argv[0] << " [games 1..1000000] [plies 1..1000] [seed]\n";
        return 2;
    }
    vek::initialiseStatics();

    std::vector<std::string> starts = {"startpos"};
    for (const char* const* p = vek::benchmarkPositions; **p; ++p) starts.push_back(std::string("sfen ") + *p);

    std::mt19937 rng{uint32_t(seed)};
    // Stable slots, as the search's stacks: each child links back to its parent.
    std::vector<vek::BoardState> states(plies + 1);
    std::vector<vek::Move> moves(plies);
    std::vector<vek::OpenMidEndingEval> evals(plies + 1);
    double updateNs = 0, buildNs = 0;
    long positions = 0;
    int32_t sink = 0;  // keeps the builds from being optimised away
    for (long g = 0; g < games; ++g) {
        vek::readUsiPosition(starts[g % starts.size()], states[0]);
        long n = 0;
        for (; n < plies; ++n) {
            vek::ScoredMove list[vek::MAX_MOVES];
            const vek::ScoredMove* const end = vek::generateLegalMoves(states[n], list);
            if (end == list) break;
            moves[n] = list[std::uniform_int_distribution<long>(0, end - list - 1)(rng)].move;
            states[n + 1] = states[n];
            states[n + 1].previousState = &states[n];
            vek::makeMove(states[n + 1], moves[n]);
        }
        if (n == 0) continue;

        vek::buildEvaluation(evals[0], states[0]);
        vek::OpenMidEndingEval built;
        double fastestUpdates = 0, fastestBuilds = 0;
        for (int run = 0; run < RUNS; ++run) {
            const Clock::time_point updateStart = Clock::now();
            for (long i = 0; i < n; ++i) {
                // The search's copy-make of the evaluation.
                evals[i + 1] = evals[i];
                evals[i + 1].progressLink = &evals[i];
                evals[i + 1].sideToMove = vek::opponent(evals[i].sideToMove);
                vek::updateEvalAfterMove(evals[i + 1], states[i + 1], moves[i]);
            }
            const double updates = nanoseconds(Clock::now() - updateStart);
            const Clock::time_point buildStart = Clock::now();
            for (long i = 1; i <= n; ++i)
                sink += vek::buildEvaluation(built, states[i])[vek::FeatureEntry::COMBINED].stages[0];
            const double builds = nanoseconds(Clock::now() - buildStart);
            if (run == 0 || updates < fastestUpdates) fastestUpdates = updates;
            if (run == 0 || builds < fastestBuilds) fastestBuilds = builds;
        }
        updateNs += fastestUpdates;
        buildNs += fastestBuilds;
        sink += evals[n][vek::FeatureEntry::COMBINED].stages[0];
        positions += n;
    }
    if (positions == 0) {
        std::cerr << "no moves played\n";
        return 1;
    }
    std::cout << "positions " << positions << " update_ns " << long(updateNs / double(positions)) << " build_ns "
              << long(buildNs / double(positions)) << " ratio " << buildNs / updateNs << " (check " << (sink & 1) << ")"
              << std::endl;
    return 0;
}
