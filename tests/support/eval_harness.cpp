#include "support/eval_harness.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "eval/evaluation_tables.h"
#include "eval/progress.h"
#include "eval/update_eval.h"
#include "support/board_fixtures.h"
#include "support/reference_rules.h"
#include "support/state_compare.h"

namespace evaltest {

using namespace vek;

namespace {

template <typename T, std::size_t N>
void fill(T (&table)[N], std::mt19937& rng) {
    std::uniform_int_distribution<int32_t> weight(-3000, 3000);
    for (T& entry : table) {
        if constexpr (std::is_same_v<T, StageValues>)
            for (int32_t& v : entry.v) v = weight(rng);
        else
            entry = weight(rng);
    }
}

void fill(StageValues& entry, std::mt19937& rng) {
    StageValues one[1];
    fill(one, rng);
    entry = one[0];
}

}  // namespace

void seedEvaluationWeights(uint32_t seed) {
    std::mt19937 rng(seed);
    fill(handCountValues, rng);
    fill(handNonPawnTotalValues, rng);
    fill(pieceRankValues, rng);
    fill(pawnShortageValue, rng);
    fill(bishopDropTargetValues, rng);
    fill(attackForceValues, rng);
    fill(defenceForceValues, rng);
    fill(kingAttackTable, rng);
    progressMax = 97;
}

SeededWeights::~SeededWeights() { clearEvaluationTables(); }

void makeMoveWithEvaluation(const BoardState& parent, const OpenMidEndingEval& parentEval, Move move,
                            BoardState& child, OpenMidEndingEval& childEval) {
    child = parent;
    child.previousState = const_cast<BoardState*>(&parent);  // the search links its own mutable boards
    makeMove(child, move);
    fixtures::expectConsistentInDebug(child);
    childEval = parentEval;
    childEval.progressLink = &parentEval;
    childEval.sideToMove = opponent(childEval.sideToMove);
    updateEvalAfterMove(childEval, child, move);
}

namespace {

// Collects the comparisons in field order and keeps the first that fails.
class Comparison {
public:
    template <typename T>
    void check(const std::string& name, const T& updated, const T& rebuilt) {
        if (!difference.empty() || updated == rebuilt) return;
        std::ostringstream os;
        os << name << ": updated " << text(updated) << ", rebuilt " << text(rebuilt);
        difference = os.str();
    }
    template <typename T, std::size_t N>
    void checkEach(const std::string& name, const T (&updated)[N], const T (&rebuilt)[N]) {
        for (std::size_t i = 0; i < N; ++i) check(name + "[" + std::to_string(i) + "]", updated[i], rebuilt[i]);
    }
    template <typename T, std::size_t N, std::size_t M>
    void checkEach(const std::string& name, const T (&updated)[N][M], const T (&rebuilt)[N][M]) {
        for (std::size_t i = 0; i < N; ++i) checkEach(name + "[" + std::to_string(i) + "]", updated[i], rebuilt[i]);
    }

    std::string difference;

private:
    static std::string text(const StageValues& v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }
    static std::string text(const SquareSet& s) {
        std::ostringstream os;
        os << '{' << s.low << ',' << s.high << '}';
        return os.str();
    }
    template <typename T>
    static std::string text(const T& v) {
        return std::to_string(+v);
    }
};

}  // namespace

std::string firstDifference(const OpenMidEndingEval& u, const OpenMidEndingEval& r) {
    Comparison c;
    const NewProgress& pu = u.progress;
    const NewProgress& pr = r.progress;
    c.checkEach("progress.threatValues", pu.threatValues, pr.threatValues);
    c.check("progress.zoneControlValues", pu.zoneControlValues, pr.zoneControlValues);
    c.check("progress.commonTerm", pu.commonTerm, pr.commonTerm);
    c.checkEach("progress.kingAreaTerm", pu.kingAreaTerm, pr.kingAreaTerm);
    c.checkEach("progress.kingDangerTerm", pu.kingDangerTerm, pr.kingDangerTerm);
    c.checkEach("progress.handPresence", pu.handPresence, pr.handPresence);
    c.check("progress.facingPawnFiles", pu.facingPawnFiles, pr.facingPawnFiles);
    c.checkEach("progress.zoneControlKind", pu.zoneControlKind, pr.zoneControlKind);
    c.checkEach("progress.zoneControlCount", pu.zoneControlCount, pr.zoneControlCount);
    c.checkEach("progress.threatCodes", pu.threatCodes, pr.threatCodes);
    c.checkEach("progress.kingAreaStrongAttackers", pu.kingAreaStrongAttackers, pr.kingAreaStrongAttackers);
    c.checkEach("progress.kingAreaEffects", pu.kingAreaEffects, pr.kingAreaEffects);
    c.checkEach("progress.kingAreaAttackSum", pu.kingAreaAttackSum, pr.kingAreaAttackSum);
    c.checkEach("progress.kingAreaDefenceSum", pu.kingAreaDefenceSum, pr.kingAreaDefenceSum);
    c.checkEach("progress.kingAreaAttackedRows", pu.kingAreaAttackedRows, pr.kingAreaAttackedRows);
    c.checkEach("progress.kingAreaSafeRows", pu.kingAreaSafeRows, pr.kingAreaSafeRows);
    c.checkEach("featureValues", u.featureValues, r.featureValues);
    c.checkEach("knightThreatSets", u.knightThreatSets, r.knightThreatSets);
    c.checkEach("effectedSnapshot", u.effectedSnapshot, r.effectedSnapshot);
    c.checkEach("effectedNonPawnSnapshot", u.effectedNonPawnSnapshot, r.effectedNonPawnSnapshot);
    c.checkEach("kingTwoPieceValues", u.kingTwoPieceValues, r.kingTwoPieceValues);
    c.checkEach("handNonPawnCount", u.handNonPawnCount, r.handNonPawnCount);
    c.checkEach("kingGuardCounts", u.kingGuardCounts, r.kingGuardCounts);
    c.checkEach("pieceCounts", u.pieceCounts, r.pieceCounts);
    c.checkEach("boardPieceCounts", u.boardPieceCounts, r.boardPieceCounts);
    c.check("kingAttackValue", u.kingAttackValue, r.kingAttackValue);
    c.check("neighbourPairValue", u.neighbourPairValue, r.neighbourPairValue);
    c.check("cachedValue", u.cachedValue, r.cachedValue);
    c.check("sideToMove", int(u.sideToMove), int(r.sideToMove));
    c.check("pieceKindMask", u.pieceKindMask, r.pieceKindMask);
    c.checkEach("kingSafetyBytes", u.kingSafetyBytes, r.kingSafetyBytes);
    return c.difference;
}

void expectUpdatesMatchRebuild(const std::string& start, int games, int maxPlies, unsigned seed) {
    std::mt19937 rng(seed);
    for (int g = 0; g < games; ++g) {
        // Stable slots, as the search's stacks: every child links back to its parent.
        std::vector<BoardState> states(maxPlies + 1);
        std::vector<OpenMidEndingEval> evals(maxPlies + 1);
        states[0] = fixtures::position(start);
        buildEvaluation(evals[0], states[0]);
        std::string line;
        for (int ply = 0; ply < maxPlies; ++ply) {
            const std::vector<Move> moves = ref::legalEngineMoves(states[ply]);
            if (moves.empty()) break;
            const Move m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
            makeMoveWithEvaluation(states[ply], evals[ply], m, states[ply + 1], evals[ply + 1]);
            line += ' ';
            line += moveToUsi(m);

            OpenMidEndingEval rebuilt;
            buildEvaluation(rebuilt, states[ply + 1]);
            const std::string difference = firstDifference(evals[ply + 1], rebuilt);
            if (!difference.empty()) {
                ADD_FAILURE() << start << " game " << g << " ply " << ply << " after " << moveToUsi(m) << ": "
                              << difference << "\n  moves:" << line;
                return;
            }
            if (evaluationValue(evals[ply + 1]) != evaluationValue(rebuilt)) {
                ADD_FAILURE() << start << " game " << g << " ply " << ply << " after " << moveToUsi(m)
                              << ": the values differ\n  moves:" << line;
                return;
            }
        }
    }
}

}  // namespace evaltest
