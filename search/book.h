// The opening book: book.txt names positions by their USI position text and
// lists the moves played there with weights; a probe picks one of them at
// random in proportion to the weights.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/move.h"
#include "search/search_position.h"

namespace vek {

struct BookMove {
    std::string text;  // coordinate notation as in the file: 7g7f, 7g7f+, P*5e
    int32_t count;     // weight
};

struct BookNode {
    std::vector<BookMove> plainMoves;     // from the constructor's texts, each with count -1
    std::vector<BookMove> weightedMoves;  // the line's moves and weights in file order
    std::string key;
    int32_t value;
    int32_t score = -10000001;

    BookNode(const std::vector<std::string>& moveTexts, std::string key, int32_t value);
};

// The loaded book: nodes in the order of their lines, and the node index of
// each position text (a later line with the same text wins).
extern std::vector<BookNode> bookNodes;
extern std::unordered_map<std::string, int32_t> bookIndex;

// The book's random numbers: seeded at every load, drawn at every probe;
// draws are never negative. The process's 48-bit generator unless a test has
// replaced it.
struct BookRandom {
    void (*seed)(long value);
    long (*draw)();
};

extern BookRandom bookRandom;

// Empties the book and reads the file (the front end names it); false when it cannot be opened or a
// line is not "key:items" (the lines before it stay loaded). A line whose
// position text does not parse or that holds an item without a blank, an
// empty or over-long move text or a weight beyond 32 bits is reported and
// skipped.
bool loadBookFile(const std::string& path);

// A move of the book for the current position, or MOVE_NONE when the
// position is not in the book, its weights sum to 0, or the chosen move is
// not legal there.
Move probeBook(const SearchPosition& position);

}  // namespace vek
