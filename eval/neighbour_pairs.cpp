#include "eval/neighbour_pairs.h"

#include <cstring>

namespace vek {

NeighbourPairCoordinateIndex neighbourPairFileIndex;
NeighbourPairCoordinateIndex neighbourPairRankIndex;

NeighbourPairCoordinateIndex& clearNeighbourPairIndexTable(NeighbourPairCoordinateIndex& table) {
    std::memset(table, 0, sizeof table);
    return table;
}

int neighbourPairPieceValue(const BoardState&, Piece, const Weights&) { return 0; }

int updateNeighbourPairValue(const BoardState&, Move, int oldValue) { return oldValue; }

template <Side S>
int kingTwoPieceValue(const BoardState&) {
    return 0;
}

template <Side M>
void updateKingTwoPieceValues(const BoardState&, Move, int32_t*) {}

template int kingTwoPieceValue<BLACK>(const BoardState&);
template int kingTwoPieceValue<WHITE>(const BoardState&);
template void updateKingTwoPieceValues<BLACK>(const BoardState&, Move, int32_t*);
template void updateKingTwoPieceValues<WHITE>(const BoardState&, Move, int32_t*);

}  // namespace vek
