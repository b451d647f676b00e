#include "eval/neighbour_pairs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

// File and rank steps of each slot's offset (file step 16, rank step 1).
constexpr int slotDx(int k) { return (NEIGHBOUR_OFFSETS[k] + 8) >> 4; }
// Adding 8 before the shift rounds to the nearest file step, which leaves a rank step of -2..2:
// offset 14 gives dx = 22 >> 4 = 1 and dy = 14 - 16 = -2.
constexpr int slotDy(int k) { return NEIGHBOUR_OFFSETS[k] - 16 * slotDx(k); }

// One piece of a pair as the numbering rules see it.
struct Placed {
    int file, rank;
    int ptype;
    Side owner;
};

constexpr Placed rotatedSwapped(Placed p) { return {10 - p.file, 10 - p.rank, p.ptype, opponent(p.owner)}; }

// A kind index (PtypeO + 16) that stands for a piece, not an empty or edge cell.
constexpr bool isPieceKindIndex(int a) { return (a & 15) >= PPAWN; }
constexpr Placed placed(int file, int rank, int kindIndex) {
    return {file, rank, kindIndex & 15, kindIndex < 16 ? WHITE : BLACK};
}

enum Shape { TWO_RANKS, DIAGONAL, SAME_RANK, SAME_FILE };

// Expects two neighbours. Which side the other file lies on is not recorded, so left-right mirror
// images share a number.
constexpr Shape shapeOf(const Placed& p, const Placed& q) {
    const int dy = std::abs(p.rank - q.rank);
    return dy == 2 ? TWO_RANKS : dy == 0 ? SAME_RANK : p.file != q.file ? DIAGONAL : SAME_FILE;
}

// Kind pairs i <= j in the order i = PPAWN..ROOK, j = i..ROOK own blocks of
// 11 numbers (i = j) or 13; the number before each block.
constexpr auto PAIR_BLOCK_BASE = [] {
    std::array<std::array<int16_t, 16>, 16> base{};
    int next = 0;
    for (int i = PPAWN; i <= ROOK; ++i)
        for (int j = i; j <= ROOK; ++j) {
            // Filled for i <= j only, which is why pairNumber orders the kinds first. The first
            // block holds numbers 1..11, the next 12..24; the 14 kinds use 14 * 11 + 91 * 13 =
            // 1337 numbers, below the file blocks.
            base[i][j] = int16_t(next);
            next += i == j ? 11 : 13;
        }
    return base;
}();

// Block offsets by shape, [0] with the smaller-kind piece above (both BLACK)
// or below (BLACK with WHITE), [1] otherwise.
constexpr int8_t BLACK_PAIR_OFFSET[4][2] = {{1, 2}, {3, 4}, {5, 5}, {6, 6}};
// Two equal pieces of one owner are interchangeable, so above and below cannot be told apart and
// need no second column.
constexpr int8_t BLACK_TWIN_OFFSET[4] = {1, 2, 3, 4};
constexpr int8_t MIXED_PAIR_OFFSET[4][2] = {{7, 8}, {9, 10}, {11, 11}, {12, 13}};
constexpr int8_t MIXED_TWIN_OFFSET[4][2] = {{-5, -6}, {-7, -8}, {-9, -9}, {-10, -11}};

int pairNumber(Placed p, Placed q) {
    // p is the piece of the smaller kind; of two equal kinds of different owners the BLACK one.
    if (q.ptype < p.ptype || (q.ptype == p.ptype && q.owner == BLACK)) std::swap(p, q);
    const bool mixedTwins = p.ptype == q.ptype && p.owner != q.owner;
    int sign = 1;
    // Past this step p is BLACK. A pair led by WHITE borrows the number of its colour mirror with
    // a minus sign, so swapping the colours negates the score. The shape and "above" must be read
    // after the rotation, which reverses the ranks.
    if (p.owner == WHITE && !mixedTwins) {
        p = rotatedSwapped(p);
        q = rotatedSwapped(q);
        sign = -1;
    }
    const int base = PAIR_BLOCK_BASE[p.ptype][q.ptype];
    const Shape shape = shapeOf(p, q);
    const bool above = p.rank < q.rank;
    const bool twins = p.ptype == q.ptype;
    int offset;
    if (q.owner == BLACK)
        offset = twins ? BLACK_TWIN_OFFSET[shape] : BLACK_PAIR_OFFSET[shape][above ? 0 : 1];
    else
        offset = (twins ? MIXED_TWIN_OFFSET : MIXED_PAIR_OFFSET)[shape][above ? 1 : 0];
    // A negative offset marks equal kinds of different owners and makes the whole number negative:
    // base 0 with offset -5 gives -(0 + 5) = -5, still inside the block of 11.
    return sign * (offset < 0 ? -(base - offset) : base + offset);
}

// The kinds are ordered here, so (u, v) and (v, u) own separate blocks. 196 blocks of 25 end
// exactly where the rank blocks begin: 1339 + 4900 = 6239.
constexpr int fileBlockBase(int u, int v) { return 1339 + 25 * (14 * (u - PPAWN) + (v - PPAWN)); }
// Four numbers for each of nine ranks. The largest number in use is 6239 + 36 * 195 + 35 = 13294,
// which fits int16_t and which the weight vector has to reach.
constexpr int rankBlockBase(int u, int v) { return 6239 + 36 * (14 * (u - PPAWN) + (v - PPAWN)); }

// Two pieces of one owner only; a WHITE pair takes the negated number of its
// colour mirror.
template <typename Rule>
int ownerPairNumber(Placed p, Placed q, Rule rule) {
    if (p.owner != q.owner) return 0;
    if (p.owner == WHITE) return -rule(rotatedSwapped(p), rotatedSwapped(q));
    return rule(p, q);
}

int fileNumber(Placed p, Placed q) {
    return ownerPairNumber(p, q, [](Placed p, Placed q) {
        if (p.file != q.file) {
            // Files 5..9 are folded onto 5..1, so the lower file is 1..4.
            if (std::min(p.file, q.file) >= 5) {
                p.file = 10 - p.file;
                q.file = 10 - q.file;
            }
            // The higher file leads, so the result does not depend on argument order. BLACK pieces
            // on files 6 and 7, one rank apart, fold to 4 and 3 and get 5 * 3 + 2 - 1 = 16.
            if (p.file < q.file) std::swap(p, q);
            return fileBlockBase(p.ptype, q.ptype) + 5 * q.file + 2 - std::abs(p.rank - q.rank);
        }
        if (p.ptype < q.ptype) std::swap(p, q);
        // Offsets 3 and 4 fill the gaps between the different-file numbers: 3 and 4 for file 1,
        // then 5..7 for files 1 and 2, then 8 and 9 for file 2. Equal kinds have no order and take
        // 4.
        const int offset = p.ptype == q.ptype || q.rank < p.rank ? 4 : 3;
        return fileBlockBase(p.ptype, q.ptype) + 5 * (foldedFile(p.file) - 1) + offset;
    });
}

int rankNumber(Placed p, Placed q) {
    return ownerPairNumber(p, q, [](Placed p, Placed q) {
        if (p.rank != q.rank) {
            if (q.rank < p.rank) std::swap(p, q);
            // The value 3 is left for pairs on one rank, handled below. With p on rank 4 and q on
            // rank 5 of the same file, the offset is 4 * 3 + 4 = 16.
            const int c = q.rank - p.rank == 2 ? 1 : p.file != q.file ? 2 : 4;
            return rankBlockBase(p.ptype, q.ptype) + 4 * (p.rank - 1) + c;
        }
        if (p.ptype < q.ptype) std::swap(p, q);
        return rankBlockBase(p.ptype, q.ptype) + 4 * (p.rank - 1) + 3;
    });
}

// Visits every pair of piece kind indices.
template <typename F>
void forEachKindPair(F&& f) {
    for (int a = 0; a < 32; ++a)
        if (isPieceKindIndex(a))
            for (int b = 0; b < 32; ++b)
                if (isPieceKindIndex(b)) f(a, b);
}

constexpr bool onBoardCoordinate(int c) { return c >= 1 && c <= 9; }

int term(const Weights& w, int n) { return n > 0 ? w[n] : n < 0 ? -w[-n] : 0; }

// Empty cells (0) and edge cells (-15) become 16 and 1. The builders visit piece kinds only, so
// those entries stay zero and table lookups need no test for a piece.
int kindIndex(Piece cell) { return cell.ptypeO() + 16; }

int pairTerms(int file, int rank, int a, int k, int b) {
    const EvalTables& tables = evalTables();
    return tables.neighbourPairFileValues[file][a][k][b] + tables.neighbourPairRankValues[rank][a][k][b];
}

}  // namespace

void buildNeighbourSlotTable() {
    EvalTables& tables = evalTables();
    std::fill(std::begin(tables.neighbourSlotByOffset), std::end(tables.neighbourSlotByOffset), -1);
    for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k) tables.neighbourSlotByOffset[256 + NEIGHBOUR_OFFSETS[k]] = k;
}

// The row piece stands on a middle square or on the given file or rank; the
// column piece lies against its slot. Entries whose column piece would be off
// the board are never read and stay zero.
void buildNeighbourPairIndex() {
    for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k)
        forEachKindPair([k](int a, int b) {
            evalTables().neighbourPairIndex[k][a][b] =
                int16_t(pairNumber(placed(5, 5, a), placed(5 - slotDx(k), 5 - slotDy(k), b)));
        });
}

void buildNeighbourPairFileIndex() {
    for (int file = 1; file <= 9; ++file)
        for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k) {
            if (!onBoardCoordinate(file - slotDx(k))) continue;
            forEachKindPair([file, k](int a, int b) {
                evalTables().neighbourPairFileIndex[file][k][a][b] =
                    int16_t(fileNumber(placed(file, 5, a), placed(file - slotDx(k), 5 - slotDy(k), b)));
            });
        }
}

void buildNeighbourPairRankIndex() {
    for (int rank = 1; rank <= 9; ++rank)
        for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k) {
            if (!onBoardCoordinate(rank - slotDy(k))) continue;
            forEachKindPair([rank, k](int a, int b) {
                evalTables().neighbourPairRankIndex[rank][k][a][b] =
                    int16_t(rankNumber(placed(5, rank, a), placed(5 - slotDx(k), rank - slotDy(k), b)));
            });
        }
}

// clearSelfSymmetricPairWeights and buildNeighbourPairValueTables read these tables, so this has
// to run before either of them.
void buildNeighbourIndexTables() {
    buildNeighbourSlotTable();
    buildNeighbourPairIndex();
    buildNeighbourPairFileIndex();
    buildNeighbourPairRankIndex();
}

void clearSelfSymmetricPairWeights(Weights& w) {
    const EvalTables& tables = evalTables();
    w[0] = 0;
    for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k)
        for (int t = PPAWN; t <= ROOK; ++t) {
            const int black = makePtypeO(BLACK, t) + 16, white = makePtypeO(WHITE, t) + 16;
            w[std::abs(tables.neighbourPairIndex[k][black][white])] = 0;
            w[std::abs(tables.neighbourPairIndex[k][white][black])] = 0;
        }
}

void buildNeighbourPairValueTables(const Weights& w) {
    EvalTables& tables = evalTables();
    std::memset(tables.neighbourPairFileValues, 0, sizeof tables.neighbourPairFileValues);
    std::memset(tables.neighbourPairRankValues, 0, sizeof tables.neighbourPairRankValues);
    for (int c = 1; c <= 9; ++c)
        for (int a = 0; a < 32; ++a)
            for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k)
                for (int b = 0; b < 32; ++b) {
                    tables.neighbourPairFileValues[c][a][k][b] = term(w, tables.neighbourPairIndex[k][a][b]) +
                                                                 term(w, tables.neighbourPairFileIndex[c][k][a][b]);
                    tables.neighbourPairRankValues[c][a][k][b] = term(w, tables.neighbourPairRankIndex[c][k][a][b]);
                }
}

void setUpKingTwoPieceTable(const Weights& w) {
    EvalTables& tables = evalTables();
    // A short vector reads as zeros, as a block cut short by the end of the data.
    int16_t* const table = &tables.kingTwoPieceTable[0][0][0];
    const uint32_t n = std::min(w.dimension, KING_TWO_PIECE_WEIGHT_COUNT);
    std::copy(w.begin, w.begin + n, table);
    std::fill(table + n, table + KING_TWO_PIECE_WEIGHT_COUNT, int16_t(0));
    for (auto& king : tables.kingTwoPieceTable)
        for (int a = 0; a < KING_TWO_PIECE_PIECES; ++a)
            for (int b = a + 1; b < KING_TWO_PIECE_PIECES; ++b) king[b][a] = king[a][b];
}

int32_t neighbourPairValue(const BoardState& state) {
    int32_t sum = 0;
    const Weights& weights = neighbourPairWeights();
    for (const Piece p : state.pieces) sum += neighbourPairPieceValue(state, p, weights);
    // Both pieces of a pair add the same amount, so the sum is even and the division exact for
    // negative sums as well.
    return sum / 2;
}

int neighbourPairPieceValue(const BoardState& st, Piece piece, const Weights& w) {
    const EvalTables& tables = evalTables();
    const int s = piece.square();
    if (s == 0) return 0;
    const int a = kindIndex(piece);
    int sum = 0;
    for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k) {
        const int t = s + NEIGHBOUR_OFFSETS[k];
        const Piece cell = st.board[t];
        if (!cell.isPiece()) continue;
        const int b = kindIndex(cell);
        sum += term(w, tables.neighbourPairIndex[k][b][a]) +
               term(w, tables.neighbourPairFileIndex[fileOf(t)][k][b][a]) +
               term(w, tables.neighbourPairRankIndex[rankOf(t)][k][b][a]);
    }
    return sum;
}

int neighbourPairTerms(const BoardState& st, int s, PtypeO p) {
    const int file = fileOf(s), rank = rankOf(s), a = p + 16;
    int sum = 0;
    for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k) {
        // An empty or edge cell pairs with nothing: its entries are zero, and not read.
        const Piece cell = st.board[s - NEIGHBOUR_OFFSETS[k]];
        if (cell.isPiece()) sum += pairTerms(file, rank, a, k, kindIndex(cell));
    }
    return sum;
}

int neighbourPairTermsChange(const BoardState& st, int s, PtypeO now, PtypeO captured) {
    return neighbourPairTerms(st, s, now) - neighbourPairTerms(st, s, captured);
}

int32_t updateNeighbourPairValue(const BoardState& st, Move move, int32_t old) {
    const Side side = move.side();
    const int to = move.to();
    const PtypeO now = makePtypeO(side, move.kindAfterMove());
    if (move.isDrop()) return old + neighbourPairTerms(st, to, now);

    // The origin's terms, taken on the new board, count the mover's new square
    // as its neighbour; the last step repairs that pair.
    const int from = move.from();
    const PtypeO before = move.ptypeO();
    const PtypeO captured = makePtypeO(opponent(side), move.capturedPtype());
    int32_t value = old - neighbourPairTerms(st, from, before);
    value += move.isCapture() ? neighbourPairTermsChange(st, to, now, captured) : neighbourPairTerms(st, to, now);
    const int k = evalTables().neighbourSlotByOffset[256 + to - from];
    if (k >= 0) {
        const int file = fileOf(to), rank = rankOf(to);
        value += pairTerms(file, rank, now + 16, k, before + 16);
        if (move.isCapture()) value -= pairTerms(file, rank, captured + 16, k, before + 16);
    }
    return value;
}

namespace {

// A side's squares seen from its own camp: BLACK's turned by half a turn, so
// that rank 1 is the side's own back rank.
template <Side S>
constexpr int campSquare(int s) {
    return S == BLACK ? rotateSquare(s) : s;
}
template <Side S>
constexpr bool inCamp(int s) {
    return rankOf(campSquare<S>(s)) <= 3;
}
template <Side S>
constexpr bool onOwnHalf(int s) {
    return rankOf(campSquare<S>(s)) <= 5;
}
template <Side S>
constexpr int sideSign() {
    return S == BLACK ? 1 : -1;
}

// The table rows of S's king, with every file mirrored when the king stands
// on files 6..9 of S's view.
template <Side S>
class KingTwoPieceFrame {
public:
    explicit KingTwoPieceFrame(int kingSquare) {
        const int k = campSquare<S>(kingSquare);
        mirrored = fileOf(k) > 5;
        rows = &evalTables().kingTwoPieceTable[5 * (rankOf(k) - 1) + file(k) - 1];
    }
    int index(int square, int ptype) const {
        const int s = campSquare<S>(square);
        return 7 * (9 * (rankOf(s) - 1) + file(s) - 1) + ptype - GOLD;
    }
    int index(Piece p) const { return index(p.square(), p.ptype()); }
    int pair(int a, int b) const { return (*rows)[a][b]; }
    // The pairs of the piece of index a with each piece of the set.
    int pairsWith(const BoardState& st, int a, PieceSet set) const {
        int sum = 0;
        forEachPiece(set, [&](int n) { sum += pair(a, index(st.pieces[n])); });
        return sum;
    }

private:
    int file(int s) const { return mirrored ? 10 - fileOf(s) : fileOf(s); }

    bool mirrored;
    const int16_t (*rows)[KING_TWO_PIECE_PIECES][KING_TWO_PIECE_PIECES];
};

// S's unpromoted non-king pieces on its own half.
template <Side S>
PieceSet kingTwoPieceSet(const BoardState& st) {
    PieceSet set = 0;
    // Leaving out kings and promoted pieces keeps to the seven kinds that KingTwoPieceFrame::index
    // can number.
    forEachPiece(st.onBoard[sideIndex(S)] & ~KINGS_MASK & ~st.promoted, [&](int n) {
        if (onOwnHalf<S>(st.pieces[n].square())) set |= pieceBit(n);
    });
    return set;
}

// The set without the piece now standing on the square.
template <Side S>
PieceSet kingTwoPieceOthers(const BoardState& st, int square) {
    return kingTwoPieceSet<S>(st) & ~pieceBit(st.board[square].number());
}

}  // namespace

template <Side S>
int32_t kingTwoPieceValue(const BoardState& st) {
    // Outside the camp the value is zero, and the frame has no row for such a king.
    if (!inCamp<S>(st.kingSquare(S))) return 0;
    const KingTwoPieceFrame<S> frame(st.kingSquare(S));
    PieceSet rest = kingTwoPieceSet<S>(st);
    int32_t sum = 0;
    while (rest) {
        const int n = popLowestPiece(rest);
        // The popped piece is already gone from the rest, so each pair is counted once and no
        // piece meets itself.
        sum += frame.pairsWith(st, frame.index(st.pieces[n]), rest);
    }
    return sideSign<S>() * sum;
}

// The caller must have checked that the king is in camp and the square on S's half. The piece
// already stands on the square, so it is left out of its own partners.
template <Side S>
int32_t kingTwoPieceAdd(const BoardState& st, int to, int ptype) {
    const KingTwoPieceFrame<S> frame(st.kingSquare(S));
    return sideSign<S>() * frame.pairsWith(st, frame.index(to, ptype), kingTwoPieceOthers<S>(st, to));
}

// The set after the move no longer holds the piece that left, so the whole set is its former
// partners. The king must be in camp here too.
template <Side S>
int32_t kingTwoPieceRemove(const BoardState& st, int from, int ptype) {
    const KingTwoPieceFrame<S> frame(st.kingSquare(S));
    return -sideSign<S>() * frame.pairsWith(st, frame.index(from, ptype), kingTwoPieceSet<S>(st));
}

// The partners are the same before and after the move, so the difference over one set is the full
// change.
template <Side S>
int32_t kingTwoPieceMove(const BoardState& st, int from, int ptype, int to) {
    const KingTwoPieceFrame<S> frame(st.kingSquare(S));
    const PieceSet others = kingTwoPieceOthers<S>(st, to);
    return sideSign<S>() * (frame.pairsWith(st, frame.index(to, ptype), others) -
                            frame.pairsWith(st, frame.index(from, ptype), others));
}

template <Side M, Side S>
int32_t updateKingTwoPieceValue(const BoardState& st, Move move, int32_t old) {
    const int to = move.to();
    if constexpr (S != M) {
        // Only a capture changes the opponent's set, and only while its king is in camp.
        const Ptype captured = move.capturedPtype();
        // A promoted piece was never in the set. With the king outside the camp the old value is
        // zero and stays so.
        if (captured != EMPTY && isBasic(captured) && onOwnHalf<S>(to) && inCamp<S>(st.kingSquare(S)))
            return old + kingTwoPieceRemove<S>(st, to, captured);
        return old;
    } else {
        const Ptype ptype = move.ptype();
        // A king move changes the table row of every pair, so the sum is recounted. This has to
        // precede the camp test, or a king that has just left the camp would keep its old sum.
        if (ptype == KING) return kingTwoPieceValue<S>(st);
        if (!inCamp<S>(st.kingSquare(S))) return old;
        if (move.isDrop()) return onOwnHalf<S>(to) ? old + kingTwoPieceAdd<S>(st, to, ptype) : old;
        if (!isBasic(ptype)) return old;
        const int from = move.from();
        // True when the mover belongs to the set after the move. Together with the origin's half
        // it decides between a move within the set, a removal, an addition and no change.
        const bool stays = onOwnHalf<S>(to) && !move.isPromotion();
        if (onOwnHalf<S>(from))
            return old + (stays ? kingTwoPieceMove<S>(st, from, ptype, to) : kingTwoPieceRemove<S>(st, from, ptype));
        return stays ? old + kingTwoPieceAdd<S>(st, to, ptype) : old;
    }
}

// The template bodies are visible only here, so other files link against these instantiations; a
// new template declared in the header needs its own lines.
template int32_t kingTwoPieceValue<BLACK>(const BoardState&);
template int32_t kingTwoPieceValue<WHITE>(const BoardState&);
template int32_t kingTwoPieceAdd<BLACK>(const BoardState&, int, int);
template int32_t kingTwoPieceAdd<WHITE>(const BoardState&, int, int);
template int32_t kingTwoPieceRemove<BLACK>(const BoardState&, int, int);
template int32_t kingTwoPieceRemove<WHITE>(const BoardState&, int, int);
template int32_t kingTwoPieceMove<BLACK>(const BoardState&, int, int, int);
template int32_t kingTwoPieceMove<WHITE>(const BoardState&, int, int, int);
template int32_t updateKingTwoPieceValue<BLACK, BLACK>(const BoardState&, Move, int32_t);
template int32_t updateKingTwoPieceValue<BLACK, WHITE>(const BoardState&, Move, int32_t);
template int32_t updateKingTwoPieceValue<WHITE, BLACK>(const BoardState&, Move, int32_t);
template int32_t updateKingTwoPieceValue<WHITE, WHITE>(const BoardState&, Move, int32_t);

}  // namespace vek
