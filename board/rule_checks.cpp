#include "board/rule_checks.h"

#include <iostream>

#include "board/make_move.h"
#include "board/position_text.h"
#include "board/printers.h"
#include "board/tables.h"

namespace vek {

namespace {

constexpr int PAWN_FILE_NONE = 0;

// Rank counted from the mover's far side.
int farRank(Side side, int square) { return relativeRank(side, rankOf(square)); }

bool inPromotionZone(Side side, int square) { return farRank(side, square) <= 3; }

// A kind without a move from this rank must not stand there.
bool isDeadRank(int kind, int rank) {
    return ((kind == PAWN || kind == LANCE) && rank < 2) || (kind == KNIGHT && rank < 3);
}

bool isDroppableKind(int kind) { return kind >= GOLD; }

void reportMove(const char* what, Move m) { std::cerr << what << m << std::endl; }

// A malformed word stops every check after this report.
void reportMalformed(const BoardState& st, Move m) { std::cerr << st << std::endl << m << std::endl; }

enum class Shape { Ok, DeadDrop, BadDropKind, InconsistentPromote, NoSuchMove, IllegalPromote, MustPromote };

// The shape test of a well-formed word, without output.
Shape moveShape(Move m) {
    const Side side = m.side();
    const int kind = m.kindAfterMove();
    if (m.isDrop()) {
        if (m.isPromotion() || !isDroppableKind(kind)) return Shape::BadDropKind;
        return isDeadRank(kind, farRank(side, m.to())) ? Shape::DeadDrop : Shape::Ok;
    }
    if (m.isPromotion() && isBasic(kind)) return Shape::InconsistentPromote;
    if (PTYPE_EFFECT_TABLE[m.ptypeO() + 16][xyIndexOf(m.from(), m.to())] == 0) return Shape::NoSuchMove;
    if (m.isPromotion()) {
        const int basic = unpromote(m.ptype());
        if (basic == KING || basic == GOLD || !(inPromotionZone(side, m.from()) || inPromotionZone(side, m.to())))
            return Shape::IllegalPromote;
        return Shape::Ok;
    }
    return isDeadRank(m.ptype(), farRank(side, m.to())) ? Shape::MustPromote : Shape::Ok;
}

// The pieces on the move's squares agree with the word; quiet.
bool piecesAgree(const BoardState& st, Move m) {
    const Piece p = st.board[m.from()], t = st.board[m.to()];
    if (!p.isPiece() || p.owner() != st.sideToMove || p.ptype() != m.ptype()) return false;
    if (t.isPiece() ? t.owner() == st.sideToMove || t.ptype() != m.capturedPtype() : m.capturedPtype() != EMPTY)
        return false;
    return true;
}

bool reaches(const BoardState& st, Move m) {
    return (st.effects[m.to()] >> st.board[m.from()].number()) & 1;
}

bool dropAllowed(const BoardState& st, Move m) {
    const int si = sideIndex(m.side());
    const int kind = m.kindAfterMove();
    return st.board[m.to()].isEmpty() && st.handCount[si][kind - 8] > 0 &&
           (kind != PAWN || st.pawnSquare[si][fileOf(m.to())] == PAWN_FILE_NONE);
}

// A pawn dropped in front of the opponent's king mates when no piece but the
// king can take it (a pinned piece would leave its line) and the king can
// neither take it nor step away.
bool isMatingPawnDrop(const BoardState& after, int to) {
    const Side defender = after.sideToMove;
    const int king = after.kingSquare(defender);
    const int front = defender == WHITE ? to - 1 : to + 1;  // the square the pawn attacks
    if (king != front) return false;
    const int di = sideIndex(defender);
    const PieceSet takers = effectPieces(after.effects[to]) & after.onBoard[di] & ~KINGS_MASK & ~after.pinned[di];
    if (takers) return false;
    return ((after.kingNeighbourhood[di] >> 8) & 0xff) == 0;
}

}  // namespace

bool checkMoveShape(Move m, bool show) {
    if (!isValidMove(m)) {
        if (show) reportMove(" malformed move : ", m);
        return false;
    }
    const Shape shape = moveShape(m);
    if (shape == Shape::Ok) return true;
    if (!show) return false;
    switch (shape) {
        case Shape::DeadDrop: reportMove(" can't drop to : ", m); break;
        case Shape::BadDropKind: reportMove(" invalid drop piece : ", m); break;
        case Shape::InconsistentPromote:
            std::cerr << " inconsistent promote " << m << ",V(move)=" << m.word
                      << ",ptype(move)=" << ptypeName(m.kindAfterMove()) << std::endl;
            break;
        case Shape::NoSuchMove: reportMove(" No such move1 : ", m); break;
        case Shape::IllegalPromote: reportMove(" illegal promote type or position : ", m); break;
        case Shape::MustPromote: reportMove(" must promote to this position : ", m); break;
        case Shape::Ok: break;
    }
    return false;
}

bool checkPlayerMove(const BoardState& st, Move m, bool show) {
    if (m.side() != st.sideToMove) {
        if (show) std::cerr << "invalid player move : " << m << std::endl << st;
        return false;
    }
    if (!isValidMove(m)) return false;
    if (!checkMoveShape(m, show)) return false;
    return show ? checkMoveByRule(st, m) : isPlausibleMove(st, m);
}

bool isPlausibleMove(const BoardState& st, Move m) {
    if (!isValidMove(m)) {
        reportMalformed(st, m);
        return false;
    }
    if (m.side() != st.sideToMove || moveShape(m) != Shape::Ok) return false;
    if (m.isDrop()) return dropAllowed(st, m);
    return piecesAgree(st, m) && reaches(st, m);
}

bool checkMoveByRule(const BoardState& st, Move m) {
    if (!isValidMove(m)) {
        reportMalformed(st, m);
        return false;
    }
    if (m.isDrop()) return checkDropRule(st, m);
    if (!checkMovePieces(st, m)) return false;
    if (!reaches(st, m)) {
        reportMove(" No such move2 : ", m);
        return false;
    }
    return true;
}

bool checkMovePieces(const BoardState& st, Move m) {
    const Piece p = st.board[m.from()], t = st.board[m.to()];
    if (!p.isPiece() || p.owner() != st.sideToMove) {
        reportMove(" No such piece0 : ", m);
        return false;
    }
    if (p.ptype() != m.ptype()) {
        reportMove(" No such piece1  : ", m);
        return false;
    }
    if (t.isPiece() && t.owner() == st.sideToMove) {
        reportMove(" No move on  : ", m);
        return false;
    }
    if ((t.isPiece() ? t.ptype() : EMPTY) != m.capturedPtype()) {
        reportMove(" Not such capture : ", m);
        std::cerr << st;
        return false;
    }
    return true;
}

bool checkDropRule(const BoardState& st, Move m) {
    const int kind = m.kindAfterMove();
    if (!isDroppableKind(kind) || m.isPromotion()) {
        reportMove(" invalid drop piece : ", m);
        return false;
    }
    if (!st.board[m.to()].isEmpty()) {
        reportMove("drop on to piece : ", m);
        return false;
    }
    const int si = sideIndex(m.side());
    if (st.handCount[si][kind - 8] == 0) {
        std::cerr << (m.side() == BLACK ? "+" : "-") << " don't have : " << ptypeName(kind) << std::endl;
        return false;
    }
    if (kind == PAWN && st.pawnSquare[si][fileOf(m.to())] != PAWN_FILE_NONE) {
        reportMove(" Double Pawn : ", m);
        return false;
    }
    return true;
}

bool isLegalMove(const BoardState& st, Move m) {
    if (!isValidMove(m) || !isPlausibleMove(st, m)) return false;
    BoardState after = st;
    makeMove(after, m);
    const Side mover = st.sideToMove;
    if (after.countOf(opponent(mover), after.kingSquare(mover)) != 0) return false;
    return !(m.isDrop() && m.kindAfterMove() == PAWN && isMatingPawnDrop(after, m.to()));
}

}  // namespace vek
