// The evaluation of one position: the progress estimate, a cache of every
// feature's stage values, a few stage-independent values and shared counts,
// and the cached final value. A flat value without owned memory: the search
// copies it byte for byte from parent to child and updates the copy.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <type_traits>

#include "board/board_state.h"
#include "board/sets.h"
#include "eval/feature_entries.h"
#include "eval/new_progress.h"
#include "eval/stage_values.h"

namespace vek {

inline constexpr int32_t EVAL_NOT_COMPUTED = 250000001;

// Sums of terms of the combined entry that depend on few inputs, kept so that
// the update after a move takes each again only when its inputs changed.
// Per side, indexed by the negated side, in BLACK's view.
struct KingShapeTerms {
    StageValues lines[2];         // a king's reach and mobility
    StageValues safePatterns[2];  // the free squares round a king
    StageValues guards;           // both kings' golds and silvers
};

// Every value is from BLACK's view. Per-side arrays are indexed by the
// negated side. The cache is read and written by entry name only.
class OpenMidEndingEval {
public:
    NewProgress progress;
    StageValues featureValues[FEATURE_ENTRY_COUNT];
    KingShapeTerms kingShapeTerms;  // part of the combined entry
    // The reach entries' terms per bishop and rook, by number - first bishop number.
    StageValues reachTerms[4];
    // Knight-fork squares: [0] against WHITE's pieces, [1] against BLACK's;
    // NOT_COMPUTED_SQUARE_SET while the forking side cannot fork.
    SquareSet knightThreatSets[2];
    PieceSet effectedSnapshot[2];
    PieceSet effectedNonPawnSnapshot[2];  // without the unpromoted pawns
    int32_t kingTwoPieceValues[2];
    int32_t handNonPawnCount[2];
    int32_t kingGuardCounts[2][3];  // by side and ring - 1
    int32_t pieceCounts[32];        // by kind, + 16 for WHITE; board and hand, kings not counted
    int32_t boardPieceCounts[32];   // the same, board only
    int32_t kingAttackValue;
    int32_t neighbourPairValue;
    int32_t cachedValue;
    Side sideToMove;
    uint32_t pieceKindMask;  // bit PtypeO + 16 per kind-with-owner in play
    uint8_t kingSafetyBytes[2];  // the exposed flags of BLACK's and WHITE's king
    const OpenMidEndingEval* progressLink;  // the parent object after a copy-make; null after a build

    StageValues& operator[](FeatureEntry k) { return featureValues[int(k)]; }
    const StageValues& operator[](FeatureEntry k) const { return featureValues[int(k)]; }
    StageValuesPair operator[](PairEntries k) const { return {(*this)[k.first], (*this)[k.second]}; }
    void setPair(PairEntries k, const StageValuesPair& values) {
        (*this)[k.first] = values.first;
        (*this)[k.second] = values.second;
    }
};

static_assert(std::is_trivially_copyable_v<OpenMidEndingEval>);
static_assert(alignof(OpenMidEndingEval) >= 16);

// Computes everything from scratch for the state, which must have both kings
// on the board and all its derived data, and is the state the object
// describes from then on.
OpenMidEndingEval& buildEvaluation(OpenMidEndingEval& eval, const BoardState& state);

// The progress part as a copy, for the features that read it.
inline NewProgress progressSnapshot(const OpenMidEndingEval& eval) { return eval.progress; }

// The stage-wise sum of the entries the value uses, the pair entries chosen
// by the side to move.
StageValues sumFeatureValues(const OpenMidEndingEval& eval);

// The four stage sums blended by the game progress. Neither reads nor
// writes cachedValue.
int32_t evaluationValue(const OpenMidEndingEval& eval);

// The diagnostic dump behind "eval".
std::ostream& dumpEvaluation(const OpenMidEndingEval& eval, std::ostream& os);

// "[[v0,...,v15,],[v16,...,v31,],]".
std::ostream& printCountTable(std::ostream& os, const int32_t counts[32]);

}  // namespace vek
