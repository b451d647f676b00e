// The terms of the combined entry. It is never differenced: the build and the
// update after a move both sum it afresh from these groups, plus the silver
// and gold formations and the kind presence. The groups read the entries that
// are folded into it (king escape, attack patterns, king rook-bishop, knight
// blocked), so those must be current first.
#pragma once

#include "board/board_state.h"
#include "eval/evaluation.h"
#include "eval/king_forces.h"
#include "eval/new_progress.h"

namespace vek {

// The forces round the kings with the folded entries, the pawn shortage, the
// non-pawn hand totals, pinned defended pieces, the kings' reach, mobility and
// guards, the kinds in hand, the safety patterns and the bishop-drop target.
StageValues kingSafetyAndMaterialTerms(const BoardState& state, const OpenMidEndingEval& eval,
                                       const KingForceCounts& counts, const NewProgress& progress);

// The attackers and the balance of each king area, the facing majors and the
// rook pair, exposed pieces and the edge formation.
StageValues attackerAndLineTerms(const BoardState& state, const NewProgress& progress);

// The rook-bishop forks and the discovered-attack difference.
StageValues forkAndDiscoveryTerms(const BoardState& state);

// The progress estimate's three stage values.
StageValues progressTerms(const NewProgress& progress);

}  // namespace vek
