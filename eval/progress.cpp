#include "eval/progress.h"

namespace vek {

int32_t progressMax = 0;

void setUpProgress(OpenMidEndingEval& eval, const BoardState&) { eval.progress = NewProgress{}; }

template <Side M>
void updateProgress(OpenMidEndingEval&, const BoardState&, Move, const OpenMidEndingEval*) {}

template void updateProgress<BLACK>(OpenMidEndingEval&, const BoardState&, Move, const OpenMidEndingEval*);
template void updateProgress<WHITE>(OpenMidEndingEval&, const BoardState&, Move, const OpenMidEndingEval*);

}  // namespace vek
