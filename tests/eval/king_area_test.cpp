// The king-area and king-reach features: updated after each move they equal
// a fresh build, the colour mirror negates each form, and single weights give
// worked values.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/king_area.h"
#include "eval/king_relative.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"
#include "support/worked_values.h"

using namespace vek;
using enum FeatureEntry;
using evaltest::ONE_WEIGHT;

namespace {

OpenMidEndingEval built(const BoardState& st) {
    OpenMidEndingEval e;
    return buildEvaluation(e, st);
}

// One form of a feature: BLACK's or WHITE's, given the position's evaluation
// for the king-area sets and guard counts it hands in.
using Form = std::function<StageValues(const BoardState&, const OpenMidEndingEval&, Side)>;

template <StageValues (*Black)(const BoardState&), StageValues (*White)(const BoardState&)>
Form boardForm() {
    return [](const BoardState& st, const OpenMidEndingEval&, Side side) {
        return side == BLACK ? Black(st) : White(st);
    };
}

// Each side's attackers and balance are counted on the opponent's king area.
template <StageValues (*Black)(const BoardState&, PieceSet), StageValues (*White)(const BoardState&, PieceSet)>
Form areaForm() {
    return [](const BoardState& st, const OpenMidEndingEval& e, Side side) {
        const uint64_t* areas = e.progress.kingAreaEffects;
        return side == BLACK ? Black(st, areas[1]) : White(st, areas[0]);
    };
}

Form guardForm() {
    return [](const BoardState& st, const OpenMidEndingEval& e, Side side) {
        return side == BLACK ? kingGuardValue<BLACK>(st, e.kingGuardCounts[0])
                             : kingGuardValue<WHITE>(st, e.kingGuardCounts[1]);
    };
}

struct NamedForm {
    const char* name;
    Form value;
};

const Form AREA_EFFECTS = boardForm<kingAreaEffectValue<BLACK>, kingAreaEffectValue<WHITE>>();
const Form ADJACENT_PAIRS = boardForm<kingAdjacentPairValue<BLACK>, kingAdjacentPairValue<WHITE>>();
const Form REACH = boardForm<kingReachValue<BLACK>, kingReachValue<WHITE>>();
const Form MOBILITY = boardForm<kingMobilityValue<BLACK>, kingMobilityValue<WHITE>>();
const Form ATTACKERS = areaForm<kingAttackersValue<BLACK>, kingAttackersValue<WHITE>>();
const Form BALANCE = areaForm<kingAreaBalanceValue<BLACK>, kingAreaBalanceValue<WHITE>>();
const Form GUARDS = guardForm();

const NamedForm FORMS[] = {
    {"kingAreaEffectValue", AREA_EFFECTS}, {"kingAdjacentPairValue", ADJACENT_PAIRS},
    {"kingReachValue", REACH},             {"kingMobilityValue", MOBILITY},
    {"kingAttackersValue", ATTACKERS},     {"kingAreaBalanceValue", BALANCE},
    {"kingGuardValue", GUARDS},
};

// Both forms, as the evaluation adds them.
std::function<StageValues(const BoardState&)> bothForms(const Form& f) {
    return [f](const BoardState& st) {
        const OpenMidEndingEval e = built(st);
        return f(st, e, BLACK) + f(st, e, WHITE);
    };
}

}  // namespace

TEST(KingArea, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(30);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 30);
    // Kings in the corners with majors in hand, so that drops switch the reach tables.
    evaltest::expectUpdatesMatchRebuild("sfen 8k/9/9/9/9/9/9/9/K8 b RBrb4G4S4N4L9P9p 1", 20, 150, 31);
    // WHITE first, kings on an edge file and a far rank.
    evaltest::expectUpdatesMatchRebuild("sfen k8/9/9/9/8K/9/9/9/9 w R2G2S2N2L9Pr2b2g2s2n2l9p 1", 20, 150, 32);
}

TEST(KingArea, TheColourMirrorNegatesEachForm) {
    const evaltest::SeededWeights weights(6);
    const std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 6, 4, 150);
    for (const BoardState& st : positions) {
        const BoardState m = fixtures::colourMirror(st);
        const OpenMidEndingEval e = built(st), em = built(m);
        for (const NamedForm& f : FORMS) {
            ASSERT_EQ(f.value(m, em, BLACK), -f.value(st, e, WHITE)) << f.name;
            ASSERT_EQ(f.value(m, em, WHITE), -f.value(st, e, BLACK)) << f.name;
        }
        ASSERT_EQ(em[KING_AREA_EFFECTS_BLACK], -e[KING_AREA_EFFECTS_WHITE]);
        ASSERT_EQ(em[KING_AREA_EFFECTS_WHITE], -e[KING_AREA_EFFECTS_BLACK]);
        ASSERT_EQ(em[KING_ADJACENT_PAIRS], -e[KING_ADJACENT_PAIRS]);
    }
}

TEST(KingArea, OneWeightGivesTheWorkedValue) {
    const StageValues V = ONE_WEIGHT;
    auto areaEffects = bothForms(AREA_EFFECTS);
    auto adjacentPairs = bothForms(ADJACENT_PAIRS);
    auto reach = bothForms(REACH);
    auto mobility = bothForms(MOBILITY);
    auto attackers = bothForms(ATTACKERS);
    auto balance = bothForms(BALANCE);
    auto guards = bothForms(GUARDS);
    // Every square of the area of a BLACK king with far-side rank r and folded file index P.
    auto wholeArea = [&](int r, int P) {
        return [=] {
            for (int j = 0; j < 600; ++j)
                evalTables().kingAreaEffectTable[kingAreaEffectIndex(r, P, 0, 0, 0, 0) + j] = V;
        };
    };
    const evaltest::WorkedCase cases[] = {
        {"a king in the corner reads 9 area squares", "4k4/9/9/9/9/9/9/9/K8 b - 1", wholeArea(8, 0), areaEffects, 9},
        {"a king on the edge file reads 15", "4k4/9/9/9/K8/9/9/9/9 b - 1", wholeArea(4, 0), areaEffects, 15},
        // The gold on 4e, which its king reaches: column 3, row 2, class 1, own piece.
        {"a king on file 5 is not mirrored", "4k4/9/9/9/4KG3/9/9/9/9 b - 1",
         [&] {
             setUpKingAreaEffectParts(Weights(0));  // the effect classes
             evalTables().kingAreaEffectTable[kingAreaEffectIndex(4, 4, 3, 2, 1, 1)] = V;
         },
         areaEffects, 1},
        {"a king on file 6 is, and reads file index 3", "4k4/9/9/9/3KG4/9/9/9/9 b - 1",
         [&] {
             setUpKingAreaEffectParts(Weights(0));  // the effect classes
             evalTables().kingAreaEffectTable[kingAreaEffectIndex(4, 3, 1, 2, 1, 1)] = V;
         },
         areaEffects, 1},
        // King 1i: an empty square in front of it, the edge behind.
        {"front and back neighbours of a cornered king", "9/9/9/9/4k4/9/9/9/8K b - 1",
         [&] { evalTables().kingAdjacentPairTable[1024 + 32 * (EMPTY + 16) + (-15 + 16)] = V; }, adjacentPairs, 1},
        {"an own gold in front of it", "9/9/9/9/4k4/9/9/8G/8K b - 1",
         [&] { evalTables().kingAdjacentPairTable[1024 + 32 * (GOLD + 16) + (-15 + 16)] = V; }, adjacentPairs, 1},
        {"an opponent gold in front of it", "9/9/9/9/4k4/9/9/8g/8K b - 1",
         [&] { evalTables().kingAdjacentPairTable[1024 + 32 * (GOLD - 16 + 16) + (-15 + 16)] = V; }, adjacentPairs, 1},
        // King 6i with its gold on 7i, on its left.
        {"a king on file 6 reads the file table with right and left exchanged", "9/9/9/9/4k4/9/9/9/2GK5 b - 1",
         [&] { evalTables().kingAdjacentPairFileTable[3072 * 3 + 32 * (EMPTY + 16) + (GOLD + 16)] = V; }, adjacentPairs,
         1},
        {"and the other two tables left first", "9/9/9/9/4k4/9/9/9/2GK5 b - 1",
         [&] {
             evalTables().kingAdjacentPairTable[32 * (GOLD + 16) + (EMPTY + 16)] = V;
             evalTables().kingAdjacentPairRankTable[3072 * 8 + 32 * (GOLD + 16) + (EMPTY + 16)] = V;
         },
         adjacentPairs, 2},
        // King 5e on an otherwise open board (WHITE's king on 2a is on none of its lines).
        {"every line of a central king runs 5 steps", "7k1/9/9/9/4K4/9/9/9/9 b - 1",
         [&] { evalTables().kingMobilityTable[297 * 4 + 33 * 4 + 32] = V; }, mobility, 1},
        {"the opponent's rook in hand chooses the rook table", "7k1/9/9/9/4K4/9/9/9/9 b r 1",
         [&] { evalTables().kingReachRookTable[kingReachIndex(4, 4, 1, 5 - 1)] = V; }, reach, 1},
        {"pieces on the board choose nothing", "7k1/9/9/9/4K4/9/9/9/9 b r 1",
         [&] { evalTables().kingReachTable[kingReachIndex(4, 4, 1, 5 - 1)] = V; }, reach, 0},
        // The ray of slot U runs down the file to the own pawn on 5g.
        {"a ray cut by a piece two steps away", "7k1/9/9/9/4K4/9/4P4/9/9 b - 1",
         [&] { evalTables().kingReachTable[kingReachIndex(4, 4, 1, 2 - 1)] = V; }, reach, 1},
        {"two golds in hand against the opponent king on its far rank", "4k4/9/9/9/9/9/9/9/4K4 b 2G 1",
         [&] {
             evalTables().kingAttackersTable[20 * 2] = V;
             evalTables().kingAttackersRankTable[9 * 20 * 2 + 0] = V;
         },
         attackers, 2},
        // Silver 5c reaches WHITE's king area, so does the knight on 4e; the rook
        // on 8h reaches only the gold on 8b, a main piece.
        {"attackers, a knight and another attack", "4k4/1g7/4S4/9/5N3/9/9/1R7/4K4 b - 1",
         [&] { evalTables().kingAttackersTable[1 + 10 * 1 + 200 * 2] = V; }, attackers, 1},
        // The silver on 4c reaches the area and attacks the gold on 3b: counted once.
        {"an attacker counted in the area is not counted again", "4k4/6g2/5S3/9/9/9/9/9/4K4 b - 1",
         [&] { evalTables().kingAttackersTable[1] = V; }, attackers, 1},
        // Only WHITE's king reaches its own area: one defender, and the silver in its hand.
        {"hand pieces on both sides count with the pieces reaching the area", "4k4/9/9/9/9/9/9/9/4K4 b 2Gs 1",
         [&] {
             evalTables().kingAreaBalanceTable[2 + 10 * 2] = V;
             evalTables().kingAreaBalanceRankTable[9 * (2 + 10 * 2) + 0] = V;
         },
         balance, 2},
        // King 5h: far-side rank 7, file index 4.
        {"no guards read only the count table, six positions on", "4k4/9/9/9/9/9/9/4K4/9 b - 1",
         [&] { evalTables().kingGuardCountTable[5 * 7 + 4 + 6] = V; }, guards, 1},
        {"a gold in ring 1 is counted up to ring 2", "4k4/9/9/9/9/9/9/5G3/4K4 b - 1",
         [&] { evalTables().kingGuardTable[135 * 1 + 45 + 5 * 8 + 4] = V; }, guards, 1},
    };
    evaltest::expectWorkedValues(cases);
}
