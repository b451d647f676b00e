#include "eval/piece_counts.h"

#include <algorithm>
#include <iterator>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"
#include "eval/king_relative.h"

namespace vek {

namespace {

// The slot of the n-th piece of a kind: promoted kinds have slots of their own.
constexpr int countSlot(int ptype, int n) { return (isBasic(ptype) ? 0 : PIECE_COUNT) + FIRST_PIECE_NUMBER[ptype] + n - 1; }

// The four blocks of a count table: where each starts and how many columns
// (file classes or ranks) each slot has.
struct CountBlock {
    int first, columns;
};
constexpr CountBlock COUNT_BLOCKS[4] = {{0, 5}, {400, 5}, {800, 9}, {1520, 9}};

// Reverses the order of the low `bits` bits of x.
constexpr int reversedBits(int x, int bits) {
    int r = 0;
    for (int i = 0; i < bits; ++i) r |= ((x >> i) & 1) << (bits - 1 - i);
    return r;
}

}  // namespace

void setUpPieceCountTables() {
    EvalTables& tables = evalTables();
    std::copy(std::begin(tables.ownCountWeights), std::end(tables.ownCountWeights), tables.ownCountTable);
    std::copy(std::begin(tables.oppCountWeights), std::end(tables.oppCountWeights), tables.oppCountTable);
    // The slot bases go into the file-class blocks of the own table only.
    for (int s = 0; s < PIECE_COUNT; ++s)
        for (int e = 0; e < 5; ++e) {
            tables.ownCountTable[5 * s + e] += tables.countSlotBase[s];
            tables.ownCountTable[5 * (PIECE_COUNT + s) + e] += tables.countSlotBase[PIECE_COUNT + s];
            tables.ownCountTable[400 + 5 * s + e] += tables.countSlotBase[2 * PIECE_COUNT + s];
            tables.ownCountTable[400 + 5 * (PIECE_COUNT + s) + e] += tables.countSlotBase[3 * PIECE_COUNT + s];
        }
    for (const auto& [table, steps] : {std::pair{tables.ownCountTable, tables.ownCountStepTable},
                                       std::pair{tables.oppCountTable, tables.oppCountStepTable}})
        for (const CountBlock& b : COUNT_BLOCKS)
            for (int slot = 0; slot < 2 * PIECE_COUNT; ++slot) {
                const int n = slot % PIECE_COUNT;
                const bool firstOfKind = n == FIRST_PIECE_NUMBER[PIECE_KIND_BY_NUMBER[n]];
                for (int c = 0; c < b.columns; ++c) {
                    const int i = b.first + b.columns * slot + c;
                    steps[i] = firstOfKind ? table[i] : table[i] - table[i - b.columns];
                }
            }
    tables.allGoldsValue = tables.allGoldsWeight;
    tables.allMajorsValue = tables.allMajorsWeight;
    // The two kings' rank terms against each other, as the piece-king
    // feature would take them: by king rank, piece rank, 16 own + kind.
    auto w = [&](int kingRank, int pieceRank, int own) {
        return tables.pieceRankKingRankWeights[32 * (9 * kingRank + pieceRank) + 16 * own + KING];
    };
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            tables.kingRanksTable[9 * a + b] = w(b, b, 1) + w(b, a, 0) - w(8 - a, 8 - a, 1) - w(8 - a, 8 - b, 0);
}

void setUpKindPresenceTable(const Weights& weights) {
    for (int u = 0; u < 8192; ++u)
        evalTables().kindPresenceTable[reversedBits(u >> 7, 6) << 7 | reversedBits(u & 0x7f, 7)] =
            stageValuesAt(weights, 8192, u);
}

void countPieces(const BoardState& state, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                 uint32_t& pieceKindMask) {
    std::fill(pieceCounts, pieceCounts + 32, 0);
    std::fill(boardPieceCounts, boardPieceCounts + 32, 0);
    pieceKindMask = 0;
    // A number not in play holds the edge word and lands under WHITE's EDGE
    // slot, which nothing reads.
    for (const Piece p : state.pieces) {
        if (p.ptype() == KING) continue;
        const int i = pieceCountIndex(p.owner(), p.ptype());
        ++pieceCounts[i];
        pieceKindMask |= uint32_t(1) << (p.ptypeO() + 16);
        if (p.square() != 0) ++boardPieceCounts[i];
    }
}

namespace {

// Where a king reads the count tables: its folded file class and its far-side rank.
struct KingColumns {
    int e, rk;
};
template <Side K>
KingColumns kingColumns(const BoardState& st) {
    const int king = st.kingSquare(K);
    return {foldedFile(fileOf(king)) - 1, farSideRank(K, king)};
}

// A slot's two entries, by file class and by rank, in the total-count or the
// board-count blocks.
StageValues slotTerms(const StageValues* table, int slot, KingColumns k, bool board) {
    return table[(board ? 400 : 0) + 5 * slot + k.e] + table[(board ? 1520 : 800) + 9 * slot + k.rk];
}

// The step of one count change against K's king: the n-th piece of a kind of
// `owner` arriving (added) or leaving (subtracted).
template <Side K>
StageValues countStep(KingColumns k, Side owner, int ptype, int n, bool board) {
    const EvalTables& tables = evalTables();
    const StageValues v =
        slotTerms(owner == K ? tables.ownCountStepTable : tables.oppCountStepTable, countSlot(ptype, n), k, board);
    return signedFor(K, owner == K ? v : -v);
}

// Judged on BLACK's counts: a side owning all four golds or majors, or none.
// In a game with a piece missing the two are not each other's mirror.
StageValues goldsAndMajorsTerm(const int32_t pieceCounts[32]) {
    const EvalTables& tables = evalTables();
    auto allOrNone = [](int count, const StageValues& value) {
        return count == 0 ? -value : count == 4 ? value : StageValues{};
    };
    const int majors = pieceCounts[BISHOP] + pieceCounts[PBISHOP] + pieceCounts[ROOK] + pieceCounts[PROOK];
    return allOrNone(pieceCounts[GOLD], tables.allGoldsValue) + allOrNone(majors, tables.allMajorsValue);
}

const StageValues& kingRanksTerm(int blackKing, int whiteKing) {
    return evalTables().kingRanksTable[9 * (rankOf(whiteKing) - 1) + rankOf(blackKing) - 1];
}

}  // namespace

template <Side K>
StageValues pieceCountKingValue(const BoardState& st, const int32_t pieceCounts[32], const int32_t boardPieceCounts[32]) {
    const EvalTables& tables = evalTables();
    const KingColumns k = kingColumns<K>(st);
    // One side's counts, from its first slot in the count arrays.
    auto terms = [&](const StageValues* table, int first) {
        StageValues v{};
        for (int t = PPAWN; t <= ROOK; ++t) {
            if (const int n = pieceCounts[first + t]) v += slotTerms(table, countSlot(t, n), k, false);
            if (const int m = boardPieceCounts[first + t]) v += slotTerms(table, countSlot(t, m), k, true);
        }
        return v;
    };
    constexpr int own = pieceCountIndex(K, 0), theirs = pieceCountIndex(opponent(K), 0);
    return signedFor(K, terms(tables.ownCountTable, own) - terms(tables.oppCountTable, theirs));
}

PieceCountValues pieceCountValue(const BoardState& st, const int32_t pieceCounts[32],
                                 const int32_t boardPieceCounts[32]) {
    return {pieceCountKingValue<BLACK>(st, pieceCounts, boardPieceCounts),
            pieceCountKingValue<WHITE>(st, pieceCounts, boardPieceCounts),
            goldsAndMajorsTerm(pieceCounts) + kingRanksTerm(st.kingSquare(BLACK), st.kingSquare(WHITE))};
}

// Each count change adds or takes away one step per king; a moving king's own
// view is taken afresh, as its file class and rank have changed.
template <Side M>
PieceCountValues updatePieceCounts(const BoardState& st, Move move, int32_t pieceCounts[32],
                                   int32_t boardPieceCounts[32], uint32_t& pieceKindMask, PieceCountValues v) {
    constexpr Side O = opponent(M);
    const bool kingMoved = move.kindAfterMove() == KING;
    const StageValues goldsAndMajorsBefore = goldsAndMajorsTerm(pieceCounts);
    const KingColumns black = kingColumns<BLACK>(st), white = kingColumns<WHITE>(st);
    auto change = [&](Side owner, int ptype, bool board, int by) {
        int32_t& count = (board ? boardPieceCounts : pieceCounts)[pieceCountIndex(owner, ptype)];
        const int n = by > 0 ? count + 1 : count;  // the slot of the piece arriving or leaving
        count += by;
        auto apply = [&](StageValues& value, const StageValues& step) { value += by > 0 ? step : -step; };
        if (!kingMoved || M != BLACK) apply(v.blackKing, countStep<BLACK>(black, owner, ptype, n, board));
        if (!kingMoved || M != WHITE) apply(v.whiteKing, countStep<WHITE>(white, owner, ptype, n, board));
    };
    if (move.isCapture()) {
        const Ptype captured = move.capturedPtype();
        change(O, captured, false, -1);
        change(O, captured, true, -1);
        if (pieceCounts[pieceCountIndex(O, captured)] == 0) pieceKindMask &= ~pieceKindBit(O, captured);
        change(M, unpromote(captured), false, +1);
        pieceKindMask |= pieceKindBit(M, unpromote(captured));
    }
    if (move.isDrop()) {
        change(M, move.ptype(), true, +1);
    } else if (move.isPromotion()) {
        const Ptype before = move.ptype(), after = move.kindAfterMove();
        change(M, before, false, -1);
        change(M, before, true, -1);
        if (pieceCounts[pieceCountIndex(M, before)] == 0) pieceKindMask &= ~pieceKindBit(M, before);
        change(M, after, false, +1);
        change(M, after, true, +1);
        pieceKindMask |= pieceKindBit(M, after);
    }
    // A king's capture changes the counts too, so this holds for every move.
    v.adjustments += goldsAndMajorsTerm(pieceCounts) - goldsAndMajorsBefore;
    if (kingMoved) {
        (M == BLACK ? v.blackKing : v.whiteKing) = pieceCountKingValue<M>(st, pieceCounts, boardPieceCounts);
        const int otherKing = st.kingSquare(O);
        v.adjustments += kingRanksTerm(st.kingSquare(BLACK), st.kingSquare(WHITE)) -
                         (M == BLACK ? kingRanksTerm(move.from(), otherKing) : kingRanksTerm(otherKing, move.from()));
    }
    return v;
}

StageValues kindPresenceValue(uint32_t v) {
    const EvalTables& tables = evalTables();
    const uint32_t black = ((v >> 25) & 0x7f) << 6 | ((v >> 18) & 0x3f);
    const uint32_t white = ((v >> 9) & 0x7f) << 6 | ((v >> 2) & 0x3f);
    return tables.kindPresenceTable[black] - tables.kindPresenceTable[white];
}

template StageValues pieceCountKingValue<BLACK>(const BoardState&, const int32_t[32], const int32_t[32]);
template StageValues pieceCountKingValue<WHITE>(const BoardState&, const int32_t[32], const int32_t[32]);
template PieceCountValues updatePieceCounts<BLACK>(const BoardState&, Move, int32_t[32], int32_t[32], uint32_t&,
                                                   PieceCountValues);
template PieceCountValues updatePieceCounts<WHITE>(const BoardState&, Move, int32_t[32], int32_t[32], uint32_t&,
                                                   PieceCountValues);

}  // namespace vek
