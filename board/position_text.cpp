/*
 * Turns USI position text into board states and back. readPosition splits the text into words,
 * fills a scratch state from the board, side and hand fields, rebuilds the derived data, tests the
 * position and then plays the listed moves on a copy. The two public readers differ in whether
 * they hand out the state before or after those moves. The writer walks the squares in the same
 * order as the reader.
 */
#include "board/position_text.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/rule_checks.h"

namespace vek {

namespace {

// The views point into text, so text must outlive them.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Trailing blanks leave start at the end of the text; without this test they would add an
        // empty word.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A count applies to the letter right after it: "2Pl" puts two BLACK pawns and one WHITE lance in
// hand, which is square 0. Pieces are placed as they are read, so a throw can leave some of them
// in the state.
void parseHand(std::string_view hand, SimpleState& state) {
    if (hand == "-") return;
    if (hand.empty()) throw usi::ParseError(std::string(hand));
    int count = 0;
    bool counted = false;
    for (char c : hand) {
        if (isDigit(c)) {
            // A count may not begin with zero: "0P" fails, while "10P" passes because the 1 has
            // already set counted.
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
            // Thrown anew so that the message carries the whole hand field.
            throw usi::ParseError(std::string(hand));
        }
        const int kind = ptypeOf(p);
        // A king cannot be in hand, and a count may not exceed its own kind: "3R" fails because
        // there are two rooks, though 3 is within the pawn limit above.
        if (kind == KING || (counted && count > pieceCountOf(kind))) throw usi::ParseError(std::string(hand));
        for (int i = 0; i < (counted ? count : 1); ++i) state.setPiece(ownerOf(p), 0, Ptype(kind));
        count = 0;
        counted = false;
    }
    if (counted) throw usi::ParseError("usi: hand count without a piece: " + std::string(hand));
}

// The position rules every set-up text must meet besides its notation.
void checkAcceptable(const BoardState& st, std::string_view text) {
    // Kings come first because the next test needs the square of the waiting side's king. The
    // derived state must be up to date before this runs.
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
    // For a BoardState this resets only the SimpleState part; the derived part stays stale until
    // rebuildDerivedState. A failing text leaves the state partly filled.
    state = SimpleState();
    const auto fail = [&] { throw usi::ParseError(std::string(text)); };
    if (text.empty()) fail();
    // The next square to fill; file is 0 once the rank is full. In "1r5b1" the 1 moves it to 8, r
    // stands on 8, the 5 takes it from 7 to 2, b stands on 2 and the last 1 brings it to 0.
    int file = 9, rank = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/') {
            if (file != 0) fail();
            ++rank;
            file = 9;
        } else if (c == '+') {
            if (i + 1 == text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 1]))) fail();
            // The increment consumes the letter together with its plus sign; the test above has
            // made sure there is one.
            const PtypeO p = usi::charToPtypeO(text[++i]);
            if (!canPromote(ptypeOf(p))) fail();
            // Tested before setPiece: on a full rank file is 0, which names no board square.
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
        // A digit can overrun the rank and a slash can open a tenth one; both stop here, before
        // another character could place a piece.
        if (file < 0 || file > 9 || rank > 9) fail();
    }
    if (file != 0 || rank != 9)
        throw usi::ParseError("usi: the board must cover nine ranks of nine squares: " + std::string(text));
}

namespace {

// The one reader of position text: `before` gets the position, `after` the
// position after the moves, each move checked on the way.
void readPosition(std::string_view text, BoardState& before, BoardState& after, std::vector<Move>& moves) {
    std::vector<std::string_view> words = splitWords(text);
    size_t i = 0;
    if (i < words.size() && words[i] == "position") ++i;
    if (i < words.size() && words[i] == "startpos") {
        words.erase(words.begin() + i);
        const std::vector<std::string_view> start = splitWords(startPositionSfen);
        // Spelling the start position out as words lets both forms share the code below. The
        // inserted views refer to string constants, so they stay valid.
        words.insert(words.begin() + i, "sfen");
        words.insert(words.begin() + i + 1, start.begin(), start.end());
    }
    const std::string_view sfen = i < words.size() ? words[i++] : std::string_view();
    if (sfen != "sfen") throw usi::ParseError("sfen not found " + std::string(sfen));

    // The fields run up to "moves"; the move number among them may be left out.
    const auto movesWord = std::find(words.begin() + i, words.end(), "moves");
    const std::vector<std::string_view> fields(words.begin() + i, movesWord);
    const auto field = [&](size_t k, const char* name) {
        if (k >= fields.size()) throw usi::ParseError(std::string("usi: the ") + name + " is missing");
        return fields[k];
    };
    BoardState scratch;
    parseUsiBoard(field(0, "board"), scratch);
    const std::string_view turn = field(1, "side to move");
    if (turn == "b")
        scratch.sideToMove = BLACK;
    else if (turn == "w")
        scratch.sideToMove = WHITE;
    else
        throw usi::ParseError(" turn error " + std::string(turn));
    parseHand(field(2, "hand"), scratch);
    // Board and hand are complete now. The check test and the move rules read derived data such as
    // the effects, so this must precede them.
    rebuildDerivedState(scratch);
    checkAcceptable(scratch, text);
    // The number is only tested for digits; its value is not used.
    if (fields.size() > 3 && fields[3].find_first_not_of("0123456789") != std::string_view::npos)
        throw usi::ParseError("usi: the move number is not a number: " + std::string(fields[3]));
    if (fields.size() > 4) throw usi::ParseError("moves not found " + std::string(fields[4]));

    std::vector<Move> played;
    // Each move word is read and checked against the position it is played from, so line advances
    // while scratch keeps the position before the moves.
    BoardState line = scratch;
    // Without "moves" the iterator is already at the end and must not be stepped further.
    for (auto word = movesWord == words.end() ? movesWord : movesWord + 1; word != words.end(); ++word) {
        const Move m = usi::strToMove(*word, line);
        if (!isPlayableMove(line, m)) {
            // A move refused for leaving the own king attacked, or as a mating pawn drop, prints
            // no reason, since checkPlayerMove does not test for these.
            if (m.word & 0xff) checkPlayerMove(line, m, true);  // prints the reason it sees
            throw usi::ParseError("invalid move " + std::string(*word));
        }
        played.push_back(m);
        makeMoveOrPass(line, m);
    }
    // The outputs change only here, after the last point where a parse error can be thrown.
    before = scratch;
    after = line;
    moves = std::move(played);
}

}  // namespace

void parseUsiPosition(std::string_view text, BoardState& state, std::vector<Move>& moves) {
    BoardState after;
    readPosition(text, state, after, moves);
}

void readUsiPosition(std::string_view text, BoardState& state) {
    BoardState before;
    std::vector<Move> moves;
    readPosition(text, before, state, moves);
}

std::string ptypeOToUsiText(PtypeO p) {
    const int kind = ptypeOf(p);
    if (kind <= EDGE) return "";
    // The letters start at kind 8, so a promoted kind is looked up by its basic form: PPAWN (2)
    // becomes PAWN (10), index 2.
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
            // A rank has nine squares, so the run always fits one digit.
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
    // A constant move number keeps the text, and so the book key, the same for equal positions
    // however they were reached.
    text += " 1";
    // The comparison skips the five characters of "sfen ", which the constant lacks.
    if (text.size() == 5 + startPositionSfen.size() && text.compare(5, std::string::npos, startPositionSfen) == 0)
        return "startpos";
    return text;
}

std::ostream& operator<<(std::ostream& os, const SimpleState& state) { return os << stateToUsiText(state); }

}  // namespace vek
