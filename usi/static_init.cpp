#include "usi/static_init.h"

#include <cstdlib>
#include <iostream>
#include <new>

#include "board/tables.h"
#include "eval/evaluation_tables.h"
#include "eval/weights.h"
#include "movegen/mate_tables.h"
#include "usi/engine_options.h"

namespace vek {

void initialiseStatics() {
    static bool done = false;
    if (done) return;
    done = true;
    try {
        initBoardTables();
        initMateInOneTables(MATE_IN_ONE_TABLES);

        // The evaluation's tables come zero-filled, with the neighbour-pair
        // index tables built.
        if (!allocateEvaluationTables()) {
            std::cerr << "Failed to allocate " << EVAL_TABLES_MEGABYTES << " MB for evaluation tables." << std::endl;
            std::exit(1);
        }
        initNeighbourPairWeights();

        // The version strings are literals, fixed before any of this runs.
        initEngineOptions(engineOptions());
    } catch (const std::bad_alloc&) {
        std::cerr << "Failed to allocate memory at start-up." << std::endl;
        std::exit(1);
    }
}

}  // namespace vek
