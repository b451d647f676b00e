/*
 * Formats kinds, directions, squares, pieces and move words as short diagnostic text, with the
 * names taken from two shared tables. The move printer must cope with malformed words too, since
 * the rule checks print what they refuse. It sorts out the special words first, then invalid ones,
 * then drops, and treats the rest as board moves.
 */
#include "board/printers.h"

#include <ostream>

namespace vek {

namespace {

constexpr const char* PTYPE_NAMES[16] = {"EMPTY",  "EDGE", "PPAWN", "PLANCE", "PKNIGHT", "PSILVER",
                                         "PBISHOP", "PROOK", "KING",  "GOLD",   "PAWN",    "LANCE",
                                         "KNIGHT", "SILVER", "BISHOP", "ROOK"};

constexpr const char* DIRECTION_NAMES[DIRECTION_COUNT] = {
    "UL",      "U",      "UR",      "L",      "DR",      "D",      "DL",      "R",
    "UUL",     "UUR",    "*",       "*",      "DDR",     "DDL",    "*",       "*",
    "LONG_UL", "LONG_U", "LONG_UR", "LONG_L", "LONG_DR", "LONG_D", "LONG_DL", "LONG_R"};

// PtypeO text of any integer: the invalid-move printer passes values outside
// the PtypeO range.
void writePtypeO(std::ostream& os, int p) {
    os << "PtypeO(";
    // EMPTY and EDGE show their number in place of a sign. The mask works for negative values too:
    // a WHITE pawn is 10 - 16 = -6, and -6 & 15 is 10, PAWN.
    if ((p & 15) <= EDGE)
        os << p;
    else
        os << (p >= 0 ? "+" : "-");
    os << "," << PTYPE_NAMES[p & 15] << ")";
}

const char* moveSign(Move m) { return (uint32_t(m.word) >> 28) != 0 ? "-" : "+"; }

}  // namespace

const char* ptypeName(int ptype) { return PTYPE_NAMES[ptype & 15]; }

const char* directionName(int d) { return d >= 0 && d < DIRECTION_COUNT ? DIRECTION_NAMES[d] : "*"; }

std::string squareText(int square) {
    if (square == 0) return "OFF";
    return "Square(" + std::to_string(fileOf(square)) + std::to_string(rankOf(square)) + ")";
}

std::ostream& operator<<(std::ostream& os, PtypeO ptypeO) {
    writePtypeO(os, ptypeO);
    return os;
}

std::ostream& operator<<(std::ostream& os, Piece piece) {
    // Empty and edge cells print as well: PIECE_EDGE gives "Piece(-,EDGE,num=64,OFF)", its marker
    // bit 14 being read as part of the number.
    return os << "Piece(" << ((piece.word & 0x0ff00000) != 0 ? "-" : "+") << ","
              << PTYPE_NAMES[piece.ptype()] << ",num=" << piece.number() << ","
              << squareText(piece.square()) << ")";
}

std::ostream& operator<<(std::ostream& os, Move m) {
    const uint32_t w = uint32_t(m.word);
    if (w == 512) return os << "MOVE_DECLARE_WIN";
    if (w >= 1 && w <= 511) return os << "MOVE_INVALID";
    // Only the low half is tested, so a pass matches whatever its upper bits hold.
    if ((w & 0xffff) == 0) return os << "MOVE_PASS";
    if (!isValidMove(m)) {
        os << "InvalidMove " << squareText(m.from()) << " " << squareText(m.to()) << " ";
        // Takes 8 off when bit 23 is set. The result may lie outside PtypeO: 2 - 8 is -6, which
        // writePtypeO masks to 10.
        writePtypeO(os, (m.word >> 24) - ((m.word >> 20) & 8));
        os << " ";
        writePtypeO(os, m.word >> 24);
        // This form alone ends its line itself.
        return os << " " << (m.isPromotion() ? 1 : 0) << " " << PTYPE_NAMES[m.capturedPtype()]
                  << "\n";
    }
    if (m.isDrop())
        return os << "Drop(" << moveSign(m) << "," << PTYPE_NAMES[m.kindAfterMove()] << ","
                  << squareText(m.to()) << ")";
    os << "Move(" << moveSign(m) << "," << PTYPE_NAMES[m.kindAfterMove()] << ","
       << squareText(m.from()) << "->" << squareText(m.to());
    if (m.isPromotion()) os << ",promote";
    if (m.isCapture()) os << ",capture=" << PTYPE_NAMES[m.capturedPtype()];
    return os << ")";
}

}  // namespace vek
