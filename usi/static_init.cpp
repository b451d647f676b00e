/*
 * Builds the board, mate and evaluation tables and then the option registry, once per process, by
 * calling each initialiser in turn.
 */
#include "usi/static_init.h"

#include "board/tables.h"
#include "eval/evaluation_tables.h"
#include "eval/neighbour_pairs.h"
#include "eval/weights.h"
#include "movegen/mate_tables.h"
#include "usi/engine_options.h"

namespace vek {

void initialiseStatics() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made while the tables are being built returns at once.
    done = true;
    initBoardTables();
    initMateInOneTables(MATE_IN_ONE_TABLES);

    clearEvaluationTables();
    clearNeighbourPairIndexTable(neighbourPairFileIndex);
    clearNeighbourPairIndexTable(neighbourPairRankIndex);
    initNeighbourPairWeights();
    buildNeighbourIndexTables();

    // The version strings are literals, fixed before any of this runs.
    initEngineOptions(engineOptions());
}

}  // namespace vek
