#include "search/position_keys.h"

namespace vek {

PositionKey pieceKeys[2][16][BOARD_CELLS];
PositionKey exclusionKey;

namespace {

// Jenkins' small fast generator, 64-bit.
class SmallFastRandom {
public:
    SmallFastRandom() {
        for (int i = 0; i < 73; ++i) next();
    }
    uint64_t next() {
        const uint64_t e = a - rotl(b, 7);
        a = b ^ rotl(c, 13);
        b = c + rotl(d, 37);
        c = d + e;
        d = e + a;
        return d;
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t a = 0xf1ea5eed, b = 0xd4e12c77, c = 0xd4e12c77, d = 0xd4e12c77;
};

}  // namespace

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
        key += pieceKeys[sideIndex(p.owner())][p.ptype()][p.square()];
    });
    return key;
}

}  // namespace vek
