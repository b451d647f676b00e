#include "eval/pawn_files.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

template <std::size_t N>
void copyInto(StageValues (&to)[N], const StageValues (&from)[N]) {
    std::copy(std::begin(from), std::end(from), to);
}

constexpr int fileInFrame(Side side, int file) { return side == BLACK ? file : 10 - file; }

// A side's two pawnless-file terms of one file against one king, the king
// owned by kingOwner: own 1 when that is the scored side.
StageValues pawnlessFileKingTerms(int hp, int own, Side kingOwner, int king, int file) {
    const EvalTables& tables = evalTables();
    const int kingFile = ownFile(kingOwner, king), f = fileInFrame(kingOwner, file);
    const int rank = farSideRank(kingOwner, king);
    return tables.pawnlessFileKingTable[162 * hp + 81 * own + 9 * (kingFile - 1) + f - 1] +
           tables.pawnlessFileKingRankTable[306 * hp + 153 * own + 17 * rank + f - kingFile + 8];
}

// The shape of a file seen from one king: 0 both sides have a pawn on it,
// 1 only the king's side, 2 only the opponent, 3 neither.
constexpr int fileShape(bool kingSidePawn, bool opponentPawn) {
    return kingSidePawn ? (opponentPawn ? 0 : 1) : (opponentPawn ? 2 : 3);
}

// A file's term by which sides have a pawn on it, against both kings.
StageValues presenceTerm(const BoardState& st, int file, bool black, bool white) {
    const EvalTables& tables = evalTables();
    const int dB = std::abs(fileOf(st.kingSquare(BLACK)) - file);
    const int dW = std::abs(fileOf(st.kingSquare(WHITE)) - file);
    StageValues v = tables.pawnFileShapeTable[9 * fileShape(black, white) + dB] -
                    tables.pawnFileShapeTable[9 * fileShape(white, black) + dW];
    if (black != white) v += signedFor(black ? BLACK : WHITE, tables.oneSidedPawnFileTable[file - 1]);
    return v;
}

// Side X's two pawnless-file terms of file t against both kings, from the
// parts, unsigned: a, b by the file's distance from each king and that
// king's rank, c, d by the file as seen from each king's half of the board.
StageValues pawnlessTerms(const BoardState& st, Side x, int t) {
    const Side o = opponent(x);
    const int kx = st.kingSquare(x), ko = st.kingSquare(o);
    auto fileIndex = [&](Side owner, int king) {
        const int f = fileInFrame(owner, t) - 1;
        return 5 * (ownFile(owner, king) <= 5 ? f : 8 - f) + edgeDistanceClass(fileOf(king));
    };
    const int a = 9 * std::abs(t - fileOf(ko)) + farSideRank(o, ko);
    const int b = 9 * std::abs(t - fileOf(kx)) + farSideRank(x, kx);
    const int c = fileIndex(o, ko), d = 45 + fileIndex(x, kx);
    StageValues v = pawnlessFileTerm(a, b, c, d);
    if (st.handCount[sideIndex(x)][PAWN - 8] != 0) v += pawnlessFileHandTerm(a, b, c, d);
    return v;
}

}  // namespace

void setUpPawnFileTables() {
    EvalTables& tables = evalTables();
    // The parts first; the two whole tables are their sums, so that the
    // update's terms from the parts match the feature's terms.
    for (int j = 0; j < 9; ++j)
        for (int r = 0; r < 9; ++r) {
            tables.pawnlessFileOppKingRankTable[9 * j + r] =
                tables.pawnlessFileRankWeights[9 * j + r] + tables.pawnlessFileDistanceWeights[9 + j];
            tables.pawnlessFileOwnKingRankTable[9 * j + r] =
                tables.pawnlessFileRankWeights[81 + 9 * j + r] + tables.pawnlessFileDistanceWeights[j];
            for (int own = 0; own < 2; ++own)
                tables.pawnlessFileHandRankTable[81 * own + 9 * j + r] =
                    tables.pawnlessFileHandRankWeights[81 * own + 9 * j + r] +
                    tables.pawnlessFileHandDistanceWeights[9 * own + j];
        }
    copyInto(tables.pawnlessFileKingFileTable, tables.pawnlessFileFileWeights);
    copyInto(tables.pawnlessFileHandFileTable, tables.pawnlessFileHandFileWeights);

    for (int own = 0; own < 2; ++own) {
        // A king on the left half of its owner's view reads the files mirrored.
        for (int kingFile = 1; kingFile <= 9; ++kingFile)
            for (int m = 0; m < 9; ++m) {
                const int i = 45 * own + 5 * (kingFile <= 5 ? m : 8 - m) + edgeDistanceClass(kingFile);
                const int k = 81 * own + 9 * (kingFile - 1) + m;
                tables.pawnlessFileKingTable[k] = tables.pawnlessFileKingFileTable[i];
                tables.pawnlessFileKingTable[162 + k] =
                    tables.pawnlessFileKingFileTable[i] + tables.pawnlessFileHandFileTable[i];
            }
        const StageValues* rankTable = own ? tables.pawnlessFileOwnKingRankTable : tables.pawnlessFileOppKingRankTable;
        for (int r = 0; r < 9; ++r)
            for (int dx = -8; dx <= 8; ++dx) {
                const int i = 9 * std::abs(dx) + r;
                const int k = 153 * own + 17 * r + dx + 8;
                tables.pawnlessFileKingRankTable[k] = rankTable[i];
                tables.pawnlessFileKingRankTable[306 + k] =
                    rankTable[i] + tables.pawnlessFileHandRankTable[81 * own + i];
            }
    }
    for (int file = 1; file <= 9; ++file) {
        const int e = edgeDistanceClass(file);
        tables.oneSidedPawnFileTable[file - 1] = tables.pawnFileEdgeWeights[e] - tables.pawnFileEdgeWeights[5 + e];
    }
    copyInto(tables.pawnFileShapeTable, tables.pawnFileShapeWeights);
}

StageValues pawnFileValue(const BoardState& st) {
    StageValues v{};
    const int kings[2] = {st.kingSquare(BLACK), st.kingSquare(WHITE)};
    for (const Side side : PLAYERS) {
        const Side o = opponent(side);
        const int hp = st.handCount[sideIndex(side)][PAWN - 8] != 0;
        StageValues own{};
        for (int file = 1; file <= 9; ++file)
            if (st.pawnSquare[sideIndex(side)][file] == 0)
                own += pawnlessFileKingTerms(hp, 0, o, kings[sideIndex(o)], file) +
                       pawnlessFileKingTerms(hp, 1, side, kings[sideIndex(side)], file);
        v += signedFor(side, own);
    }
    for (int file = 1; file <= 9; ++file)
        v += presenceTerm(st, file, st.pawnSquare[0][file] != 0, st.pawnSquare[1][file] != 0);
    return v;
}

// Only pawn drops, promotions and pawn captures change the pawns on the files,
// and all on the destination's file; a king move changes every term, and so
// does a side's first pawn in hand or its last one dropped.
template <Side M>
StageValues updatePawnFileValue(const BoardState& st, Move move, StageValues v) {
    constexpr Side O = opponent(M);
    const Ptype captured = move.capturedPtype();
    const int handPawns = st.handCount[sideIndex(M)][PAWN - 8];
    const bool pawnDrop = move.isDrop() && move.ptype() == PAWN;
    if (move.kindAfterMove() == KING || (pawnDrop && handPawns == 0) ||
        ((captured == PAWN || captured == PPAWN) && handPawns == 1))
        return pawnFileValue(st);
    const bool pawnPromotes = move.isPromotion() && move.ptype() == PAWN;
    if (!pawnDrop && !pawnPromotes && captured != PAWN) return v;

    const int t = fileOf(move.to());
    const bool mover = st.pawnSquare[sideIndex(M)][t] != 0, other = st.pawnSquare[sideIndex(O)][t] != 0;
    const bool moverBefore = pawnDrop ? false : pawnPromotes ? true : mover;
    const bool otherBefore = captured == PAWN || other;
    // A side's pawnless terms of t come in when it loses its pawn there and go
    // when it gains one.
    auto pawnless = [&](Side x, bool now, bool before) {
        if (now == before) return StageValues{};
        const StageValues terms = signedFor(x, pawnlessTerms(st, x, t));
        return now ? -terms : terms;
    };
    v += pawnless(M, mover, moverBefore) + pawnless(O, other, otherBefore);
    auto presence = [&](bool m, bool o) { return M == BLACK ? presenceTerm(st, t, m, o) : presenceTerm(st, t, o, m); };
    return v + presence(mover, other) - presence(moverBefore, otherBefore);
}

StageValues pawnlessFileTerm(int a, int b, int c, int d) {
    const EvalTables& tables = evalTables();
    return tables.pawnlessFileOppKingRankTable[a] + tables.pawnlessFileOwnKingRankTable[b] +
           tables.pawnlessFileKingFileTable[c] + tables.pawnlessFileKingFileTable[d];
}

StageValues pawnlessFileHandTerm(int a, int b, int c, int d) {
    const EvalTables& tables = evalTables();
    return tables.pawnlessFileHandRankTable[a] + tables.pawnlessFileHandRankTable[81 + b] +
           tables.pawnlessFileHandFileTable[c] + tables.pawnlessFileHandFileTable[d];
}

template StageValues updatePawnFileValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updatePawnFileValue<WHITE>(const BoardState&, Move, StageValues);

}  // namespace vek
