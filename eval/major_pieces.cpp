#include "eval/major_pieces.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <vector>

#include "board/tables.h"
#include "eval/cheapest_attacker.h"
#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

template <Side S>
using SideTag = std::integral_constant<Side, S>;

constexpr PieceSet ROOKS = PTYPE_PIECE_MASK[ROOK];
constexpr PieceSet BISHOPS = PTYPE_PIECE_MASK[BISHOP];
constexpr int ROOK_A = FIRST_PIECE_NUMBER[ROOK], BISHOP_A = FIRST_PIECE_NUMBER[BISHOP];

// Read off the kind: a rook missing from the game (an edge word) is not promoted.
constexpr bool isPromotedMajor(Piece p) { return p.ptype() == PROOK || p.ptype() == PBISHOP; }

// Sums term(side, piece) over the pieces of the set on the board, added for
// BLACK's and subtracted for WHITE's; the term is computed in its owner's view.
template <typename Term>
StageValues sumBothSides(const BoardState& st, PieceSet pieces, Term&& term) {
    StageValues sum{};
    forEachPiece(pieces & st.onBoard[0], [&](int n) { sum += term(SideTag<BLACK>{}, st.pieces[n]); });
    forEachPiece(pieces & st.onBoard[1], [&](int n) { sum -= term(SideTag<WHITE>{}, st.pieces[n]); });
    return sum;
}

// A cell's content as a table row: PtypeO + 16 (empty 16, edge 1).
constexpr int contentRow(Piece w) { return w.ptypeO() + 16; }
// The same with the owners swapped, as WHITE sees it: empty becomes row 0 and
// the edge row 17, which the set-ups fill like rows 16 and 1.
constexpr int swappedRow(Piece w) { return (w.ptypeO() ^ ~15) + 16; }
// The same with the owners swapped, empty and edge kept.
constexpr int swappedKindRow(Piece w) { return w.ptype() <= EDGE ? contentRow(w) : swappedRow(w); }

template <Side S>
constexpr int ownerRow(Piece w) {
    return S == BLACK ? contentRow(w) : swappedRow(w);
}

template <Side S>
constexpr bool holdsPieceOf(Piece w) {
    return w.isPiece() && w.owner() == S;
}

// The square in S's frame: WHITE's is the board turned by half a turn.
template <Side S>
constexpr int ownerFrame(int square) {
    return S == BLACK ? square : rotateSquare(square);
}

// Ray-end slots (absolute direction / 2) in the owner's order: forward,
// backward, right, left for rooks; forward-left, forward-right, backward-left,
// backward-right for bishops. WHITE's are BLACK's turned by half a turn.
template <Side S>
constexpr int ownerSlot(int blackSlot) {
    return S == BLACK ? blackSlot : blackSlot ^ 2;
}
constexpr int ROOK_RAY_SLOTS[4] = {U / 2, D / 2, R / 2, L / 2};
constexpr int BISHOP_RAY_SLOTS[4] = {UL / 2, UR / 2, DL / 2, DR / 2};

int rayEnd(const BoardState& st, Piece p, int slot) { return st.longRayEnd[p.number() - FIRST_LONG_PIECE][slot]; }

// The long direction (16..23) from one square to another on a line, 0 off every line.
int lineDirection(int from, int to) { return LONG_DIRECTION_BY_XY[xyIndexOf(from, to)]; }
constexpr bool isDiagonal(int direction) { return (direction & 1) == 0; }

std::vector<StageValues> stageEntries(const Weights& w, int count) {
    std::vector<StageValues> entries(count);
    for (int i = 0; i < count; ++i) entries[i] = stageValuesAt(w, count, i);
    return entries;
}

template <typename T, std::size_t N>
void clear(T (&table)[N]) {
    std::fill(std::begin(table), std::end(table), T{});
}
template <typename T, std::size_t N, std::size_t M>
void clear(T (&table)[N][M]) {
    for (auto& row : table) clear(row);
}

}  // namespace

// ---- Rooks by file ----

StageValues rookFileValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    return sumBothSides(st, ROOKS, [&](auto side, Piece rook) {
        constexpr Side S = decltype(side)::value;
        const int x = fileOf(rook.square());
        const int pawn = st.pawnSquare[sideIndex(S)][x];
        const int i = 10 * (relativeRank(S, rankOf(rook.square())) - 1) + (pawn ? relativeRank(S, rankOf(pawn)) : 0);
        const int p = isPromotedMajor(rook);
        const int oppKingFiles = std::abs(x - fileOf(st.kingSquare(opponent(S))));
        const int ownKingFiles = std::abs(x - fileOf(st.kingSquare(S)));
        return tables.rookFileOppKingTable[810 * p + 90 * oppKingFiles + i] +
               tables.rookFileOwnKingTable[810 * p + 90 * ownKingFiles + i] + tables.rookFilePawnTable[90 * p + i];
    });
}

// ---- Rook forward target ----

StageValues rookTargetValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    return sumBothSides(st, ROOKS & ~st.promoted, [&](auto side, Piece rook) -> StageValues {
        constexpr Side S = decltype(side)::value;
        constexpr Side O = opponent(S);
        const int x = fileOf(rook.square());
        if (relativeRank(S, rankOf(rook.square())) <= 3) return {};
        const int end = rayEnd(st, rook, ownerSlot<S>(U / 2));
        const Piece target = st.board[end];
        if (!holdsPieceOf<O>(target) || st.countOf(O, end) != 1) return {};
        const int defenderNumber = lowestBit(effectPieces(st.effects[end]) & st.onBoard[sideIndex(O)]);
        const Piece defender = st.pieces[defenderNumber];
        const int t = target.ptype();
        StageValues v = tables.rookTargetDefenderTable[16 * t + defender.ptype()];
        if (defender.ptype() == ROOK && fileOf(defender.square()) != x) {
            // The squares the rook can move to along its rank.
            const int left = rayEnd(st, rook, L / 2), right = rayEnd(st, rook, R / 2);
            const int n = fileOf(left) - fileOf(right) - !holdsPieceOf<O>(st.board[left]) -
                          !holdsPieceOf<O>(st.board[right]);
            v += tables.rookTargetMobilityTable[9 * t + n];
        }
        return v;
    });
}

// ---- Bishop front ----

StageValues bishopFrontValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    return sumBothSides(st, BISHOPS & ~st.promoted, [&](auto side, Piece bishop) -> StageValues {
        constexpr Side S = decltype(side)::value;
        const int s = bishop.square();
        const int x = fileOf(s), y = rankOf(s);
        if (relativeRank(S, y) == 1) return {};
        const int front = S == BLACK ? s - 1 : s + 1;
        if (st.countOf(S, front) != 0) return {};
        const Piece w = st.board[front];
        const int king = st.kingSquare(S);
        const int dx = std::abs(x - fileOf(king));
        const int dy = S == BLACK ? y - rankOf(king) : rankOf(king) - y;
        const int fileRow = S == BLACK ? contentRow(w) : swappedKindRow(w);
        return tables.bishopFrontKingTable[153 * ownerRow<S>(w) + 17 * dx + dy + 8] +
               tables.bishopFrontFileTable[5 * fileRow + foldedFile(x) - 1];
    });
}

// ---- Bishop and the opponent king on a diagonal ----

DiagonalBlockers countDiagonalBlockers(const BoardState& st, int kingSquare, Piece bishop) {
    const int direction = lineDirection(bishop.square(), kingSquare);
    if (direction == 0 || !isDiagonal(direction)) return {8, 8, 8};
    DiagonalBlockers counts{0, 0, 0};
    const int step = DIRECTION_OFFSETS[direction];
    for (int q = rayEnd(st, bishop, (direction & 7) / 2); q != kingSquare; q += step) {
        const Piece w = st.board[q];
        if (!w.isPiece()) continue;
        ++counts.all;
        ++(w.owner() == bishop.owner() ? counts.own : counts.opponent);
    }
    return counts;
}

StageValues bishopKingDiagonalValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    return sumBothSides(st, BISHOPS, [&](auto side, Piece bishop) {
        constexpr Side S = decltype(side)::value;
        const DiagonalBlockers c = countDiagonalBlockers(st, st.kingSquare(opponent(S)), bishop);
        return tables.bishopDiagonalOwnTable[c.own] + tables.bishopDiagonalOppTable[c.opponent] +
               tables.bishopDiagonalAllTable[c.all];
    });
}

// ---- Facing bishops and rooks ----

namespace {

// The two pieces of one kind, of different sides, on one line with exactly
// one piece between them: the table entry of that piece, signed by its owner.
template <bool Rooks>
StageValues facingValue(const BoardState& st, const StageValues* table) {
    const int first = Rooks ? ROOK_A : BISHOP_A;
    const Piece a = st.pieces[first], b = st.pieces[first + 1];
    if (a.square() == 0 || b.square() == 0 || a.owner() == b.owner()) return {};
    const int direction = lineDirection(a.square(), b.square());
    if (direction == 0 || isDiagonal(direction) == Rooks) return {};
    // Seeing each other directly.
    if (effectPieces(st.effects[a.square()]) & pieceBit(b.number())) return {};
    const int middle = rayEnd(st, a, (direction & 7) / 2);
    if (middle != rayEnd(st, b, (oppositeDirection(direction) & 7) / 2)) return {};
    const Piece x = st.board[middle];
    const Side s = x.owner();
    const Piece own = a.owner() == s ? a : b, theirs = a.owner() == s ? b : a;
    const int u = st.countOf(opponent(s), own.square()) != 0;
    const int w = st.countOf(s, theirs.square()) != 0;
    const int sameFile = Rooks && fileOf(a.square()) == fileOf(b.square());
    const StageValues& v = table[64 * sameFile + 16 * (u + 2 * w) + x.ptype()];
    return s == BLACK ? v : -v;
}

}  // namespace

StageValues bishopsFacingValue(const BoardState& st) { return facingValue<false>(st, evalTables().bishopsFacingTable); }
StageValues rooksFacingValue(const BoardState& st) { return facingValue<true>(st, evalTables().rooksFacingTable); }

// ---- The rook pair by ranks ----

namespace {
// The owner's rank, 0 staying 0 (in hand).
constexpr int whiteRank(int y) { return y == 0 ? 0 : 10 - y; }
}  // namespace

StageValues rookPairRankValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    const Piece a = st.pieces[ROOK_A], b = st.pieces[ROOK_A + 1];
    auto rank = [](Piece r) { return r.square() ? rankOf(r.square()) : 0; };
    const int ya = rank(a), yb = rank(b), pa = isPromotedMajor(a), pb = isPromotedMajor(b);
    if (a.owner() != b.owner()) {
        const bool aBlack = a.owner() == BLACK;
        const int yBlack = aBlack ? ya : yb, yWhite = aBlack ? yb : ya;
        const int pBlack = aBlack ? pa : pb, pWhite = aBlack ? pb : pa;
        return tables.rookPairRankTable[yBlack + 10 * yWhite + 100 * (pBlack + 2 * pWhite)];
    }
    if (a.owner() == BLACK) return tables.rookPairRankTable[ya + 10 * yb + 100 * (4 + pa + 2 * pb)];
    return -tables.rookPairRankTable[whiteRank(ya) + 10 * whiteRank(yb) + 100 * (4 + pa + 2 * pb)];
}

// ---- A major with a silver and a knight ----

namespace {

template <Side S>
struct FoldedFrame {
    // The squares in S's frame, mirrored so that the major stands on files 1..5.
    explicit FoldedFrame(int majorSquare) : mirror(fileOf(ownerFrame<S>(majorSquare)) > 5) {}
    int index(int square) const {
        const int q = ownerFrame<S>(square);
        const int x = mirror ? 10 - fileOf(q) : fileOf(q);
        return 9 * (x - 1) + rankOf(q) - 1;
    }
    bool mirror;
};

StageValues majorSilverKnightValue(const BoardState& st, PieceSet majors, const StageValues* table) {
    return sumBothSides(st, majors, [&](auto side, Piece major) {
        constexpr Side S = decltype(side)::value;
        const PieceSet own = st.onBoard[sideIndex(S)] & ~st.promoted;
        const FoldedFrame<S> frame(major.square());
        const int m = 6561 * frame.index(major.square());
        StageValues v{};
        forEachPiece(own & PTYPE_PIECE_MASK[SILVER], [&](int g) {
            const int mg = m + 81 * frame.index(st.pieces[g].square());
            forEachPiece(own & PTYPE_PIECE_MASK[KNIGHT],
                         [&](int n) { v += table[mg + frame.index(st.pieces[n].square())]; });
        });
        return v;
    });
}

}  // namespace

StageValues rookSilverKnightValue(const BoardState& st) {
    return majorSilverKnightValue(st, ROOKS, evalTables().rookSilverKnightTable);
}
StageValues bishopSilverKnightValue(const BoardState& st) {
    return majorSilverKnightValue(st, BISHOPS, evalTables().bishopSilverKnightTable);
}

// ---- Rook and bishop fork square ----

template <Side S>
StageValues rookBishopForkValue(const BoardState& st, Piece rook) {
    constexpr Side O = opponent(S);
    const int s = rook.square();
    if (st.countOf(O, s) != 0 || relativeRank(S, rankOf(s)) <= 7) return {};
    const int rookDefended = st.countOf(S, s) != 0;
    const int goldInHand = st.handCount[sideIndex(O)][GOLD - 8] != 0;
    // (square in front of the rook, step to the bishop's square), BLACK's offsets.
    static constexpr int PAIRS[7][2] = {{15, -1}, {-17, -1}, {15, 16}, {-17, -16}, {15, 1}, {-17, 1}, {-1, -1}};
    constexpr int sign = S == BLACK ? 1 : -1;
    auto attackerKind = [&](Side side, int square) {
        const int k = cheapestAttacker(st, effectPieces(st.effects[square]) & st.onBoard[sideIndex(side)]);
        return k >= PPAWN ? k | 8 : 0;
    };
    StageValues v{};
    for (const auto& [front, step] : PAIRS) {
        const int l = s + sign * front;
        // The nearer square first: only from an empty board square is the
        // bishop's square sure to lie inside the cell array.
        if (!st.board[l].isEmpty()) continue;
        const int ownCount = st.countOf(S, l);
        if (ownCount > 1) continue;
        const int b = l + sign * step;
        const Piece bishop = st.board[b];
        if (!holdsPieceOf<S>(bishop) || bishop.ptype() != BISHOP || st.countOf(O, b) != 0) continue;
        if (st.countOf(O, l) + goldInHand <= ownCount) continue;
        const int bishopDefended =
            (effectPieces(st.effects[b]) & st.onBoard[sideIndex(S)] & ~pieceBit(rook.number())) != 0;
        v += evalTables().rookBishopForkTable[bishopDefended + 2 * rookDefended + 4 * goldInHand +
                                              8 * attackerKind(O, l) + 128 * attackerKind(S, l)];
    }
    return S == BLACK ? v : -v;
}

namespace {
template <Side S>
StageValues rookBishopForks(const BoardState& state) {
    StageValues sum{};
    const PieceSet rooks = state.onBoard[sideIndex(S)] & ROOKS & ~state.promoted;
    forEachPiece(rooks, [&](int n) { sum += rookBishopForkValue<S>(state, state.pieces[n]); });
    return sum;
}
}  // namespace

StageValues rookBishopForkTotal(const BoardState& state) {
    return rookBishopForks<BLACK>(state) + rookBishopForks<WHITE>(state);
}

// ---- King with rook and bishop ----

template <Side K>
StageValues kingRookBishopValue(const BoardState& st) {
    const int king = st.kingSquare(K);
    const PieceSet onBoard = st.onBoard[0] | st.onBoard[1];
    // 17 |dx| + dy + 8 of a piece from the king, dy counted towards K's far side.
    auto offset = [&](Piece p) {
        const int dy = K == BLACK ? rankOf(p.square()) - rankOf(king) : rankOf(king) - rankOf(p.square());
        return 17 * std::abs(fileOf(king) - fileOf(p.square())) + dy + 8;
    };
    StageValues v{};
    forEachPiece(onBoard & ROOKS, [&](int r) {
        const Piece rook = st.pieces[r];
        const int rookPart = 4 * isPromotedMajor(rook) + 2 * (rook.owner() == K);
        const int rookOffset = 153 * offset(rook);
        forEachPiece(onBoard & BISHOPS, [&](int b) {
            const Piece bishop = st.pieces[b];
            const int combo = 8 * isPromotedMajor(bishop) + rookPart + (bishop.owner() == K);
            v += evalTables().kingRookBishopTable[23409 * combo + rookOffset + offset(bishop)];
        });
    });
    return v;
}

// ---- Reach ----

namespace {

// (19 p + dx + 9) * 19 + dy + 9 of a square against a king, in S's frame.
template <Side S>
int reachCell(int square, int king, int p) {
    const int q = ownerFrame<S>(square), k = ownerFrame<S>(king);
    return (19 * p + fileOf(q) - fileOf(k) + 9) * 19 + rankOf(q) - rankOf(k) + 9;
}

// Ten lookups: the piece's square against both kings and the four ray ends,
// each by its square against both kings and what stands there. The tables
// hold everything that depends on the squares between.
template <Side S>
StageValues reachTerm(const BoardState& st, Piece piece, const int (&slots)[4],
                      const StageValues (&squareTable)[2][REACH_CELLS],
                      const StageValues (&rayTable)[4][2][REACH_CELLS * REACH_ROWS]) {
    const int kings[2] = {st.kingSquare(opponent(S)), st.kingSquare(S)};
    const int p = isPromotedMajor(piece);
    StageValues t{};
    for (int k = 0; k < 2; ++k) {
        t += squareTable[k][reachCell<S>(piece.square(), kings[k], p)];
        for (int j = 0; j < 4; ++j) {
            const int end = rayEnd(st, piece, ownerSlot<S>(slots[j]));
            t += rayTable[j][k][REACH_ROWS * reachCell<S>(end, kings[k], p) + ownerRow<S>(st.board[end])];
        }
    }
    return t;
}

}  // namespace

namespace {

// The reach term of a rook or bishop on the board, in its owner's view.
template <Side S>
StageValues majorReachTerm(const BoardState& st, Piece piece) {
    const EvalTables& tables = evalTables();
    if (unpromote(piece.ptype()) == ROOK)
        return reachTerm<S>(st, piece, ROOK_RAY_SLOTS, tables.rookReachSquareTable, tables.rookReachRayTable);
    return reachTerm<S>(st, piece, BISHOP_RAY_SLOTS, tables.bishopReachSquareTable, tables.bishopReachRayTable);
}

StageValues reachValue(const BoardState& st, PieceSet majors) {
    return sumBothSides(st, majors,
                        [&](auto side, Piece piece) { return majorReachTerm<decltype(side)::value>(st, piece); });
}

}  // namespace

StageValues rookReachValue(const BoardState& st) { return reachValue(st, ROOKS); }
StageValues bishopReachValue(const BoardState& st) { return reachValue(st, BISHOPS); }

StageValues updateReachTerms(const BoardState& st, PieceSet majors, PieceSet retake, StageValues (&terms)[4]) {
    forEachPiece(majors & retake, [&](int n) {
        StageValues& t = terms[n - BISHOP_A];
        if (st.onBoard[0] & pieceBit(n))
            t = majorReachTerm<BLACK>(st, st.pieces[n]);
        else if (st.onBoard[1] & pieceBit(n))
            t = -majorReachTerm<WHITE>(st, st.pieces[n]);
        else
            t = {};
    });
    const int first = lowestBit(majors) - BISHOP_A;
    return terms[first] + terms[first + 1];
}

// ---- Set-ups ----

void setUpBishopFrontKingTable(const Weights& weights) {
    EvalTables& tables = evalTables();
    constexpr int CELLS = 153;
    for (int i = 0; i < 4896; ++i)
        tables.bishopFrontKingTable[i] = stageValuesAt(weights, 4896, i) + tables.bishopFrontRowBase[i / CELLS];
    // WHITE reads an empty front square as row 0 and the edge as row 17.
    std::copy_n(&tables.bishopFrontKingTable[16 * CELLS], CELLS, &tables.bishopFrontKingTable[0]);
    std::copy_n(&tables.bishopFrontKingTable[1 * CELLS], CELLS, &tables.bishopFrontKingTable[17 * CELLS]);
}

void setUpRookPairRankTable(const Weights& weights) {
    const std::vector<StageValues> source = stageEntries(weights, 800);
    auto swapOwners = [](int c) { return ((c & 1) << 1) | (c >> 1); };
    for (int c = 0; c < 8; ++c)
        for (int b = 0; b < 10; ++b)
            for (int a = 0; a < 10; ++a) {
                StageValues& entry = evalTables().rookPairRankTable[a + 10 * b + 100 * c];
                if (c < 4) {
                    // Different owners: the colour-swapped pair reads the negated weight.
                    const bool kept = a == 0 || (b != 0 && (a + b > 10 || (a + b == 10 && (c & 1))));
                    entry = kept ? source[a + 10 * b + 100 * c]
                                 : -source[whiteRank(b) + 10 * whiteRank(a) + 100 * swapOwners(c)];
                } else {
                    // One owner: the two rooks in either order, the lower rank (on a tie the promoted one) first.
                    const int pa = (c - 4) & 1, pb = (c - 4) >> 1;
                    const bool kept = a < b || (a == b && pa >= pb);
                    entry = kept ? source[a + 10 * b + 100 * c] : source[b + 10 * a + 100 * (4 + pb + 2 * pa)];
                }
            }
}

namespace {

// The lines of a long piece in its owner's frame: for each ray slot of the
// owner's order its unit step and line, for each line the direction in which
// the set-up sums the empty-square weights, and the weight blocks by line and
// by the file offset of the cell.
struct ReachGeometry {
    int rayDx[4], rayDy[4], rayLine[4];
    int sumDx[2], sumDy[2];
    int (*pieceClass)(int line, int dx);
    int (*emptyClass)(int line, int dx);
};

constexpr ReachGeometry ROOK_GEOMETRY{
    {0, 0, -1, 1}, {-1, 1, 0, 0}, {0, 0, 1, 1}, {0, 1}, {1, 0},
    [](int line, int) { return line; },
    [](int line, int) { return line; }};

// Line 0 rises (dx and dy change together), line 1 falls.
constexpr ReachGeometry BISHOP_GEOMETRY{
    {1, -1, 1, -1}, {-1, -1, 1, 1}, {1, 0, 0, 1}, {1, -1}, {1, 1},
    [](int line, int dx) -> int { return line == 0 ? dx <= 0 : dx > 0; },
    [](int line, int dx) -> int { return line == 0 ? dx >= 0 : dx < 0; }};

constexpr int PIECE_BLOCK = 32 * 153;

void setUpReachTables(const Weights& weights, const ReachGeometry& g, const StageValues (&emptyWeights)[REACH_EMPTY_WEIGHT_COUNT],
                      const StageValues (&rowBase)[32], StageValues (&squareTable)[2][REACH_CELLS],
                      StageValues (&rayTable)[4][2][REACH_CELLS * REACH_ROWS]) {
    const std::vector<StageValues> pieceWeights = stageEntries(weights, 8 * PIECE_BLOCK);
    clear(squareTable);
    for (auto& ray : rayTable) clear(ray);
    auto inRange = [](int dx, int dy) { return std::abs(dx) <= 8 && std::abs(dy) <= 8; };
    for (int k = 0; k < 2; ++k)
        for (int p = 0; p < 2; ++p) {
            const int block = 4 * k + 2 * p;
            auto empty = [&](int line, int dx, int dy) -> StageValues {
                if (!inRange(dx, dy)) return {};
                return emptyWeights[153 * (block + g.emptyClass(line, dx)) + 17 * std::abs(dx) + dy + 8];
            };
            for (int dx = -9; dx <= 9; ++dx)
                for (int dy = -9; dy <= 9; ++dy) {
                    const int cell = (19 * p + dx + 9) * 19 + dy + 9;
                    squareTable[k][cell] = -(empty(0, dx, dy) + empty(1, dx, dy));
                    for (int j = 0; j < 4; ++j) {
                        StageValues* rows = &rayTable[j][k][REACH_ROWS * cell];
                        const int line = g.rayLine[j];
                        if (inRange(dx, dy)) {
                            const StageValues* piece =
                                &pieceWeights[PIECE_BLOCK * (block + g.pieceClass(line, dx)) + 17 * std::abs(dx) + 8 - dy];
                            for (int r = 2; r < 32; ++r)
                                if (r != 16 && r != 17) rows[r] += piece[153 * r];
                        }
                        if (k == 0) {
                            for (int r = 1; r < 32; ++r)
                                if (r != 16 && r != 17) rows[r] += rowBase[r];
                            rows[17] += rowBase[1];
                        }
                        // The empty squares from this end on along the line: a
                        // ray pointing against the summing direction counts them
                        // after its end, the opposite ray takes them off from
                        // its end on, which leaves those strictly between.
                        const bool towardsPiece = g.rayDx[j] == -g.sumDx[line] && g.rayDy[j] == -g.sumDy[line];
                        StageValues sum{};
                        for (int i = towardsPiece ? 1 : 0; i <= 18; ++i)
                            sum += empty(line, dx + i * g.sumDx[line], dy + i * g.sumDy[line]);
                        if (!towardsPiece) sum = -sum;
                        for (int r = 1; r < 32; ++r)
                            if (r != 16) rows[r] += sum;
                    }
                }
        }
}

}  // namespace

void setUpRookReachTables(const Weights& weights) {
    EvalTables& tables = evalTables();
    setUpReachTables(weights, ROOK_GEOMETRY, tables.rookReachEmptyWeights, tables.rookReachRowBase,
                     tables.rookReachSquareTable, tables.rookReachRayTable);
}

void setUpBishopReachTables(const Weights& weights) {
    EvalTables& tables = evalTables();
    setUpReachTables(weights, BISHOP_GEOMETRY, tables.bishopReachEmptyWeights, tables.bishopReachRowBase,
                     tables.bishopReachSquareTable, tables.bishopReachRayTable);
}

template StageValues rookBishopForkValue<BLACK>(const BoardState&, Piece);
template StageValues rookBishopForkValue<WHITE>(const BoardState&, Piece);
template StageValues kingRookBishopValue<BLACK>(const BoardState&);
template StageValues kingRookBishopValue<WHITE>(const BoardState&);

}  // namespace vek
