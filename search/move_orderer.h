// The move picker of one node: it hands out the node's moves one at a time in
// stages, generating each stage's moves only when the stage is reached. Also
// the exchange-sign test and the test whether a move answers a threat.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "movegen/scored_move.h"
#include "search/history.h"
#include "search/search_position.h"
#include "search/search_stack.h"

namespace vek {

enum MovePhase : int32_t {
    TT_MOVES = 0,       // the table move, then the mate killer
    GOOD_CAPTURES = 1,  // captures and non-capturing promotions that do not lose too much
    KILLERS = 2,        // killer 1, then killer 2
    QUIETS = 3,         // the other moves, by history
    BAD_CAPTURES = 4,   // the captures that phase 1 set aside, by exchange value
    EVASIONS = 5,       // every answer to a check
    QCAPTURES = 6,      // captures and non-capturing promotions of the quiescence search
    QCHECKS = 7,        // quiet checks of the quiescence search
    STOP = 8,           // nothing more
    SHARED_PICKER = 9,  // a split point's stand-in: the moves come from the shared picker
};

// By Ptype: what a capture of the kind is worth to the ordering, and how
// much moving the kind costs it.
inline constexpr int32_t VICTIM_VALUE[16] = {0,    0,   768, 768, 768, 768,  1472, 1664,
                                             12800, 768, 128, 512, 512, 704, 1024, 1216};
inline constexpr int32_t ATTACKER_RANK[16] = {0, 0, 4, 8, 12, 16, 24, 26, 18, 26, 2, 6, 10, 14, 20, 22};

// 1 for a drop or a capture of a piece worth no less than the mover;
// otherwise the exchange value for the mover (a pawn is 256).
int exchangeSign(const BoardState& st, Move move);

// Whether the move spoils the threat (a move of the opponent on this board):
// the threatened piece moves away, the move defends the target of a capture by
// a piece worth no less, or the move blocks a sliding threat without loss.
bool answersThreat(const BoardState& st, Move move, Move threat);

inline int exchangeSign(const SearchPosition& p, Move move) { return exchangeSign(p.state(), move); }
inline bool answersThreat(const SearchPosition& p, Move move, Move threat) {
    return answersThreat(p.state(), move, threat);
}

class MoveOrderer {
public:
    // The main search: depth in half plies; the entry gives the killers, the
    // mate killer and the static value. A PV node passes -SCORE_INFINITE as
    // beta, so it never lowers the capture threshold.
    MoveOrderer(const SearchPosition& position, Move ttMove, int depth, HistoryTable& history,
                const SearchStackEntry& entry, int beta);
    // The quiescence search: quiet checks while depth >= -2.
    MoveOrderer(const SearchPosition& position, Move ttMove, int depth, HistoryTable& history);
    // A split point's stand-in for a helping thread: forwards every call to the
    // shared picker, which the caller guards with the split point's lock.
    explicit MoveOrderer(MoveOrderer* shared);
    MoveOrderer(const MoveOrderer&) = delete;
    MoveOrderer& operator=(const MoveOrderer&) = delete;

    // The next move, or MOVE_NONE from now on. Table moves and killers are
    // tested against the board; generated moves are not tested again.
    Move nextMove();

    // The phase of the move last handed out.
    MovePhase phase() const { return MovePhase(phase_); }

private:
    // The common start: no killers, no mate killer yet.
    MoveOrderer(const SearchPosition& position, Move ttMove, HistoryTable& history);
    void start(const uint8_t* phases);
    void enterPhase(int phase);
    void scoreMoves();
    void scoreCaptures();
    void sortQuiets();
    ScoredMove takeBest(bool lastAmongEqual);
    const BoardState& state() const { return position->state(); }
    Move ttMove() const { return tableMoves[0].move; }
    Move mateKiller() const { return tableMoves[1].move; }

    const SearchPosition* position;
    HistoryTable* history;
    MoveOrderer* shared = nullptr;
    ScoredMove tableMoves[2] = {};  // the table move, then the mate killer
    ScoredMove killers[2] = {};
    int32_t captureThreshold = 0;
    int32_t phase_ = STOP;
    bool inCheck = false;
    const uint8_t* phaseCursor = nullptr;
    ScoredMove* cur = nullptr;
    ScoredMove* end = nullptr;
    ScoredMove* quietSortedEnd = nullptr;  // the rest of the quiet moves is sorted on reaching it
    // Bad captures fill the slots that the capture phase has already handed
    // out, from the bottom up, so they can never meet the captures still to
    // come; the quiet moves are generated after them.
    ScoredMove* badCaptureEnd = nullptr;
    // Every legal move, plus the mating pawn drop that the generators keep.
    ScoredMove moves[MAX_MOVES + 1];
};

}  // namespace vek
