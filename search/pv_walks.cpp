/*
 * Walks a line of moves on the position itself, to write it into the table, read it back from
 * there or print the entries along it. Each walk makes its moves one after another, with the undo
 * data in a vector of Frames, and unmakes them all before it returns, so the position ends as it
 * began. The number of moves and the room in the key history limit every walk.
 */
#include "search/pv_walks.h"

#include <ostream>
#include <vector>

#include "board/printers.h"
#include "board/rule_checks.h"
#include "movegen/gives_check.h"
#include "movegen/move_generators.h"
#include "search/repetition.h"
#include "search/score.h"
#include "search/search_eval.h"
#include "search/transposition_table.h"

namespace vek {

namespace {

struct Frame {
    StateRecord record;
    BoardState slot;
};

// Room for one more position on the key history.
bool historyHasRoom(const SearchPosition& p) { return p.currentRecord->keyCount + 1 < KEY_HISTORY_SIZE; }

// The table's move at the position, when it may be played there.
Move tableMove(const SearchPosition& p, const TranspositionEntry& entry) {
    if (entry.move == 0) return MOVE_NONE;
    const Move m = decodeCompactMove(entry.move, p.state());
    // The table may return an entry that does not fit this position, so the move must pass every
    // test, up to full legality, before it is played.
    if (m.to() == 0 || !isValidMove(m) || !isPlausibleMove(p.state(), m) || !isLegalMove(p.state(), m)) return MOVE_NONE;
    return m;
}

void makeLineMove(SearchPosition& p, Frame& frame, Move m) {
    p.makeSearchMove(m, frame.record, frame.slot, isCheckingMove(p.state(), m));
}

// The static value stored with a line move: none in check or without an evaluation object.
void staticValueOf(SearchPosition& p, int& value, int& margin) {
    if (inCheck(p.state()) || !p.eval) {
        value = margin = SCORE_NONE;
        return;
    }
    value = searchEval(p, margin);
}

}  // namespace

void insertPvIntoTable(SearchPosition& p, const Move* pv) {
    // Sized once and never grown, so the frames stay in place while their moves are on the
    // position.
    std::vector<Frame> frames(MAX_PV_MOVES);
    int made = 0;
    for (int i = 0; i < MAX_PV_MOVES && pv[i] != MOVE_NONE; ++i) {
        const auto entry = transpositionTable.probe(p.key());
        // An entry that already holds the line's move is kept with its value and depth; any other
        // is replaced by one without a value.
        if (!entry || decodeCompactMove(entry->move, p.state()) != pv[i]) {
            int value, margin;
            staticValueOf(p, value, margin);
            transpositionTable.store(p.key(), SCORE_NONE, BOUND_NONE, NO_DEPTH, encodeCompactMove(pv[i]), value, margin);
        }
        // The last move is stored but not made, since nothing follows it.
        if (pv[i + 1] == MOVE_NONE || !historyHasRoom(p)) break;
        makeLineMove(p, frames[made++], pv[i]);
    }
    while (made-- > 0) p.unmakeSearchMove();
}

void extractPvFromTable(SearchPosition& p, Move* pv, int index) {
    std::vector<Frame> frames(MAX_PV_MOVES);
    OpenMidEndingEval* const eval = p.eval;
    p.eval = nullptr;  // the line is made without its evaluation
    int made = 0;
    for (;; ++index) {
        const auto entry = transpositionTable.probe(p.key());
        const Move m = entry ? tableMove(p, *entry) : MOVE_NONE;
        // The end mark may land on index MAX_PV_MOVES, so pv needs room for one more entry than
        // that. A draw by repetition does not end the line at index 0 or 1.
        if (m == MOVE_NONE || index >= MAX_PV_MOVES || !historyHasRoom(p) ||
            (index > 1 && findRepetition(p) == Repetition::DRAW)) {
            pv[index] = MOVE_NONE;
            break;
        }
        pv[index] = m;
        makeLineMove(p, frames[made++], m);
    }
    while (made-- > 0) p.unmakeSearchMove();
    // Put back only after the unmakes, so the moves are undone in the same state in which they
    // were made.
    p.eval = eval;
}

void dumpTableAlongPv(SearchPosition& p, std::ostream& os) {
    std::vector<Frame> frames(MAX_PV_MOVES);
    OpenMidEndingEval* const eval = p.eval;
    p.eval = nullptr;
    int made = 0;
    while (const auto entry = transpositionTable.probe(p.key())) {
        os << "tte->value=" << entry->value << std::endl
           << "tte->type=" << int(entry->bound) << std::endl
           << "tte->generation=" << int(entry->generation) << std::endl
           << "tte->depth=" << entry->depth << std::endl
           << "tte->static_value=" << entry->staticValue << std::endl;
        const Move m = tableMove(p, *entry);
        if (m == MOVE_NONE || made >= MAX_PV_MOVES || !historyHasRoom(p) || findRepetition(p) == Repetition::DRAW) break;
        os << "move=" << m << std::endl;
        makeLineMove(p, frames[made++], m);
    }
    while (made-- > 0) p.unmakeSearchMove();
    p.eval = eval;
}

}  // namespace vek
