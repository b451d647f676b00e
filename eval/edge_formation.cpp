/*
 * Adds a single weight for BLACK and subtracts it for WHITE when that side's formation stands, so
 * the two cancel when both do.
 */
#include "eval/edge_formation.h"

#include "eval/evaluation_tables.h"

namespace vek {

namespace {

// BLACK's formation; WHITE's is its half-turn rotation.
constexpr struct {
    int square;
    Ptype ptype;
} FORMATION[] = {
    {makeSquare(2, 6), SILVER}, {makeSquare(1, 5), PAWN}, {makeSquare(3, 7), KNIGHT},
    {makeSquare(2, 5), PAWN},   {makeSquare(3, 6), PAWN},
};

template <Side S>
bool standsInFormation(const BoardState& st) {
    const int kingFile = fileOf(st.kingSquare(S));
    // File 5 passes for both sides: BLACK's king may stand on files 5 to 9, WHITE's on 1 to 5.
    if (S == BLACK ? kingFile < 5 : kingFile > 5) return false;
    for (const auto& cell : FORMATION) {
        const int s = S == BLACK ? cell.square : rotateSquare(cell.square);
        // Owner and kind must both match, so a promoted piece does not count.
        if (st.board[s].ptypeO() != makePtypeO(S, cell.ptype)) return false;
    }
    return true;
}

}  // namespace

StageValues edgeFormationValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    StageValues v{};
    if (standsInFormation<BLACK>(st)) v += tables.edgeFormationWeight;
    if (standsInFormation<WHITE>(st)) v -= tables.edgeFormationWeight;
    return v;
}

}  // namespace vek
