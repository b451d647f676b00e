// King-threat features: knight forks and checks, king exposure, exposed and
// discovered-attack pieces, promoted minor pieces near the opponent's king,
// and two formations that feed the stage-independent king-attack value.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

inline constexpr int CAMP_FORMATION_TABLE_SIZE = 393660;

// Weight tables, members of the evaluation's tables object: zero at start-up,
// written only while eval.bin is loaded, read-only afterwards.
struct KingThreatTables {
    // The knight-fork weights by 256 * h + 16 * (kind of one partner) + (kind of
    // the other), h 0 while the forking side has a knight in hand, else 1;
    // symmetric in the two kinds.
    StageValuesPair knightForkTable[512];
    // A knight check: the base, and by the far-side rank of the king.
    StageValues knightCheckBase;
    StageValues knightCheckRankTable[9];
    // 4 kind + 2 line (1 rook, 0 bishop) + camp (on its side's last three ranks).
    StageValues exposedPieceTable[64];
    // 16 class + kind: 0 on the king's file, 1 on its rank, 2 a diagonal beyond
    // the king, 3 a diagonal behind it, 4 on its file with a lance of the
    // candidate's side bearing on it.
    StageValues discoveredAttackTable[80];
    // By the file distance to the opponent king.
    StageValues promotedFileTable[9];
    // 9 row + file distance: rows 0..8 the opponent king's far-side rank, 9..17
    // the own king's.
    StageValues promotedKingRankTable[162];
    // 131,220 c + 90 (81 king + silver) + rook part, stage-independent.
    int32_t campFormationTable[CAMP_FORMATION_TABLE_SIZE];
    // band * (8 group + count), stage-independent.
    int32_t advancedKingTable[96];
};

// From its eval.bin block of 4,096 weights (the pairs with the first kind
// above the second are ignored).
void setUpKnightForkTable(const Weights& weights);

// A set whose upper word has every bit set has not been computed; marking one
// writes both words, so no stale fork square survives in the lower one.
inline constexpr SquareSet NOT_COMPUTED_SQUARE_SET{0, ~uint64_t(0)};

// S can bring a knight to a fork square: it holds one, or it attacks an
// undefended knight of the opponent, promoted or not (taken, either is a
// knight in hand).
template <Side S>
bool knightAccess(const BoardState& state);

// The fork squares against F (forked by an opponent knight), into `set`, and
// their value; a square counts only while it is empty and F does not defend it.
template <Side F>
StageValuesPair knightForkSquares(const BoardState& state, bool forkerHasKnightInHand, SquareSet& set);

// Both sides' fork squares ([0] against WHITE, [1] against BLACK; a set is not
// computed while the forking side has no knight access) and their value.
StageValuesPair knightForkValue(const BoardState& state, SquareSet sets[2]);
// The value of a computed set of fork squares against F: each that is empty
// and undefended, by its two partners' kinds. A partner that is not F's
// piece is reported on the error stream, and its cell's kind used.
template <Side F>
StageValuesPair sumKnightForks(const BoardState& state, bool forkerHasKnightInHand, SquareSet set);
// After a move by M, bringing the two sets up to date.
template <Side M>
StageValuesPair updateKnightForkValue(const BoardState& state, Move move, SquareSet sets[2]);

// An opponent knight could check S's king from a square S does not defend.
template <Side S>
bool knightCheckSquareOpen(const BoardState& state);
StageValues knightCheckValue(const BoardState& state);

// 1 when the neighbourhood of S's king is under pressure, else 0.
template <Side S>
int kingExposedFlag(const BoardState& state);

// S's attacked, undefended pieces on an open line to its king under an
// opponent rook or bishop; negated for WHITE.
template <Side S>
StageValues exposedPieceValue(const BoardState& state);

// Opponent pieces between K's king and an opponent long piece, by kind and
// geometry; both forms add, the evaluation keeps BLACK's minus WHITE's.
template <Side K>
StageValues discoveredAttackValue(const BoardState& state);

// S's promoted minor pieces (of promotedSet) by file distance to the opponent
// king and both kings' ranks, the nearest on each side of that king's file
// left out; negated for WHITE.
template <Side S>
StageValues promotedPieceValue(const BoardState& state, PieceSet promotedSet);
// Both forms over the promoted pieces other than horses and dragons.
StageValues promotedMinorPiecesValue(const BoardState& state);
StageValues updatePromotedPieceValue(const BoardState& state, Move move, StageValues old);

// An opening formation of kings, rooks, opponent silvers and bishops.
int32_t campFormationValue(const BoardState& state);
// S's king advanced to the middle ranks, by the pieces in front of it; negated for WHITE.
template <Side S>
int32_t advancedKingValue(const BoardState& state);

}  // namespace vek
