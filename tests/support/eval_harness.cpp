/*
 * Checks an evaluation updated move by move against one built from scratch. Seeded games play
 * random legal moves; after each ply the child's evaluation, derived from its parent's, is
 * compared field by field with a fresh build from the same board, and then by its final value. The
 * weights sit in tables shared by the whole process, so seeding has to come before the first
 * evaluation of a game, and the guard objects clear the tables again when they go out of scope. A
 * mismatch becomes a non-fatal test failure that carries the moves leading to it.
 */
#include "support/eval_harness.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <type_traits>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "eval/eval_file.h"
#include "eval/evaluation_tables.h"
#include "eval/progress_tables.h"
#include "eval/update_eval.h"
#include "support/board_fixtures.h"
#include "support/reference_rules.h"
#include "support/state_compare.h"
#include "tools/data_sets.h"

namespace evaltest {

using namespace vek;

namespace {

// Both bounds are included. The standard fixes the output of mt19937 but not that of the
// distribution, so a seed gives the same weights only with the same standard library.
int32_t seededWeight(std::mt19937& rng) { return std::uniform_int_distribution<int32_t>(-3000, 3000)(rng); }

// Recurses through the dimensions of an array down to its scalars, one draw per scalar: a [2][3]
// table takes six draws, row by row.
template <typename T, std::size_t N>
void fill(T (&table)[N], std::mt19937& rng) {
    for (T& entry : table) {
        // The branch has to be settled at compile time, since assigning a number to an array entry
        // would not compile.
        if constexpr (std::is_array_v<T>)
            fill(entry, rng);
        else
            entry = seededWeight(rng);
    }
}

}  // namespace

// Clearing comes first, so that no weight of an earlier seed survives where the steps below do not
// write. The same seed starts two separate random streams, one for the progress tables here and
// one for the generated image.
void seedEvaluationWeights(uint32_t seed) {
    clearEvaluationTables();
    // The progress tables as their loader would leave them, random throughout.
    std::mt19937 rng(seed);
    ProgressTables& p = evalTables().progressTables;
    // One generator runs through all these fills, so moving, adding or resizing one changes the
    // weights of every table after it for the same seed.
    fill(p.handPieceWeights, rng);
    fill(p.facingPawnWeights, rng);
    fill(p.handPresenceValues, rng);
    fill(p.kingAreaDiffWeights, rng);
    fill(p.kingWindowValues, rng);
    fill(p.progressPieceKingWeights, rng);
    fill(p.dangerFileWeights, rng);
    fill(p.dangerRankWeights, rng);
    fill(p.threatPairWeights, rng);
    fill(p.zoneControlWeights, rng);
    // Fixed by hand and the same for every seed; fill takes only arrays.
    evalTables().progressMax = 97;
    // Every other table through the eval.bin loader, from the seeded random set.
    const std::vector<uint8_t> image = data::evalFileBytes(data::evalValues(data::DataSet::RANDOM, seed));
    // ADD_FAILURE marks the test as failed but does not stop it: the caller runs on with whatever
    // the tables then hold.
    if (!loadEvalImage(image, "seeded weights")) ADD_FAILURE() << "the seeded weights did not load";
}

// The tables outlive the test, so without this the next one would start with these weights.
SeededWeights::~SeededWeights() { clearEvaluationTables(); }

// Clears at both ends: on entry whatever an earlier test left, on exit whatever this one loaded.
ClearedTables::ClearedTables() { clearEvaluationTables(); }
ClearedTables::~ClearedTables() { clearEvaluationTables(); }

// The child keeps pointers to both parent objects, so these must stay alive and in place as long
// as the child's links are used. Parent and child must be different objects.
void makeMoveWithEvaluation(const BoardState& parent, const OpenMidEndingEval& parentEval, Move move,
                            BoardState& child, OpenMidEndingEval& childEval) {
    child = parent;
    // Has to follow the copy, which brought along the parent's own link, one position too far
    // back.
    child.previousState = const_cast<BoardState*>(&parent);  // the search links its own mutable boards
    makeMove(child, move);
    fixtures::expectConsistentInDebug(child);
    childEval = parentEval;
    // Set after the copy for the same reason: the copied link is the parent's own. The side to
    // move is flipped as well before the update, which gets the board with the move already made.
    childEval.progressLink = &parentEval;
    childEval.sideToMove = opponent(childEval.sideToMove);
    updateEvalAfterMove(childEval, child, move);
}

std::string featureEntryName(FeatureEntry entry) {
    using enum FeatureEntry;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new entry without a name.
    switch (entry) {
        case KING_ESCAPE_BLACK: return "KING_ESCAPE_BLACK";
        case KING_ESCAPE_WHITE: return "KING_ESCAPE_WHITE";
        case KING_AREA_EFFECTS_BLACK: return "KING_AREA_EFFECTS_BLACK";
        case KING_AREA_EFFECTS_WHITE: return "KING_AREA_EFFECTS_WHITE";
        case KING_AREA_ATTACK_PATTERN_BLACK: return "KING_AREA_ATTACK_PATTERN_BLACK";
        case KING_AREA_ATTACK_PATTERN_WHITE: return "KING_AREA_ATTACK_PATTERN_WHITE";
        case KING_ROOK_BISHOP_BLACK: return "KING_ROOK_BISHOP_BLACK";
        case KING_ROOK_BISHOP_WHITE: return "KING_ROOK_BISHOP_WHITE";
        case ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE: return "ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE";
        case ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE: return "ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE";
        case ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE: return "ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE";
        case ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE: return "ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE";
        case HAND_PIECE_ORDER_BLACK_TO_MOVE: return "HAND_PIECE_ORDER_BLACK_TO_MOVE";
        case HAND_PIECE_ORDER_WHITE_TO_MOVE: return "HAND_PIECE_ORDER_WHITE_TO_MOVE";
        case ATTACKER_PAIRS_BLACK_TO_MOVE: return "ATTACKER_PAIRS_BLACK_TO_MOVE";
        case ATTACKER_PAIRS_WHITE_TO_MOVE: return "ATTACKER_PAIRS_WHITE_TO_MOVE";
        case FORKS_BLACK_TO_MOVE: return "FORKS_BLACK_TO_MOVE";
        case FORKS_WHITE_TO_MOVE: return "FORKS_WHITE_TO_MOVE";
        case PIECE_KING_BLACK: return "PIECE_KING_BLACK";
        case PIECE_KING_WHITE: return "PIECE_KING_WHITE";
        case PIECE_COUNTS_BLACK_KING: return "PIECE_COUNTS_BLACK_KING";
        case PIECE_COUNTS_WHITE_KING: return "PIECE_COUNTS_WHITE_KING";
        case PIECE_COUNT_ADJUSTMENTS: return "PIECE_COUNT_ADJUSTMENTS";
        case PIECE_RANKS: return "PIECE_RANKS";
        case PIECE_FILES: return "PIECE_FILES";
        case HAND_PIECES: return "HAND_PIECES";
        case COMBINED: return "COMBINED";
        case PAWN_BLOCKED: return "PAWN_BLOCKED";
        case ROOK_MOBILITY: return "ROOK_MOBILITY";
        case BISHOP_MOBILITY: return "BISHOP_MOBILITY";
        case LANCE_MOBILITY: return "LANCE_MOBILITY";
        case KNIGHT_BLOCKED: return "KNIGHT_BLOCKED";
        case PAWN_FILES: return "PAWN_FILES";
        case PROMOTED_PIECES: return "PROMOTED_PIECES";
        case ROOK_FILES: return "ROOK_FILES";
        case ROOK_REACH: return "ROOK_REACH";
        case BISHOP_REACH: return "BISHOP_REACH";
        case BISHOP_FRONT: return "BISHOP_FRONT";
        case KING_ADJACENT_PAIRS: return "KING_ADJACENT_PAIRS";
        case ROOK_TARGETS: return "ROOK_TARGETS";
        case HAND_COMBINATION: return "HAND_COMBINATION";
        case HAND_KING_RANKS: return "HAND_KING_RANKS";
        case KNIGHT_CHECKS: return "KNIGHT_CHECKS";
        case KNIGHT_PAWN_THREATS: return "KNIGHT_PAWN_THREATS";
        case PAWN_FRONTS: return "PAWN_FRONTS";
        case LANCE_TARGETS: return "LANCE_TARGETS";
        case OWN_PAWN_FILES: return "OWN_PAWN_FILES";
        case BISHOP_KING_DIAGONALS: return "BISHOP_KING_DIAGONALS";
        case ROOK_SILVER_KNIGHT: return "ROOK_SILVER_KNIGHT";
        case BISHOP_SILVER_KNIGHT: return "BISHOP_SILVER_KNIGHT";
    }
    // Reached by a value without a case above; a value of 200 would give "entry 200".
    return "entry " + std::to_string(int(entry));
}

namespace {

// Collects the comparisons in field order and keeps the first that fails.
class Comparison {
public:
    template <typename T>
    void check(const std::string& name, const T& updated, const T& rebuilt) {
        // A difference already found ends the call at once, so later fields neither replace it nor
        // cost any formatting.
        if (!difference.empty() || updated == rebuilt) return;
        std::ostringstream os;
        os << name << ": updated " << text(updated) << ", rebuilt " << text(rebuilt);
        difference = os.str();
    }
    template <typename T, std::size_t N>
    void checkEach(const std::string& name, const T (&updated)[N], const T (&rebuilt)[N]) {
        for (std::size_t i = 0; i < N; ++i) check(name + "[" + std::to_string(i) + "]", updated[i], rebuilt[i]);
    }
    // Chosen over the overload above for two dimensions, as the more specialised one. That one
    // would pass a whole row to check, where == compares array addresses and not contents. Names
    // come out as "name[1][2]".
    template <typename T, std::size_t N, std::size_t M>
    void checkEach(const std::string& name, const T (&updated)[N][M], const T (&rebuilt)[N][M]) {
        for (std::size_t i = 0; i < N; ++i) checkEach(name + "[" + std::to_string(i) + "]", updated[i], rebuilt[i]);
    }

    // Empty as long as everything compared was equal, so it also serves as the flag that check
    // tests.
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
        // Unary plus promotes byte and short fields to int before printing: an int8_t of -3 gives
        // "-3".
        return std::to_string(+v);
    }
};

}  // namespace

// Takes the updated evaluation first and the rebuilt one second, as the message labels them;
// returns an empty string if all compared fields agree. The order of the checks decides which of
// several differences is reported. A field added to the evaluation needs a line here to be
// compared; progressLink has none, being an address and not a computed value.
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
    // Walks the entries by number, which relies on their values running from 0 to
    // FEATURE_ENTRY_COUNT - 1.
    for (int k = 0; k < FEATURE_ENTRY_COUNT; ++k) {
        const FeatureEntry entry = FeatureEntry(k);
        c.check(featureEntryName(entry), u[entry], r[entry]);
    }
    c.checkEach("kingShapeTerms.lines", u.kingShapeTerms.lines, r.kingShapeTerms.lines);
    c.checkEach("kingShapeTerms.safePatterns", u.kingShapeTerms.safePatterns, r.kingShapeTerms.safePatterns);
    c.check("kingShapeTerms.guards", u.kingShapeTerms.guards, r.kingShapeTerms.guards);
    c.checkEach("reachTerms", u.reachTerms, r.reachTerms);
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

// The counts are added to and not reset, so one struct can sum up several calls; null skips the
// counting.
void expectUpdatesMatchRebuild(const std::string& start, int games, int maxPlies, unsigned seed,
                               GameMoveCounts* counts) {
    // One generator serves all games, so game 3 depends on the draws of games 0 to 2: to repeat
    // it, run from the first game with the same seed.
    std::mt19937 rng(seed);
    for (int g = 0; g < games; ++g) {
        // Stable slots, as the search's stacks: every child links back to its parent.
        std::vector<BoardState> states(maxPlies + 1);
        // One slot for the start and one per ply. The vectors must not grow during a game, since
        // that would move the parents the children point to.
        std::vector<OpenMidEndingEval> evals(maxPlies + 1);
        states[0] = fixtures::position(start);
        buildEvaluation(evals[0], states[0]);
        std::string line;
        for (int ply = 0; ply < maxPlies; ++ply) {
            const std::vector<Move> moves = ref::legalEngineMoves(states[ply]);
            // Ends only this game. It must precede the draw, where size() - 1 of an empty list
            // would wrap round to a huge upper bound.
            if (moves.empty()) break;
            const Move m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
            // The parent's evaluation is itself the result of updates, but it passed the
            // comparison one ply earlier, so a difference found below first appeared with this
            // move.
            makeMoveWithEvaluation(states[ply], evals[ply], m, states[ply + 1], evals[ply + 1]);
            if (counts) {
                const int mover = sideIndex(m.side());
                ++counts->moves[mover];
                // The flags add 0 or 1 independently: a capture that promotes raises moves,
                // captures and promotions by one each.
                counts->captures[mover] += m.isCapture();
                counts->promotions[mover] += m.isPromotion();
                counts->drops[mover] += m.isDrop();
                counts->kingMoves[mover] += m.kindAfterMove() == KING;
            }
            line += ' ';
            line += moveToUsi(m);

            OpenMidEndingEval rebuilt;
            buildEvaluation(rebuilt, states[ply + 1]);
            const std::string difference = firstDifference(evals[ply + 1], rebuilt);
            if (!difference.empty()) {
                // Plies count from 0, so "ply 0" is the first move; the line already includes the
                // move that failed.
                ADD_FAILURE() << start << " game " << g << " ply " << ply << " after " << moveToUsi(m) << ": "
                              << difference << "\n  moves:" << line;
                // Gives up the remaining games too: later plies would only inherit the wrong
                // evaluation.
                return;
            }
            // Compared separately, because the final value may rest on something the field
            // comparison does not cover.
            if (evaluationValue(evals[ply + 1]) != evaluationValue(rebuilt)) {
                ADD_FAILURE() << start << " game " << g << " ply " << ply << " after " << moveToUsi(m)
                              << ": the values differ\n  moves:" << line;
                return;
            }
        }
    }
}

}  // namespace evaltest
