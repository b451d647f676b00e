/*
 * Solves mates by brute force over the legal moves, playing each one on a copy of the position.
 * Two pairs of functions call each other, the budget shrinking by 2 for an attack and its reply:
 * one pair tries checks only, the other quiet moves as well.
 */
#include "support/reference_mate.h"

namespace ref {

using namespace vek;

bool hasMateInOne(const Position& pos) {
    for (const RefMove& m : legalMoves(pos)) {
        Position after = pos;
        play(after, m);
        if (inCheck(after, after.toMove) && legalMoves(after).empty()) return true;
    }
    return false;
}

bool checkForcesMate(const Position& afterCheck, int depth) {
    const Side defender = afterCheck.toMove;
    const Side attacker = opponent(defender);
    if (!inCheck(afterCheck, defender)) return false;
    for (const RefMove& r : legalMoves(afterCheck)) {
        Position afterReply = afterCheck;
        play(afterReply, r);
        if (inCheck(afterReply, attacker)) return false;
        // At depth 2 nothing remains, so each reply must allow a mate in one; at depth 4
        // matesByChecks searches again with depth 2. Without any reply the loop is skipped and the
        // check is already mate.
        if (depth - 2 > 0 ? !matesByChecks(afterReply, depth - 2) : !hasMateInOne(afterReply)) return false;
    }
    return true;
}

bool matesByChecks(const Position& pos, int depth) {
    if (depth <= 1 || inCheck(pos, pos.toMove)) return false;
    for (const RefMove& c : legalMoves(pos)) {
        Position after = pos;
        play(after, c);
        if (checkForcesMate(after, depth)) return true;
    }
    return false;
}

bool matesWithin(const Position& pos, int plies) {
    for (const RefMove& m : legalMoves(pos)) {
        Position after = pos;
        play(after, m);
        if (everyReplyLosesWithin(after, plies)) return true;
    }
    return false;
}

bool everyReplyLosesWithin(const Position& afterMove, int plies) {
    const std::vector<RefMove> replies = legalMoves(afterMove);
    if (replies.empty()) return true;
    // At plies 1 a remaining reply means failure; at 3 each reply must run into matesWithin with
    // 1.
    if (plies < 3) return false;
    for (const RefMove& r : replies) {
        Position afterReply = afterMove;
        play(afterReply, r);
        if (!matesWithin(afterReply, plies - 2)) return false;
    }
    return true;
}

}  // namespace ref
