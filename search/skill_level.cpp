/*
 * Picks a root move by adding noise to the candidates' scores and keeping the highest sum. The
 * first candidate is accepted unconditionally, so best and ponder are set whenever there is a
 * candidate and stay untouched otherwise.
 */
#include "search/skill_level.h"

#include <algorithm>
#include <cstdlib>

#include "search/clock.h"
#include "search/small_fast_random.h"

namespace vek {

namespace {

uint64_t ownRandom() {
    static SmallFastRandom random;
    return random.next();
}

// A candidate this far below the one before is never played.
constexpr int SKILL_SCORE_GAP = 512;
constexpr int SKILL_MAX_VARIANCE = 128;

}  // namespace

uint64_t (*skillRandom)() = ownRandom;

void pickSkillLevelMove(const std::vector<RootCandidate>& candidates, int pvCount, int skillLevel, Move& best,
                        Move& ponder) {
    const size_t n = std::min(candidates.size(), size_t(std::max(pvCount, 1)));
    if (n == 0) return;
    const int bestScore = candidates[0].score;
    const int variance = std::min(bestScore - candidates[n - 1].score, SKILL_MAX_VARIANCE);
    const int weakness = 120 - 2 * skillLevel;

    // Where the draws start depends on the time of the choice.
    for (int64_t skip = std::abs(nowMilliseconds() % 50); skip > 0; --skip) skillRandom();

    int chosenValue = -SCORE_INFINITE;
    for (size_t i = 0; i < n; ++i) {
        const RootCandidate& c = candidates[i];
        if (i > 0 && candidates[i - 1].score > c.score + SKILL_SCORE_GAP) break;
        const uint32_t r = uint32_t(skillRandom());
        // At level 10 weakness is 100; with a best score of 200, variance 50 and a remainder of
        // 60, a candidate at 150 gains (5000 + 3000) >> 7 = 62 and reaches 212.
        const int value = c.score + ((weakness * (bestScore - c.score) + variance * int(r % uint32_t(weakness))) >> 7);
        if (i == 0 || value > chosenValue) {
            chosenValue = value;
            best = c.pv[0];
            // This read requires a pv of at least two entries.
            ponder = c.pv[1];
        }
    }
}

}  // namespace vek
