/*
 * Hands out one node's moves stage by stage, and judges exchanges and threats. A constructor picks
 * a phase list by check and depth, and start enters its first phase; nextMove then draws from
 * cur..end and, once that is empty, has enterPhase fill the range for the next phase. The
 * generated phases share the moves array, so their order matters: captures are used up before
 * quiet moves are generated, and captures set aside stay at the bottom until their own phase.
 * Table moves and killers stay in their slots so that later phases can skip them.
 */
#include "search/move_orderer.h"

#include <algorithm>
#include <bit>

#include "board/rule_checks.h"
#include "board/tables.h"
#include "movegen/exchange.h"
#include "search/position_moves.h"
#include "search/square_lines.h"

namespace vek {

namespace {

// Each list must end in STOP, since nextMove advances the cursor without any other bound.
constexpr uint8_t EVASION_PHASES[] = {TT_MOVES, EVASIONS, STOP};
constexpr uint8_t MAIN_PHASES[] = {TT_MOVES, GOOD_CAPTURES, KILLERS, QUIETS, BAD_CAPTURES, STOP};
constexpr uint8_t QUIESCENCE_CHECK_PHASES[] = {TT_MOVES, QCAPTURES, QCHECKS, STOP};
constexpr uint8_t QUIESCENCE_PHASES[] = {TT_MOVES, QCAPTURES, STOP};

// For a plausible, safe move of a side in check: it ends the check. The
// safety test does not see that a long checker also reaches the square behind
// the king, nor whether a move captures or blocks the checker.
bool endsCheck(const BoardState& st, Move m) {
    const Side side = st.sideToMove;
    const int king = st.kingSquare(side);
    const SquareEffect onKing = st.effects[king];
    const PieceSet checkers = effectPieces(onKing) & st.onBoard[sideIndex(opponent(side))];
    if (m.kindAfterMove() == KING) {
        for (PieceSet sliders = effectLongPieces(onKing) & checkers; sliders;) {
            const int from = st.pieces[popLowestPiece(sliders)].square();
            // Equal directions mean the king retreats along the checker's line, where only its own
            // body shielded the square. A step towards the checker gives the opposite direction
            // and passes.
            if (rayDirection(from, king) == rayDirection(king, m.to())) return false;
        }
        return true;
    }
    // Clearing the lowest bit leaves something only when two or more pieces give check.
    if (checkers == 0 || (checkers & (checkers - 1))) return false;  // a double check needs the king
    const int checker = lowestBit(checkers);
    const int from = st.pieces[checker].square();
    if (m.to() == from) return true;
    // Only a long-range check can be blocked, so a check from a short-range piece fails here
    // unless the move captured it above.
    return (effectLongPieces(onKing) & checkers) && strictlyBetween(from, m.to(), king);
}

// A move from the table or another node: on the board, plausible, not
// leaving the king attacked (a mating pawn drop passes, as generated ones do).
bool usableOnBoard(const BoardState& st, Move m, bool inCheck) {
    if ((m.word & 0xff) == 0) return false;  // none, or a pass
    if (!isPlausibleMove(st, m) || !isSafeMove(st, m)) return false;
    return !inCheck || endsCheck(st, m);
}

// Highest score first; equal scores keep their order.
void sortDescending(ScoredMove* first, ScoredMove* last) {
    // Insertion sort from the second element; the added comparison keeps an empty range from being
    // stepped past its end.
    for (ScoredMove* p = first + (first != last); p < last; ++p) {
        const ScoredMove x = *p;
        ScoredMove* q = p;
        for (; q != first && (q - 1)->score < x.score; --q) *q = *(q - 1);
        *q = x;
    }
}

}  // namespace

int exchangeSign(const BoardState& st, Move m) {
    // The 1 is only a sign, not an amount, and spares the exchange calculation; callers may
    // compare the result with zero or a negative threshold but not read a gain from it.
    if (m.isDrop() || VICTIM_VALUE[m.capturedPtype()] >= VICTIM_VALUE[m.ptype()]) return 1;
    return exchangeValue(st, m);
}

bool answersThreat(const BoardState& st, Move m, Move threat) {
    if (!isValidMove(threat)) return false;
    const int moveTo = m.to(), threatFrom = threat.from(), threatTo = threat.to();
    if (m.from() == threatTo) return true;

    if (threat.isCapture() &&
        VICTIM_VALUE[st.board[threatFrom].ptype()] >= VICTIM_VALUE[st.board[threatTo].ptype()]) {
        // The moved piece is judged by its kind after the move, so a promotion defends with its
        // new reach. Bit 0 marks a direct reach; otherwise a nonzero value holds the step of a
        // long direction in its upper bits.
        const int32_t reach = ptypeEffect(makePtypeO(m.side(), m.kindAfterMove()), xyIndexOf(moveTo, threatTo));
        if (reach & 1) return true;  // one step, or the first square of a long direction
        if (reach != 0) {
            // The capturing piece leaves its square: a defender behind it
            // along the line sees through.
            const int step = reach >> 1;
            int s = moveTo + step;
            while (s != threatTo && (s == threatFrom || st.board[s].isEmpty())) s += step;
            if (s == threatTo) return true;
        }
    }
    // A dropped piece travels along no line, so there is nothing to block. The exchange test comes
    // last and runs only for a move that really lands between the two squares.
    return !threat.isDrop() && strictlyBetween(threatFrom, moveTo, threatTo) && exchangeSign(st, m) >= 0;
}

MoveOrderer::MoveOrderer(const SearchPosition& p, Move ttMove, HistoryTable& table)
    : position(&p), history(&table), inCheck(vek::inCheck(p.state())) {
    tableMoves[0].move = ttMove;
    tableMoves[1].move = killers[0].move = killers[1].move = MOVE_NONE;
    badCaptureEnd = moves;
}

MoveOrderer::MoveOrderer(const SearchPosition& p, Move ttMove, int depth, HistoryTable& table,
                         const SearchStackEntry& entry, int beta)
    : MoveOrderer(p, ttMove, table) {
    if (inCheck) {
        start(EVASION_PHASES);
        return;
    }
    // TT_MOVES does not compare its two slots, so a mate killer equal to the table move would be
    // handed out twice.
    tableMoves[1].move = entry.mateKiller == ttMove ? MOVE_NONE : entry.mateKiller;
    killers[0].move = entry.killers[0];
    killers[1].move = entry.killers[1];
    // Near the leaves and well below beta, captures that lose up to 128, half a pawn, still count
    // as good. With beta 500 and a static value of 300, 300 < 372 lowers the threshold.
    if (depth < 6 && entry.eval < beta - 128) captureThreshold = -128;
    start(MAIN_PHASES);
}

MoveOrderer::MoveOrderer(const SearchPosition& p, Move ttMove, int depth, HistoryTable& table)
    : MoveOrderer(p, ttMove, table) {
    if (inCheck) {
        start(EVASION_PHASES);
    } else if (depth >= -2) {
        start(QUIESCENCE_CHECK_PHASES);
    } else {
        // This deep only captures and promotions are searched, so a quiet table move is dropped
        // before it can be handed out.
        if (!ttMove.isCapture() && !ttMove.isPromotion()) tableMoves[0].move = MOVE_NONE;
        start(QUIESCENCE_PHASES);
    }
}

MoveOrderer::MoveOrderer(MoveOrderer* source)
    : position(source->position), history(source->history), shared(source), phase_(SHARED_PICKER) {}

void MoveOrderer::start(const uint8_t* phases) {
    phaseCursor = phases;
    enterPhase(*phaseCursor);
}

void MoveOrderer::enterPhase(int phase) {
    phase_ = phase;
    switch (phase) {
        case TT_MOVES:
            cur = tableMoves;
            end = tableMoves + 2;
            break;
        case GOOD_CAPTURES:
        case QCAPTURES:
            cur = moves;
            end = generateCaptures(*position, moves);
            scoreCaptures();
            break;
        case KILLERS:
            cur = killers;
            end = killers + 2;
            break;
        case QUIETS:
            cur = badCaptureEnd;
            end = generateNonCaptures(*position, cur);
            sortQuiets();
            break;
        case BAD_CAPTURES:
            cur = moves;
            end = badCaptureEnd;
            break;
        case EVASIONS:
            cur = moves;
            end = generateEvasions(*position, moves);
            // A single evasion needs no order, so its exchange test is skipped; takeBest never
            // compares its score.
            if (end - cur > 1) scoreMoves();
            break;
        case QCHECKS:
            cur = moves;
            end = generateQuietChecks(*position, moves);
            break;
        default:
            // The empty range makes nextMove return MOVE_NONE again on every further call after
            // STOP.
            cur = end = moves;
            break;
    }
}

void MoveOrderer::scoreCaptures() {
    for (ScoredMove* p = cur; p != end; ++p) {
        const Move m = p->move;
        // The victim decides and the attacker only breaks ties: ranks reach 26, while distinct
        // victim values lie at least 64 apart. A victim of 768 scores 766 against rank 2 and 742
        // against rank 26, both above any victim of 704.
        p->score = VICTIM_VALUE[m.capturedPtype()] - ATTACKER_RANK[m.ptype()] + m.isPromotion();
    }
}

void MoveOrderer::scoreMoves() {
    const BoardState& st = state();
    for (ScoredMove* p = cur; p != end; ++p) {
        const Move m = p->move;
        const int sign = exchangeSign(st, m);
        // The offset of 2000 matches HISTORY_LIMIT and makes three bands. A losing move with
        // exchange value -256 gets -2256, below every counter; a sound capture of a 128 piece by
        // rank 22 gets 2106, above every counter.
        if (sign < 0)
            p->score = sign - 2000;
        else if (m.isCapture())
            p->score = VICTIM_VALUE[m.capturedPtype()] - ATTACKER_RANK[m.ptype()] + 2000;
        else
            p->score = history->value(m);
    }
}

// Moves with a positive history first, sorted; the rest waits until reached.
void MoveOrderer::sortQuiets() {
    // The scores are copied once here, so later history updates by any thread do not disturb the
    // order within this node.
    for (ScoredMove* p = cur; p != end; ++p) p->score = history->value(p->move);
    ScoredMove* front = cur;
    ScoredMove* back = end;
    for (;;) {
        while (front < back && front->score > 0) ++front;
        while (front < back && (back - 1)->score <= 0) --back;
        if (front >= back) break;
        // Swaps a non-positive score in front with a positive one at the back. Scores 0, 5, -3, 9
        // become 9, 5, -3, 0, and quietSortedEnd then points at -3.
        std::swap(*front++, *--back);
    }
    sortDescending(cur, front);
    quietSortedEnd = front;
}

// Takes the best of cur..end out, keeping the order of the others; equal
// scores go to the first, or to the last.
ScoredMove MoveOrderer::takeBest(bool lastAmongEqual) {
    ScoredMove* best = cur;
    for (ScoredMove* p = cur + 1; p < end; ++p)
        if (p->score > best->score || (lastAmongEqual && p->score == best->score)) best = p;
    const ScoredMove taken = *best;
    // Shifting the moves before the best one up by a slot keeps their order, which a swap would
    // not: A, B, C with C best becomes C, A, B.
    std::move_backward(cur, best, best + 1);
    *cur++ = taken;
    return taken;
}

Move MoveOrderer::nextMove() {
    for (;;) {
        // This is a loop because a newly entered phase may have no moves at all.
        while (cur == end) {
            if (phase_ == STOP) return MOVE_NONE;
            if (phase_ == SHARED_PICKER) return shared->nextMove();
            enterPhase(*++phaseCursor);
        }
        switch (phase_) {
            case TT_MOVES:
            case KILLERS: {
                // A move that fails is forgotten, so that its generated twin
                // (if any) is not skipped later.
                ScoredMove& entry = *cur++;
                const Move m = entry.move;
                const bool killer = phase_ == KILLERS;
                // Captures and promotions belong to the capture phases, which have already handed
                // them out or set them aside; the other tests stop a move from being tried twice.
                if (killer && (m.isCapture() || m.isPromotion() || m == ttMove() || m == mateKiller() ||
                               (&entry == &killers[1] && m == killers[0].move))) {
                    entry.move = MOVE_NONE;
                    break;
                }
                if (usableOnBoard(state(), m, inCheck)) return m;
                entry.move = MOVE_NONE;
                break;
            }
            case GOOD_CAPTURES: {
                const Move m = takeBest(false).move;
                if (m == ttMove() || m == mateKiller()) break;
                // takeBest has already advanced cur, so storing a rejected capture at
                // badCaptureEnd cannot overwrite one still waiting. Its exchange value replaces
                // the capture score and later orders BAD_CAPTURES.
                const int sign = exchangeSign(state(), m);
                if (sign >= captureThreshold) return m;
                *badCaptureEnd++ = ScoredMove{m, sign};
                break;
            }
            case QUIETS: {
                // True once at most, because cur then moves past the mark. A cut-off among the
                // positive moves saves this second sort; with no positive score it runs on the
                // first call.
                if (cur == quietSortedEnd) sortDescending(cur, end);
                const Move m = (cur++)->move;
                if (m == ttMove() || m == mateKiller() || m == killers[0].move || m == killers[1].move) break;
                return m;
            }
            case BAD_CAPTURES: return takeBest(true).move;  // the latest stored first among equals
            case EVASIONS:
            case QCAPTURES: {
                const Move m = takeBest(false).move;
                // The mate killer needs no test here, since only the main search outside check
                // sets one.
                if (m == ttMove()) break;
                return m;
            }
            case QCHECKS: {
                // Quiet checks carry no scores and come out in the order generated.
                const Move m = (cur++)->move;
                if (m == ttMove()) break;
                return m;
            }
            default: return MOVE_NONE;
        }
    }
}

}  // namespace vek
