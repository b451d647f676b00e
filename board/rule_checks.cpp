#include "board/rule_checks.h"

#include <iostream>

#include "board/make_move.h"
#include "board/position_text.h"
#include "board/printers.h"
#include "board/tables.h"

namespace vek {

namespace {

constexpr int PAWN_FILE_NONE = 0;

// A kind without a move from this relative rank must not stand there.
bool isDeadRank(int kind, int rank) { return rank < farthestAllowedRank(kind); }

// Why a well-formed move word may not be played; each reason has one message.
enum class Refusal : uint8_t {
    None,
    // Read from the word alone.
    DeadDrop,
    BadDropKind,
    InconsistentPromote,
    NoSuchMove,
    IllegalPromote,
    MustPromote,
    // Read from the board.
    NoSuchPiece,
    WrongPiece,
    OwnPieceOnTarget,
    WrongCapture,
    NoReach,
    DropOnPiece,
    NotInHand,
    DoublePawn,
};

Refusal shapeRefusal(Move m) {
    const Side side = m.side();
    const int kind = m.kindAfterMove();
    if (m.isDrop()) {
        if (m.isPromotion() || !isHandKind(kind)) return Refusal::BadDropKind;
        return isDeadRank(kind, relativeRankOf(side, m.to())) ? Refusal::DeadDrop : Refusal::None;
    }
    if (m.isPromotion() && isBasic(kind)) return Refusal::InconsistentPromote;
    if (ptypeEffect(m.ptypeO(), xyIndexOf(m.from(), m.to())) == 0) return Refusal::NoSuchMove;
    if (m.isPromotion()) {
        const int basic = unpromote(m.ptype());
        if (basic == KING || basic == GOLD ||
            !(inPromotionZone(side, m.from()) || inPromotionZone(side, m.to())))
            return Refusal::IllegalPromote;
        return Refusal::None;
    }
    return isDeadRank(m.ptype(), relativeRankOf(side, m.to())) ? Refusal::MustPromote : Refusal::None;
}

// The pieces on a board move's squares against the word, first failure first.
Refusal pieceRefusal(const BoardState& st, Move m) {
    const Piece p = st.board[m.from()], t = st.board[m.to()];
    if (!p.isPiece() || p.owner() != st.sideToMove) return Refusal::NoSuchPiece;
    if (p.ptype() != m.ptype()) return Refusal::WrongPiece;
    if (t.isPiece() && t.owner() == st.sideToMove) return Refusal::OwnPieceOnTarget;
    if ((t.isPiece() ? t.ptype() : EMPTY) != m.capturedPtype()) return Refusal::WrongCapture;
    return Refusal::None;
}

// The drop kind comes first: the hand and file tables are indexed by it.
Refusal dropRefusal(const BoardState& st, Move m) {
    const int kind = m.kindAfterMove();
    if (!isHandKind(kind) || m.isPromotion()) return Refusal::BadDropKind;
    if (!st.board[m.to()].isEmpty()) return Refusal::DropOnPiece;
    const int si = sideIndex(m.side());
    if (st.handCount[si][kind - 8] == 0) return Refusal::NotInHand;
    if (kind == PAWN && st.pawnSquare[si][fileOf(m.to())] != PAWN_FILE_NONE) return Refusal::DoublePawn;
    return Refusal::None;
}

// Everything the board shows about a well-formed word, the side aside.
Refusal boardRefusal(const BoardState& st, Move m) {
    if (m.isDrop()) return dropRefusal(st, m);
    const Refusal r = pieceRefusal(st, m);
    if (r != Refusal::None) return r;
    return (st.effects[m.to()] >> st.board[m.from()].number()) & 1 ? Refusal::None : Refusal::NoReach;
}

void reportMove(const char* what, Move m) { std::cerr << what << m << std::endl; }

// Writes the reason on the error stream; the state is needed only by the
// board's reasons.
void report(Refusal r, Move m, const BoardState* st) {
    switch (r) {
        case Refusal::None: break;
        case Refusal::DeadDrop: reportMove(" can't drop to : ", m); break;
        case Refusal::BadDropKind: reportMove(" invalid drop piece : ", m); break;
        case Refusal::InconsistentPromote:
            std::cerr << " inconsistent promote " << m << ",V(move)=" << m.word
                      << ",ptype(move)=" << ptypeName(m.kindAfterMove()) << std::endl;
            break;
        case Refusal::NoSuchMove: reportMove(" No such move1 : ", m); break;
        case Refusal::IllegalPromote: reportMove(" illegal promote type or position : ", m); break;
        case Refusal::MustPromote: reportMove(" must promote to this position : ", m); break;
        case Refusal::NoSuchPiece: reportMove(" No such piece0 : ", m); break;
        case Refusal::WrongPiece: reportMove(" No such piece1  : ", m); break;
        case Refusal::OwnPieceOnTarget: reportMove(" No move on  : ", m); break;
        case Refusal::WrongCapture:
            reportMove(" Not such capture : ", m);
            std::cerr << *st;
            break;
        case Refusal::NoReach: reportMove(" No such move2 : ", m); break;
        case Refusal::DropOnPiece: reportMove("drop on to piece : ", m); break;
        case Refusal::NotInHand:
            std::cerr << (m.side() == BLACK ? "+" : "-") << " don't have : " << ptypeName(m.kindAfterMove())
                      << std::endl;
            break;
        case Refusal::DoublePawn: reportMove(" Double Pawn : ", m); break;
    }
}

// Reports the refusal when asked to and tells whether there was none.
bool accept(Refusal r, Move m, const BoardState* st, bool show) {
    if (show) report(r, m, st);
    return r == Refusal::None;
}

// A malformed word stops every check after this report.
void reportMalformed(const BoardState& st, Move m) { std::cerr << st << std::endl << m << std::endl; }

// A pawn dropped in front of the opponent's king mates when no piece but the
// king can take it (a pinned piece would leave its line) and the king can
// neither take it nor step away.
bool isMatingPawnDrop(const BoardState& after, int to) {
    const Side defender = after.sideToMove;
    const int king = after.kingSquare(defender);
    if (king != to + sideOffset(opponent(defender), U)) return false;  // the square the pawn attacks
    const int di = sideIndex(defender);
    const PieceSet takers = effectPieces(after.effects[to]) & after.onBoard[di] & ~KINGS_MASK & ~after.pinned[di];
    if (takers) return false;
    return after.kingNeighbours(defender, NEIGHBOUR_ESCAPE) == 0;
}

}  // namespace

bool checkMoveShape(Move m, bool show) {
    if (!isValidMove(m)) {
        if (show) reportMove(" malformed move : ", m);
        return false;
    }
    return accept(shapeRefusal(m), m, nullptr, show);
}

bool checkPlayerMove(const BoardState& st, Move m, bool show) {
    if (m.side() != st.sideToMove) {
        if (show) std::cerr << "invalid player move : " << m << std::endl << st;
        return false;
    }
    if (!isValidMove(m)) return false;
    return accept(shapeRefusal(m), m, &st, show) && accept(boardRefusal(st, m), m, &st, show);
}

bool isPlausibleMove(const BoardState& st, Move m) {
    if (!isValidMove(m)) {
        reportMalformed(st, m);
        return false;
    }
    return m.side() == st.sideToMove && shapeRefusal(m) == Refusal::None && boardRefusal(st, m) == Refusal::None;
}

bool checkMoveByRule(const BoardState& st, Move m) {
    if (!isValidMove(m)) {
        reportMalformed(st, m);
        return false;
    }
    return accept(boardRefusal(st, m), m, &st, true);
}

bool checkMovePieces(const BoardState& st, Move m) { return accept(pieceRefusal(st, m), m, &st, true); }

bool checkDropRule(const BoardState& st, Move m) { return accept(dropRefusal(st, m), m, &st, true); }

bool isLegalMove(const BoardState& st, Move m) {
    if (!isValidMove(m) || !isPlausibleMove(st, m)) return false;
    BoardState after = st;
    makeMove(after, m);
    const Side mover = st.sideToMove;
    if (after.countOf(opponent(mover), after.kingSquare(mover)) != 0) return false;
    return !(m.isDrop() && m.kindAfterMove() == PAWN && isMatingPawnDrop(after, m.to()));
}

bool isPlayableMove(const BoardState& st, Move m) {
    if ((m.word & 0xffff) == 0)
        return m == movePass(st.sideToMove) && st.countOf(opponent(st.sideToMove), st.kingSquare(st.sideToMove)) == 0;
    return (m.word & 0xff) != 0 && isLegalMove(st, m);
}

}  // namespace vek
