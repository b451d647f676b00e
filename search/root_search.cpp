#include "search/root_search.h"

#include <algorithm>

#include "board/rule_checks.h"
#include "search/history.h"
#include "search/move_orderer.h"
#include "search/move_steps.h"
#include "search/node_search.h"
#include "search/position_moves.h"
#include "search/pv_walks.h"
#include "search/root_candidates.h"
#include "search/search_eval.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/search_reporter.h"
#include "search/search_tables.h"
#include "search/thread_pool.h"

namespace vek {

int multiPvCount = 1;
int bestMoveChanges = 0;

namespace {

// From this depth (half plies) a new best line is shown as soon as it is
// found; a PV move's only once the search has run this long (ms).
constexpr int EARLY_LINE_DEPTH = 10;
constexpr int64_t EARLY_PV_MOVE_LINE_TIME = 4999;

RootCandidate* findCandidate(Move move) {
    for (RootCandidate& c : rootCandidates)
        if (c.move() == move) return &c;
    return nullptr;
}

// A mate the root's mate tests proved is played only if it is one of the
// moves to search and legal under the full rules (the finders may name a
// mating pawn drop); then it leads the candidates with the mate score.
bool takeRootMate(const BoardState& st, Move move, int score) {
    RootCandidate* const c = findCandidate(move);
    if (!c || !isLegalMove(st, move)) return false;
    c->score = score;
    c->pv[1] = MOVE_NONE;
    std::rotate(rootCandidates.data(), c, c + 1);
    return true;
}

// The root's move order for ties of score: the picker's, as -1, -2, ...
void orderCandidatesByPicker(const SearchPosition& pos, SearchStackEntry* ss, Move ttMove, int depth) {
    for (RootCandidate& c : rootCandidates) c.previousScore = -SCORE_INFINITE;
    MoveOrderer picker(pos, ttMove, depth, historyTable, *ss, -SCORE_INFINITE);
    int order = 0;
    for (Move m; (m = picker.nextMove()) != MOVE_NONE;) {
        RootCandidate* const c = findCandidate(m);
        if (c && c->previousScore == -SCORE_INFINITE) c->previousScore = --order;
    }
    sortRootCandidates(rootCandidates.data(), rootCandidates.data() + rootCandidates.size());
}

// The candidate's line after its own move, as the table holds it now.
void rebuildPv(SearchPosition& pos, RootCandidate& c) {
    OpenMidEndingEval* const eval = pos.eval;
    pos.eval = nullptr;  // the line is walked without its evaluation
    StateRecord record;
    BoardState slot;
    pos.makeSearchMove(c.move(), record, slot, isCheckingMove(pos, c.move()));
    extractPvFromTable(pos, c.pv, 1);
    pos.unmakeSearchMove();
    pos.eval = eval;
}

// The best line so far, reported by thread 0 alone; at a split the root
// position counts the nodes of the candidates finished there only once the
// split is over.
void reportBestLine(SearchPosition& root, uint64_t nodesAtSplit, int depth, int alpha, int beta) {
    root.nodes += nodesAtSplit;
    activeReporter().pvLine(rootCandidates[0], root, depth / DEPTH_ONE_PLY, threadPool.slots[0].maxPly, alpha, beta, 0);
    root.nodes -= nodesAtSplit;
}

void reportProgressIfDue(uint64_t nodes) {
    if (!searchFlags.printInfoNow) return;
    searchFlags.printInfoNow = false;
    activeReporter().progress(nodes);
}

// Thread 0 shows what the helping threads found at the root's split point
// (while it runs, its finished candidates' nodes are not yet the root's).
void reportPendingLine(SearchPosition& root, RootSplit& shared, uint64_t nodesAtSplit, int depth, int beta) {
    if (!shared.linePending) return;
    shared.linePending = false;
    reportBestLine(root, nodesAtSplit, depth, shared.lineAlpha, beta);
}

// The root shares its remaining candidates once the PV moves are done and
// the remaining work is deep enough to split.
bool rootSplits(int depth, int best, int beta, int moveCount, int pvMoves, int candidatesLeft) {
    return candidatesLeft > 0 && multiPvCount == 1 && moveCount >= pvMoves && depth >= threadPool.minimumSplitDepth &&
           best < beta && !searchFlags.stop && idleThreadAvailable(threadPool, 0);
}

}  // namespace

RootResult searchRoot(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth, int pvMoves) {
    const BoardState& st = pos.state();
    const int alphaAtEntry = alpha;
    ss->currentMove = ss->bestMove = MOVE_NONE;
    (ss + 1)->excludedMove = MOVE_NONE;
    (ss + 1)->skipNullMove = false;
    (ss + 1)->reduction = 0;
    (ss + 2)->killers[0] = (ss + 2)->killers[1] = (ss + 2)->mateKiller = MOVE_NONE;
    raiseMaxPly(threadPool, pos.threadIndex, ss->ply);

    pollAtNodeEntry(pos);
    if (searchFlags.stop) return {drawScore(st.sideToMove), false};

    // No repetition, ply-limit or declaration test here: the front end has
    // answered a declaration, and the root is the game's own position.
    const bool inCheck = vek::inCheck(st);
    if (!ss->mateTested) {
        ss->mateTested = true;
        int score;
        if (mateFoundAtEntry(st, ss, inCheck, score) && takeRootMate(st, ss->bestMove, score)) return {score, true};
        ss->bestMove = MOVE_NONE;
    }
    alpha = std::max(alpha, ss->ply - SCORE_MATE);
    beta = std::min(beta, SCORE_MATE - 1 - ss->ply);

    // The table gives the move order and the static value; the root never
    // takes its value without searching the candidates.
    const PositionKey key = pos.key();
    std::optional<TranspositionEntry> entry = transpositionTable.probe(key);
    Move ttMove = entry ? decodeCompactMove(entry->move, st) : MOVE_NONE;
    int ttValue = entry ? tableValue(*entry, ss->ply) : SCORE_NONE;
    if (inCheck) {
        ss->eval = ss->evalMargin = SCORE_NONE;
    } else if (!staticValueFromTable(entry ? &*entry : nullptr, ss)) {
        ss->eval = searchEval(pos, ss->evalMargin);
        if (!entry) transpositionTable.store(key, SCORE_NONE, BOUND_NONE, NO_DEPTH, 0, ss->eval, ss->evalMargin);
    }
    if (depth >= IID_DEPTH_PV && ttMove == MOVE_NONE) {
        ss->skipNullMove = true;
        searchNode<PV>(pos, ss, alpha, beta, depth - 4);
        ss->skipNullMove = false;
        ttMove = ss->bestMove;
        entry = transpositionTable.probe(key);
        ttValue = entry ? tableValue(*entry, ss->ply) : SCORE_NONE;
    }

    orderCandidatesByPicker(pos, ss, ttMove, depth);
    ss->bestMove = MOVE_NONE;
    Move quiets[MAX_MOVES];
    NodeFrame frame =
        moveLoopFrame(pos, ss, depth, inCheck, ttMove, MOVE_NONE, entry ? &*entry : nullptr, ttValue, quiets);

    int best = -SCORE_INFINITE;
    int moveCount = 0;
    RootCandidate* const candidates = rootCandidates.data();
    const int count = int(rootCandidates.size());
    for (int i = 0; i < count && best < beta; ++i) {
        const Move move = candidates[i].move();
        if (move == MOVE_NONE || move == ss->excludedMove) continue;
        ++moveCount;
        searchFlags.firstRootMove = moveCount == 1;
        reportProgressIfDue(pos.nodes);

        const bool pvMove = moveCount <= pvMoves;
        const uint64_t nodesBefore = pos.nodes;
        const PvWindow window{pvMove, multiPvCount > 1 ? -SCORE_INFINITE : alpha, true};
        const int value = searchMove<PV>(frame, move, moveCount, alpha, beta, best, window).value;
        candidates[i].nodes += pos.nodes - nodesBefore;
        // A search cut short by a stop returns whatever its nodes saw then.
        if (searchFlags.stop) break;

        if (pvMove || value > alpha) {
            candidates[i].score = value;
            rebuildPv(pos, candidates[i]);
            if (!pvMove && multiPvCount == 1) ++bestMoveChanges;
            sortRootCandidates(candidates, candidates + i + 1);
            ss->bestMove = candidates[0].move();
            if (depth >= EARLY_LINE_DEPTH && (!pvMove || searchElapsed() > EARLY_PV_MOVE_LINE_TIME))
                reportBestLine(pos, 0, depth, alpha, beta);
        } else {
            candidates[i].score = -SCORE_INFINITE;
        }
        if (multiPvCount > 1)
            alpha = candidates[std::min(i + 1, multiPvCount) - 1].score;
        else
            alpha = std::max(alpha, value);
        best = std::max(best, value);

        if (rootSplits(depth, best, beta, moveCount, pvMoves, count - i - 1)) {
            RootSplit shared{i + 1, 0, false, 0};
            searchFlags.firstRootMove = false;
            if (split(threadPool, pos, ss, &alpha, beta, &best, depth, MOVE_NONE, moveCount, nullptr, true, &shared)) {
                reportPendingLine(pos, shared, 0, depth, beta);
                break;
            }
        }
    }
    searchFlags.firstRootMove = false;

    if (moveCount > 0 && !searchFlags.stop) recordNodeResult(frame, key, best, alphaAtEntry, beta);
    return {best, false};
}

void searchRootAtSplit(SearchPosition& pos, SearchStackEntry* ss, int beta, int depth) {
    SplitRecord& record = *ss->splitPoint;
    RootSplit& shared = *record.root;
    SearchPosition& root = *record.masterPosition;
    const bool mainThread = pos.threadIndex == 0;
    NodeFrame frame = splitLoopFrame(pos, ss, depth, vek::inCheck(pos.state()), MOVE_NONE);
    RootCandidate* const candidates = rootCandidates.data();
    const int count = int(rootCandidates.size());

    std::unique_lock<std::mutex> lock(record.mutex);
    while (record.bestValue < beta && shared.next < count && !stoppedHere(pos)) {
        if (mainThread) {
            reportPendingLine(root, shared, shared.nodes, depth, beta);
            reportProgressIfDue(root.nodes + shared.nodes);
        }
        RootCandidate& taken = candidates[shared.next++];
        const Move move = taken.move();
        if (move == MOVE_NONE || move == ss->excludedMove) continue;
        // Searched from now on: it sorts as not better until its value says otherwise.
        taken.score = -SCORE_INFINITE;
        const int moveCount = ++record.moveCount;
        const int alpha = record.alpha;
        const int best = record.bestValue;
        lock.unlock();

        const uint64_t nodesBefore = pos.nodes;
        const int value = searchMove<PV>(frame, move, moveCount, alpha, beta, best, PvWindow{false, alpha, true}).value;

        lock.lock();
        // Others may have sorted the candidates meanwhile.
        RootCandidate& c = *findCandidate(move);
        c.nodes += pos.nodes - nodesBefore;
        shared.nodes += pos.nodes - nodesBefore;
        // A value cut short by a stop or a cut-off says nothing.
        if (stoppedHere(pos)) break;
        if (value > record.alpha) {
            c.score = value;
            rebuildPv(pos, c);
            ++bestMoveChanges;
            sortRootCandidates(candidates, candidates + shared.next);
            record.stack->bestMove = candidates[0].move();
            if (mainThread) {
                reportBestLine(root, shared.nodes, depth, record.alpha, beta);
            } else {
                shared.linePending = true;
                shared.lineAlpha = record.alpha;
            }
            record.alpha = value;
        }
        if (value > record.bestValue) record.bestValue = value;
        if (value >= beta) record.cutoff.store(true, std::memory_order_relaxed);
    }
    leaveSplitRecord(record, pos.threadIndex, pos.nodes);
}

}  // namespace vek
