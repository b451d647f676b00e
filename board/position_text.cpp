#include "board/position_text.h"

#include <cctype>
#include <ostream>
#include <sstream>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/rule_checks.h"

namespace vek {

namespace {

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void parseHand(std::string_view hand, SimpleState& state) {
    if (hand == "-") return;
    if (hand.empty()) throw usi::ParseError(std::string(hand));
    int count = 0;
    bool counted = false;
    for (char c : hand) {
        if (isDigit(c)) {
            if (!counted && c == '0') throw usi::ParseError(std::string(hand));
            count = count * 10 + (c - '0');
            counted = true;
            // No kind has more pieces than the pawns; stop long numbers early.
            if (count > pieceCountOf(PAWN)) throw usi::ParseError(std::string(hand));
            continue;
        }
        PtypeO p;
        try {
            p = usi::charToPtypeO(c);
        } catch (const usi::ParseError&) {
            throw usi::ParseError(std::string(hand));
        }
        const int kind = ptypeOf(p);
        if (kind == KING || (counted && count > pieceCountOf(kind))) throw usi::ParseError(std::string(hand));
        for (int i = 0; i < (counted ? count : 1); ++i) state.setPiece(ownerOf(p), 0, Ptype(kind));
        count = 0;
        counted = false;
    }
}

// The position rules every set-up text must meet besides its notation.
void checkAcceptable(const BoardState& st, std::string_view text) {
    for (Side side : PLAYERS) {
        if (!st.hasKing(side))
            throw usi::ParseError("usi: each side needs its king on the board: " + std::string(text));
    }
    const Side waiting = opponent(st.sideToMove);
    if (st.countOf(st.sideToMove, st.kingSquare(waiting)) != 0)
        throw usi::ParseError("usi: the side not to move is in check: " + std::string(text));
}

}  // namespace

void parseUsiBoard(std::string_view text, SimpleState& state) {
    state = SimpleState();
    const auto fail = [&] { throw usi::ParseError(std::string(text)); };
    if (text.empty()) fail();
    int file = 9, rank = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/') {
            if (file != 0) fail();
            ++rank;
            file = 9;
        } else if (c == '+') {
            if (i + 1 == text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 1]))) fail();
            const PtypeO p = usi::charToPtypeO(text[++i]);
            if (!canPromote(ptypeOf(p))) fail();
            if (file < 1) fail();
            state.setPiece(ownerOf(p), makeSquare(file, rank), promote(ptypeOf(p)));
            --file;
        } else if (isDigit(c)) {
            if (c == '0') fail();
            file -= c - '0';
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            const PtypeO p = usi::charToPtypeO(c);
            if (file < 1) fail();
            state.setPiece(ownerOf(p), makeSquare(file, rank), ptypeOf(p));
            --file;
        } else {
            throw usi::ParseError("usi: unknown input " + std::string(1, c));
        }
        if (file < 0 || file > 9 || rank > 9) fail();
    }
}

void parseUsiPosition(std::string_view text, BoardState& state, std::vector<Move>& moves) {
    moves.clear();
    std::vector<std::string_view> words = splitWords(text);
    size_t i = 0;
    if (i < words.size() && words[i] == "position") ++i;
    if (i < words.size() && words[i] == "startpos") {
        words.erase(words.begin() + i);
        const std::vector<std::string_view> start = splitWords(startPositionSfen);
        words.insert(words.begin() + i, "sfen");
        words.insert(words.begin() + i + 1, start.begin(), start.end());
    }
    const auto next = [&]() -> std::string_view { return i < words.size() ? words[i++] : std::string_view(); };

    const std::string_view sfen = next();
    if (sfen != "sfen") throw usi::ParseError("sfen not found " + std::string(sfen));
    BoardState scratch;
    parseUsiBoard(next(), scratch);
    const std::string_view turn = next();
    if (turn == "b")
        scratch.sideToMove = BLACK;
    else if (turn == "w")
        scratch.sideToMove = WHITE;
    else
        throw usi::ParseError(" turn error " + std::string(turn));
    parseHand(next(), scratch);
    rebuildDerivedState(scratch);
    checkAcceptable(scratch, text);

    std::vector<Move> played;
    const std::string_view number = next();
    const bool numbered = !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
    if (numbered && i < words.size()) {
        const std::string_view keyword = next();
        if (keyword != "moves") throw usi::ParseError("moves not found " + std::string(keyword));
        BoardState line = scratch;
        while (i < words.size()) {
            const std::string_view word = next();
            const Move m = usi::strToMove(word, line);
            played.push_back(m);
            if ((m.word & 0xff) == 0 || !checkPlayerMove(line, m, true) || !isLegalMove(line, m))
                throw usi::ParseError("invalid move " + std::string(word));
            makeMove(line, m);
        }
    }
    state = scratch;
    moves = std::move(played);
}

void readUsiPosition(std::string_view text, BoardState& state) {
    BoardState scratch;
    std::vector<Move> moves;
    parseUsiPosition(text, scratch, moves);
    rebuildDerivedState(scratch);
    for (Move m : moves) makeMove(scratch, m);
    state = scratch;
}

std::string ptypeOToUsiText(PtypeO p) {
    const int kind = ptypeOf(p);
    if (kind <= EDGE) return "";
    char letter = PTYPE_LETTERS[unpromote(kind) - 8];
    if (ownerOf(p) == WHITE) letter = char(letter - 'A' + 'a');
    return isBasic(kind) ? std::string(1, letter) : std::string("+") + letter;
}

std::string stateToUsiText(const SimpleState& st) {
    std::string text = "sfen ";
    for (int rank = 1; rank <= 9; ++rank) {
        int run = 0;
        for (int file = 9; file >= 1; --file) {
            const Piece p = st.board[makeSquare(file, rank)];
            if (!p.isPiece()) {
                ++run;
                continue;
            }
            if (run) text += char('0' + run);
            run = 0;
            text += ptypeOToUsiText(p.ptypeO());
        }
        if (run) text += char('0' + run);
        if (rank < 9) text += '/';
    }
    text += st.sideToMove == BLACK ? " b " : " w ";
    bool any = false;
    for (Side side : PLAYERS)
        for (Ptype kind : HAND_PTYPE_ORDER) {
            const int count = st.handCount[sideIndex(side)][kind - 8];
            if (count == 0) continue;
            if (count >= 2) text += std::to_string(count);
            text += ptypeOToUsiText(makePtypeO(side, kind));
            any = true;
        }
    if (!any) text += '-';
    text += " 1";
    if (text.size() == 5 + startPositionSfen.size() && text.compare(5, std::string::npos, startPositionSfen) == 0)
        return "startpos";
    return text;
}

std::ostream& operator<<(std::ostream& os, const SimpleState& state) { return os << stateToUsiText(state); }

}  // namespace vek
