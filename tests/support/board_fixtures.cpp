/*
 * Turns piece lists and position text into the engine's board states, and makes such lists: the
 * start position, a random placement or the half-turn of another list. A Layout goes through place
 * into a SimpleState, and build makes a BoardState of that. Text takes another way in, through the
 * engine's own readers, and fills a BoardState or a SearchPosition. Random layouts draw from the
 * generator the caller passes, so its state decides the result.
 */
#include "support/board_fixtures.h"

#include "board/piece.h"
#include "board/position_text.h"
#include "usi/command_loop.h"

namespace fixtures {

using namespace vek;

SimpleState place(const Layout& layout) {
    SimpleState s;
    for (const Placement& p : layout.pieces)
        s.setPiece(p.side, p.file == 0 ? 0 : makeSquare(p.file, p.rank), p.ptype);
    s.sideToMove = layout.toMove;
    return s;
}

BoardState position(std::string_view text) {
    BoardState st;
    readUsiPosition(text, st);
    return st;
}

// The start position is substituted first and the prefix cut second, so startPositionSfen may
// carry the prefix or not.
void setUp(SearchPosition& p, std::string_view text) {
    if (text == "startpos") text = startPositionSfen;
    if (text.substr(0, 5) == "sfen ") text.remove_prefix(5);
    setPositionFromSfen(p, text);
}

BoardState build(const Layout& layout) { return BoardState(place(layout)); }

Layout mirrored(const Layout& layout) {
    Layout m{layout.name + " (mirrored)", {}, opponent(layout.toMove)};
    for (Placement p : layout.pieces) {
        p.side = opponent(p.side);
        // A piece in hand keeps file 0, since 10 - 0 would put it on file 10. On the board, file 2
        // rank 8 becomes file 8 rank 2.
        if (p.file != 0) {
            p.file = 10 - p.file;
            p.rank = 10 - p.rank;
        }
        m.pieces.push_back(p);
    }
    return m;
}

Layout startLayout() {
    Layout layout{"start position", {}, BLACK};
    // The row reads the same from both ends, so one list serves both sides.
    const Ptype back[9] = {LANCE, KNIGHT, SILVER, GOLD, KING, GOLD, SILVER, KNIGHT, LANCE};
    for (Side side : PLAYERS) {
        const bool black = side == BLACK;
        for (int x = 1; x <= 9; ++x) {
            layout.pieces.push_back({side, x, black ? 9 : 1, back[x - 1]});
            layout.pieces.push_back({side, x, black ? 7 : 3, PAWN});
        }
        layout.pieces.push_back({side, black ? 8 : 2, black ? 8 : 2, BISHOP});
        layout.pieces.push_back({side, black ? 2 : 8, black ? 8 : 2, ROOK});
    }
    return layout;
}

Layout randomLayout(std::mt19937& rng) {
    Layout layout{"random", {}, BLACK};
    bool taken[10][10] = {};
    bool pawnFile[2][10] = {};
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto freeSquare = [&](int& x, int& y) {
        do {
            x = 1 + pick(9);
            y = 1 + pick(9);
        } while (taken[x][y]);
        taken[x][y] = true;
    };
    for (Side side : PLAYERS) {
        int x, y;
        freeSquare(x, y);
        layout.pieces.push_back({side, x, y, KING});
    }
    const int onBoardPercent = 40 + pick(60);
    for (int n = 0; n < PIECE_COUNT; ++n) {
        if (n == 30 || n == 31) continue;
        if (pick(10) == 0) continue;  // some pieces stay out of play
        const Side side = pick(2) ? BLACK : WHITE;
        Ptype kind = Ptype(PIECE_KIND_BY_NUMBER[n]);
        // The hand is chosen before promotion, so pieces in hand keep their unpromoted kind.
        if (pick(100) >= onBoardPercent) {
            layout.pieces.push_back({side, 0, 0, kind});
            continue;
        }
        int x, y;
        freeSquare(x, y);
        if (canPromote(kind) && pick(4) == 0) kind = promote(kind);
        // A second unpromoted pawn of one side on a file becomes PPAWN and keeps the square
        // already taken for it.
        if (kind == PAWN) {
            if (pawnFile[sideIndex(side)][x]) kind = PPAWN;
            pawnFile[sideIndex(side)][x] = true;
        }
        layout.pieces.push_back({side, x, y, kind});
    }
    layout.toMove = pick(2) ? BLACK : WHITE;
    return layout;
}

}  // namespace fixtures
