// Mates by checks searched naively with the reference rules: every attacking
// move checks, every defence is tried, the last move is any legal mate in one.
#pragma once

#include "support/reference_rules.h"

namespace ref {

// A legal move of the side to move that leaves the opponent in check with no
// legal reply.
bool hasMateInOne(const Position& pos);

// After the attacker's move: the defender is in check and every reply loses
// within the depth (depth counts as the engine's solver counts it: 2 proves a
// mate in three plies). A reply that checks the attacker refutes the move.
bool checkForcesMate(const Position& afterCheck, int depth);

// Some check of the side to move forces mate within the depth.
bool matesByChecks(const Position& pos, int depth);

// Full width, quiet moves too: the side to move mates within `plies` (odd)
// whatever the defence. A side left without a legal move has lost.
bool matesWithin(const Position& pos, int plies);

// After the attacker's move: every reply leaves it a mate within plies - 2.
bool everyReplyLosesWithin(const Position& afterMove, int plies);

}  // namespace ref
