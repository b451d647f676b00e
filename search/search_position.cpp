/*
 * Carries a position through game moves, search moves and null moves. A search move runs in two
 * steps, beginSearchMove on the old board and playOnCopy on the copied one, because the new key
 * and a pending evaluation update both read the board as it stood before the move. Board state,
 * record, check counters and evaluation slot advance together, so makes and unmakes must pair in
 * reverse order. Moves made in place by makeMoveWithHistory have no unmake; rebaseToCurrentState
 * drops the chain behind them.
 */
#include "search/search_position.h"

#include <cassert>
#include <cstring>

#include "board/make_move.h"
#include "eval/evaluation.h"
#include "eval/update_eval.h"
#include "search/thread_pool.h"
#include "search/transposition_table.h"

namespace vek {

namespace {

// The mover's count on the king of the side now to move.
bool moverGaveCheck(const BoardState& after) {
    const Side mover = opponent(after.sideToMove);
    return after.countOf(mover, after.kingSquare(after.sideToMove)) != 0;
}

}  // namespace

// Until the rebase in the body, the state and record pointers still aim into the source, so the
// source must not change meanwhile. With eval null the copy can already make moves, on the board
// alone.
SearchPosition::SearchPosition(const SearchPosition& source, int index)
    : ownState(source.ownState),
      currentState(source.currentState),
      eval(nullptr),
      rootRecord(source.rootRecord),
      gamePly(source.gamePly),
      threadIndex(index),
      nodes(0),
      currentRecord(source.currentRecord) {
    std::memcpy(consecutiveChecks, source.consecutiveChecks, sizeof consecutiveChecks);
    std::memcpy(keyHistory, source.keyHistory, sizeof keyHistory);
    // The source's current state and record become this copy's root.
    rebaseToCurrentState();
}

void SearchPosition::pushRecord(Move move, StateRecord& record) {
    const StateRecord& old = *currentRecord;
    record.keyCount = old.keyCount;
    record.pliesSinceNull = old.pliesSinceNull;
    record.key = old.key;
    record.previous = currentRecord;
    std::memcpy(record.savedChecks, consecutiveChecks, sizeof consecutiveChecks);
    currentRecord = &record;

    // The old key goes into the slot numbered by the old count. Siblings start from the same count
    // and overwrite it, so unmaking never has to clean the history.
    appendKey(record, old.key);
    record.captured = move.capturedPtype();
    record.key = keyAfterMove(record.key, currentState->sideToMove, move);
}

void SearchPosition::appendKey(StateRecord& record, PositionKey key) {
    // With 219 keys stored, the next one fills slot 219 and the count becomes 220; the one after
    // that is dropped and pliesSinceNull returns to 0.
    if (record.keyCount < KEY_HISTORY_SIZE) {
        keyHistory[record.keyCount] = key;
        record.keyCount += 1;
        record.pliesSinceNull += 1;
    } else {
        record.pliesSinceNull = 0;
    }
}

void SearchPosition::takeNextEvaluationSlot() {
    assert(eval + 1 < evalEnd && "evaluation stack full");
    ++eval;
    eval->progressLink = eval - 1;
}

void SearchPosition::pushEvaluation() {
    takeNextEvaluationSlot();
    copyPreviousEvaluation();
}

void SearchPosition::copyPreviousEvaluation() {
    OpenMidEndingEval* const parent = eval - 1;
    *eval = *parent;
    // The copy above replaced the link with the parent's own, so it is set again.
    eval->progressLink = parent;
    eval->sideToMove = opponent(eval->sideToMove);
}

void SearchPosition::fillEvaluation() {
    evalPending = false;
    copyPreviousEvaluation();
    // The board already shows the position after the pending move, while the slot still holds the
    // parent's evaluation.
    updateEvalAfterMove(*eval, *currentState, pendingMove);
}

void SearchPosition::makeMoveWithHistory(Move move, StateRecord& record) {
    ++nodes;
    pushRecord(move, record);
    BoardState& st = *currentState;
    // Read before the move: the side to move flips below, and the counter belongs to the side that
    // moved.
    const Side mover = st.sideToMove;
    if (move.word & 0xffff) {
        makeMove(st, move);
    } else {
        st.sideToMove = opponent(mover);
        clearChangeSets(st);
    }
    int32_t& checks = consecutiveChecks[sideIndex(mover)];
    checks = moverGaveCheck(st) ? checks + 1 : 0;
}

void SearchPosition::rebaseToCurrentState() {
    // Copying the record and clearing its link leaves no pointer to the caller's records, which
    // may then go away. The key history stays, so earlier positions still count.
    rootRecord = *currentRecord;
    rootRecord.previous = nullptr;
    currentRecord = &rootRecord;
    if (currentState != &ownState) ownState = *currentState;
    ownState.previousState = nullptr;
    currentState = &ownState;
}

void SearchPosition::countNode() {
    ++nodes;
    countNodeMade(threadPool, threadIndex);
}

void SearchPosition::beginSearchMove(Move move, StateRecord& record) {
    // A pending update reads the board, which the move is about to leave; a
    // walk without the evaluation (eval null) leaves it pending.
    if (eval) settleEvaluation();
    countNode();
    pushRecord(move, record);
    // The child probes the table first: its cluster loads while the move is made.
    transpositionTable.prefetch(record.key);
}

void SearchPosition::makeSearchMove(Move move, StateRecord& record, BoardState& slot, bool givesCheck) {
    beginSearchMove(move, record);
    slot = *currentState;
    playOnCopy(move, slot, givesCheck);
}

void SearchPosition::makeSearchMove(Move move, StateRecord& record, BoardStateSlot& slot, bool givesCheck) {
    beginSearchMove(move, record);
    playOnCopy(move, slot.copyOf(*currentState), givesCheck);
}

void SearchPosition::playOnCopy(Move move, BoardState& slot, bool givesCheck) {
    slot.previousState = currentState;
    currentState = &slot;

    const Side mover = slot.sideToMove;
    int32_t& checks = consecutiveChecks[sideIndex(mover)];
    checks = givesCheck ? checks + 1 : 0;

    const bool pass = (move.word & 0xffff) == 0;
    if (pass) {
        clearChangeSets(slot);
        slot.sideToMove = opponent(mover);
    } else {
        makeMove(slot, move);
    }
    if (!eval) return;
    if (pass) {
        pushEvaluation();
        // The copied value was cached for the parent, with the other side to move.
        eval->cachedValue = EVAL_NOT_COMPUTED;
        return;
    }
    takeNextEvaluationSlot();
    pendingMove = move;
    evalPending = true;
}

void SearchPosition::makeNullMove(NullMoveUndo& undo) {
    // The pass changes the board state in place, which a pending update reads.
    if (eval) settleEvaluation();
    StateRecord& record = *currentRecord;
    BoardState& st = *currentState;
    int32_t& checks = consecutiveChecks[sideIndex(st.sideToMove)];
    undo.record = record;
    undo.checks = checks;
    const PositionKey key = record.key;
    appendKey(record, key);
    record.key = key ^ sideKey;
    // Comes after appendKey, which would otherwise leave the count one higher than before the pass
    // instead of 0.
    record.pliesSinceNull = 0;
    checks = 0;
    st.sideToMove = opponent(st.sideToMove);
    clearChangeSets(st);
    if (!eval) return;
    pushEvaluation();
    eval->cachedValue = EVAL_NOT_COMPUTED;
}

void SearchPosition::unmakeNullMove(const NullMoveUndo& undo) {
    if (eval) --eval;
    BoardState& st = *currentState;
    st.sideToMove = opponent(st.sideToMove);
    // The side has been flipped back by now, so the index names the side that passed.
    consecutiveChecks[sideIndex(st.sideToMove)] = undo.checks;
    *currentRecord = undo.record;
}

void SearchPosition::unmakeSearchMove() {
    // The slot below was filled before the move was made.
    if (eval) {
        --eval;
        // A move whose slot was never filled is simply forgotten; the slot below was settled
        // before that move began.
        evalPending = false;
    }
    // Must precede the step back, since the saved counters sit in the record of the move being
    // unmade.
    std::memcpy(consecutiveChecks, currentRecord->savedChecks, sizeof consecutiveChecks);
    currentRecord = currentRecord->previous;
    currentState = currentState->previousState;
}

}  // namespace vek
