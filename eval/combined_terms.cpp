#include "eval/combined_terms.h"

#include "eval/king_area.h"
#include "eval/king_relative.h"

namespace vek {

StageValues recomputedCombinedTerms(const BoardState& st, const OpenMidEndingEval& e, const KingForceCounts& counts) {
    const StageValues* f = e.featureValues;
    StageValues sum = defenceForceTerm(counts);
    sum += f[0] + f[1];
    sum += pawnShortageTerm(st, e.pieceCounts);
    sum += handNonPawnTotalTerm(e.handNonPawnCount);
    sum += pinnedDefendedPieceValue<BLACK>(st) - pinnedDefendedPieceValue<WHITE>(st);
    sum += kingReachValue<BLACK>(st) + kingMobilityValue<BLACK>(st) + kingReachValue<WHITE>(st) +
           kingMobilityValue<WHITE>(st);
    sum += kingGuardValue<BLACK>(st, e.kingGuardCounts[0]) + kingGuardValue<WHITE>(st, e.kingGuardCounts[1]);
    return sum;
}

}  // namespace vek
