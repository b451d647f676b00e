/*
 * Translates between move text and move words. Parsing needs the position, because the text names
 * neither the moving piece's kind nor the captured one; both are read from the board. The usi
 * functions handle the special words and wrap the psn parser, and malformed input ends in a
 * ParseError.
 */
#include "board/move_text.h"

#include <iterator>

namespace vek {

namespace {

// Basic kind of an upper-case piece letter, or 0.
int letterKind(unsigned char c) {
    // 'B' is entry 0; 'A' gives -1 and so returns 0.
    const int i = int(c) - 'B';
    return i >= 0 && i < int(std::size(PIECE_LETTER_PTYPE)) ? PIECE_LETTER_PTYPE[i] : 0;
}

}  // namespace

namespace psn {

Square strToSquare(std::string_view text) {
    if (text.size() < 2 || text[0] < '1' || text[0] > '9' || text[1] < 'a' || text[1] > 'i')
        throw ParseError("Invalid square character: " + std::string(text));
    // "7g" gives 16 * 7 + 6 + 2 = 120. Characters after the first two are ignored.
    return Square(16 * (text[0] - '0') + (text[1] - 'a') + 2);
}

Move strToMove(std::string_view text, const SimpleState& state) {
    if (text.size() < 4) throw ParseError("Invalid move string: " + std::string(text));
    const int to = strToSquare(text.substr(2, 2));
    const Side side = state.sideToMove;
    // In "P*5e" the star marks a drop, and the destination is 16 * 5 + 4 + 2 = 86.
    if (text[1] == '*') {
        const int kind = letterKind(text[0]);
        if (!isHandKind(kind)) throw ParseError("Invalid piece character: " + std::string(1, text[0]));
        if (text.size() > 4) throw ParseError("Invalid move string: " + std::string(text));
        return Move::drop(to, makePtypeO(side, kind));
    }
    const int from = strToSquare(text.substr(0, 2));
    const Piece mover = state.board[from];
    if (!mover.isPiece()) throw ParseError("No piece on square: " + std::string(text));
    // Only "+" may follow the two squares.
    if (text.size() > 5 || (text.size() == 5 && text[4] != '+'))
        throw ParseError("Invalid move string: " + std::string(text));
    const Piece target = state.board[to];
    const int captured = target.isPiece() ? target.ptype() : EMPTY;
    // A fifth character can only be "+" here, so the length alone tells a promotion.
    return Move::normal(from, to, makePtypeO(side, mover.ptype()), captured, text.size() == 5);
}

}  // namespace psn

namespace usi {

Move strToMove(std::string_view text, const SimpleState& state) {
    // The special words must be matched first, since the psn parser would reject them as squares
    // or as too short.
    if (text == "win") return MOVE_DECLARE_WIN;
    if (text == "pass" || text == "0000") return movePass(state.sideToMove);
    if (text == "resign") return MOVE_NONE;
    try {
        return psn::strToMove(text, state);
    } catch (const std::exception& e) {
        throw ParseError("usi::strToMove failed for " + std::string(text) + " by " + e.what());
    }
}

PtypeO charToPtypeO(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Upper case gives a BLACK piece and lower case a WHITE one.
    if (const int kind = letterKind(u)) return makePtypeO(BLACK, kind);
    if (u >= 'a' && u <= 'z')
        if (const int kind = letterKind(u - 'a' + 'A')) return makePtypeO(WHITE, kind);
    throw ParseError("Invalid piece character: " + std::string(1, c));
}

}  // namespace usi

std::string squareToUsi(int square) {
    // Rank 7 gives 'a' + 7 - 1 = 'g'.
    return {char('0' + fileOf(square)), char('a' + rankOf(square) - 1)};
}

std::string moveToUsi(Move m) {
    if (m.isDrop()) {
        const int kind = m.kindAfterMove();
        return std::string(1, isBasic(kind) ? PTYPE_LETTERS[kind - 8] : '!') + "*" + squareToUsi(m.to());
    }
    return squareToUsi(m.from()) + squareToUsi(m.to()) + (m.isPromotion() ? "+" : "");
}

std::string protocolMoveText(Move m) {
    // The order of tests matters: the win word 512 also has a zero low byte, as has a pass, and
    // either would otherwise come out as "resign" like MOVE_NONE (256).
    if (m == MOVE_DECLARE_WIN) return "win";
    if ((m.word & 0xffff) == 0) return "pass";
    if ((m.word & 0xff) == 0) return "resign";
    return moveToUsi(m);
}

}  // namespace vek
