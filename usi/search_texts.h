// The texts the engine writes about a search: the USI score and speed, the
// "info" line of one root candidate, and the principal-variation line of the
// search log. Each returns the text without a line end.
#pragma once

#include <cstdint>
#include <string>

#include "board/move.h"
#include "search/root_candidates.h"
#include "search/search_position.h"

namespace vek {

// "cp " and half the score; a mate score (beyond 29799) as it is.
std::string scoreToUsi(int score);

// Nodes per second over the elapsed milliseconds, truncated, at most the
// largest 32-bit number; 0 before a millisecond has passed. Every speed
// figure of the engine (info lines, search log, perft, benchmark) uses it.
int32_t nodesPerSecond(uint64_t nodes, int64_t elapsedMs);

// " nodes N nps X time T" since the search start (T at least 1, X 0 when no
// time has passed yet).
std::string speedToUsi(uint64_t nodes);

// "info depth ... pv m1 m2 ... ", with the bound word of the score in the
// window; pvIndex counts from 0. The nodes are the position's own.
std::string pvInfoLine(const RootCandidate& candidate, const SearchPosition& position, int depth, int selectiveDepth,
                       int alpha, int beta, int pvIndex);

// Fixed columns: depth, score in pawns or as a mate distance, elapsed time,
// the position's nodes, then the PV wrapped below its first move.
std::string searchLogPvLine(const SearchPosition& position, int depth, int score, int64_t elapsedMs, const Move* pv);

}  // namespace vek
