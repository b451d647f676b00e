/*
 * Fills the random key tables and sums a position's key from them; the tables must be filled
 * before any key is computed.
 */
#include "search/position_keys.h"

#include "search/small_fast_random.h"

namespace vek {

PositionKey pieceKeys[2][16][BOARD_CELLS];
PositionKey exclusionKey;

void initPositionKeys() {
    SmallFastRandom random;
    for (auto& owner : pieceKeys)
        for (auto& ptype : owner)
            for (PositionKey& key : ptype) key = random.next() & ~PositionKey(1);
    exclusionKey = random.next() & ~PositionKey(1);
}

PositionKey computePositionKey(const SimpleState& st) {
    PositionKey key = st.sideToMove == BLACK ? sideKey : 0;
    forEachPiece(st.usedPieces, [&](int n) {
        const Piece p = st.pieces[n];
        // Added rather than xored, so that equal pieces in hand, which share one key, do not
        // cancel out.
        key += pieceKeys[sideIndex(p.owner())][p.ptype()][p.square()];
    });
    return key;
}

}  // namespace vek
