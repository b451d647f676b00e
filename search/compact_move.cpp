/*
 * Packs squares as indices up to 81, which fit seven bits, and has the decoder check those ranges
 * before it converts an index or touches the board.
 */
#include "search/compact_move.h"

#include "board/sets.h"

namespace vek {

CompactMove encodeCompactMove(Move m) {
    // The unsigned compare lets words with the sign bit set through to be encoded.
    if (uint32_t(m.word) <= 512) return 0;
    const uint32_t to = uint32_t(squareIndex(m.to())) << 8;
    if (m.isDrop()) return CompactMove(m.ptype() + 0x80 + to);
    // Index 10 to index 9 with promotion gives 0x0a + 0x900 + 0x8000 = 0x890a.
    return CompactMove(squareIndex(m.from()) + to + (m.isPromotion() ? 0x8000 : 0));
}

Move decodeCompactMove(CompactMove code, const BoardState& st) {
    // A code from a torn entry may name no square or kind at all.
    const int toIndex = (code >> 8) & 0x7f, low = code & 0x7f;
    if (code == 0 || toIndex > 81) return MOVE_NONE;
    const int to = squareOfIndex(toIndex);
    const Side side = st.sideToMove;
    if (code & 0x80) return low < 16 ? Move::drop(to, makePtypeO(side, low)) : MOVE_NONE;
    if (low > 81) return MOVE_NONE;
    const int from = squareOfIndex(low);
    const Piece target = st.board[to];
    return Move::normal(from, to, makePtypeO(side, st.board[from].ptype()), target.isPiece() ? target.ptype() : EMPTY,
                        (code & 0x8000) != 0);
}

}  // namespace vek
