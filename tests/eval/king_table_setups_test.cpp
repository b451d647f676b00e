// The king-area, king-reach, knight-fork and attack-force tables that their
// set-ups build from eval.bin blocks, each recomputed from its definition on
// made-up weights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

#include "eval/evaluation_tables.h"
#include "eval/king_area.h"
#include "eval/king_forces.h"
#include "eval/king_threats.h"
#include "eval/weights.h"
#include "support/eval_harness.h"

using namespace vek;

namespace {

// The place scrambled into 16 bits, so that a weight read from a wrong place shows.
Weights madeUp(uint32_t count, uint32_t salt) {
    Weights w(count);
    // 40503 is odd, so multiplying modulo 65536 gives different values to any two places less than
    // 65536 apart; longer blocks repeat from there. With salt 1, place 0 gives 40503, stored as
    // -25033. Another salt shifts the sequence, so blocks with different salts also differ place
    // by place.
    for (uint32_t i = 0; i < count; ++i) w[i] = int16_t(uint16_t((i + salt) * 40503u));
    return w;
}

// The j-th stage values of a block holding four stages of n weights each, one after the other.
StageValues stage(const Weights& w, int n, int j, int first = 0) {
    // n is the distance between stages, not the block's length, and first skips an earlier part of
    // the block. With n = 2601 and j = 5 the places are 5, 2606, 5207 and 7808.
    return StageValues{{w[first + j], w[first + n + j], w[first + 2 * n + j], w[first + 3 * n + j]}};
}

// A mixed-radix index: (coordinate, size) pairs, outermost first.
int at(std::initializer_list<std::pair<int, int>> coordinates) {
    int index = 0;
    // The outermost size only multiplies zero, so it documents the range without affecting the
    // result. For {p, 17}, {n, 17}, {r, 9} the index is 153 * p + 9 * n + r. No coordinate is
    // range-checked here.
    for (auto [value, size] : coordinates) index = index * size + value;
    return index;
}

// The constant 7 keeps even entry 0 non-zero, so a base left out of a sum shows there too.
StageValues coded(int i) { return StageValues{{i, -i, 3 * i, 7}}; }

}  // namespace

TEST(KingTableSetUps, AttackForceValues) {
    const evaltest::ClearedTables tables;
    // The base has to be in place before the set-up runs, because the set-up adds it into the
    // finished values.
    for (int i = 0; i < 289; ++i) evalTables().attackForceWeights[i] = coded(i);
    // 17 * 17 * 9 = 2601 entries in four stages make 10404 weights.
    const Weights w = madeUp(10404, 1);
    setUpAttackForceValues(w);
    for (int p = 0; p < 17; ++p)
        for (int n = 0; n < 17; ++n)
            for (int r = 0; r < 9; ++r) {
                // The base has no r coordinate: nine neighbouring entries share one base value.
                const int j = at({{p, 17}, {n, 17}, {r, 9}});
                ASSERT_EQ(evalTables().attackForceValues[j],
                          stage(w, 2601, j) + evalTables().attackForceWeights[at({{p, 17}, {n, 17}})]);
            }
}

TEST(KingTableSetUps, KingAreaEffectTables) {
    const evaltest::ClearedTables tables;
    for (int i = 0; i < 360; ++i) evalTables().kingAreaEffectRankBase[i] = coded(i);
    // The parts block holds 4 * 3000 file weights followed by 4 * 3240 rank weights, 24960 in all.
    // The whole block holds 4 * 27000.
    const Weights parts = madeUp(24960, 2), whole = madeUp(108000, 3);
    // Must precede the whole table, whose entries include the file and rank values filled here.
    setUpKingAreaEffectParts(parts);
    setUpKingAreaEffectTable(whole);
    for (int D = 0; D < 3; ++D)
        for (int C = 0; C < 8; ++C)
            for (int Q = 0; Q < 5; ++Q)
                for (int R = 0; R < 5; ++R) {
                    // Folds Q = 0..4 to 2, 1, 0, 1, 2, so mirrored values of Q share one rank
                    // entry.
                    const int q = std::abs(Q - 2);
                    // The block and the table order their digits differently: D is outermost in
                    // the block and innermost in the table. D = 1 with the rest zero is place 1000
                    // in the block but entry 1 in the table.
                    for (int P = 0; P < 5; ++P)
                        ASSERT_EQ(evalTables().kingAreaEffectFileTable[at({{P, 5}, {Q, 5}, {R, 5}, {C, 8}, {D, 3}})],
                                  stage(parts, 3000, at({{D, 3}, {C, 8}, {Q, 5}, {R, 5}, {P, 5}})));
                    // The rank part starts at 12000, past all four stages of the file part, and
                    // has its own stage distance of 3240.
                    for (int r = 0; r < 9; ++r)
                        ASSERT_EQ(evalTables().kingAreaEffectRankTable[at({{r, 9}, {q, 3}, {R, 5}, {C, 8}, {D, 3}})],
                                  stage(parts, 3240, at({{D, 3}, {C, 8}, {q, 3}, {R, 5}, {r, 9}}), 12000) +
                                      evalTables().kingAreaEffectRankBase[at({{D, 3}, {C, 8}, {q, 3}, {R, 5}})]);
                    for (int r = 0; r < 9; ++r)
                        for (int P = 0; P < 5; ++P) {
                            const int index = at({{r, 9}, {P, 5}, {Q, 5}, {R, 5}, {C, 8}, {D, 3}});
                            // Ties the index function to the layout the set-up writes; if the two
                            // drifted apart, lookups through it would get another entry's value.
                            ASSERT_EQ(index, kingAreaEffectIndex(r, P, Q, R, C, D));
                            ASSERT_EQ(
                                evalTables().kingAreaEffectTable[index],
                                stage(whole, 27000, at({{D, 3}, {C, 8}, {Q, 5}, {R, 5}, {r, 9}, {P, 5}})) +
                                    evalTables().kingAreaEffectFileTable[at({{P, 5}, {Q, 5}, {R, 5}, {C, 8}, {D, 3}})] +
                                    evalTables().kingAreaEffectRankTable[at({{r, 9}, {q, 3}, {R, 5}, {C, 8}, {D, 3}})]);
                        }
                }
}

TEST(KingTableSetUps, EffectClasses) {
    const evaltest::ClearedTables tables;
    // The class table is filled by the same set-up as the parts; its expected entries depend on
    // the counts alone, not on these weights.
    setUpKingAreaEffectParts(madeUp(24960, 4));
    // (own count, opponent count) -> 3 * class.
    const int cases[][3] = {{0, 0, 0}, {5, 0, 6}, {1, 1, 15}, {0, 3, 9}, {3, 1, 21}, {2, 1, 18}, {1, 0, 3}, {4, 5, 12}};
    for (const auto& c : cases) EXPECT_EQ(evalTables().effectClassTable[16 * c[1] + c[0]], c[2]) << c[0] << " " << c[1];
    for (int opponent = 0; opponent < 16; ++opponent)
        for (int own = 0; own < 16; ++own) {
            const int d = own - opponent;
            // Without opponent effects the own count is capped at 2, giving classes 0 to 2.
            // Otherwise the difference is clamped to -2..2 around 5, giving 3 to 7. Own 4 against
            // 5 gives d = -1, class 4 and entry 12.
            const int cls = opponent == 0 ? std::min(own, 2) : d <= -2 ? 5 - 2 : d >= 2 ? 5 + 2 : 5 + d;
            ASSERT_EQ(evalTables().effectClassTable[16 * opponent + own], 3 * cls);
        }
}

TEST(KingTableSetUps, KingReachAndMobility) {
    const evaltest::ClearedTables tables;
    const Weights neither = madeUp(12960, 5), rook = madeUp(12960, 6), bishop = madeUp(12960, 7);
    // 65 * 9 * 5 = 2925 weights per stage, of which the table keeps 33 * 9 * 5 = 1485.
    const Weights mobility = madeUp(11700, 8);
    // Has to come before the rook and bishop set-ups, which build on its values. The bishop set-up
    // comes last because it also fills the table for both pieces, which includes the rook's part.
    setUpKingReachTable(neither);
    setUpKingMobilityTable(mobility);
    setUpKingReachRookTable(rook);
    setUpKingReachBishopTables(bishop);
    for (int F = 0; F < 5; ++F)
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 8; ++c)
                for (int k = 0; k < 9; ++k) {
                    // F = 1 with the rest zero is entry 648 of the table but weight 1 of each
                    // stage.
                    const int j = at({{F, 5}, {r, 9}, {c, 8}, {k, 9}}), v = at({{k, 9}, {c, 8}, {r, 9}, {F, 5}});
                    ASSERT_EQ(j, kingReachIndex(F, r, c, k));
                    const StageValues n = stage(neither, 3240, v), R = stage(rook, 3240, v), B = stage(bishop, 3240, v);
                    ASSERT_EQ(evalTables().kingReachTable[j], n);
                    ASSERT_EQ(evalTables().kingReachRookTable[j], n + R);
                    ASSERT_EQ(evalTables().kingReachBishopTable[j], n + B);
                    ASSERT_EQ(evalTables().kingReachBothTable[j], n + R + B);
                }
            // Reach slots 8..40 of the block's 65.
            for (int m = 0; m <= 32; ++m)
                ASSERT_EQ(evalTables().kingMobilityTable[at({{F, 5}, {r, 9}, {m, 33}})],
                          stage(mobility, 2925, at({{m + 8, 65}, {r, 9}, {F, 5}})));
        }
}

TEST(KingTableSetUps, KnightForksAreSymmetricInTheTwoKinds) {
    const evaltest::ClearedTables tables;
    const Weights w = madeUp(4096, 9);
    setUpKnightForkTable(w);
    for (int h = 0; h < 2; ++h)
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b) {
                // The weights of (h, a, b) with a after b are never read.
                const int pair = at({{h, 2}, {std::min(a, b), 16}, {std::max(a, b), 16}});
                // Both orders of a and b must hold the same pair. For h = 1, a = 3, b = 2 the
                // entry is 306, while the weights come from pair 291, at places 582 and 583 of
                // each stage.
                const StageValuesPair& entry = evalTables().knightForkTable[at({{h, 2}, {a, 16}, {b, 16}})];
                ASSERT_EQ(entry.first, stage(w, 1024, 2 * pair)) << h << " " << a << " " << b;
                ASSERT_EQ(entry.second, stage(w, 1024, 2 * pair + 1)) << h << " " << a << " " << b;
            }
}

TEST(KingTableSetUps, RunningThemAgainGivesTheSameTables) {
    const evaltest::ClearedTables tables;
    // The two bases are inputs that the loads add in, so they are set once and must survive both
    // loads unchanged.
    for (int i = 0; i < 360; ++i) evalTables().kingAreaEffectRankBase[i] = coded(i);
    for (int i = 0; i < 289; ++i) evalTables().attackForceWeights[i] = coded(i);
    const Weights parts = madeUp(24960, 10), whole = madeUp(108000, 11), force = madeUp(10404, 12),
                  reach = madeUp(12960, 13), mobility = madeUp(11700, 14), rook = madeUp(12960, 15),
                  bishop = madeUp(12960, 16), forks = madeUp(4096, 17);
    // In the order of eval.bin's blocks, as a second load runs them.
    auto load = [&] {
        setUpKingAreaEffectParts(parts);
        setUpKingAreaEffectTable(whole);
        setUpAttackForceValues(force);
        setUpKingReachTable(reach);
        setUpKingMobilityTable(mobility);
        setUpKingReachRookTable(rook);
        setUpKingReachBishopTables(bishop);
        setUpKnightForkTable(forks);
    };
    load();
    struct Snapshot {
        StageValues area[27000], reach[3240], rookReach[3240], bishopReach[3240], both[3240], mobility[1485],
            force[2601];
        StageValuesPair forks[512];
        int32_t classes[256];
    };
    // The file and rank tables are not copied, but their values enter the area sums. Each sizeof
    // is taken from the snapshot, so its array lengths must match the tables' lengths.
    auto take = [](Snapshot& s) {
        std::memcpy(s.area, evalTables().kingAreaEffectTable, sizeof s.area);
        std::memcpy(s.reach, evalTables().kingReachTable, sizeof s.reach);
        std::memcpy(s.rookReach, evalTables().kingReachRookTable, sizeof s.rookReach);
        std::memcpy(s.bishopReach, evalTables().kingReachBishopTable, sizeof s.bishopReach);
        std::memcpy(s.both, evalTables().kingReachBothTable, sizeof s.both);
        std::memcpy(s.mobility, evalTables().kingMobilityTable, sizeof s.mobility);
        std::memcpy(s.force, evalTables().attackForceValues, sizeof s.force);
        std::memcpy(s.forks, evalTables().knightForkTable, sizeof s.forks);
        std::memcpy(s.classes, evalTables().effectClassTable, sizeof s.classes);
    };
    // On the heap because of their size, and zeroed by make_unique, so the byte comparison starts
    // from equal memory.
    auto first = std::make_unique<Snapshot>(), second = std::make_unique<Snapshot>();
    take(*first);
    // Nothing is cleared in between: a set-up that added to its old output instead of replacing it
    // would give different sums here.
    load();
    take(*second);
    EXPECT_EQ(std::memcmp(first.get(), second.get(), sizeof(Snapshot)), 0);
}
