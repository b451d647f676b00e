/*
 * Searches a node and its moves by alpha-beta, each child's score being negated for its parent. A
 * node first tries to finish without moves (repetition, mate tests, the table, pruning by static
 * value, the null move), then runs its move loop and records the result. Node loop and split loop
 * share one routine per move, which recurses into the node search or, below one ply, the
 * quiescence search. Parent and child talk through neighbouring stack entries, and a node may be
 * searched again on its own entry, so the order in which entry fields are set and cleared matters.
 */
#include "search/node_search.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <mutex>

#include "movegen/declaration.h"
#include "search/connected_moves.h"
#include "search/move_steps.h"
#include "search/move_orderer.h"
#include "search/position_moves.h"
#include "search/search_eval.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/search_tables.h"
#include "search/thread_pool.h"

namespace vek {

namespace {

// Razoring and static futility stop at this depth.
constexpr int STATIC_PRUNING_DEPTH = 8;
// Late-move reductions start at this depth, as does the losing-capture pre-search.
constexpr int REDUCTION_DEPTH = 6;
constexpr int LOSING_CAPTURE_MAX_DEPTH = 15;
constexpr int LOSING_CAPTURE_MARGIN = 300;
constexpr int LOSING_CAPTURE_REDUCTION = 6;

// A node searched from its parent, or the node itself again: the quiescence
// search below two half plies.
template <NodeKind K>
int searchChild(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth) {
    // Reductions can push the depth to zero or below; every such depth enters the quiescence
    // search at its depth 0.
    return depth < DEPTH_ONE_PLY ? quiesce<K>(pos, ss, alpha, beta, 0) : searchNode<K>(pos, ss, alpha, beta, depth);
}

// Runs a search of the node itself (verification, singular test, internal
// deepening) with the null move switched off.
template <typename Search>
int searchWithoutNullMove(SearchStackEntry* ss, Search&& search) {
    // The old value is restored, not simply cleared, because the flag may already be set here, for
    // example by a parent that has just passed.
    const bool saved = ss->skipNullMove;
    ss->skipNullMove = true;
    const int value = search();
    ss->skipNullMove = saved;
    return value;
}

}  // namespace

// Decides the move's extension, tries to drop it unsearched, then makes it and searches it with as
// little depth and window as its kind allows. SKIPPED and PRUNED are returned before the move is
// made, so only the SEARCHED path has to unmake it.
template <NodeKind K>
MoveResult searchMove(NodeFrame& f, Move move, int moveCount, int alpha, int beta, int best, PvWindow window) {
    SearchPosition& pos = f.pos;
    SearchStackEntry* const ss = f.ss;
    const int depth = f.depth;
    const bool givesCheck = isCheckingMove(pos, move);
    const bool captureOrPromotion = move.isCapture() || move.isPromotion();

    int extension = 0;
    if (K == PV) {
        if (givesCheck) extension = 2;
    } else if (givesCheck && exchangeSign(pos, move) >= 0) {
        // The check test comes first because a node in check has SCORE_NONE as its static value,
        // which must not be compared with alpha.
        extension = f.inCheck || alpha >= ss->eval ? 2 : 1;
    }
    if (f.singularCandidate && move == f.ttMove && extension < 2) {
        // The node is searched without the table move, at half depth, against a bound just below
        // the table value. With ttValue 100 and depth 20 the bound is 80 and the depth 10: if
        // every other move stays below 80, the table move is extended by a full ply.
        const int singularBeta = f.ttValue - depth;
        ss->excludedMove = move;
        const int value = searchWithoutNullMove(
            ss, [&] { return searchOrQuiesce(pos, ss, singularBeta - 1, singularBeta, depth / 2); });
        // The test ran on this same stack entry, so what it left there must go before the real
        // move loop continues.
        ss->excludedMove = MOVE_NONE;
        ss->bestMove = MOVE_NONE;
        if (value < singularBeta) extension = 2;
    }

    // Set only now because the singular search above overwrites currentMove. The child reads it as
    // the move that led to it.
    ss->currentMove = move;
    const int newDepth = depth - DEPTH_ONE_PLY + extension;
    ss->futilityMoveCount = 0;

    if (K == NON_PV && !captureOrPromotion && !givesCheck && move != f.ttMove && !f.inCheck) {
        if (depth < 32 && moveCount >= futilityMoveCounts[f.improving][depth] &&
            !answersThreat(pos, move, f.threatMove))
            return {MoveResult::SKIPPED, 0};
        // The child reads this count for its own static futility margin; it stays 0 for moves that
        // do not get this far.
        ss->futilityMoveCount = moveCount;
        const int predictedDepth = newDepth - reduction(false, f.improving, depth, moveCount);
        const int futilityValue = f.futilityBase + gainsTable.gain(move) + futilityMargin(predictedDepth, moveCount);
        // The futility value goes back to the caller, which may raise its best score with it but
        // does not take the move as best.
        if (futilityValue < beta) return {MoveResult::PRUNED, futilityValue};
        // A losing quiet move is dropped only once best is above the mated scores, so that a
        // possible escape from mate is still searched.
        if (predictedDepth <= 7 && best > -SCORE_MATE_THRESHOLD && exchangeSign(pos, move) < 0)
            return {MoveResult::SKIPPED, 0};
    }

    const bool losingCapture = depth >= REDUCTION_DEPTH && depth <= LOSING_CAPTURE_MAX_DEPTH && captureOrPromotion &&
                               move != f.ttMove && !givesCheck && std::abs(alpha) < SCORE_MATE_THRESHOLD &&
                               exchangeSign(pos, move) < 0;

    (ss + 1)->mateTested = false;
    StateRecord record;
    BoardStateSlot slot;
    pos.makeSearchMove(move, record, slot, givesCheck);
    // Listed only after the pruning above, so the history lowers just those quiet moves that were
    // really searched.
    if (f.quiets && !captureOrPromotion) f.quiets[f.quietCount++] = move;

    SearchStackEntry* const child = ss + 1;
    int value = 0;
    if (K == PV && window.full) {
        value = -searchChild<PV>(pos, child, -beta, -window.fullAlpha, newDepth);
    } else {
        bool fullSearch = true;
        if (losingCapture) {
            // First see whether the capture loses much less than it seems to.
            ss->reduction = LOSING_CAPTURE_REDUCTION;
            // With alpha 50 the margin is -250: the capture must score above -250 at six half
            // plies less to earn the full search. Otherwise its low value is returned as it
            // stands, well below alpha.
            const int margin = alpha - LOSING_CAPTURE_MARGIN;
            value = -searchChild<NON_PV>(pos, child, -margin - 1, -margin, newDepth - LOSING_CAPTURE_REDUCTION);
            ss->reduction = 0;
            fullSearch = value > margin;
        } else if (!captureOrPromotion && depth >= REDUCTION_DEPTH && move != ss->killers[0] &&
                   move != ss->killers[1]) {
            const int r = reduction(K == PV, f.improving, depth, moveCount);
            // The child reads the reduction from this entry to decide whether a threat calls for
            // full depth, so it is set only around the reduced searches.
            ss->reduction = r;
            if (r != 0) {
                value = -searchChild<NON_PV>(pos, child, -alpha - 1, -alpha, newDepth - r);
                // A large reduction is tested in two steps. With newDepth 18 and r 8 the move is
                // searched at 10, then at 14 if it beat alpha, and at 18 only if it beat alpha
                // again. The floor of 2 keeps the second step out of the quiescence search.
                if (value > alpha && r > 7)
                    value = -searchChild<NON_PV>(pos, child, -alpha - 1, -alpha, std::max(newDepth - 4, 2));
                fullSearch = value > alpha;
            }
            ss->reduction = 0;
        }
        if (fullSearch) {
            // The null window only asks whether the move beats alpha. A PV node then needs the
            // exact score and opens the window; a value at or above beta is already a cut-off
            // unless the caller wants it searched again.
            value = -searchChild<NON_PV>(pos, child, -alpha - 1, -alpha, newDepth);
            if (K == PV && value > alpha && (value < beta || window.researchAtBeta))
                value = -searchChild<PV>(pos, child, -beta, -alpha, newDepth);
        }
    }
    pos.unmakeSearchMove();
    return {MoveResult::SEARCHED, value};
}

void recordNodeResult(const NodeFrame& f, PositionKey key, int best, int alphaAtEntry, int beta) {
    SearchStackEntry* const ss = f.ss;
    const Bound bound = boundOf(best, alphaAtEntry, beta);
    const Move bestMove = ss->bestMove;
    // With an upper bound no move beat alpha, so no move is stored. Mate scores are converted by
    // ply because the same position can be reached at another distance from the root.
    transpositionTable.store(key, scoreToTable(best, ss->ply), bound, f.depth,
                             bound == BOUND_UPPER ? 0 : encodeCompactMove(bestMove), ss->eval, ss->evalMargin);
    if (best >= beta && !bestMove.isCapture() && !bestMove.isPromotion()) {
        if (bestMove != ss->killers[0]) {
            ss->killers[1] = ss->killers[0];
            ss->killers[0] = bestMove;
        }
        historyTable.updateHistory(bestMove, f.depth, f.quiets, f.quietCount);
    }
}

namespace {

// The null move: the side to move passes and the opponent searches with
// reduced depth. Returns the score from the node's view.
int nullMoveValue(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth) {
    ss->currentMove = movePass(pos.sideToMove());
    NullMoveUndo undo;
    pos.makeNullMove(undo);
    transpositionTable.prefetch(pos.key());
    SearchStackEntry* const child = ss + 1;
    // Forbids a second pass in a row. It is cleared again after the search because the same child
    // entry serves the real moves next.
    child->skipNullMove = true;
    child->mateTested = false;
    const int value = -searchChild<NON_PV>(pos, child, -beta, -alpha, depth);
    child->skipNullMove = false;
    pos.unmakeNullMove(undo);
    return value;
}

}  // namespace

// The cheap exits come first and the move loop last. Callers must have filled the parent's entry,
// since ply, last move, reduction and move count are read from there.
template <NodeKind K>
int searchNode(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth) {
    const BoardState& st = pos.state();
    // The side to move could take the king, so the previous move was illegal; its mover sees
    // -SCORE_MATE.
    if (attacksOpponentKing(st)) return SCORE_MATE;

    // Kept because alpha rises in a PV node. With alpha 10 at entry and a best of 30 below beta
    // the bound is exact; compared with the raised alpha of 30 it would pass for an upper bound.
    const int alphaAtEntry = alpha;
    const int ply = ss->ply = (ss - 1)->ply + 1;
    assert(ply <= MAX_SEARCH_PLY + 1);  // the stacks hold two entries beyond it
    // This entry's own excludedMove and skipNullMove are left alone, because a caller that
    // searches the node again sets them just before. The killers two entries down are cleared here
    // once, so all grandchildren of this node share them.
    ss->currentMove = ss->bestMove = MOVE_NONE;
    (ss + 1)->excludedMove = MOVE_NONE;
    (ss + 1)->skipNullMove = false;
    (ss + 1)->reduction = 0;
    (ss + 2)->killers[0] = (ss + 2)->killers[1] = (ss + 2)->mateKiller = MOVE_NONE;
    if (K == PV) raiseMaxPly(threadPool, pos.threadIndex, ply);

    pollAtNodeEntry(pos);
    const Side side = st.sideToMove;
    // After a stop the returned score means nothing; the move loops test for the stop before they
    // record anything.
    if (stoppedHere(pos)) return drawScore(side);
    int score;
    if (repetitionScore(pos, ply, SCORE_MATE, score)) return score;
    if (ply > MAX_SEARCH_PLY) return drawScore(side);
    if (canDeclareWin(st)) return SCORE_MATE - 1 - ply;

    const bool inCheck = vek::inCheck(st);
    // The parent clears the flag once per move, so repeated searches of the same child, reduced or
    // full, run the mate tests only the first time.
    if (!ss->mateTested) {
        ss->mateTested = true;
        if (mateFoundAtEntry(st, ss, inCheck, score)) return score;
    }

    // Mate-distance pruning: no line from here beats a mate in one or loses
    // sooner than now.
    alpha = std::max(alpha, ply - SCORE_MATE);
    beta = std::min(beta, SCORE_MATE - 1 - ply);
    if (alpha >= beta) return alpha;

    // A search without the excluded move gets its own key, so it neither reads nor overwrites the
    // result of the full node.
    const PositionKey key = ss->excludedMove == MOVE_NONE ? pos.key() : pos.key() ^ exclusionKey;
    std::optional<TranspositionEntry> entry = transpositionTable.probe(key);
    Move ttMove = entry ? decodeCompactMove(entry->move, st) : MOVE_NONE;
    int ttValue = entry ? tableValue(*entry, ply) : SCORE_NONE;
    if (entry && (K == PV ? ttValue != SCORE_NONE && entry->depth >= depth && entry->bound == BOUND_EXACT
                          : tableCutsNonPv(*entry, ttValue, depth, beta))) {
        transpositionTable.refresh(key);
        // The parent may read this move after a null move, as the threat, so a table cut-off has
        // to supply it too.
        ss->bestMove = ttMove;
        return ttValue;
    }

    int refined = SCORE_NONE;
    if (inCheck) {
        ss->eval = ss->evalMargin = SCORE_NONE;
    } else {
        if (staticValueFromTable(entry ? &*entry : nullptr, ss)) {
            refined = ss->eval;
            // A table bound replaces the static value only where it says more: with a static value
            // of 100, a lower bound of 140 gives 140, an upper bound of 140 changes nothing. The
            // entry's eval stays unrefined for the gains and the improving test.
            if (K == NON_PV && ttValue != SCORE_NONE &&
                (((entry->bound & BOUND_LOWER) && ttValue >= ss->eval) ||
                 ((entry->bound & BOUND_UPPER) && ttValue < ss->eval)))
                refined = ttValue;
        } else {
            refined = ss->eval = searchEval(pos, ss->evalMargin);
            // Keeps the evaluation for later visits. It is stored only when the position has no
            // entry, so it cannot displace a search result found by the probe.
            if (!entry) transpositionTable.store(key, SCORE_NONE, BOUND_NONE, NO_DEPTH, 0, ss->eval, ss->evalMargin);
        }
        updateGains(ss);
    }

    Move threatMove = MOVE_NONE;
    if (K == NON_PV && !inCheck) {
        const bool plainBeta = std::abs(beta) < SCORE_MATE_THRESHOLD;
        if (depth < RAZOR_DEPTH && plainBeta && ttMove == MOVE_NONE && refined + 16 * depth + 512 < beta) {
            // At depth 4 the margin is 576: with beta 1000, a value below 424 is checked by a
            // quiescence search against 424, and the node ends if that fails too.
            const int razorBeta = beta - (16 * depth + 512);
            const int value = quiesce<NON_PV>(pos, ss, razorBeta - 1, razorBeta, 0);
            if (value < razorBeta) return value;
        }

        if (depth < STATIC_PRUNING_DEPTH && !ss->skipNullMove && plainBeta) {
            const int margin = futilityMargin(depth, (ss - 1)->futilityMoveCount);
            if (refined - margin >= beta) return refined - margin;
        }

        if (!ss->skipNullMove && depth > 4 && refined >= beta && plainBeta) {
            // r counts whole plies, depth half plies. At depth 16 r is 5, or 6 when the value is
            // more than 128 above beta, which leaves 6 or 4 half plies; at depth 5 the result is
            // negative and the quiescence search answers.
            const int r = (depth <= 9 ? 3 : depth / 8 + 3) + (refined - 128 > beta ? 1 : 0);
            const int reducedDepth = depth - 2 * r;
            int value = nullMoveValue(pos, ss, alpha, beta, reducedDepth);
            if (value >= beta) {
                if (value >= SCORE_MATE_THRESHOLD) value = beta;  // a mate by passing proves nothing
                if (depth <= 11) return value;
                // In some positions passing would be better than any move, so at larger depths the
                // node itself must confirm the cut-off, this time without the null move.
                const int verified =
                    searchWithoutNullMove(ss, [&] { return searchOrQuiesce(pos, ss, alpha, beta, reducedDepth); });
                if (verified >= beta) return value;
            } else {
                // The opponent's best reply to the pass threatens something: if
                // the move that led here set it up, this reduced node deserves
                // its full depth.
                threatMove = (ss + 1)->bestMove;
                // Returning beta - 1 makes the parent's reduced search come out just above its
                // bound, which sends the parent on to a deeper search of this move.
                if (depth < THREAT_DEPTH && (ss - 1)->reduction != 0 && isValidMove(threatMove) &&
                    isConnectedThreat(pos.state(), (ss - 1)->currentMove, threatMove))
                    return beta - 1;
            }
        }
    }

    const bool deepen = K == PV ? depth >= IID_DEPTH_PV && ttMove == MOVE_NONE
                                : !inCheck && depth >= IID_DEPTH_NON_PV && ttMove == MOVE_NONE && ss->eval + 256 >= beta;
    if (deepen) {
        // The score is dropped: what counts is the move left in bestMove and the new table entry,
        // which is probed again so that the singular test sees it.
        searchWithoutNullMove(ss, [&] {
            return K == PV ? searchNode<PV>(pos, ss, alpha, beta, depth - 4)
                           : searchOrQuiesce(pos, ss, alpha, beta, depth - depth / 4 - 4);
        });
        ttMove = ss->bestMove;
        entry = transpositionTable.probe(key);
        ttValue = entry ? tableValue(*entry, ply) : SCORE_NONE;
    }

    int best = -SCORE_INFINITE;
    MoveOrderer picker(pos, ttMove, depth, historyTable, *ss, K == PV ? -SCORE_INFINITE : beta);
    // The mate tests and the searches of this same node above may have left a move here; from now
    // on it must come from the move loop.
    ss->bestMove = MOVE_NONE;
    Move quiets[MAX_MOVES];
    NodeFrame frame =
        moveLoopFrame(pos, ss, depth, inCheck, ttMove, threatMove, entry ? &*entry : nullptr, ttValue, quiets);

    int moveCount = 0;
    while (best < beta && !cutoffOnChain(threadPool, pos.threadIndex)) {
        const Move move = picker.nextMove();
        if (move == MOVE_NONE) break;
        if (move == ss->excludedMove) continue;
        // Counted before any pruning, so a node whose moves were all skipped is not mistaken for
        // one without legal moves.
        ++moveCount;
        const MoveResult result = searchMove<K>(frame, move, moveCount, alpha, beta, best, nodePvWindow(moveCount, alpha));
        if (result.kind == MoveResult::SKIPPED) continue;
        if (result.kind == MoveResult::PRUNED) {
            best = std::max(best, result.value);
            continue;
        }
        const int value = result.value;
        if (value > best) {
            best = value;
            if (value > alpha) {
                ss->bestMove = move;
                if (K == PV && value < beta) alpha = value;
                // The quickest mate a move can give here: at ply 4 the mated child at ply 5
                // returns 5 - SCORE_MATE, which is SCORE_MATE - 5 after negation.
                if (value == SCORE_MATE - 1 - ply) ss->mateKiller = move;
            }
        }

        // Reached only after a move was really searched, since skipped and pruned moves continue
        // above; alpha and best go by address so that the split can update them.
        if (depth >= threadPool.minimumSplitDepth && best < beta && idleThreadAvailable(threadPool, pos.threadIndex) &&
            !stoppedHere(pos))
            split(threadPool, pos, ss, &alpha, beta, &best, depth, K == PV ? MOVE_NONE : threatMove, moveCount,
                  &picker, K == PV);
    }

    if (moveCount == 0) {
        // The excluded move was the only one. Alpha lies below the singular bound, so the table
        // move gets its extension.
        if (ss->excludedMove != MOVE_NONE) return alpha;
        // No legal move loses, except after a pawn drop that checks: that
        // drop was not allowed.
        if (inCheck && isPawnDrop((ss - 1)->currentMove)) return SCORE_MATE - ply;
        return ply - SCORE_MATE;
    }

    if (!stoppedHere(pos)) recordNodeResult(frame, key, best, alphaAtEntry, beta);
    return best;
}

int searchOrQuiesce(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth) {
    return searchChild<NON_PV>(pos, ss, alpha, beta, depth);
}

// Each thread at the split point takes moves from the shared picker and merges its results into
// the record. The mutex is held for both and released only while a move is searched.
template <NodeKind K>
void searchAtSplit(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth) {
    SplitRecord& record = *ss->splitPoint;
    MoveOrderer standIn(record.picker);
    NodeFrame frame = splitLoopFrame(pos, ss, depth, vek::inCheck(pos.state()), record.threatMove);

    std::unique_lock<std::mutex> lock(record.mutex);
    while (record.bestValue < beta && !cutoffOnChain(threadPool, pos.threadIndex)) {
        const Move move = standIn.nextMove();
        if (move == MOVE_NONE) break;
        if (move == ss->excludedMove) continue;
        const int moveCount = ++record.moveCount;
        // Other threads may have raised alpha since the last move, so a PV node reads it afresh
        // under the lock.
        if (K == PV) alpha = record.alpha;
        const int best = record.bestValue;
        lock.unlock();

        const MoveResult result = searchMove<K>(frame, move, moveCount, alpha, beta, best, nodePvWindow(moveCount, alpha));

        lock.lock();
        // A result cut short by a stop or a cut-off above says nothing.
        if (result.kind == MoveResult::SKIPPED || stoppedHere(pos)) continue;
        const int value = result.value;
        if (value <= record.bestValue) continue;
        record.bestValue = value;
        // Compared with the record's alpha, not the one this search began with, because another
        // thread may have raised it meanwhile. A pruned move's futility value can raise bestValue
        // but never sets the best move.
        if (result.kind == MoveResult::SEARCHED && value > record.alpha) {
            record.stack->bestMove = move;
            if (K == PV && value < beta) record.alpha = value;
            if (value == SCORE_MATE - 1 - ss->ply) record.stack->mateKiller = move;
        }
        if (value >= beta) record.cutoff.store(true, std::memory_order_relaxed);
    }
    // The mutex is still held here; the lock releases it when the function returns.
    leaveSplitRecord(record, pos.threadIndex, pos.nodes);
}

// The template bodies exist only here, so callers in other translation units link against these
// instantiations.
template MoveResult searchMove<PV>(NodeFrame&, Move, int, int, int, int, PvWindow);
template MoveResult searchMove<NON_PV>(NodeFrame&, Move, int, int, int, int, PvWindow);
template int searchNode<PV>(SearchPosition&, SearchStackEntry*, int, int, int);
template int searchNode<NON_PV>(SearchPosition&, SearchStackEntry*, int, int, int);
template void searchAtSplit<PV>(SearchPosition&, SearchStackEntry*, int, int, int);
template void searchAtSplit<NON_PV>(SearchPosition&, SearchStackEntry*, int, int, int);

}  // namespace vek
