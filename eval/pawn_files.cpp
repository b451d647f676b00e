#include "eval/pawn_files.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "eval/feature_squares.h"

namespace vek {

StageValues pawnlessFileKingTable[324];
StageValues pawnlessFileKingRankTable[612];
StageValues pawnFileShapeTable[36];
StageValues oneSidedPawnFileTable[9];
StageValues pawnlessFileOppKingRankTable[81];
StageValues pawnlessFileOwnKingRankTable[81];
StageValues pawnlessFileKingFileTable[90];
StageValues pawnlessFileHandRankTable[162];
StageValues pawnlessFileHandFileTable[90];

StageValues pawnlessFileRankWeights[162];
StageValues pawnlessFileDistanceWeights[18];
StageValues pawnlessFileFileWeights[90];
StageValues pawnlessFileHandFileWeights[90];
StageValues pawnlessFileHandRankWeights[162];
StageValues pawnlessFileHandDistanceWeights[18];
StageValues pawnFileEdgeWeights[10];
StageValues pawnFileShapeWeights[36];

namespace {

template <std::size_t N>
void copyInto(StageValues (&to)[N], const StageValues (&from)[N]) {
    std::copy(std::begin(from), std::end(from), to);
}

constexpr int fileInFrame(Side side, int file) { return side == BLACK ? file : 10 - file; }

// A side's two pawnless-file terms of one file against one king, the king
// owned by kingOwner: own 1 when that is the scored side.
StageValues pawnlessFileKingTerms(int hp, int own, Side kingOwner, int king, int file) {
    const int kingFile = ownFile(kingOwner, king), f = fileInFrame(kingOwner, file);
    return pawnlessFileKingTable[162 * hp + 81 * own + 9 * (kingFile - 1) + f - 1] +
           pawnlessFileKingRankTable[306 * hp + 153 * own + 17 * farSideRank(kingOwner, king) + f - kingFile + 8];
}

// The shape of a file seen from one king: 0 both sides have a pawn on it,
// 1 only the king's side, 2 only the opponent, 3 neither.
constexpr int fileShape(bool kingSidePawn, bool opponentPawn) {
    return kingSidePawn ? (opponentPawn ? 0 : 1) : (opponentPawn ? 2 : 3);
}

}  // namespace

void setUpPawnFileTables() {
    // The parts first; the two whole tables are their sums, so that the
    // update's terms from the parts match the feature's terms.
    for (int j = 0; j < 9; ++j)
        for (int r = 0; r < 9; ++r) {
            pawnlessFileOppKingRankTable[9 * j + r] = pawnlessFileRankWeights[9 * j + r] + pawnlessFileDistanceWeights[9 + j];
            pawnlessFileOwnKingRankTable[9 * j + r] = pawnlessFileRankWeights[81 + 9 * j + r] + pawnlessFileDistanceWeights[j];
            for (int own = 0; own < 2; ++own)
                pawnlessFileHandRankTable[81 * own + 9 * j + r] =
                    pawnlessFileHandRankWeights[81 * own + 9 * j + r] + pawnlessFileHandDistanceWeights[9 * own + j];
        }
    copyInto(pawnlessFileKingFileTable, pawnlessFileFileWeights);
    copyInto(pawnlessFileHandFileTable, pawnlessFileHandFileWeights);

    for (int own = 0; own < 2; ++own) {
        // A king on the left half of its owner's view reads the files mirrored.
        for (int kingFile = 1; kingFile <= 9; ++kingFile)
            for (int m = 0; m < 9; ++m) {
                const int i = 45 * own + 5 * (kingFile <= 5 ? m : 8 - m) + edgeDistanceClass(kingFile);
                const int k = 81 * own + 9 * (kingFile - 1) + m;
                pawnlessFileKingTable[k] = pawnlessFileKingFileTable[i];
                pawnlessFileKingTable[162 + k] = pawnlessFileKingFileTable[i] + pawnlessFileHandFileTable[i];
            }
        const StageValues* rankTable = own ? pawnlessFileOwnKingRankTable : pawnlessFileOppKingRankTable;
        for (int r = 0; r < 9; ++r)
            for (int dx = -8; dx <= 8; ++dx) {
                const int i = 9 * std::abs(dx) + r;
                const int k = 153 * own + 17 * r + dx + 8;
                pawnlessFileKingRankTable[k] = rankTable[i];
                pawnlessFileKingRankTable[306 + k] = rankTable[i] + pawnlessFileHandRankTable[81 * own + i];
            }
    }
    for (int file = 1; file <= 9; ++file) {
        const int e = edgeDistanceClass(file);
        oneSidedPawnFileTable[file - 1] = pawnFileEdgeWeights[e] - pawnFileEdgeWeights[5 + e];
    }
    copyInto(pawnFileShapeTable, pawnFileShapeWeights);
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
    for (int file = 1; file <= 9; ++file) {
        const bool black = st.pawnSquare[0][file] != 0, white = st.pawnSquare[1][file] != 0;
        const int dB = std::abs(fileOf(kings[0]) - file), dW = std::abs(fileOf(kings[1]) - file);
        v += pawnFileShapeTable[9 * fileShape(black, white) + dB] - pawnFileShapeTable[9 * fileShape(white, black) + dW];
        if (black != white) v += signedFor(black ? BLACK : WHITE, oneSidedPawnFileTable[file - 1]);
    }
    return v;
}

// Taken afresh from the new state; only pawn drops, promotions, pawn captures
// and king moves change it, which an incremental form can follow instead.
template <Side M>
StageValues updatePawnFileValue(const BoardState& st, Move, StageValues) {
    return pawnFileValue(st);
}

StageValues pawnlessFileTerm(int a, int b, int c, int d) {
    return pawnlessFileOppKingRankTable[a] + pawnlessFileOwnKingRankTable[b] + pawnlessFileKingFileTable[c] +
           pawnlessFileKingFileTable[d];
}

StageValues pawnlessFileHandTerm(int a, int b, int c, int d) {
    return pawnlessFileHandRankTable[a] + pawnlessFileHandRankTable[81 + b] + pawnlessFileHandFileTable[c] +
           pawnlessFileHandFileTable[d];
}

template StageValues updatePawnFileValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updatePawnFileValue<WHITE>(const BoardState&, Move, StageValues);

}  // namespace vek
