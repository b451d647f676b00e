#include "eval/neighbour_pairs.h"

#include <cstring>

namespace vek {

NeighbourPairCoordinateIndex neighbourPairFileIndex;
NeighbourPairCoordinateIndex neighbourPairRankIndex;

NeighbourPairCoordinateIndex& clearNeighbourPairIndexTable(NeighbourPairCoordinateIndex& table) {
    std::memset(table, 0, sizeof table);
    return table;
}

int32_t neighbourPairValue(const BoardState& state) {
    int32_t sum = 0;
    const Weights& weights = neighbourPairWeights();
    for (const Piece p : state.pieces) sum += neighbourPairPieceValue(state, p, weights);
    return sum / 2;
}

int neighbourPairPieceValue(const BoardState&, Piece, const Weights&) { return 0; }

int32_t updateNeighbourPairValue(const BoardState&, Move, int32_t old) { return old; }

template <Side S>
int32_t kingTwoPieceValue(const BoardState&) {
    return 0;
}

template <Side M, Side S>
int32_t updateKingTwoPieceValue(const BoardState&, Move, int32_t old) {
    return old;
}

template int32_t kingTwoPieceValue<BLACK>(const BoardState&);
template int32_t kingTwoPieceValue<WHITE>(const BoardState&);
template int32_t updateKingTwoPieceValue<BLACK, BLACK>(const BoardState&, Move, int32_t);
template int32_t updateKingTwoPieceValue<BLACK, WHITE>(const BoardState&, Move, int32_t);
template int32_t updateKingTwoPieceValue<WHITE, BLACK>(const BoardState&, Move, int32_t);
template int32_t updateKingTwoPieceValue<WHITE, WHITE>(const BoardState&, Move, int32_t);

}  // namespace vek
