/*
 * Loads weighted moves line by line into a node vector and a map from position text to vector
 * index, then answers probes from both. Each line is parsed into a local node and stored only once
 * its items and position text have passed, so a skipped line leaves no trace. Move legality is
 * left to the probe, which has the real board at hand.
 */
#include "search/book.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>

#include "board/move_text.h"
#include "board/position_text.h"
#include "board/rule_checks.h"

namespace vek {

namespace {

// "7g7f+" is the longest move text.
constexpr size_t MAX_MOVE_TEXT = 5;

void seedDrand48(long value) { srand48(value); }
long drawLrand48() { return lrand48(); }

// Split at every ':'; a ':' at the very end makes no empty field.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ':');) fields.push_back(field);
    return fields;
}

// As atoi reads it (blanks, a sign, digits; 0 without digits), but false for
// a number beyond 32 bits.
bool readCount(std::string_view text, int32_t& count) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so the 64-bit value itself cannot overflow. The added 1 for a
        // negative number admits -2147483648 while 2147483648 is refused.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + negative) return false;
    }
    count = int32_t(negative ? -value : value);
    return true;
}

// The items "move count,move count,..." of a line; false for a malformed one.
bool readItems(std::string_view items, std::vector<BookMove>& out) {
    // For "7g7f 10,2g2f 5" the first round finds the blank at 4 and the comma at 7, reads 10 and
    // moves p to 8; the second finds no further comma, reads 5 and stops.
    size_t p = 0;
    while (p < items.size()) {
        const size_t space = items.find(' ', p);
        if (space == std::string_view::npos) return false;  // a move without a count
        const std::string_view text = items.substr(p, space - p);
        if (text.empty() || text.size() > MAX_MOVE_TEXT) return false;
        std::string_view countText;
        bool last = false;
        // A blank that ends the text or stands right before a comma leaves countText empty, which
        // readCount turns into weight 0.
        if (space + 1 == items.size()) {
            last = true;
        } else if (items[space + 1] == ',') {
            p = space + 2;
        } else {
            const size_t comma = items.find(',', space + 1);
            last = comma == std::string_view::npos;
            countText = items.substr(space + 1, last ? std::string_view::npos : comma - space - 1);
            p = comma + 1;
        }
        int32_t count = 0;
        if (!readCount(countText, count)) return false;
        out.push_back(BookMove{std::string(text), count});
        // Must leave here: without a further comma p has wrapped round to 0 or was not advanced,
        // and the loop would read the same items again.
        if (last) break;
    }
    return true;
}

// Parses into a scratch board only to learn whether the reader throws; the board is discarded.
bool isPositionText(const std::string& key) {
    try {
        BoardState st;
        readUsiPosition(key, st);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The move of a book text if it is legal in the state.
Move legalBookMove(const std::string& text, const BoardState& st) {
    try {
        const Move m = psn::strToMove(text, st);
        return isLegalMove(st, m) ? m : MOVE_NONE;
    } catch (const std::invalid_argument&) {
        return MOVE_NONE;
    }
}

// Clears again because a read error can surface after some lines have already been stored.
bool failedOpening(const std::string& path) {
    bookIndex.clear();
    bookNodes.clear();
    std::cerr << "Failed opening book file: " << path << std::endl;
    return false;
}

}  // namespace

BookNode::BookNode(const std::vector<std::string>& moveTexts, std::string key, int32_t value)
    : key(std::move(key)), value(value) {
    for (const std::string& text : moveTexts) plainMoves.push_back(BookMove{text, -1});
}

std::vector<BookNode> bookNodes;
std::unordered_map<std::string, int32_t> bookIndex;
constinit BookRandom bookRandom{seedDrand48, drawLrand48};

bool loadBookFile(const std::string& path) {
    bookRandom.seed(long(std::time(nullptr)));
    bookIndex.clear();
    bookNodes.clear();
    std::ifstream in(path);
    if (!in) return failedOpening(path);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = fieldsOf(line);
        // An empty line also ends the load, whereas a line with bad items or a bad position is
        // merely skipped.
        if (line.empty() || fields.size() != 2) {
            std::cerr << "format error in the book file : " << line << std::endl;
            return false;
        }
        BookNode node({}, "", 0);
        if (!readItems(fields[1], node.weightedMoves) || !isPositionText(fields[0])) {
            std::cerr << "skipped line of the book file : " << line << std::endl;
            continue;
        }
        // The size before push_back is the index the new node gets. A repeated key is redirected
        // to it, and the earlier node stays in the vector unreferenced.
        bookIndex[fields[0]] = int32_t(bookNodes.size());
        bookNodes.push_back(std::move(node));
    }
    // A path that opens but cannot be read (a directory) is no book file.
    if (in.bad()) return failedOpening(path);
    return true;
}

Move probeBook(const SearchPosition& position) {
    const BoardState& st = position.state();
    // The lookup compares text, so an entry is found only if the file spells the position exactly
    // as stateToUsiText does.
    const auto found = bookIndex.find(stateToUsiText(st));
    if (found == bookIndex.end()) return MOVE_NONE;
    const std::vector<BookMove>& moves = bookNodes[found->second].weightedMoves;
    // Summed in 64 bits, since several 32-bit weights together can exceed 32 bits.
    int64_t sum = 0;
    for (const BookMove& m : moves) sum += m.count;
    if (sum == 0) return MOVE_NONE;
    // With weights 3 and 1 the sum is 4: r of 0, 1 or 2 falls below the first running total 3, and
    // r of 3 picks the second move.
    const int64_t r = int64_t(bookRandom.draw()) % sum;
    int64_t total = 0;
    for (const BookMove& m : moves) {
        total += m.count;
        if (r < total) return legalBookMove(m.text, st);
    }
    return MOVE_NONE;
}

}  // namespace vek
