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

// The kings' reach, mobility and guards and the safety patterns of their
// areas; they read the guard counts.
KingShapeTerms kingShapeTerms(const BoardState& state, const OpenMidEndingEval& eval, const NewProgress& progress);
// The same after a move, each sum taken again only when its inputs changed:
// the kings' squares and lines and the majors in hand, the guard counts, the
// safe-row masks (against the parent object's).
KingShapeTerms updateKingShapeTerms(const BoardState& state, const OpenMidEndingEval& eval, const NewProgress& progress,
                                    const OpenMidEndingEval& parent);

// The forces round the kings with the folded entries, the pawn shortage, the
// non-pawn hand totals, pinned defended pieces, the king-shape sums (current
// in the object by now), the kinds in hand and the bishop-drop target.
StageValues kingSafetyAndMaterialTerms(const BoardState& state, const OpenMidEndingEval& eval,
                                       const KingForceCounts& counts);

// The attackers and the balance of each king area, the facing majors and the
// rook pair, exposed pieces and the edge formation.
StageValues attackerAndLineTerms(const BoardState& state, const NewProgress& progress);

// The rook-bishop forks and the discovered-attack difference.
StageValues forkAndDiscoveryTerms(const BoardState& state);

// The progress estimate's three stage values.
StageValues progressTerms(const NewProgress& progress);

}  // namespace vek
