#include "usi/static_init.h"

#include "board/tables.h"
#include "eval/evaluation_tables.h"
#include "eval/neighbour_pairs.h"
#include "eval/weights.h"

namespace vek {

void initialiseStatics() {
    static bool done = false;
    if (done) return;
    done = true;
    initBoardTables();

    clearEvaluationTables();
    clearNeighbourPairIndexTable(neighbourPairFileIndex);
    clearNeighbourPairIndexTable(neighbourPairRankIndex);
    initNeighbourPairWeights();
}

}  // namespace vek
