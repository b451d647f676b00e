// book.txt written by the test: loading, the failure paths, the malformed
// lines that are skipped while the rest loads, and the weighted choice under
// fixed draws, checked against the position's legal moves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "search/book.h"
#include "support/board_fixtures.h"
#include "support/search_seams.h"

using namespace vek;
using fixtures::FixedBookDraws;

namespace {

// Gives each test its own book file and a ready start position. The loaded book itself is global
// (bookNodes, bookIndex) and outlives a test, so a test must load before it probes; each load
// replaces what the previous one left.
class Book : public ::testing::Test {
protected:
    std::string path;
    SearchPosition start;

    void SetUp() override {
        // Process id and test name together keep tests that run in parallel from overwriting each
        // other's file.
        path = (std::filesystem::temp_directory_path() /
                ("kettrel_book_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
                   .string();
        fixtures::setUp(start, "startpos");
    }
    // Removing a file that is already gone is not an error, which MissingFile relies on.
    void TearDown() override { std::filesystem::remove(path); }

    // The temporary stream is flushed and closed at the end of the statement, before the file is
    // read. Binary mode keeps "\r\n" and a missing final line feed exactly as given.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // Loads the text, returning the result and what the load wrote on the error stream.
    bool load(const std::string& text, std::string* errors = nullptr) {
        write(text);
        ::testing::internal::CaptureStderr();
        const bool loaded = loadBookFile(path);
        // Fetching the text also ends the capture, which must happen before another one can start.
        const std::string written = ::testing::internal::GetCapturedStderr();
        if (errors) *errors = written;
        return loaded;
    }

    std::string probe(const SearchPosition& position) {
        const Move m = probeBook(position);
        return m == MOVE_NONE ? "none" : moveToUsi(m);
    }
};

// The book key of the start position after the moves.
std::string keyAfter(const std::vector<std::string>& moves) {
    // Each move text is read against the position reached so far, so the moves must be in playing
    // order.
    BoardState st = fixtures::position("startpos");
    for (const std::string& text : moves) makeMove(st, usi::strToMove(text, st));
    return stateToUsiText(st);
}

}  // namespace

TEST_F(Book, WeightedChoice) {
    FixedBookDraws draws({0});
    ASSERT_TRUE(load("startpos:7g7f 120,2g2f 80,5g5f 3\n"));
    EXPECT_EQ(FixedBookDraws::seedCount(), 1);
    // The weights sum to 203, and a draw is reduced modulo that sum. Remainders 0 to 119 pick the
    // first move, 120 to 199 the second, 200 to 202 the third. Draw 203 wraps to 0, and 405 to
    // 202.
    const std::pair<long, const char*> cases[] = {{0, "7g7f"},   {119, "7g7f"}, {120, "2g2f"}, {199, "2g2f"},
                                                  {200, "5g5f"}, {202, "5g5f"}, {203, "7g7f"}, {405, "5g5f"}};
    for (const auto& [draw, expected] : cases) {
        FixedBookDraws fixed({draw});
        EXPECT_EQ(probe(start), expected) << "draw " << draw;
    }
}

TEST_F(Book, LinesOfTheFormat) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<long> draws;
        const char* expected;  // for every draw
    };
    // Some cases in numbers: an empty count gives 7g7f a share of 0 out of 4, so even draw 0 picks
    // 2g2f. "  3x" reads as 3, and draw 12345 modulo 5 is 0. With -1 and 1 the sum is 0, which
    // cannot be drawn from, so no move results.
    const Case cases[] = {
        {"a single move", "startpos:7g7f 5\n", {0, 4, 12345}, "7g7f"},
        {"an empty count is 0", "startpos:7g7f ,2g2f 4\n", {0, 1, 2, 3}, "2g2f"},
        {"a count may hold blanks and trail text", "startpos:7g7f  3x,2g2f 0\n", {0, 2}, "7g7f"},
        {"a last ':' makes no field", "startpos:7g7f 3:\n", {0, 2}, "7g7f"},
        {"the later of two lines wins", "startpos:7g7f 1\nstartpos:2g2f 1\n", {0}, "2g2f"},
        {"a carriage return ends the count", "startpos:2g2f 5\r\n", {0, 4}, "2g2f"},
        {"no final line feed", "startpos:2g2f 5", {0}, "2g2f"},
        {"weights summing to 0 give no move", "startpos:7g7f -1,2g2f 1\n", {0}, "none"},
        {"no moves", "startpos::\n", {0}, "none"},
        {"an illegal move is not played", "startpos:7g7e 1\n", {0}, "none"},
        {"a move of the other side is not played", "startpos:3c3d 1\n", {0}, "none"},
        {"an unreadable move is not played", "startpos:zz 1\n", {0}, "none"},
        {"a position not in the book", "sfen 4k4/9/9/9/9/9/9/9/4K4 b - 1:5i5h 1\n", {0}, "none"},
    };
    for (const Case& c : cases) {
        FixedBookDraws draws(c.draws);
        std::string errors;
        // Illegal or unreadable moves still load without a message; they are turned down only when
        // the position is probed.
        ASSERT_TRUE(load(c.text, &errors)) << c.name;
        EXPECT_EQ(errors, "") << c.name;
        for (size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(probe(start), c.expected) << c.name;
    }
}

TEST_F(Book, PositionsAfterMoves) {
    FixedBookDraws draws({0});
    ASSERT_TRUE(load("startpos:7g7f 1\n" + keyAfter({"7g7f"}) + ":3c3d 1\n" + keyAfter({"7g7f", "3c3d"}) + ":8h2b+ 1\n"));
    SearchPosition p;
    fixtures::setUp(p, "startpos");
    StateRecord records[3];
    // Each probe looks up the position reached by the previous book move. The assertion stops the
    // test before MOVE_NONE could be played.
    for (int i = 0; i < 3; ++i) {
        const Move m = probeBook(p);
        ASSERT_NE(m, MOVE_NONE) << "ply " << i;
        p.makeMoveWithHistory(m, records[i]);
    }
    EXPECT_EQ(probe(p), "none");
    // Proves that exactly the three book moves were played, not merely that some move was found.
    EXPECT_EQ(stateToUsiText(p.state()), keyAfter({"7g7f", "3c3d", "8h2b+"}));
}

// A line that cannot be read as the book's format stops the load; the lines
// before it stay.
TEST_F(Book, FormatErrorsEndTheLoad) {
    // The message quotes the line without its line feed. "startpos:" fails here while "startpos::"
    // loads as a position with no moves, so an empty move field needs its closing colon.
    const std::pair<const char*, const char*> cases[] = {
        {"startpos\n", "startpos"},
        {"startpos::7g7f 3\n", "startpos::7g7f 3"},
        {"\n", ""},
        {"startpos:\n", "startpos:"},
    };
    for (const auto& [bad, shown] : cases) {
        FixedBookDraws draws({0});
        std::string errors;
        // The bad line stands between two good ones. One node in the book and no move for the
        // start position show that reading stopped before the last line.
        EXPECT_FALSE(load(keyAfter({"2g2f"}) + ":8c8d 1\n" + bad + "startpos:7g7f 1\n", &errors)) << bad;
        EXPECT_EQ(errors, std::string("format error in the book file : ") + shown + "\n");
        EXPECT_EQ(bookNodes.size(), 1u) << bad;
        EXPECT_EQ(probe(start), "none") << bad;
    }
}

// Lines that would read outside a field, overflow a weight or name no
// position are reported once and skipped; the others load.
TEST_F(Book, MalformedLinesAreSkipped) {
    const char* const cases[] = {
        "startpos:7g7f",                  // a move without a count
        "startpos:7g7f 1,2g2f",           // ... after a good item
        "startpos: 5",                    // an empty move text
        "startpos:7g7f 1, 5",
        "startpos:7g7f+++ 5",             // longer than any move
        "startpos:7g7f,2g2f 5",
        "startpos:7g7f 2147483648",       // beyond 32 bits
        "startpos:7g7f -2147483649",
        "startpos:7g7f 99999999999999999999999",
        "sfen lnsgkgsnl/9/9/9/9/9/9/9/9 b - 1:7g7f 1",  // no black king
        "sfen garbage:7g7f 1",
        "startpos moves 9z9y:7g7f 1",
        "position:7g7f 1",
    };
    for (const char* bad : cases) {
        FixedBookDraws draws({0});
        std::string errors;
        // Here the good line after the bad one must load too, hence two nodes. Its count is the
        // largest that fits in 32 signed bits.
        ASSERT_TRUE(load("startpos:7g7f 1\n" + std::string(bad) + "\n" + keyAfter({"7g7f"}) + ":3c3d 2147483647\n",
                         &errors))
            << bad;
        EXPECT_EQ(errors, std::string("skipped line of the book file : ") + bad + "\n");
        EXPECT_EQ(bookNodes.size(), 2u) << bad;
        EXPECT_EQ(probe(start), "7g7f") << bad;
        SearchPosition after;
        fixtures::setUp(after, keyAfter({"7g7f"}));
        EXPECT_EQ(probe(after), "3c3d") << bad;
    }
    // The smallest weight still loads.
    FixedBookDraws draws({0});
    // The running sums are -2147483648, -1 and 1, so the total is 1 and draw 0 first falls below
    // the sum at 5g5f.
    ASSERT_TRUE(load("startpos:7g7f -2147483648,2g2f 2147483647,5g5f 2\n"));
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would not give an int.
    EXPECT_EQ(bookNodes[0].weightedMoves[0].count, -2147483647 - 1);
    EXPECT_EQ(probe(start), "5g5f");
}

TEST_F(Book, MissingFile) {
    FixedBookDraws draws({0});
    // A book is loaded first so that the failed open has something to clear. Unlike a format
    // error, it leaves no earlier lines behind.
    ASSERT_TRUE(load("startpos:7g7f 1\n"));
    std::filesystem::remove(path);
    ::testing::internal::CaptureStderr();
    // Calls the loader directly, since the fixture's load would write the file again.
    EXPECT_FALSE(loadBookFile(path));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failed opening book file: " + path + "\n");
    EXPECT_TRUE(bookNodes.empty());
    EXPECT_TRUE(bookIndex.empty());
    EXPECT_EQ(probe(start), "none");
}

TEST(BookNode, ConstructorTakesPlainMoves) {
    const BookNode node({"7g7f", "2g2f"}, "startpos", 7);
    ASSERT_EQ(node.plainMoves.size(), 2u);
    EXPECT_EQ(node.plainMoves[1].text, "2g2f");
    // Plain moves carry no weight; a count of -1 marks that, and the weighted list stays empty.
    EXPECT_EQ(node.plainMoves[1].count, -1);
    EXPECT_TRUE(node.weightedMoves.empty());
    EXPECT_EQ(node.key, "startpos");
    EXPECT_EQ(node.value, 7);
    // The conversion compares the score modulo 2^32, so a negative score with the same bits
    // matches as well.
    EXPECT_EQ(uint32_t(node.score), 0xFF67697Fu);
}
