// Hand-built and random positions for tests, placed piece by piece.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_state.h"
#include "search/search_position.h"

namespace fixtures {

// One piece: file 0 puts it in hand.
struct Placement {
    vek::Side side;
    int file, rank;
    vek::Ptype ptype;
};

struct Layout {
    std::string name;
    std::vector<Placement> pieces;
    vek::Side toMove = vek::BLACK;
};

vek::SimpleState place(const Layout& layout);
// A position read from USI position text (with its moves played).
vek::BoardState position(std::string_view text);
// A search position set up from "startpos" or "sfen ..." text.
void setUp(vek::SearchPosition& position, std::string_view text);
vek::BoardState build(const Layout& layout);

// The same position turned by half a turn with the owners swapped.
Layout mirrored(const Layout& layout);

// The start position.
Layout startLayout();

// A seeded random placement: both kings on the board, every other piece on a
// random empty square (promoted at random) or in hand, never two unpromoted
// pawns of one side on a file.
Layout randomLayout(std::mt19937& rng);

}  // namespace fixtures
