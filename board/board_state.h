// The board state: the plain position extended by everything derived from it
// (effect records, piece sets, pins, king rays and king neighbourhoods). It is
// a flat value without owned memory, copied byte for byte before each move.
#pragma once

#include <cstdint>

#include "board/effect.h"
#include "board/sets.h"
#include "board/simple_state.h"

namespace vek {

// Per king, byte k bit c describes the neighbour in direction c of the king
// owner's own frame (edge cells set nothing):
//   0 empty, attacked and not defended
//   1 not attacked and not holding an own piece (a square the king can step to)
//   2 empty or holding an opponent piece
//   3 attacked, not defended, and empty or holding an own piece
//   4 empty
//   5 attacked and not holding an opponent piece
using KingNeighbourhoodInfo = uint64_t;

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
    uint8_t longRayEnd[8][4] = {};     // long piece - 32, absolute direction / 2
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
