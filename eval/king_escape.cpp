/*
 * Scores how far a king is shut in, from two bit sets of its neighbours: the squares it can step
 * to and the empty ones. A side without an escape selects an entry that also tells what is left in
 * front and on the other side; a king shut on both sides or standing in its own corner gets
 * further terms. setUpKingEscapeTables has to build the tables from the loaded weights before any
 * value is read.
 */
#include "eval/king_escape.h"

#include <algorithm>
#include <iterator>

#include "board/tables.h"
#include "eval/evaluation_tables.h"

namespace vek {

namespace {

constexpr bool has(uint8_t bits, int direction) { return (bits >> direction) & 1; }
constexpr uint8_t bit(int direction) { return uint8_t(1u << direction); }

}  // namespace

template <Side S>
StageValues kingEscapeValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    const int king = st.kingSquare(S);
    const uint32_t escapes = st.kingNeighbours(S, NEIGHBOUR_ESCAPE);
    const uint32_t empty = st.kingNeighbours(S, NEIGHBOUR_EMPTY);
    const int file = fileOf(king);
    StageValues v{};

    // Packs the neighbours UL, U, UR and L into bits 0 to 3 and R into bit 4; the squares behind a
    // corner king are off the board. Empty U and R give 2 + 16 = 18.
    if ((file == 1 || file == 9) && relativeRank(S, rankOf(king)) == 9)
        v += tables.kingCornerTable[(empty & 15) + 16 * has(empty, R)];

    const bool rightShut = !(escapes & (bit(UR) | bit(DR) | bit(R)));
    const bool leftShut = !(escapes & (bit(UL) | bit(L) | bit(DL)));
    const int noFront = !has(escapes, U);
    // The last three arguments tell whether the front, the other side's front diagonal and its
    // side square are closed too.
    if (rightShut)
        v += tables.kingEscapeTable[kingEscapeIndex(S, king, 0, noFront, !has(escapes, UL), !has(escapes, L))];
    if (leftShut)
        v += tables.kingEscapeTable[kingEscapeIndex(S, king, 1, noFront, !has(escapes, UR), !has(escapes, R))];
    if (rightShut && leftShut) v += tables.kingNoSideEscapeTable[5 * farSideRank(S, king) + edgeDistanceClass(file)];
    return S == BLACK ? v : -v;
}

template <Side S>
StageValues updateKingEscapeValue(const BoardState& st, StageValues old) {
    // The escapes and empty neighbours change only with the effects and
    // pieces of the king's 3 x 3 block.
    if (st.touchedSquares & NEIGHBOUR_SETS[st.kingSquare(S)]) return kingEscapeValue<S>(st);
    return old;
}

template StageValues kingEscapeValue<BLACK>(const BoardState&);
template StageValues kingEscapeValue<WHITE>(const BoardState&);
template StageValues updateKingEscapeValue<BLACK>(const BoardState&, StageValues);
template StageValues updateKingEscapeValue<WHITE>(const BoardState&, StageValues);

void setUpKingEscapeTables() {
    EvalTables& tables = evalTables();
    for (int r = 0; r < 9; ++r)
        for (int k = 0; k < 5; ++k) {
            tables.kingNoSideEscapeTable[5 * r + k] =
                tables.kingNoSideEscapeWeights[5 * r + k] + tables.kingNoSideEscapeFileWeights[k];
            for (int m = 0; m < 8; ++m)
                for (int c = 0; c < 2; ++c) {
                    // The weights of the king's other side, by file and by file and rank.
                    const int block = 1 - c;
                    // The first ten side weights go by file, the other ninety by file and then
                    // rank, the reverse of the table's order. For c = 0, k = 2 and r = 3 they are
                    // entries 5 + 2 = 7 and 10 + 45 + 18 + 3 = 76.
                    const StageValues side = tables.kingEscapeSideWeights[5 * block + k] +
                                             tables.kingEscapeSideWeights[10 + 45 * block + 9 * k + r];
                    const int i = 90 * m + 45 * c + 5 * r + k;
                    tables.kingEscapeTable[i] =
                        tables.kingEscapeWeights[i] + tables.kingEscapeShapeWeights[10 * m + 5 * c + k] + side;
                }
        }
    // Decodes the packing of kingEscapeValue: u = 18 has bits 1 and 4 set, so it sums weights 2
    // and 1.
    for (int u = 0; u < 32; ++u) {
        StageValues v{};
        if (u & (bit(3) | bit(4))) v += tables.kingCornerWeights[1];
        if (u & bit(1)) v += tables.kingCornerWeights[2];
        if (u & (bit(0) | bit(2))) v += tables.kingCornerWeights[3];
        tables.kingCornerTable[u] = v;
    }
}

}  // namespace vek
