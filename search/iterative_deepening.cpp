#include "search/iterative_deepening.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "board/rule_checks.h"
#include "search/gains_table.h"
#include "search/history.h"
#include "search/position_moves.h"
#include "search/pv_walks.h"
#include "search/root_candidates.h"
#include "search/root_search.h"
#include "search/search_flags.h"
#include "search/search_reporter.h"
#include "search/skill_level.h"
#include "search/thread_pool.h"
#include "search/thread_stacks.h"
#include "search/time_budget.h"
#include "search/transposition_table.h"

namespace vek {

namespace {

constexpr int SKILL_PV_LINES = 4;
// The aspiration window opens from this iteration, half as wide as the
// recent swings of the best value, but never narrower than the minimum.
constexpr int ASPIRATION_ITERATION = 5;
constexpr int ASPIRATION_MIN_DELTA = 16;
constexpr int ASPIRATION_MAX_DELTA = 24;
// A best move this much above the second is easy after the first iteration.
constexpr int EASY_MOVE_MARGIN = 512;
constexpr int EASY_MOVE_ITERATION = 7;
// The best move's unstable iterations earn more time up to this one.
constexpr int INSTABILITY_LAST_ITERATION = 49;

// Thread 0's stacks, kept for the program's life.
ThreadStacks& mainThreadStacks() {
    static const std::unique_ptr<ThreadStacks> stacks = std::make_unique<ThreadStacks>();
    return *stacks;
}

// The evaluation stack belongs to the position only while the search runs.
struct EvaluationStackLease {
    SearchPosition& pos;
    ~EvaluationStackLease() { pos.eval = pos.evalEnd = nullptr; }
};

bool listed(const Move* list, Move m) {
    for (; *list != MOVE_NONE; ++list)
        if (*list == m) return true;
    return false;
}

// The legal moves of the root that the list names; all of them when it
// names none that is legal here.
void collectRootCandidates(const SearchPosition& pos, const Move* searchMoves) {
    ScoredMove moves[MAX_MOVES + 1];  // the legal moves and a mating pawn drop
    ScoredMove* const end = generateLegalMoves(pos, moves);
    for (int pass = 0; pass < 2 && rootCandidates.empty(); ++pass) {
        const bool restricted = pass == 0 && *searchMoves != MOVE_NONE;
        for (const ScoredMove* m = moves; m != end; ++m)
            if (isLegalMove(pos.state(), m->move) && (!restricted || listed(searchMoves, m->move)))
                rootCandidates.emplace_back(m->move);
    }
}

// The aspiration half-width from the last three iterations' best values.
int aspirationDelta(const int* bestValues, int i) {
    const int swing = std::abs(bestValues[i - 1] - bestValues[i - 2]) + std::abs(bestValues[i - 2] - bestValues[i - 3]) / 2;
    return swing > ASPIRATION_MAX_DELTA - 1 ? ASPIRATION_MAX_DELTA : (std::max(swing, ASPIRATION_MIN_DELTA) + 7) / 8 * 8;
}

// Whether the clock says the search has done enough after iteration i.
bool clockSaysStop(const SearchPosition& pos, const int* changes, int i, Move easyMove) {
    TimeBudget& budget = timeBudget;
    const int64_t elapsed = searchElapsed();
    const RootCandidate& first = rootCandidates[0];
    bool stop = false;
    if (i >= EASY_MOVE_ITERATION && changes[i] == 0 && first.move() == easyMove) {
        const int64_t aim = budget.optimum + budget.extra;
        stop = rootCandidates.size() == 1 || (first.nodes * 100 > pos.nodes * 85 && elapsed > aim / 16) ||
               (first.nodes * 100 > pos.nodes * 98 && elapsed > aim / 32);
    }
    if (i >= ASPIRATION_ITERATION && i <= INSTABILITY_LAST_ITERATION)
        budget.extra = changes[i - 1] * (budget.optimum / 3) + changes[i] * (budget.optimum / 2);
    return stop || elapsed > (budget.optimum + budget.extra) * 62 / 100;
}

}  // namespace

Move deepenIteratively(SearchPosition& pos, const Move* searchMoves, const SearchSettings& settings, Move& ponderMove) {
    // The lines shown, and those searched: below level 20 the skill level
    // chooses among at least four.
    const int linesShown = std::max(settings.multiPv, 1);
    const bool skillEnabled = settings.skillLevel <= 19;
    multiPvCount = skillEnabled ? std::max(linesShown, SKILL_PV_LINES) : linesShown;
    SearchReporter& reporter = activeReporter();

    SearchStackEntry* const ss = prepareRootStacks(mainThreadStacks(), pos);
    const EvaluationStackLease lease{pos};
    transpositionTable.newSearch();
    historyTable.clear();
    gainsTable.clear();
    ponderMove = MOVE_NONE;

    rootCandidates.clear();
    collectRootCandidates(pos, searchMoves);
    if (rootCandidates.empty()) {
        // Out of moves, in check or not, the side to move has lost.
        reporter.noLegalMove(-(SCORE_MATE - 1));
        return MOVE_NONE;
    }

    const GoLimits& limits = searchLimits;
    const bool clockRules = limits.depth <= 0 && limits.moveTime <= 0 && limits.nodes <= 0 && !limits.infinite;
    const int lastIteration = limits.depth > 0 ? std::min<int>(limits.depth, MAX_SEARCH_PLY) : MAX_SEARCH_PLY;
    int bestValues[MAX_SEARCH_PLY + 1] = {};
    int changes[MAX_SEARCH_PLY + 1] = {};
    Move easyMove = MOVE_NONE, skillMove = MOVE_NONE, skillPonder = MOVE_NONE;
    bool skillPicked = false;
    int alpha = -SCORE_INFINITE, beta = SCORE_INFINITE, delta = 0;

    for (int i = 1; !searchFlags.stop && i <= lastIteration; ++i) {
        bestMoveChanges = 0;
        reporter.iterationStarted(i);
        if (i >= ASPIRATION_ITERATION && multiPvCount == 1 && std::abs(bestValues[i - 1]) < SCORE_KNOWN_WIN) {
            delta = aspirationDelta(bestValues, i);
            alpha = std::max(bestValues[i - 1] - delta, -SCORE_INFINITE);
            beta = std::min(bestValues[i - 1] + delta, SCORE_INFINITE);
        }

        RootResult result;
        for (;;) {
            result = searchRoot(pos, ss, alpha, beta, i * DEPTH_ONE_PLY, i == 1 ? FIRST_ITERATION_PV_MOVES : multiPvCount);
            if (searchFlags.stop || result.mate) break;
            if (result.best >= beta && beta < SCORE_INFINITE) {
                beta = std::min(beta + delta, SCORE_INFINITE);
                delta += delta / 2;
            } else if (result.best <= alpha && alpha > -SCORE_INFINITE) {
                alpha = std::max(alpha - delta, -SCORE_INFINITE);
                delta += delta / 2;
                searchFlags.stopOnPonderhit = false;
                searchFlags.failLow = true;
            } else {
                break;
            }
            if (std::abs(result.best) >= SCORE_KNOWN_WIN) break;
        }

        const int candidates = int(rootCandidates.size());
        for (int k = 0; k < std::min(candidates, multiPvCount); ++k) insertPvIntoTable(pos, rootCandidates[k].pv);
        bestValues[i] = result.best;
        changes[i] = bestMoveChanges;
        if (skillEnabled && i == settings.skillLevel + 1) {
            pickSkillLevelMove(rootCandidates, multiPvCount, settings.skillLevel, skillMove, skillPonder);
            skillPicked = true;
        }

        const int selectiveDepth = threadPool.slots[pos.threadIndex].maxPly;
        for (int k = 0; k < std::min(candidates, linesShown); ++k)
            reporter.pvLine(rootCandidates[k], pos, i, selectiveDepth, alpha, beta, k);
        // What the first line shows, also for an iteration a stop cut short
        // (its root result is then no score of a line).
        reporter.iterationEnded(pos, i, rootCandidates[0]);

        if (i == 1) {
            if (candidates == 1 || rootCandidates[0].score > rootCandidates[1].score + EASY_MOVE_MARGIN)
                easyMove = rootCandidates[0].move();
        } else if (rootCandidates[0].move() != easyMove) {
            easyMove = MOVE_NONE;
        }

        // A mate the root's tests proved is played at once.
        if (result.mate || searchFlags.stop) break;
        if (!searchFlags.ponder && i >= ASPIRATION_ITERATION && isMateScore(bestValues[i]) &&
            isMateScore(bestValues[i - 1])) {
            searchFlags.stop = true;
        } else if (clockRules && clockSaysStop(pos, changes, i, easyMove)) {
            // While pondering the clock's verdict waits for "ponderhit".
            if (searchFlags.ponder)
                searchFlags.stopOnPonderhit = true;
            else
                searchFlags.stop = true;
        }
    }

    if (skillEnabled) {
        if (!skillPicked) pickSkillLevelMove(rootCandidates, multiPvCount, settings.skillLevel, skillMove, skillPonder);
        ponderMove = skillPonder;
        return skillMove;
    }
    ponderMove = rootCandidates[0].pv[1];
    return rootCandidates[0].move();
}

}  // namespace vek
