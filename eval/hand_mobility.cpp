#include "eval/hand_mobility.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

// The count array starts at ptype 8, so the kind must be one that can be held; captured pieces go
// through unpromote first.
template <Side S>
int handCountOf(const BoardState& st, int kind) {
    return st.handCount[sideIndex(S)][kind - 8];
}

constexpr StageValuesPair negated(const StageValuesPair& p) { return {-p.first, -p.second}; }

// ---- Hand combinations ----

// The kinds of a combination index, most significant first, with their strides.
constexpr Ptype COMBINATION_KINDS[6] = {BISHOP, ROOK, GOLD, SILVER, KNIGHT, LANCE};
// Each stride is the product of the radices to its right, so every combination of counts has its
// own index: 5 * 5 * 5 * 5 = 625 for the rook, and 3 * 625 = 1875 for the bishop.
constexpr int COMBINATION_STRIDES[6] = {1875, 625, 125, 25, 5, 1};
// The number of pieces of the kind plus one, since a count may be zero.
constexpr int COMBINATION_RADIX[6] = {3, 3, 5, 5, 5, 5};

// Pawns are left out. One rook and two lances give 625 + 2 = 627.
template <Side S>
int handCombinationIndex(const BoardState& st) {
    int index = 0;
    for (int i = 0; i < 6; ++i) index += COMBINATION_STRIDES[i] * handCountOf<S>(st, COMBINATION_KINDS[i]);
    return index;
}

// Adds source[c'] for every non-empty combination c' whose counts from
// dimension `dim` on are at most the limits (the counts before it fixed in `index`).
void addSubCombinations(const int limits[6], const std::vector<StageValues>& source, int dim, int index,
                        StageValues& sum) {
    // All six counts are fixed here. The empty combination is skipped, so its weight does not leak
    // into every other hand.
    if (dim == 6) {
        if (index != 0) sum += source[index];
        return;
    }
    for (int k = 0; k <= limits[dim]; ++k)
        addSubCombinations(limits, source, dim + 1, index + k * COMBINATION_STRIDES[dim], sum);
}

StageValues sumSubCombinations(const int limits[6], const std::vector<StageValues>& source) {
    StageValues sum{};
    addSubCombinations(limits, source, 0, 0, sum);
    return sum;
}

}  // namespace

// Makes each entry the sum of the weights of all non-empty hands contained in it, so that scoring
// needs a single lookup. Entry 7, one knight and two lances, sums the weights 1, 2, 5, 6 and 7.
void setUpHandCombinationTable(const Weights& weights, StageValues (&table)[HAND_COMBINATION_COUNT]) {
    // The raw weights stay apart from the sums: every entry must add the weights themselves, not
    // sums already formed.
    std::vector<StageValues> source(HAND_COMBINATION_COUNT);
    for (int c = 0; c < HAND_COMBINATION_COUNT; ++c) source[c] = stageValuesAt(weights, HAND_COMBINATION_COUNT, c);
    for (int c = 1; c < HAND_COMBINATION_COUNT; ++c) {
        int limits[6];
        for (int i = 0; i < 6; ++i) limits[i] = c / COMBINATION_STRIDES[i] % COMBINATION_RADIX[i];
        table[c] = sumSubCombinations(limits, source);
    }
    // The sum over non-empty parts would be zero for an empty hand, so its own weight is stored
    // directly.
    table[0] = source[0];
}

StageValues handCombinationValue(const BoardState& st, const uint8_t kingSafetyBytes[2]) {
    const EvalTables& tables = evalTables();
    const int black = handCombinationIndex<BLACK>(st), white = handCombinationIndex<WHITE>(st);
    StageValues v = tables.handCombinationTable[black] - tables.handCombinationTable[white];
    // A hand weighs more against an exposed king.
    if (kingSafetyBytes[1]) v += tables.handCombinationExposedTable[black];
    if (kingSafetyBytes[0]) v -= tables.handCombinationExposedTable[white];
    return v;
}

// ---- Pieces in hand by order ----

namespace {

// The slot of the i-th piece of a non-pawn kind in hand.
constexpr int handSlot(int kind, int i) { return FIRST_PIECE_NUMBER[kind] + i - FIRST_PIECE_NUMBER[KNIGHT]; }

// One piece of S's hand: its on-move weight counts when S is to move.
template <Side S>
StageValuesPair handPieceTerms(int slot) {
    const EvalTables& tables = evalTables();
    if constexpr (S == BLACK)
        return {tables.handPieceOnMoveTable[slot], tables.handPieceOffMoveTable[slot]};
    else
        return {-tables.handPieceOffMoveTable[slot], -tables.handPieceOnMoveTable[slot]};
}

template <Side S>
StageValuesPair handPieceOrderTerms(const BoardState& st) {
    StageValuesPair v{};
    for (Ptype kind : HAND_PTYPE_ORDER) {
        if (kind == PAWN) continue;
        for (int i = 0; i < handCountOf<S>(st, kind); ++i) v += handPieceTerms<S>(handSlot(kind, i));
    }
    return v;
}

}  // namespace

StageValuesPair handPieceOrderValue(const BoardState& st) {
    return handPieceOrderTerms<BLACK>(st) + handPieceOrderTerms<WHITE>(st);
}

template <Side M>
StageValuesPair updateHandPieceOrderValue(const BoardState& st, Move move, StageValuesPair v) {
    // The hand count is already reduced, so it equals the slot index the dropped piece had.
    // Dropping one of two golds leaves a count of 1, and the term of slot 1 is taken out.
    if (move.isDrop() && move.ptype() != PAWN)
        v += negated(handPieceTerms<M>(handSlot(move.ptype(), handCountOf<M>(st, move.ptype()))));
    // The captured piece joins the hand unpromoted and is already counted, so its slot is the
    // count minus one.
    if (move.isCapture()) {
        const Ptype kind = unpromote(move.capturedPtype());
        if (kind != PAWN) v += handPieceTerms<M>(handSlot(kind, handCountOf<M>(st, kind) - 1));
    }
    return v;
}

// ---- Pieces in hand against the king ranks ----

void setUpHandKingRankTables(const Weights& weights) {
    EvalTables& tables = evalTables();
    for (int j = 0; j < 360; ++j) {
        tables.handKingRankOppSteps[j] = stageValuesAt(weights, 720, j);
        tables.handKingRankOwnSteps[j] = stageValuesAt(weights, 720, 360 + j);
    }
    std::fill(std::begin(tables.handKingRankOppTable), std::end(tables.handKingRankOppTable), StageValues{});
    std::fill(std::begin(tables.handKingRankOwnTable), std::end(tables.handKingRankOwnTable), StageValues{});
    // Entry n is the sum of the steps of the first n pieces; count 0 stays zero.
    for (int row = 0; row < 9; ++row)
        for (int q = 0; q < 7; ++q) {
            const int kind = HAND_PTYPE_ORDER[q];
            StageValues opp{}, own{};
            for (int n = 0; n < pieceCountOf(kind); ++n) {
                opp += tables.handKingRankOppSteps[40 * row + FIRST_PIECE_NUMBER[kind] + n];
                own += tables.handKingRankOwnSteps[40 * row + FIRST_PIECE_NUMBER[kind] + n];
                tables.handKingRankOppTable[133 * row + 19 * q + n + 1] = opp;
                tables.handKingRankOwnTable[133 * row + 19 * q + n + 1] = own;
            }
        }
}

namespace {

// S's hand is read against both kings' ranks in S's own frame.
template <Side S>
StageValues handKingRankTerms(const BoardState& st) {
    const EvalTables& tables = evalTables();
    const int oppRow = 133 * farSideRank(S, st.kingSquare(opponent(S)));
    const int ownRow = 133 * farSideRank(S, st.kingSquare(S));
    StageValues v{};
    for (int q = 0; q < 7; ++q) {
        const int i = 19 * q + handCountOf<S>(st, HAND_PTYPE_ORDER[q]);
        v += tables.handKingRankOppTable[oppRow + i] + tables.handKingRankOwnTable[ownRow + i];
    }
    return S == BLACK ? v : -v;
}

// The step of the piece with the given number-in-kind against both kings.
template <Side S>
StageValues handKingRankStep(const BoardState& st, int kind, int i) {
    const EvalTables& tables = evalTables();
    const int piece = FIRST_PIECE_NUMBER[kind] + i;
    const StageValues step = tables.handKingRankOppSteps[40 * farSideRank(S, st.kingSquare(opponent(S))) + piece] +
                             tables.handKingRankOwnSteps[40 * farSideRank(S, st.kingSquare(S)) + piece];
    return S == BLACK ? step : -step;
}

}  // namespace

StageValues handKingRankValue(const BoardState& st) { return handKingRankTerms<BLACK>(st) + handKingRankTerms<WHITE>(st); }

template <Side M>
StageValues updateHandKingRankValue(const BoardState& st, Move move, StageValues v) {
    // A king move can change the row that both hands are read from, so everything is summed again;
    // a capture by the king is already in the hand counts.
    if (move.ptype() == KING) return handKingRankValue(st);
    if (move.isDrop()) v -= handKingRankStep<M>(st, move.ptype(), handCountOf<M>(st, move.ptype()));
    if (move.isCapture()) {
        const Ptype kind = unpromote(move.capturedPtype());
        v += handKingRankStep<M>(st, kind, handCountOf<M>(st, kind) - 1);
    }
    return v;
}

// ---- Kinds held ----

namespace {

// Bit i of a side's pattern: it holds at least one of KINDS_HELD[i].
constexpr Ptype KINDS_HELD[7] = {PAWN, LANCE, KNIGHT, SILVER, GOLD, BISHOP, ROOK};

// A hand with any pawns and golds gives 1 + 16 = 17; how many it holds makes no difference.
template <Side S>
int kindsHeld(const BoardState& st) {
    int pattern = 0;
    for (int i = 0; i < 7; ++i)
        if (handCountOf<S>(st, KINDS_HELD[i])) pattern |= 1 << i;
    return pattern;
}

}  // namespace

// The table is antisymmetric, so it needs no sign for WHITE.
StageValues handKindsValue(const BoardState& st) {
    return evalTables().handKindsTable[kindsHeld<WHITE>(st) + 128 * kindsHeld<BLACK>(st)];
}

// ---- Mobility ----

void setUpRookMobilityTable(const Weights& weights, int stage) {
    assert(stage >= 0 && stage < STAGE_COUNT);
    // The block's four runs of nine, in table order 0, 18, 9, 27.
    constexpr int RUN_START[4] = {0, 18, 9, 27};
    for (uint32_t i = 0; i < ROOK_MOBILITY_WEIGHT_COUNT; ++i)
        evalTables().rookMobilityTable[RUN_START[i / 9] + i % 9].stages[stage] = i < weights.dimension ? weights[i] : 0;
}

namespace {

constexpr PieceSet ROOKS = PTYPE_PIECE_MASK[ROOK];
constexpr PieceSet BISHOPS = PTYPE_PIECE_MASK[BISHOP];
constexpr PieceSet LANCES = PTYPE_PIECE_MASK[LANCE];

// 1 unless the ray-end cell holds an opponent piece: the ray's last square
// is then no move (an own piece or the edge).
template <Side S>
int blockedEnd(const BoardState& st, int cell) {
    const Piece w = st.board[cell];
    return !(w.isPiece() && w.owner() == opponent(S));
}

// The squares between the ends of a long piece's two opposite rays, along
// the rank (vertical) or file coordinate, that the piece can move to.
template <Side S>
int lineCount(const BoardState& st, int n, int first, int second, bool byRank) {
    // The span counts both end squares but not the piece's own. With ends on ranks 2 and 8 it is
    // 6; if an opponent piece stands on rank 2 and an own piece on rank 8, 5 moves remain.
    const int a = st.rayEnd(n, first), b = st.rayEnd(n, second);
    const int span = byRank ? rankOf(b) - rankOf(a) : fileOf(a) - fileOf(b);
    return span - blockedEnd<S>(st, a) - blockedEnd<S>(st, b);
}

template <Side S>
StageValues rookMobilityTerm(const BoardState& st, int p, int vertical, int horizontal, int square) {
    const EvalTables& tables = evalTables();
    // The file in S's frame, folded onto 1..5; the own king's file goes with it.
    const int file = S == BLACK ? fileOf(square) : 10 - fileOf(square);
    const int kingSquare = st.kingSquare(S);
    const int kingFile = S == BLACK ? fileOf(kingSquare) : 10 - fileOf(kingSquare);
    const int folded = foldedFile(file) - 1;
    const int rank = relativeRankOf(S, square) - 1;
    StageValues t = tables.rookMobilityTable[9 * p + vertical] + tables.rookMobilityTable[18 + 9 * p + horizontal] +
                    tables.rookMobilityTotalTable[17 * p + vertical + horizontal] +
                    tables.rookMobilityFileTable[20 * vertical + 10 + 5 * p + folded] +
                    tables.rookMobilityFileTable[20 * horizontal + 5 * p + folded] +
                    tables.rookMobilityRankTable[36 * vertical + 18 + 9 * p + rank] +
                    tables.rookMobilityRankTable[36 * horizontal + 9 * p + rank];
    if (!p) {
        const int foldedKing = (file > 5 ? 10 - kingFile : kingFile) - 1;
        t += tables.rookMobilityKingFileTable[90 * vertical + 45 + 9 * folded + foldedKing] +
             tables.rookMobilityKingFileTable[90 * horizontal + 9 * folded + foldedKing] +
             tables.rookMobilityKingDistanceTable[17 * std::abs(fileOf(square) - fileOf(kingSquare)) + vertical +
                                                  horizontal];
    }
    return t;
}

template <Side S>
StageValues rookMobilityTerms(const BoardState& st) {
    StageValues v{};
    forEachPiece(st.onBoard[sideIndex(S)] & ROOKS, [&](int n) {
        const Piece rook = st.pieces[n];
        v += rookMobilityTerm<S>(st, rook.ptype() == PROOK, lineCount<S>(st, n, U, D, true),
                                 lineCount<S>(st, n, L, R, false), rook.square());
    });
    return v;
}

template <Side S>
StageValues bishopMobilityTerms(const BoardState& st) {
    const EvalTables& tables = evalTables();
    StageValues v{};
    forEachPiece(st.onBoard[sideIndex(S)] & BISHOPS, [&](int n) {
        const int p = st.pieces[n].ptype() == PBISHOP;
        const int one = lineCount<S>(st, n, UL, DR, true), other = lineCount<S>(st, n, UR, DL, true);
        v += tables.bishopMobilityDiagonalTable[9 * p + one] + tables.bishopMobilityDiagonalTable[9 * p + other] +
             tables.bishopMobilityTotalTable[18 * p + one + other];
    });
    return v;
}

template <Side S>
StageValues lanceMobilityTerms(const BoardState& st) {
    StageValues v{};
    forEachPiece(st.onBoard[sideIndex(S)] & LANCES & ~st.promoted, [&](int n) {
        const int end = st.rayEnd(n, absoluteDirection(S, U));
        const int reach = std::abs(rankOf(st.pieces[n].square()) - rankOf(end)) - blockedEnd<S>(st, end);
        v += evalTables().lanceMobilityTable[reach];
    });
    return v;
}

}  // namespace

// The mobility terms carry no sign of their own, unlike the hand terms, so WHITE's are subtracted
// here.
StageValues rookMobilityValue(const BoardState& st) { return rookMobilityTerms<BLACK>(st) - rookMobilityTerms<WHITE>(st); }
StageValues bishopMobilityValue(const BoardState& st) {
    return bishopMobilityTerms<BLACK>(st) - bishopMobilityTerms<WHITE>(st);
}
StageValues lanceMobilityValue(const BoardState& st) { return lanceMobilityTerms<BLACK>(st) - lanceMobilityTerms<WHITE>(st); }

// The template bodies are in this source file, so callers elsewhere link only against the
// instantiations listed here.
template StageValuesPair updateHandPieceOrderValue<BLACK>(const BoardState&, Move, StageValuesPair);
template StageValuesPair updateHandPieceOrderValue<WHITE>(const BoardState&, Move, StageValuesPair);
template StageValues updateHandKingRankValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updateHandKingRankValue<WHITE>(const BoardState&, Move, StageValues);

}  // namespace vek
