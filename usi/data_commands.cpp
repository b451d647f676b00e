/*
 * Carries out three commands that handleUsiCommand passes on: loading the data, printing the
 * evaluation and counting move paths. The last two work on the shared rootPosition, and
 * perftCommand hands lines it read meanwhile back through heldCommandLines.
 */
#include "usi/data_commands.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "eval/eval_file.h"
#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/progress_tables.h"
#include "search/book.h"
#include "search/clock.h"
#include "usi/answers_meanwhile.h"
#include "usi/command_loop.h"
#include "usi/engine_options.h"
#include "usi/home_path.h"
#include "usi/number_words.h"
#include "usi/perft.h"
#include "usi/search_setup.h"
#include "usi/search_texts.h"

namespace vek {

bool isReadyCommand() {
    bool loaded = loadEvaluationData(homePath());
    // The book load stands left of && so that it is tried even when the evaluation data failed;
    // the other order would skip it.
    if (optionIsTrue("OwnBook")) loaded = loadBookFile(homePath() + "book.txt") && loaded;
    if (!loaded) {
        std::cerr << "set up failed\n";
        return false;
    }
    // The table is made (or cleared) now, so that no search's clock pays for it.
    prepareTableFromOptions();
    noteDataLoaded(true);
    std::cout << "readyok" << std::endl;
    return true;
}

void evalCommand() {
    const int32_t progressMax = evalTables().progressMax;
    OpenMidEndingEval e;
    buildEvaluation(e, rootPosition().state());
    if (e.cachedValue == EVAL_NOT_COMPUTED) e.cachedValue = evaluationValue(e) & ~1;
    // Limits the sum to 0 through progressMax - 2. With a progressMax of 1000, a sum of 1200
    // becomes 998 and prints as 499 out of 500.
    const int64_t progress = std::max<int64_t>(std::min<int64_t>(progressTermSum(e.progress), progressMax - 2LL), 0);
    std::cout << "value=" << e.cachedValue << std::endl;
    std::cout << "progress=" << progress / 2 << std::endl;
    std::cout << "progressMax=" << progressMax / 2 << std::endl;
    dumpEvaluation(e, std::cout);
}

void perftCommand(std::istringstream& words) {
    int32_t plies = 0;
    if (!readNumber(words, plies)) return;
    plies = perftPliesWithinCap(plies);
    PerftInput input;
    const int64_t start = nowMilliseconds();
    const uint64_t count = perft(rootPosition(), 2 * std::max(plies, 0), &input);
    const int64_t elapsed = nowMilliseconds() - start;
    std::deque<std::string>& held = heldCommandLines();
    // Done before the check for "stop", so that lines held by a count that was cut short still
    // reach the loop, behind those already waiting.
    held.insert(held.end(), input.heldLines.begin(), input.heldLines.end());
    if (input.stopped) {
        std::cerr << "perft stopped" << std::endl;
        return;
    }
    // A count within a millisecond is rated as if it took one.
    std::cout << "\nNodes " << count << "\nTime (ms) " << elapsed << "\nNodes/second "
              << nodesPerSecond(count, std::max<int64_t>(elapsed, 1)) << std::endl;
}

}  // namespace vek
