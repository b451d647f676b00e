// The position the search works on: a board state with the key history that
// repetition detection needs, a chain of per-move state records, per-side
// check counters, the current evaluation object and the thread's node count.
// Inside the tree moves are copy-make: the board state is copied into a slot
// of the searching frame and the evaluation object into the next slot of the
// thread's evaluation stack; unmaking only steps the pointers back. The
// evaluation slot of a move is filled only when first needed (its value, a
// further move, a split): many nodes end on the table or a mate test first.
#pragma once

#include <cstdint>
#include <new>

#include "board/board_state.h"
#include "board/move.h"
#include "search/position_keys.h"

namespace vek {

class OpenMidEndingEval;

struct StateRecord {
    int32_t keyCount = 0;        // earlier positions in keyHistory; the slot the next move fills
    int32_t pliesSinceNull = 0;  // moves since the last null move or the set-up
    PositionKey key = 0;
    uint8_t captured = 0;        // kind taken by the move that led here
    StateRecord* previous = nullptr;
    // Both sides' check counters as they were before the move, restored on
    // unmaking it (one saved value per position, so recursion cannot clobber it).
    int32_t savedChecks[2] = {};
};

inline constexpr int KEY_HISTORY_SIZE = 220;
// The front end keeps this many earlier keys of the game at the root.
inline constexpr int GAME_HISTORY_KEPT = 16;

// Room for the board state a search move copies, left unset until the move
// fills it: the search makes one per move and would otherwise pay for a
// board state's start-up values each time.
class BoardStateSlot {
public:
    BoardStateSlot() {}
    BoardState& copyOf(const BoardState& st) { return *new (bytes) BoardState(st); }

private:
    alignas(BoardState) unsigned char bytes[sizeof(BoardState)];
};

// What the null move changes in place and gives back.
struct NullMoveUndo {
    StateRecord record;
    int32_t checks = 0;  // the passing side's check counter
};

class SearchPosition {
public:
    BoardState ownState;  // the root of the copy-make chain
    BoardState* currentState = &ownState;
    int32_t consecutiveChecks[2] = {};  // per side: its latest moves in a row that gave check
    // A slot of the thread's evaluation stack; its contents may lag one move
    // behind the board: read it through evaluation().
    OpenMidEndingEval* eval = nullptr;
    OpenMidEndingEval* evalEnd = nullptr;  // one past that stack's last slot, set with it
    PositionKey keyHistory[KEY_HISTORY_SIZE] = {};
    StateRecord rootRecord;
    int32_t gamePly = 0;  // plies of the game before the root; read by the time planner
    int32_t threadIndex = 0;
    uint64_t nodes = 0;
    StateRecord* currentRecord = &rootRecord;

    SearchPosition() = default;
    // The per-thread copy: rooted at the source's current position with its
    // whole key history, no nodes and no evaluation object yet.
    SearchPosition(const SearchPosition& source, int threadIndex);
    SearchPosition(const SearchPosition&) = delete;
    SearchPosition& operator=(const SearchPosition&) = delete;

    const BoardState& state() const { return *currentState; }
    Side sideToMove() const { return currentState->sideToMove; }
    PositionKey key() const { return currentRecord->key; }

    // A move (or a pass) outside the tree, made in place; the record becomes
    // the current one and must outlive its use. The evaluation is not touched.
    void makeMoveWithHistory(Move move, StateRecord& record);
    // Makes the current position the root: own state, own record.
    void rebaseToCurrentState();
    // The search's move: the board state is copied into the slot and follows
    // the move; the evaluation takes the next stack slot, to be filled from
    // the previous one when first needed. The child's table cluster starts
    // loading as soon as its key is known.
    void makeSearchMove(Move move, StateRecord& record, BoardState& slot, bool givesCheck);
    void makeSearchMove(Move move, StateRecord& record, BoardStateSlot& slot, bool givesCheck);
    void unmakeSearchMove();
    // The search's null move, made in place on the current board state and
    // record: the side to move passes. The evaluation object is copied to the
    // next stack slot with its value marked not computed.
    void makeNullMove(NullMoveUndo& undo);
    void unmakeNullMove(const NullMoveUndo& undo);

    // The current position's evaluation object, brought up to date.
    OpenMidEndingEval& evaluation() {
        settleEvaluation();
        return *eval;
    }
    // Fills the current evaluation slot if the move to it is still pending.
    void settleEvaluation() {
        if (evalPending) fillEvaluation();
    }

private:
    bool evalPending = false;  // the slot at eval still waits for the move below
    Move pendingMove{};

    // A search move: the position's count and its thread's.
    void countNode();
    void pushRecord(Move move, StateRecord& record);
    // What both search moves do first: the pending update, the counts, the
    // record and the child's table prefetch.
    void beginSearchMove(Move move, StateRecord& record);
    // The rest of a search move once the slot holds the copied board state.
    void playOnCopy(Move move, BoardState& slot, bool givesCheck);
    // Appends the key to the history; a full history records nothing and
    // hides the earlier keys from the repetition test instead.
    void appendKey(StateRecord& record, PositionKey key);
    // Steps to the next slot of the evaluation stack, linked to the one below.
    void takeNextEvaluationSlot();
    // Copies the evaluation object to the next slot, for the other side to move.
    void pushEvaluation();
    // The pending slot: the previous slot's copy, then the pending move's update.
    void fillEvaluation();
    // The previous slot's object copied into the current one, for the other side to move.
    void copyPreviousEvaluation();
};

}  // namespace vek
