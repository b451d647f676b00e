// Move-list entries and the write cursors every generator appends through.
#pragma once

#include <cstdint>

#include "board/move.h"

namespace vek {

// Generators fill the move; the move orderer fills the score later.
struct ScoredMove {
    Move move;
    int32_t score;
};

// The mate solver's lists are plain move words.
using MoveList = Move*;

// The most moves any position has; callers size their arrays by it.
inline constexpr int MAX_MOVES = 593;

inline void emit(ScoredMove*& out, Move m) { (out++)->move = m; }
inline void emit(Move*& out, Move m) { *out++ = m; }

}  // namespace vek
