// The board state: the plain position extended by everything derived from it
// (effect records, piece sets, pins, king rays and king neighbourhoods). It is
// a flat value without owned memory, copied byte for byte before each move.
#pragma once

#include <cstdint>

#include "board/effect.h"
#include "board/sets.h"
#include "board/simple_state.h"

namespace vek {

// Per king, one byte per fact below; bit c of a byte describes the neighbour
// in direction c of the king owner's own frame (edge cells set nothing).
// "Attacked" and "defended" mean reached by the opponent and by the owner.
using KingNeighbourhoodInfo = uint64_t;

enum KingNeighbourFact : uint8_t {
    NEIGHBOUR_EMPTY_UNDEFENDED = 0,  // empty, attacked and not defended
    NEIGHBOUR_ESCAPE = 1,            // a square the king can step to
    NEIGHBOUR_NOT_OWN = 2,           // empty or holding an opponent piece
    NEIGHBOUR_UNDEFENDED = 3,        // attacked, not defended, empty or holding an own piece
    NEIGHBOUR_EMPTY = 4,             // empty
    NEIGHBOUR_ATTACKED = 5,          // attacked, empty or holding an own piece
};

// The byte of one fact: bit c for the neighbour in direction c.
constexpr uint32_t neighbourFacts(KingNeighbourhoodInfo info, KingNeighbourFact fact) {
    return uint32_t(info >> (8 * fact)) & 0xff;
}
constexpr KingNeighbourhoodInfo neighbourFactBit(KingNeighbourFact fact, int c) {
    return KingNeighbourhoodInfo(1) << (8 * fact + c);
}
template <typename... Facts>
constexpr KingNeighbourhoodInfo neighbourFactBits(int c, Facts... facts) {
    return (neighbourFactBit(facts, c) | ...);
}
constexpr bool hasNeighbourFact(KingNeighbourhoodInfo info, KingNeighbourFact fact, int c) {
    return (info & neighbourFactBit(fact, c)) != 0;
}

inline constexpr uint8_t NO_LONG_SOURCE = 0x80;

class BoardState : public SimpleState {
public:
    BoardState* previousState = nullptr;  // set by the search's copy-make
    SquareEffect effects[BOARD_CELLS] = {};
    SquareSet changedSquares;   // effect records changed by the last move
    SquareSet touchedSquares;   // changedSquares plus the move's origin and destination
    uint64_t changedEffects = 0;  // SquareEffect layout: pieces whose effects changed
    PieceSet effectedPieces[2] = {};   // pieces standing on squares the side reaches
    PieceSet effectedChanged[2] = {};  // pieces whose membership above may have changed
    uint8_t longRayEnd[LONG_PIECE_COUNT][4] = {};  // read through rayEnd
    uint8_t longSource[PIECE_COUNT][8];  // long piece whose ray in direction d stops here
    SquareSet occupied;
    PieceSet onBoard[2] = {};
    PieceSet promoted = 0;
    PieceSet pinned[2] = {};      // per king: first pieces on its lines with an opponent slider behind
    uint8_t kingRayEnd[2][8] = {};  // first non-empty cell stepping from the king against d
    KingNeighbourhoodInfo kingNeighbourhood[2] = {};

    BoardState();
    explicit BoardState(const SimpleState& position);

    SquareEffect effectAt(int square) const { return effects[square]; }
    int countOf(Side side, int square) const { return effectCount(effects[square], side); }
    bool hasKing(Side side) const { return isOnBoard(kingSquare(side)); }

    // The first non-empty cell that long piece n's ray in absolute one-step
    // direction d meets. A piece slides either diagonally or orthogonally,
    // never both, so directions 2k and 2k + 1 share slot k.
    uint8_t& rayEnd(int n, int d) { return longRayEnd[n - FIRST_LONG_PIECE][d / 2]; }
    int rayEnd(int n, int d) const { return longRayEnd[n - FIRST_LONG_PIECE][d / 2]; }

    // One fact about the neighbours of the side's king.
    uint32_t kingNeighbours(Side side, KingNeighbourFact fact) const {
        return neighbourFacts(kingNeighbourhood[sideIndex(side)], fact);
    }
};

// Builds every derived field from the plain position. Throws DoublePawnError
// on two unpromoted pawns of one side on one file.
void rebuildDerivedState(BoardState& state);

// Recounts handCount and rebuilds pawnSquare.
void checkHandsAndPawnFiles(SimpleState& state);

// Recomputes effects, effectedPieces, effectedChanged and longSource.
void rebuildEffectTable(BoardState& state);

// Recomputes pinned[side] and kingRayEnd[side] (both cleared without a king).
void computePinMask(BoardState& state, Side side);

// The neighbourhood word of the side's king, which must be on the board.
KingNeighbourhoodInfo computeKingNeighbourhood(Side side, const BoardState& state);

// Repairs one king ray and pinned[side] after the square changed. The slot
// holds the last line repaired, so that a move's two ends on one line are
// scanned once.
void updateKingRay(BoardState& state, int square, int& slot, Side side);

// Recomputes each king's neighbourhood word when its 3 x 3 area was touched
// or its pins changed.
void refreshPins(BoardState& state, const PieceSet oldPinned[2]);

}  // namespace vek
