// Every process-wide table of the evaluation in one object: the weights that
// eval.bin and progress.txt fill, the tables their set-ups derive and the
// neighbour-pair index tables. Each table is a member of its feature's group,
// declared there once; the object is allocated once at start-up as one
// zero-filled block, the loader's block table names its destinations as
// members, and the clear zeroes the whole object. Written only at start-up and
// while the data is loaded, read-only afterwards (shared by every search
// thread without locks).
#pragma once

#include <cstddef>
#include <type_traits>

#include "eval/base_features.h"
#include "eval/drop_forks.h"
#include "eval/edge_formation.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_escape.h"
#include "eval/king_forces.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"
#include "eval/neighbour_pairs.h"
#include "eval/pawn_features.h"
#include "eval/pawn_files.h"
#include "eval/piece_counts.h"
#include "eval/progress_tables.h"
#include "eval/silver_forks.h"

namespace vek {

// The groups of every feature header, laid out one after the other.
struct EvalTables : BaseFeatureTables,
                    KingForceTables,
                    GameProgressTables,
                    KingAreaTables,
                    KingAreaPatternTables,
                    KingThreatTables,
                    HandMobilityTables,
                    MajorPieceTables,
                    KingRelativeTables,
                    NeighbourPairTables,
                    KingEscapeTables,
                    DropForkTables,
                    PawnFeatureTables,
                    PawnFileTables,
                    PieceCountTables,
                    SilverForkTables,
                    EdgeFormationTables {};
// Zero bytes are zero tables, and the block needs no constructor.
static_assert(std::is_trivially_copyable_v<EvalTables> && std::is_trivially_default_constructible_v<EvalTables>);

// The block, set once by allocateEvaluationTables; read through evalTables().
extern EvalTables* evalTablesBlock;

// The process-wide tables: one pointer, which the hot paths load once and
// keep in a register.
inline EvalTables& evalTables() { return *evalTablesBlock; }

// The block's size in whole megabytes, as its allocation failure names it.
inline constexpr std::size_t EVAL_TABLES_MEGABYTES = (sizeof(EvalTables) + (std::size_t(1) << 20) - 1) >> 20;

// Allocates the block, zero-filled, and puts in the values that start-up
// gives (the index tables, the king's material); false when memory is short.
// Part of the static initialisation; later calls do nothing.
bool allocateEvaluationTables();

// Back to the state of start-up: every table as allocateEvaluationTables left
// it, the neighbour-pair weights zero, and nothing loaded.
void clearEvaluationTables();

}  // namespace vek
