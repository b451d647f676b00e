#include "eval/king_area.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/tables.h"
#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

constexpr int kingAreaFileIndex(int P, int Q, int R, int C, int D) { return 600 * P + 120 * Q + 24 * R + 3 * C + D; }
constexpr int kingAreaRankIndex(int r, int q, int R, int C, int D) { return 360 * r + 120 * q + 24 * R + 3 * C + D; }

// The class of a square by its two effect counts: by the own count alone
// while the opponent has none, else by the difference.
constexpr int effectClass(int own, int opponent) {
    // Classes 0..2 are uncontested squares and 3..7 contested ones, so the two cases never share a
    // class. Own 3 against 1 gives 5 + 2 = 7, 1 against 1 gives 5, and 0 against 1 gives 4, while
    // 0 against 0 gives 0.
    return opponent == 0 ? std::min(own, 2) : 5 + std::clamp(own - opponent, -2, 2);
}

// A reach block is laid out [k][c][r][F]; the table turns it round.
void setUpReachTable(const Weights& weights, StageValues (&table)[3240]) {
    // The distance is outermost in the block but innermost in the table, which keeps the nine
    // distances of one line together. For example, weight position 360 (k = 1, the rest 0) lands
    // in entry 1.
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 9; ++r)
                for (int F = 0; F < 5; ++F)
                    table[kingReachIndex(F, r, c, k)] = stageValuesAt(weights, 3240, 360 * k + 45 * c + 5 * r + F);
}

}  // namespace

void setUpKingAreaEffectParts(const Weights& weights) {
    EvalTables& tables = evalTables();
    constexpr uint32_t fileWeights = 3000, rankWeights = 3240;
    for (int D = 0; D < 3; ++D)
        for (int C = 0; C < 8; ++C) {
            for (int Q = 0; Q < 5; ++Q)
                for (int R = 0; R < 5; ++R)
                    for (int P = 0; P < 5; ++P)
                        tables.kingAreaEffectFileTable[kingAreaFileIndex(P, Q, R, C, D)] =
                            stageValuesAt(weights, fileWeights, 1000 * D + 125 * C + 25 * Q + 5 * R + P);
            for (int q = 0; q < 3; ++q)
                for (int R = 0; R < 5; ++R)
                    for (int r = 0; r < 9; ++r)
                        tables.kingAreaEffectRankTable[kingAreaRankIndex(r, q, R, C, D)] =
                            stageValuesAt(weights, rankWeights, 1080 * D + 135 * C + 45 * q + 9 * R + r,
                                          4 * fileWeights) +
                            tables.kingAreaEffectRankBase[120 * D + 15 * C + 5 * q + R];
        }
    for (int opponentCount = 0; opponentCount < 16; ++opponentCount)
        for (int own = 0; own < 16; ++own)
            tables.effectClassTable[16 * opponentCount + own] = 3 * effectClass(own, opponentCount);
}

void setUpKingAreaEffectTable(const Weights& weights) {
    EvalTables& tables = evalTables();
    for (int D = 0; D < 3; ++D)
        for (int C = 0; C < 8; ++C)
            for (int Q = 0; Q < 5; ++Q)
                for (int R = 0; R < 5; ++R)
                    for (int r = 0; r < 9; ++r)
                        for (int P = 0; P < 5; ++P)
                            tables.kingAreaEffectTable[kingAreaEffectIndex(r, P, Q, R, C, D)] =
                                stageValuesAt(weights, 27000, 9000 * D + 1125 * C + 225 * Q + 45 * R + 5 * r + P) +
                                tables.kingAreaEffectFileTable[kingAreaFileIndex(P, Q, R, C, D)] +
                                tables.kingAreaEffectRankTable[kingAreaRankIndex(r, std::abs(Q - 2), R, C, D)];
}

void setUpKingReachTable(const Weights& weights) { setUpReachTable(weights, evalTables().kingReachTable); }

void setUpKingReachRookTable(const Weights& weights) { setUpReachTable(weights, evalTables().kingReachRookTable); }

void setUpKingReachBishopTables(const Weights& weights) {
    EvalTables& tables = evalTables();
    setUpReachTable(weights, tables.kingReachBishopTable);
    // The rook and bishop blocks hold increments over the table for neither in hand.
    for (int j = 0; j < 3240; ++j) {
        const StageValues neither = tables.kingReachTable[j], rook = tables.kingReachRookTable[j],
                          bishop = tables.kingReachBishopTable[j];
        tables.kingReachRookTable[j] = neither + rook;
        tables.kingReachBishopTable[j] = neither + bishop;
        tables.kingReachBothTable[j] = neither + rook + bishop;
    }
}

void setUpKingMobilityTable(const Weights& weights) {
    // The block has 65 reach slots; only 8..40 are read.
    for (int F = 0; F < 5; ++F)
        for (int r = 0; r < 9; ++r)
            for (int m = 0; m <= 32; ++m)
                evalTables().kingMobilityTable[297 * F + 33 * r + m] =
                    stageValuesAt(weights, 2925, 45 * (m + 8) + 5 * r + F);
}

namespace {

// A square's rank in the side's own frame (WHITE's turned by half a turn).
constexpr int ownRank(Side side, int square) { return side == BLACK ? rankOf(square) : 10 - rankOf(square); }

// The king's folded file - 1 (files 6..9 as their mirror image) and its far-side rank.
struct KingPlace {
    // Both are zero-based so that they can be used directly as table indices: F is 0..4 and r is
    // 0..8.
    int F, r;
};
KingPlace kingPlace(Side side, int king) { return {foldedFile(ownFile(side, king)) - 1, farSideRank(side, king)}; }

// The owner flip that keeps the kind; empty and edge cells stay as they are.
constexpr int ownerFlip(int ptypeO) { return ptypeOf(ptypeO) <= EDGE ? ptypeO : ptypeO ^ ~15; }

// The position of each direction in NEIGHBOUR_SCAN_ORDER.
constexpr std::array<uint8_t, 8> SCAN_POSITION = [] {
    // Inverts the scan order, so a direction number can be turned into the position that the reach
    // tables use for it.
    std::array<uint8_t, 8> t{};
    for (int i = 0; i < 8; ++i) t[NEIGHBOUR_SCAN_ORDER[i]] = uint8_t(i);
    return t;
}();

// The rooks, bishops, golds and silvers in the side's hand.
int handForce(const BoardState& st, Side side) {
    // Hand counts are indexed by the unpromoted kind less 8.
    const uint8_t* hand = st.handCount[sideIndex(side)];
    return hand[ROOK - 8] + hand[BISHOP - 8] + hand[GOLD - 8] + hand[SILVER - 8];
}

// Unpromoted pawns, knights and lances.
PieceSet minorPieces(const BoardState& st) {
    // Promoted pieces are taken out of the set, so a promoted pawn, knight or lance counts in full
    // wherever this mask is used to drop the weaker pieces.
    return (PTYPE_PIECE_MASK[PAWN] | PTYPE_PIECE_MASK[KNIGHT] | PTYPE_PIECE_MASK[LANCE]) & ~st.promoted;
}

inline constexpr PieceSet MAIN_PIECES = PTYPE_PIECE_MASK[SILVER] | PTYPE_PIECE_MASK[GOLD] | KINGS_MASK |
                                        PTYPE_PIECE_MASK[BISHOP] | PTYPE_PIECE_MASK[ROOK];

// The steps from S's king to the first piece or the edge along each of its
// ray slots (1..9).
template <Side S>
std::array<int, 8> kingRaySteps(const BoardState& st) {
    // The ray end is the blocking square itself, or the cell just off the board, so a neighbouring
    // piece gives 1 rather than 0. Callers rely on that minimum when they subtract 1 per line or 8
    // in total.
    const int king = st.kingSquare(S);
    std::array<int, 8> steps;
    for (int d = 0; d < 8; ++d) steps[d] = squareDistance(king, st.kingRayEnd[sideIndex(S)][d]);
    return steps;
}

// S's king area as the effect table reads it: each square's term by its
// column and row, its occupant and the class of its two effect counts.
template <Side S>
class AreaEffectFrame {
public:
    explicit AreaEffectFrame(int king) : AreaEffectFrame(king, kingPlace(S, king)) {}

    // Not signed for S.
    const StageValues& term(const BoardState& st, int s) const {
        const EvalTables& tables = evalTables();
        // Offsets from the king's column and row (2, 2), which the base holds.
        const int column = columnStep * (ownFile(S, s) - kingFile), row = ownRank(S, s) - kingRank;
        const Piece c = st.board[s];
        const int occupant = c.isEmpty() ? 0 : c.owner() == S ? 1 : 2;
        const SquareEffect e = st.effects[s];
        return tables.kingAreaEffectTable[base + kingAreaEffectIndex(0, 0, column, row, 0, occupant) +
                                          tables.effectClassTable[16 * effectCount(e, opponent(S)) + effectCount(e, S)]];
    }

private:
    AreaEffectFrame(int king, KingPlace k)
        : kingFile(ownFile(S, king)),
          kingRank(ownRank(S, king)),
          // Column 0 lies two files towards the board's middle for a king on files 6..9.
          columnStep(kingFile > 5 ? 1 : -1),
          base(kingAreaEffectIndex(k.r, k.F, 2, 2, 0, 0)) {}

    const int kingFile, kingRank, columnStep, base;
};

}  // namespace

template <Side S>
StageValues kingAreaEffectValue(const BoardState& st) {
    const int king = st.kingSquare(S);
    const AreaEffectFrame<S> frame(king);
    StageValues sum{};
    forEachKingAreaSquare(king, [&](int s) { sum += frame.term(st, s); });
    return signedFor(S, sum);
}

template <Side S>
StageValues updateKingAreaEffectValue(const BoardState& st, StageValues old) {
    const int king = st.kingSquare(S);
    const BoardState& before = *st.previousState;
    if (before.kingSquare(S) != king) return kingAreaEffectValue<S>(st);
    // Only a touched square has another occupant or other effects.
    const AreaEffectFrame<S> frame(king);
    StageValues change{};
    (st.touchedSquares & KING_AREA_SETS[king]).forEachSquare(
        [&](int s) { change += frame.term(st, s) - frame.term(before, s); });
    return old + signedFor(S, change);
}

StageValues sumNeighbourPairTerms(const int (&i)[12]) {
    const EvalTables& tables = evalTables();
    return tables.kingAdjacentPairTable[i[0]] + tables.kingAdjacentPairTable[i[1]] +
           tables.kingAdjacentPairTable[i[2]] + tables.kingAdjacentPairTable[i[3]] +
           tables.kingAdjacentPairFileTable[i[4]] + tables.kingAdjacentPairFileTable[i[5]] +
           tables.kingAdjacentPairFileTable[i[6]] + tables.kingAdjacentPairFileTable[i[7]] +
           tables.kingAdjacentPairRankTable[i[8]] + tables.kingAdjacentPairRankTable[i[9]] +
           tables.kingAdjacentPairRankTable[i[10]] + tables.kingAdjacentPairRankTable[i[11]];
}

template <Side S>
StageValues kingAdjacentPairValue(const BoardState& st) {
    // Each neighbour becomes a five-bit code and two opposite neighbours form a ten-bit pair
    // index. Next to the board's edge the lookup reads an edge cell, which has a code of its own,
    // so no bounds test is needed.
    const int king = st.kingSquare(S);
    // The king's own pieces read as BLACK's, whichever side it is.
    auto q = [&](int d) {
        // The code runs from -16 to 15, and adding 16 makes it 0..31. For a WHITE king, its own
        // piece with code -8 is flipped to 8 and read as 24, just as BLACK's would be.
        const int p = st.board[king + sideOffset(S, d)].ptypeO();
        return (S == BLACK ? p : ownerFlip(p)) + 16;
    };
    auto pair = [&](int a, int b) { return 32 * q(a) + q(b); };
    // Both diagonals share one group and put the front square first. Mirroring the board left to
    // right merely exchanges i3 and i4 and leaves i1 alone, so the sum is unchanged; only the
    // left-right pair has to be swapped for the folded file.
    const int i1 = 1024 + pair(U, D), i2 = pair(L, R), i3 = 2048 + pair(UL, DR), i4 = 2048 + pair(UR, DL);
    // Only the by-file table sees a king on files 6..9 as its mirror image.
    const int i2File = ownFile(S, king) > 5 ? pair(R, L) : i2;
    const KingPlace k = kingPlace(S, king);
    const int f = 3072 * k.F, r = 3072 * k.r;
    return signedFor(S, sumNeighbourPairTerms({i1, i2, i3, i4, f + i1, f + i2File, f + i3, f + i4, r + i1, r + i2,
                                               r + i3, r + i4}));
}

StageValues updateKingAdjacentPairValue(const BoardState& st, Move move, StageValues old) {
    const int black = st.kingSquare(BLACK), white = st.kingSquare(WHITE);
    auto nextToAKing = [&](int s) { return squareDistance(s, black) <= 1 || squareDistance(s, white) <= 1; };
    // A king's own move is caught too, because its target square is at distance 0 from the king. A
    // drop has no starting square, so from() is consulted only for other moves. The old value is
    // the sum of both sides' forms, and both are recomputed together.
    if (nextToAKing(move.to()) || (!move.isDrop() && nextToAKing(move.from())))
        return kingAdjacentPairValue<BLACK>(st) + kingAdjacentPairValue<WHITE>(st);
    return old;
}

template <Side S>
StageValues kingReachValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    const uint8_t* hand = st.handCount[sideIndex(opponent(S))];
    const bool rook = hand[ROOK - 8] != 0, bishop = hand[BISHOP - 8] != 0;
    const StageValues* table = rook ? (bishop ? tables.kingReachBothTable : tables.kingReachRookTable)
                                    : (bishop ? tables.kingReachBishopTable : tables.kingReachTable);
    const KingPlace k = kingPlace(S, st.kingSquare(S));
    const std::array<int, 8> steps = kingRaySteps<S>(st);
    StageValues sum{};
    // A slot is named as WHITE's own frame names the same line.
    for (int d = 0; d < 8; ++d)
        sum += table[kingReachIndex(k.F, k.r, SCAN_POSITION[S == BLACK ? d : d ^ 4], steps[d] - 1)];
    return signedFor(S, sum);
}

template <Side S>
StageValues kingMobilityValue(const BoardState& st) {
    const std::array<int, 8> steps = kingRaySteps<S>(st);
    int total = 0;
    for (int n : steps) total += n;
    const KingPlace k = kingPlace(S, st.kingSquare(S));
    return signedFor(S, evalTables().kingMobilityTable[297 * k.F + 33 * k.r + total - 8]);
}

template <Side S>
StageValues kingAttackersValue(const BoardState& st, PieceSet opponentArea) {
    const EvalTables& tables = evalTables();
    constexpr Side O = opponent(S);
    // The area set carries long-effect bits and counts above the piece bits;
    // the on-board sets drop them.
    const PieceSet reaching = st.onBoard[sideIndex(S)] & opponentArea;
    const PieceSet counted = reaching & ~minorPieces(st);
    const int i = std::min(bitCount(counted), 9);
    const int n = (reaching & PTYPE_PIECE_MASK[KNIGHT] & ~st.promoted) != 0;
    // S's other pieces attacking O's main pieces.
    PieceSet targetAttackers = 0;
    forEachPiece(st.onBoard[sideIndex(O)] & st.effectedPieces[sideIndex(S)] & MAIN_PIECES,
                 [&](int t) { targetAttackers |= effectPieces(st.effects[st.pieces[t].square()]); });
    const PieceSet others = targetAttackers & st.onBoard[sideIndex(S)] & ~counted;
    const int u = 2 * std::min(bitCount(others), 5) + (st.handCount[sideIndex(S)][KNIGHT - 8] != 0);
    const int h = std::min(handForce(st, S), 9);
    const int j = i + 10 * n + 20 * h + 200 * u;
    return signedFor(
        S, tables.kingAttackersTable[j] + tables.kingAttackersRankTable[9 * j + farSideRank(S, st.kingSquare(O))]);
}

template <Side S>
StageValues kingAreaBalanceValue(const BoardState& st, PieceSet opponentArea) {
    const EvalTables& tables = evalTables();
    constexpr Side O = opponent(S);
    const PieceSet major = opponentArea & ~minorPieces(st);
    const int a = std::min(bitCount(st.onBoard[sideIndex(S)] & major) + handForce(st, S), 9);
    const int d = std::min(bitCount(st.onBoard[sideIndex(O)] & major) + handForce(st, O), 9);
    const int j = a + 10 * d;
    return signedFor(
        S, tables.kingAreaBalanceTable[j] + tables.kingAreaBalanceRankTable[9 * j + farSideRank(S, st.kingSquare(O))]);
}

template <Side S>
StageValues kingGuardValue(const BoardState& st, const int32_t counts[3]) {
    const EvalTables& tables = evalTables();
    const KingPlace k = kingPlace(S, st.kingSquare(S));
    const int pos = 5 * k.r + k.F;
    const int g1 = counts[0], g2 = counts[1], g3 = counts[2];
    // Each ring by the count up to it.
    StageValues v{};
    if (g1 != 0) v += tables.kingGuardTable[135 * g1 + pos];
    if (g1 + g2 != 0) v += tables.kingGuardTable[135 * (g1 + g2) + 45 + pos];
    if (g1 + g2 + g3 != 0) v += tables.kingGuardTable[135 * (g1 + g2 + g3) + 90 + pos];
    v += tables.kingGuardCountTable[1620 * std::min(g3, 5) + 270 * std::min(g2, 5) + 45 * std::min(g1, 5) + pos + 6];
    return signedFor(S, v);
}

#define VEK_INSTANTIATE(S)                                                           \
    template StageValues kingAreaEffectValue<S>(const BoardState&);                  \
    template StageValues updateKingAreaEffectValue<S>(const BoardState&, StageValues); \
    template StageValues kingAdjacentPairValue<S>(const BoardState&);                \
    template StageValues kingReachValue<S>(const BoardState&);                       \
    template StageValues kingMobilityValue<S>(const BoardState&);                    \
    template StageValues kingAttackersValue<S>(const BoardState&, PieceSet);         \
    template StageValues kingAreaBalanceValue<S>(const BoardState&, PieceSet);       \
    template StageValues kingGuardValue<S>(const BoardState&, const int32_t[3]);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
