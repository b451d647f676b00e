/*
 * Generates and plays shogi moves directly on the reference cells. candidateMoves lists moves by
 * the movement, promotion and drop rules; legalMovesImpl plays each on a copy and rejects those
 * that leave the mover's king attacked, plus mating pawn drops on request. perft and the engine
 * conversions build on the resulting list. Because positions are copied before play, no move has
 * to be undone.
 */
#include "support/reference_rules.h"

#include <cstdlib>

namespace ref {

using namespace vek;

namespace {

int forward(Side side) { return side == BLACK ? -1 : 1; }

// Rank from the side's far end: 1 is the opponent's back rank.
int farRank(Side side, int y) { return side == BLACK ? y : 10 - y; }

// For WHITE, rank 9 has farRank 1, so a pawn, lance or knight is stuck there; on rank 8, farRank
// 2, only the knight is.
bool hasNoMoveFrom(Ptype kind, Side side, int y) {
    const int r = farRank(side, y);
    return ((kind == PAWN || kind == LANCE) && r == 1) || (kind == KNIGHT && r <= 2);
}

// Whether the piece reaches a target at (dx, dy) from it, given that every
// square between is empty.
bool pieceReaches(const Cell& c, int dx, int dy) {
    // Steps are written in BLACK's frame; for WHITE both components are negated, a half turn of
    // the board.
    const int sign = c.side == BLACK ? 1 : -1;
    for (const Step& s : stepsOf(c.kind)) {
        const int sx = s.dx * sign, sy = s.dy * sign;
        if (!s.slide) {
            if (sx == dx && sy == dy) return true;
            continue;
        }
        for (int k = 1; k <= 8; ++k)
            if (k * sx == dx && k * sy == dy) return true;
    }
    return false;
}

bool unpromotedPawnOnFile(const Position& pos, Side side, int x) {
    for (int y = 1; y <= 9; ++y) {
        const Cell& c = pos.at(x, y);
        if (c.occupied && c.side == side && c.kind == PAWN) return true;
    }
    return false;
}

// Moves and drops that obey the piece rules but may still leave the mover's king attacked;
// legalMovesImpl filters those out.
std::vector<RefMove> candidateMoves(const Position& pos) {
    std::vector<RefMove> out;
    const Side side = pos.toMove;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const Cell& c = pos.at(x, y);
            if (!c.occupied || c.side != side) continue;
            for (const Reach& r : reachOf(pos, x, y)) {
                const Cell& t = pos.at(r.x, r.y);
                if (t.occupied && t.side == side) continue;
                RefMove m{x, y, r.x, r.y, c.kind, false, t.occupied ? t.kind : EMPTY, side};
                // Starting or ending in the far three ranks is enough, so a piece leaving the zone
                // may promote too.
                const bool mayPromote =
                    canPromote(c.kind) && (farRank(side, y) <= 3 || farRank(side, r.y) <= 3);
                // The plain move is left out where the piece could never move again, so a pawn
                // reaching the last rank yields just the promotion.
                if (!hasNoMoveFrom(c.kind, side, r.y)) out.push_back(m);
                if (mayPromote) {
                    m.promote = true;
                    out.push_back(m);
                }
            }
        }
    for (int kind = GOLD; kind <= ROOK; ++kind) {
        if (pos.hand[sideIndex(side)][kind] == 0) continue;
        for (int x = 1; x <= 9; ++x) {
            if (kind == PAWN && unpromotedPawnOnFile(pos, side, x)) continue;
            for (int y = 1; y <= 9; ++y) {
                if (pos.at(x, y).occupied || hasNoMoveFrom(Ptype(kind), side, y)) continue;
                out.push_back({0, 0, x, y, Ptype(kind), false, EMPTY, side});
            }
        }
    }
    return out;
}

std::vector<RefMove> legalMovesImpl(const Position& pos, bool excludePawnDropMates) {
    std::vector<RefMove> out;
    const Side side = pos.toMove;
    for (const RefMove& m : candidateMoves(pos)) {
        Position after = pos;
        play(after, m);
        if (inCheck(after, side)) continue;
        // The inner call passes false, which ends the recursion after one level. That cannot
        // change the answer: a dropped pawn checks from the adjacent square, so no pawn drop can
        // block it.
        if (excludePawnDropMates && m.isDrop() && m.kind == PAWN && inCheck(after, opponent(side)) &&
            legalMovesImpl(after, false).empty())
            continue;
        out.push_back(m);
    }
    return out;
}

}  // namespace

bool isAttacked(const Position& pos, int x, int y, Side by) {
    // Walk outwards from the square; the first piece met on each line is the
    // only one that can reach it along that line.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy) continue;
            for (int k = 1; Position::inside(x + k * dx, y + k * dy); ++k) {
                const Cell& c = pos.at(x + k * dx, y + k * dy);
                if (!c.occupied) continue;
                // The offset is negated because pieceReaches measures from the piece to the
                // target.
                if (c.side == by && pieceReaches(c, -k * dx, -k * dy)) return true;
                break;
            }
        }
    for (int dx : {-1, 1}) {
        // Knights jump, so the walk above cannot find them. For a BLACK attacker forward is -1, so
        // a target on (5, 3) is hit from (4, 5) and (6, 5).
        const int px = x + dx, py = y - 2 * forward(by);
        if (!Position::inside(px, py)) continue;
        const Cell& c = pos.at(px, py);
        if (c.occupied && c.side == by && pieceReaches(c, -dx, 2 * forward(by))) return true;
    }
    return false;
}

// A side without a king is never in check, so its candidate moves are not filtered for king
// safety.
bool inCheck(const Position& pos, Side side) {
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const Cell& c = pos.at(x, y);
            if (c.occupied && c.side == side && c.kind == KING) return isAttacked(pos, x, y, opponent(side));
        }
    return false;
}

// Does no legality check of its own. A dropped piece gets number -1, so piece numbers cannot be
// relied on after a drop.
void play(Position& pos, const RefMove& m) {
    const int si = sideIndex(m.side);
    if (m.isDrop()) {
        pos.cell[m.toX][m.toY] = {true, m.side, m.kind, -1};
        pos.hand[si][m.kind]--;
    } else {
        Cell mover = pos.cell[m.fromX][m.fromY];
        const Cell& target = pos.cell[m.toX][m.toY];
        // target refers to the board cell itself, so the capture must go to the hand before the
        // mover overwrites it. Promoted pieces go back to their basic kind.
        if (target.occupied) pos.hand[si][unpromote(target.kind)]++;
        if (m.promote) mover.kind = promote(mover.kind);
        pos.cell[m.toX][m.toY] = mover;
        pos.cell[m.fromX][m.fromY] = Cell{};
    }
    pos.toMove = opponent(pos.toMove);
}

std::vector<RefMove> legalMoves(const Position& pos, bool excludePawnDropMates) {
    return legalMovesImpl(pos, excludePawnDropMates);
}

// Counts the move sequences of the given length. At depth 1 the size of the list is the answer,
// which saves playing the last moves.
uint64_t perft(const Position& pos, int depth) {
    if (depth == 0) return 1;
    const std::vector<RefMove> moves = legalMoves(pos);
    if (depth == 1) return moves.size();
    uint64_t total = 0;
    for (const RefMove& m : moves) {
        Position after = pos;
        play(after, m);
        total += perft(after, depth - 1);
    }
    return total;
}

Move toEngineMove(const RefMove& m) {
    const int to = makeSquare(m.toX, m.toY);
    if (m.isDrop()) return Move::drop(to, makePtypeO(m.side, m.kind));
    return Move::normal(makeSquare(m.fromX, m.fromY), to, makePtypeO(m.side, m.kind), m.captured, m.promote);
}

std::vector<Move> legalEngineMoves(const SimpleState& state, bool excludePawnDropMates) {
    std::vector<Move> out;
    for (const RefMove& m : legalMoves(fromState(state), excludePawnDropMates)) out.push_back(toEngineMove(m));
    return out;
}

std::vector<Move> generatedEngineMoves(const SimpleState& state) {
    std::vector<Move> out;
    const Side side = state.sideToMove;
    auto zone = [side](int s) { return relativeRank(side, rankOf(s)) <= 3; };
    for (Move m : legalEngineMoves(state, false)) {
        // Drops and promotions stay. A plain pawn, bishop or rook move goes when it could have
        // promoted, a plain lance move only when it ends on relative rank 2; on rank 1 it was
        // already illegal.
        if (!m.isDrop() && !m.isPromotion() && canPromote(m.ptype())) {
            const bool possible = zone(m.from()) || zone(m.to());
            const int kind = m.ptype();
            if (possible && (kind == PAWN || kind == BISHOP || kind == ROOK)) continue;
            if (kind == LANCE && relativeRank(side, rankOf(m.to())) == 2) continue;
        }
        out.push_back(m);
    }
    return out;
}

bool canDeclareWin(const Position& pos) {
    const Side side = pos.toMove;
    auto inZone = [&](int y) { return side == vek::BLACK ? y <= 3 : y >= 7; };
    auto points = [](Ptype kind) {
        const Ptype basic = vek::unpromote(kind);
        return basic == vek::BISHOP || basic == vek::ROOK ? 5 : 1;
    };
    bool kingInZone = false;
    int pieces = 0, total = 0;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const Cell& c = pos.at(x, y);
            if (!c.occupied || c.side != side || !inZone(y)) continue;
            if (c.kind == vek::KING) {
                kingInZone = true;
            } else {
                ++pieces;
                total += points(c.kind);
            }
        }
    for (int kind = vek::GOLD; kind <= vek::ROOK; ++kind) total += pos.hand[sideIndex(side)][kind] * points(Ptype(kind));
    // Hand pieces add points but do not count towards the ten. For BLACK, ten zone pieces
    // including a rook and a bishop give 5 + 5 + 8 = 18, and another rook and bishop in hand bring
    // the total to 28.
    return kingInZone && !inCheck(pos, side) && pieces >= 10 && total >= (side == vek::BLACK ? 28 : 27);
}

}  // namespace ref
