#include "search/root_search.h"

#include <algorithm>
#include <iostream>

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
#include "search/search_tables.h"
#include "search/thread_pool.h"
#include "usi/search_texts.h"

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
        if (searchFlags.printInfoNow) {
            searchFlags.printInfoNow = false;
            std::cout << "info" << speedToUsi(pos.nodes) << std::endl;
        }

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
                std::cout << pvInfoLine(candidates[0], pos, depth / DEPTH_ONE_PLY,
                                        threadPool.slots[pos.threadIndex].maxPly, alpha, beta, 0)
                          << std::endl;
        } else {
            candidates[i].score = -SCORE_INFINITE;
        }
        if (multiPvCount > 1)
            alpha = candidates[std::min(i + 1, multiPvCount) - 1].score;
        else
            alpha = std::max(alpha, value);
        best = std::max(best, value);
    }
    searchFlags.firstRootMove = false;

    if (moveCount > 0 && !searchFlags.stop) recordNodeResult(frame, key, best, alphaAtEntry, beta);
    return {best, false};
}

}  // namespace vek
