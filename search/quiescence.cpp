/*
 * Settles a position at the horizon, first by cheap answers (a mate in one, a repetition, a table
 * entry, a static value that already reaches beta) and only then by trying moves. The move loop
 * skips what looks hopeless in non-PV nodes and recurses with the window negated and swapped,
 * gathering the outcome in best and ss->bestMove. If the loop stays below beta, a mate-by-checks
 * solver may still overturn the result. What remains goes to the transposition table, unless a
 * stop or a cut-off above made it meaningless.
 */
#include <algorithm>
#include <cassert>
#include <array>

#include "movegen/exchange.h"
#include "search/move_orderer.h"
#include "search/node_search.h"
#include "search/position_moves.h"
#include "search/search_eval.h"
#include "search/search_flags.h"
#include "search/search_poll.h"

namespace vek {

namespace {

// What a capture can add to the static value at most: the victim's exchange
// value, by the kind on the destination (0 for none); and what a promotion
// adds, by the kind before it.
constexpr std::array<int32_t, 16> byKind(int32_t ExchangeKindValues::*field) {
    // Zero-filled first, so a kind without an entry in EXCHANGE_KIND_VALUES adds nothing.
    std::array<int32_t, 16> t{};
    for (const ExchangeKindValues& e : EXCHANGE_KIND_VALUES) t[e.kind] = e.*field;
    return t;
}
constexpr std::array<int32_t, 16> CAPTURE_GAIN = byKind(&ExchangeKindValues::value);
constexpr std::array<int32_t, 16> GAIN_OF_PROMOTING = byKind(&ExchangeKindValues::promotionGain);
// EMPTY has to give 0 because the futility sum below looks up the captured kind for non-captures
// too.
static_assert(CAPTURE_GAIN[EMPTY] == 0 && CAPTURE_GAIN[KING] == 25600 && CAPTURE_GAIN[PPAWN] == 896);
static_assert(GAIN_OF_PROMOTING[PAWN] == 640 && GAIN_OF_PROMOTING[SILVER] == 64 && GAIN_OF_PROMOTING[GOLD] == 0);

// Stand-pat margin of the futility values, and of skipped quiet checks.
constexpr int QUIESCENCE_FUTILITY_MARGIN = 128;
constexpr int QUIET_CHECK_MARGIN = 32;
// Quiet checks are generated down to this depth.
constexpr int QUIET_CHECK_DEPTH = -2;

}  // namespace

// Reads the parent's entry, ss - 1, for the ply and the move that led here, so the caller must
// have set both. The result is not clamped to the window: it may lie below alpha or above beta.
template <NodeKind K>
int quiesce(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth) {
    ss->currentMove = ss->bestMove = MOVE_NONE;
    const int ply = ss->ply = (ss - 1)->ply + 1;
    assert(ply <= MAX_SEARCH_PLY + 1);
    const BoardState& st = pos.state();
    if (attacksOpponentKing(st)) return SCORE_MATE;
    const bool inCheck = vek::inCheck(st);
    // Subtracting the ply makes nearer mates score higher: one found at ply 3 beats one at ply 5
    // by 2.
    if (!inCheck && findMateInOne(st, ss->bestMove)) return SCORE_MATE - ply;

    pollAtNodeEntry(pos);
    if (stoppedHere(pos) || ply > MAX_SEARCH_PLY) return drawScore(st.sideToMove);
    int score;
    if (repetitionScore(pos, ply, SCORE_MATE - 1, score)) return score;

    // Alpha rises below, by the static value and by moves; the stored bound must be judged against
    // the window as it came in.
    const int alphaAtEntry = alpha;
    // Entries fall into two classes by the moves tried: depths 0 and -2, or any node in check,
    // count as -2; depths -4, -6 and so on count as -4, as quiet checks were left out.
    const int tableDepth = depth >= QUIET_CHECK_DEPTH || inCheck ? -2 : -4;
    const PositionKey key = pos.key();
    const std::optional<TranspositionEntry> entry = transpositionTable.probe(key);
    const Move ttMove = entry ? decodeCompactMove(entry->move, st) : MOVE_NONE;
    if (K == NON_PV && entry && tableCutsNonPv(*entry, tableValue(*entry, ply), tableDepth, beta)) {
        ss->bestMove = ttMove;
        return tableValue(*entry, ply);
    }

    int best, futilityBase;
    if (inCheck) {
        ss->eval = ss->evalMargin = SCORE_NONE;
        // No stand-pat in check, since passing is not an option. The value also serves as a mark:
        // if it survives the loop, no evasion was searched.
        best = futilityBase = -SCORE_INFINITE;
    } else {
        if (!staticValueFromTable(entry ? &*entry : nullptr, ss)) ss->eval = searchEval(pos, ss->evalMargin);
        updateGains(ss);
        best = ss->eval;
        if (best >= beta) {
            // An existing entry is left alone, as it may hold a move or a deeper result that this
            // bare static bound lacks.
            if (!entry)
                transpositionTable.store(key, scoreToTable(best, ply), BOUND_LOWER, NO_DEPTH, 0, ss->eval,
                                         ss->evalMargin);
            return best;
        }
        // A null window needs no such step: best < beta = alpha + 1 already means best <= alpha.
        if (K == PV) alpha = std::max(alpha, best);
        futilityBase = ss->eval + ss->evalMargin + QUIESCENCE_FUTILITY_MARGIN;
    }

    MoveOrderer picker(pos, ttMove, depth, historyTable);
    const bool prunable = K == NON_PV && depth < 0 && futilityBase < beta;
    while (alpha < beta && !cutoffOnChain(threadPool, pos.threadIndex)) {
        const Move move = picker.nextMove();
        if (move == MOVE_NONE) break;
        const bool givesCheck = isCheckingMove(pos, move);
        if (K == NON_PV && move != ttMove) {
            if (!inCheck && !givesCheck) {
                const int futilityValue = futilityBase + CAPTURE_GAIN[move.capturedPtype()] +
                                          (move.isPromotion() ? GAIN_OF_PROMOTING[move.ptype()] : 0);
                // With a static value of 100 and margin 0 the base is 228; taking a PPAWN gives
                // 1124, so at alpha 1200 the move is skipped and best rises to 1124, still below
                // alpha.
                if (futilityValue < alpha) {
                    best = std::max(best, futilityValue);
                    continue;
                }
                if (prunable && exchangeValue(st, move) <= 0) {
                    best = std::max(best, futilityBase);
                    continue;
                }
            }
            // In check, a capture, or any evasion while mated, is always tried.
            if (!(inCheck && (move.isCapture() || best <= -SCORE_MATE_THRESHOLD))) {
                // In check this is reached only once some evasion has avoided mate, so skipping
                // losing ones cannot make the node look mated.
                if (exchangeSign(pos, move) < 0) continue;
                if (!inCheck && givesCheck && !move.isCapture() && !move.isPromotion() &&
                    ss->eval + QUIET_CHECK_MARGIN < beta) {
                    // For a static value of 100 the bound is 132: at beta 150 the check is
                    // skipped, at beta 130 it is searched.
                    best = std::max(best, ss->eval + QUIET_CHECK_MARGIN);
                    continue;
                }
            }
        }

        // The children read this node's move (its origin, its kind) for their
        // own tests.
        ss->currentMove = move;
        StateRecord record;
        BoardStateSlot slot;
        pos.makeSearchMove(move, record, slot, givesCheck);
        const int value = -quiesce<K>(pos, ss + 1, -beta, -alpha, depth - DEPTH_ONE_PLY);
        pos.unmakeSearchMove();
        if (value > best) {
            best = value;
            if (value > alpha) {
                alpha = value;
                ss->bestMove = move;
            }
        }
    }

    // A split point above cut off: what this node saw is thrown away.
    if (cutoffOnChain(threadPool, pos.threadIndex)) return best;

    // Tried last, only where the moves failed to reach beta and quiet checks were still allowed.
    if (best < beta && depth >= QUIET_CHECK_DEPTH && mateByChecksWorthTrying(st, (ss - 1)->currentMove) &&
        solveMateByChecks(MATE_BY_CHECKS_DEPTH, st, ss->bestMove))
        return SCORE_MATE - 2 - ply;

    // No evasion means mate, a loss for the side to move, except after a pawn drop: mating that
    // way is illegal in shogi, so the score turns into a win.
    if (inCheck && best == -SCORE_INFINITE) return isPawnDrop((ss - 1)->currentMove) ? SCORE_MATE - ply : ply - SCORE_MATE;

    // After a stop the children returned the draw value: nothing to keep.
    if (!searchFlags.stop)
        transpositionTable.store(key, scoreToTable(best, ply), boundOf(best, alphaAtEntry, beta), tableDepth,
                                 encodeCompactMove(ss->bestMove), ss->eval, ss->evalMargin);
    return best;
}

// The template's body is visible only here, so other files can link just to the kinds instantiated
// below.
template int quiesce<PV>(SearchPosition&, SearchStackEntry*, int, int, int);
template int quiesce<NON_PV>(SearchPosition&, SearchStackEntry*, int, int, int);

}  // namespace vek
