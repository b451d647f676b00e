// A skill level below 20: the search keeps several PV lines and plays one of
// them at random, the weaker the level the further from the best.
#pragma once

#include <cstdint>
#include <vector>

#include "board/move.h"
#include "search/root_candidates.h"

namespace vek {

// The choice's random numbers: Jenkins' generator with the position keys'
// seed, made on first use, unless a test has replaced it.
extern uint64_t (*skillRandom)();

// Among the first min(candidates, pvCount) candidates: each score is raised
// by a random share of the weakness and of the spread of the scores, and the
// highest gives the move and its ponder move. A candidate more than 512
// below the one before ends the choice.
void pickSkillLevelMove(const std::vector<RootCandidate>& candidates, int pvCount, int skillLevel, Move& best,
                        Move& ponder);

}  // namespace vek
