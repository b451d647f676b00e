// The mate-in-one finder. The search trusts what it reports, so soundness is
// the oracle: over seeded random positions every reported move is legal under
// the full rules, is not a pawn drop, and leaves the opponent no legal reply.
// How many of the reference's mates in one it finds is printed, not asserted.
// Its start-up tables are recomputed here from plain geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "movegen/mate_in_one.h"
#include "movegen/mate_tables.h"
#include "movegen/move_generators.h"
#include "support/colour_mirror.h"
#include "support/board_fixtures.h"
#include "support/reference_rules.h"

using namespace vek;
using fixtures::position;

namespace {

// The empty string doubles as "no mate", which lets the shape cases state both outcomes as text.
// The move is read only when the finder returns true.
std::string found(const BoardState& st) {
    Move m;
    return findMateInOne(st, m) ? moveToUsi(m) : "";
}

// --- the tables from their definitions ---------------------------------------

// The defending king stands at the origin; its neighbour c lies at
// (NX[c], NY[c]) in its own frame (up is towards its far side, left the
// higher file): UL, U, UR, L, DR, D, DL, R. Seen from there the attacker's
// steps are reversed.
constexpr int NX[8] = {1, 0, -1, 1, -1, 0, 1, -1};
// The order carries meaning: c ^ 4 is the neighbour on the opposite side of the king, as with UL
// (0) and DR (4), and bit c of the masks below stands for neighbour c.
constexpr int NY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// Works on bare geometry and ignores blockers, the king at the origin included. A rook on U
// therefore also reaches D through the king, which is right for a king that steps back along the
// line of the check.
bool attackerReaches(int kind, int fromX, int fromY, int toX, int toY) {
    const int dx = toX - fromX, dy = toY - fromY;
    // Both offsets are negated because the steps are written for the side facing the other way. A
    // slide is followed for up to 8 squares, a plain step for one.
    for (const ref::Step& s : ref::stepsOf(Ptype(kind))) {
        const int sx = -s.dx, sy = -s.dy;
        for (int k = 1; k <= (s.slide ? 8 : 1); ++k)
            if (k * sx == dx && k * sy == dy) return true;
    }
    return false;
}

bool reachesNeighbour(int kind, int c, int n) { return attackerReaches(kind, NX[c], NY[c], NX[n], NY[n]); }
bool checks(int kind, int c) { return attackerReaches(kind, NX[c], NY[c], 0, 0); }

// PAWN is left out because a pawn drop that mates is illegal. KNIGHT is let in but adds no bit to
// the tables, since a knight never checks from a square next to the king.
bool dropsToMate(int kind) {
    return kind == GOLD || kind == LANCE || kind == KNIGHT || kind == SILVER || kind == BISHOP || kind == ROOK;
}

// Bit e of escapes marks a neighbour the king could step to. The drop square must not be one of
// them, or the king could take the piece, and the piece has to cover every marked square by
// itself.
bool checksCoveringAll(int kind, int c, int escapes) {
    if (!dropsToMate(kind) || (escapes >> c) & 1 || !checks(kind, c)) return false;
    for (int e = 0; e < 8; ++e)
        if ((escapes >> e) & 1 && !reachesNeighbour(kind, c, e)) return false;
    return true;
}

// Two neighbours lie at most 2 apart each way, so the only pairs refused are those two files and
// one rank apart, such as L and UR.
bool lineOrKnightJump(int dx, int dy) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    return dx == 0 || dy == 0 || ax == ay || (ax == 1 && ay == 2);
}

TEST(MateInOneTables, EveryEntryMatchesItsDefinition) {
    const MateInOneTables& t = MATE_IN_ONE_TABLES;
    for (int e = 0; e < 256; ++e)
        for (int kind = 0; kind < 16; ++kind) {
            // Example: a gold on U checks and covers UL, UR, L and R. With just those as escapes
            // (bits 0, 2, 3 and 7, so e = 141) the entry for GOLD is 2, the bit of U.
            int expected = 0;
            for (int c = 0; c < 8; ++c)
                if (checksCoveringAll(kind, c, e)) expected |= 1 << c;
            ASSERT_EQ(t.dropCheckDirections[e][kind], expected) << "escapes " << e << " kind " << kind;
        }
    // The index packs two masks: the low byte holds the squares open to a drop, the high byte the
    // escapes. Escapes 141 with only U open give 141 * 256 + 2 = 36098, and GOLD is among the
    // kinds found there.
    for (int i = 0; i < 65536; ++i) {
        int expected = 0;
        for (int kind = GOLD; kind <= ROOK; ++kind)
            for (int c = 0; c < 8; ++c)
                if ((i >> c) & 1 && checksCoveringAll(kind, c, i >> 8)) expected |= 1 << (kind - 8);
        ASSERT_EQ(t.dropMateKinds[i], expected) << "index " << i;
    }
    for (int kind = 0; kind < 16; ++kind)
        for (int c = 0; c < 8; ++c) {
            // The cover mask stays 0x1ff for a piece that gives no check from c. Bit 8 belongs to
            // no neighbour, so this value cannot be mistaken for a real set of uncovered squares.
            int blocked = 0, cover = 0x1ff;
            // Collects the neighbours that the piece on c does not reach itself but that are
            // aligned with c or a knight's jump away. The opposite neighbour is skipped, as the
            // king stands between it and c. For a gold on U these are DR and DL, mask 16 + 64 =
            // 80.
            if (kind >= KING && checks(kind, c))
                for (int n = 0; n < 8; ++n)
                    if (n != c && n != (c ^ 4) && !reachesNeighbour(kind, c, n) &&
                        lineOrKnightJump(NX[n] - NX[c], NY[n] - NY[c]))
                        blocked |= 1 << n;
            if (kind < PPAWN) {
                cover = 0;
            } else if (checks(kind, c)) {
                cover = 0;
                // What remains are the neighbours the checking piece leaves uncovered. For a gold
                // on U these are DR, D and DL: 16 + 32 + 64 = 112.
                for (int n = 0; n < 8; ++n)
                    if (n != c && !reachesNeighbour(kind, c, n)) cover |= 1 << n;
            }
            EXPECT_EQ(t.dropBlockedNeighbours[kind][c], blocked) << "kind " << kind << " c " << c;
            EXPECT_EQ(t.checkCoverMask[kind][c], cover) << "kind " << kind << " c " << c;
        }
}

// The builder writes nothing past the tables.
TEST(MateInOneTables, BuildingStaysWithinTheTables) {
    // The byte array follows the tables directly, so a write running off their end changes the
    // fill pattern instead of unrelated memory.
    struct Guarded {
        MateInOneTables tables;
        unsigned char after[8192];
    };
    auto g = std::make_unique<Guarded>();
    std::fill(std::begin(g->after), std::end(g->after), 0xa5);
    initMateInOneTables(g->tables);
    EXPECT_TRUE(std::all_of(std::begin(g->after), std::end(g->after), [](unsigned char b) { return b == 0xa5; }));
    // A second build has to match the shared tables byte for byte. The comparison is over raw
    // memory, so it would include padding as well.
    EXPECT_EQ(std::memcmp(&g->tables, &MATE_IN_ONE_TABLES, sizeof g->tables), 0);
}

// --- soundness against the full rules -----------------------------------------


bool isPawnDrop(const ref::RefMove& m) { return m.isDrop() && m.kind == PAWN; }

// Plays the move on a copy and looks at the side then to move. It must be in check as well as out
// of moves, so a position without check does not count as a mate here.
bool mates(const ref::Position& pos, const ref::RefMove& m) {
    ref::Position after = pos;
    ref::play(after, m);
    return ref::inCheck(after, after.toMove) && ref::legalMoves(after).empty();
}

struct Tally {
    int positions = 0;
    int mates = 0;  // positions with a mate in one other than a pawn drop
    // Counted only where the reference also has a mate, so it never exceeds mates.
    int found = 0;
};

// The finder on one position whose side to move is not in check.
void checkSoundness(const BoardState& st, const std::vector<ref::RefMove>& legal, Tally& tally) {
    const ref::Position pos = ref::fromState(st);
    // Works out the reference's answer first, so that a mate the finder misses still enters the
    // tally; a miss is no failure.
    const bool mateExists =
        std::any_of(legal.begin(), legal.end(), [&](const ref::RefMove& m) { return !isPawnDrop(m) && mates(pos, m); });
    Move m;
    const bool reported = findMateInOne(st, m);
    ++tally.positions;
    tally.mates += mateExists;
    tally.found += reported && mateExists;
    if (!reported) return;
    const std::string where = stateToUsiText(st) + " reports " + moveToUsi(m);
    const bool isLegal =
        std::any_of(legal.begin(), legal.end(), [&](const ref::RefMove& r) { return ref::toEngineMove(r) == m; });
    // The assertion leaves the function on failure, which keeps makeMove below from being run on a
    // move the reference does not allow.
    ASSERT_TRUE(isLegal) << where << ": not a legal move";
    EXPECT_FALSE(m.isDrop() && m.ptype() == PAWN) << where << ": a pawn drop";
    BoardState after = st;
    makeMove(after, m);
    EXPECT_TRUE(ref::legalMoves(ref::fromState(after)).empty()) << where << ": the opponent has a reply";
}

void checkWithMirror(const BoardState& st, const std::vector<ref::RefMove>& legal, Tally& tally) {
    checkSoundness(st, legal, tally);
    const BoardState m = fixtures::colourMirror(st);
    Move a, b;
    // Only the yes or no is compared. Each side's move is judged by its own checkSoundness call.
    EXPECT_EQ(findMateInOne(st, a), findMateInOne(m, b)) << stateToUsiText(st) << " and its mirror image";
    // The legal moves are generated afresh, because the list passed in describes the unmirrored
    // board.
    checkSoundness(m, ref::legalMoves(ref::fromState(m)), tally);
}

// A random position around one king: the attacker's pieces crowd it, a few
// defenders stand by, the rest is in either hand or out of play. Both kings
// out of check, no two pawns on a file, no piece without a move.
fixtures::Layout mateNet(std::mt19937& rng) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Draws whole layouts until one passes the check test at the bottom; a rejected layout is
    // dropped and the generator simply runs on.
    for (;;) {
        const Side attacker = pick(2) ? BLACK : WHITE;
        const Side defender = opponent(attacker);
        fixtures::Layout layout{"mate net", {}, attacker};
        bool taken[11][11] = {};
        bool pawnFile[2][10] = {};
        // The defender's king near its own back ranks, often at an edge.
        const int kx = pick(3) == 0 ? (pick(2) ? 1 : 9) : 1 + pick(9);
        // Taking the smaller of two draws favours the back rank: kr is 1 in 9 of 25 cases and 5 in
        // only 1 of 25.
        const int kr = 1 + std::min(pick(5), pick(5));  // relative to the attacker: 1 = attacker's far rank
        const int ky = attacker == BLACK ? kr : 10 - kr;
        layout.pieces.push_back({defender, kx, ky, KING});
        taken[kx][ky] = true;
        // The attacker's king sometimes close by, where defenders pin its pieces.
        const bool near = pick(2) == 0;
        int ax, ay;
        // A distance below 2 would put the kings next to each other or on one square. The near
        // variant stays within four files and ranks; the other draws from the whole board and
        // keeps at least 3 away.
        do {
            ax = near ? kx + pick(9) - 4 : 1 + pick(9);
            ay = near ? ky + pick(9) - 4 : 1 + pick(9);
        } while (!ref::Position::inside(ax, ay) || std::max(std::abs(ax - kx), std::abs(ay - ky)) < (near ? 2 : 3));
        layout.pieces.push_back({attacker, ax, ay, KING});
        taken[ax][ay] = true;
        for (int n = 0; n < PIECE_COUNT; ++n) {
            if (n == BLACK_KING_NUMBER || n == WHITE_KING_NUMBER) continue;
            Ptype kind = Ptype(PIECE_KIND_BY_NUMBER[n]);
            // One roll settles the piece's fate: below 25 out of play, 25 to 54 attacker on the
            // board, 55 to 69 defender on the board, 70 to 84 attacker's hand, 85 to 99 defender's
            // hand.
            const int roll = pick(100);
            if (roll < 25) continue;
            const Side side = roll < 55 || (roll >= 70 && roll < 85) ? attacker : defender;
            if (roll >= 70) {
                // File 0 and rank 0 put the piece in hand.
                layout.pieces.push_back({side, 0, 0, kind});
                continue;
            }
            const int spread = side == attacker ? 3 : 2;
            int x = 0, y = 0, tries = 0;
            // The draw can land outside the board, for example on file -2 when kx is 1, so the
            // loop condition must test inside() before it indexes taken.
            do {
                x = kx + pick(2 * spread + 1) - spread;
                y = ky + pick(2 * spread + 1) - spread;
            } while ((!ref::Position::inside(x, y) || taken[x][y]) && ++tries < 20);
            // Only a twentieth failed draw brings tries to 20; a success on the twentieth leaves
            // it at 19. A piece that finds no free square goes to its side's hand.
            if (tries == 20) {
                layout.pieces.push_back({side, 0, 0, kind});
                continue;
            }
            taken[x][y] = true;
            // Sliding pieces promote half the time, other promotable ones a quarter of the time.
            if (canPromote(kind) && pick(isLongPtype(kind) ? 2 : 4) == 0) kind = promote(kind);
            const int r = relativeRank(side, y);
            // Pawns and lances on the last rank, and knights on the last two, could never move
            // again, so they are promoted.
            if (((kind == PAWN || kind == LANCE) && r == 1) || (kind == KNIGHT && r <= 2)) kind = promote(kind);
            if (kind == PAWN) {
                // This has to follow the promotions above, since only a pawn still unpromoted
                // occupies its file. A second one for the same side becomes a PPAWN.
                if (pawnFile[sideIndex(side)][x]) kind = PPAWN;
                pawnFile[sideIndex(side)][x] = true;
            }
            layout.pieces.push_back({side, x, y, kind});
        }
        const ref::Position pos = ref::fromState(fixtures::place(layout));
        if (!ref::inCheck(pos, BLACK) && !ref::inCheck(pos, WHITE)) return layout;
    }
}

TEST(MateInOne, ReportedMovesMateInRandomMateNets) {
    std::mt19937 rng(11);
    Tally tally;
    // The fixed seed repeats the same draws from run to run with a given standard library. Each
    // net is counted twice in the tally, once as drawn and once mirrored.
    for (int i = 0; i < 1000 && !HasFailure(); ++i) {
        const BoardState st = fixtures::build(mateNet(rng));
        checkWithMirror(st, ref::legalMoves(ref::fromState(st)), tally);
    }
    std::printf("mate nets: found %d of %d mates in one (%d positions)\n", tally.found, tally.mates, tally.positions);
}

TEST(MateInOne, ReportedMovesMateInRandomGames) {
    const char* const starts[] = {
        "startpos",
        "sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1",
        "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1",
        "sfen 4k4/9/9/9/9/9/9/9/4K4 b 2R2B4G4S4N4L9P9p 1",
    };
    std::mt19937 rng(7);
    Tally tally;
    // Sixteen games give each of the four starts four different random continuations, since the
    // generator is shared.
    for (int g = 0; g < 16 && !HasFailure(); ++g) {
        BoardState st = position(starts[g % 4]);
        for (int ply = 0; ply < 80 && !HasFailure(); ++ply) {
            const std::vector<ref::RefMove> legal = ref::legalMoves(ref::fromState(st));
            if (legal.empty()) break;
            // Positions in check are left out of the test, as the finder is tried only when the
            // side to move is not in check, but the game plays on through them.
            if (!inCheck(st)) checkSoundness(st, legal, tally);
            makeMove(st, ref::toEngineMove(legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)]));
        }
    }
    std::printf("random games: found %d of %d mates in one (%d positions)\n", tally.found, tally.mates,
                tally.positions);
}

// --- the shapes, one case each ---------------------------------------------------

struct Case {
    const char* what;
    const char* text;
    const char* expected;  // "" for no mate reported
};

// The exact move is compared, so these cases also fix which mate is reported when there are
// several: with a knight both on 3e and in hand, 3e2c is expected rather than N*2c.
const Case CASES[] = {
    {"gold drop in front of a cornered king", "sfen 8k/9/8P/9/9/9/9/9/K8 b G 1", "G*1b"},
    {"a pawn drop is never reported", "sfen 8k/9/8P/9/9/9/9/9/K8 b P 1", ""},
    {"smothered king, knight drop", "sfen 7lk/7np/9/9/9/9/9/9/K8 b N 1", "N*2c"},
    {"the knight move before the drop", "sfen 7lk/7np/9/9/6N2/9/9/9/K8 b N 1", "3e2c"},
    {"no knight check while the king can move", "sfen 8k/7np/9/9/9/9/9/9/K8 b N 1", ""},
    {"silver promoting next to the king", "sfen 4k4/3p1p3/3SK4/9/9/9/9/9/9 b - 1", "6c5b+"},
    {"the same silver pinned to its king", "sfen 4k4/3p1p3/2rSK4/9/9/9/9/9/9 b - 1", ""},
    {"rook next to the king, another piece keeps its file", "sfen 9/9/9/7p1/8k/6SR1/8K/9/9 b - 1", "2f1f"},
    {"rook next to the king was the only guard of 2e", "sfen 9/9/9/7p1/8k/7R1/8K/9/9 b - 1", ""},
    {"dragon next to the king, its rank ray stopped short of 6b", "sfen 4k4/2S1p4/6G2/9/5+R3/9/9/9/K8 b - 1", ""},
    {"dragon leaving the gold it pinned", "sfen 4k4/2S1g4/4+R1K2/2N6/9/9/9/9/9 b - 1", ""},
    {"knight would cut a dragon's file", "sfen 4k4/6S2/5G3/9/2N+R5/9/9/9/8K b - 1", ""},
    {"knight would cut a lance's file", "sfen 4k4/6S2/5G3/9/2NL5/9/9/9/8K b - 1", ""},
    {"knight would cut a bishop's diagonal", "sfen 4kl3/2gn1n3/9/6B2/9/9/9/9/K8 b N 1", ""},
    {"white: gold drop in front of a cornered king", "sfen 8k/9/9/9/9/9/p8/9/K8 w g 1", "G*9h"},
};

TEST(MateInOne, Shapes) {
    Tally tally;
    for (const Case& c : CASES) {
        const BoardState st = position(c.text);
        EXPECT_EQ(found(st), c.expected) << c.what << ": " << c.text;
        // Matching the expected text does not prove a mate, so each shape also goes through the
        // reference rules, in both colours.
        checkWithMirror(st, ref::legalMoves(ref::fromState(st)), tally);
    }
}

TEST(MateInOne, PromotingMoveWord) {
    Move m;
    ASSERT_TRUE(findMateInOne(position("sfen 4k4/3p1p3/3SK4/9/9/9/9/9/9 b - 1"), m));
    // The move word names the silver as it stood before moving; the promoted kind comes from
    // kindAfterMove.
    EXPECT_EQ(m.ptypeO(), makePtypeO(BLACK, SILVER));
    EXPECT_TRUE(m.isPromotion());
    EXPECT_EQ(m.kindAfterMove(), PSILVER);
}

}  // namespace
