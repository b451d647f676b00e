// The seam between the search and the front end: the settings read from the
// options shape the search, and each of its reports becomes the front end's
// line, in the order the search reports.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/move_text.h"
#include "search/search_start.h"
#include "support/board_fixtures.h"
#include "support/reference_rules.h"
#include "support/search_seams.h"
#include "usi/engine_options.h"
#include "usi/search_reports.h"
#include "usi/search_setup.h"

using namespace vek;
using Lines = std::vector<std::string>;

namespace {

// The parts written one after the other (a stream, which 32-bit GCC 12 does
// not take for an overlapping copy as it does "literal" + std::string).
template <typename... Parts>
std::string text(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// The front end's reporter, noting each report that makes a line.
class NotingReporter : public SearchReporter {
public:
    Lines reports;

    void iterationStarted(int depth) override {
        note(text("iteration ", depth));
        usi.iterationStarted(depth);
    }
    void pvLine(const RootCandidate& candidate, const SearchPosition& position, int depth, int selectiveDepth,
                int alpha, int beta, int pvIndex) override {
        note(text("line ", depth, " ", pvIndex + 1));
        usi.pvLine(candidate, position, depth, selectiveDepth, alpha, beta, pvIndex);
    }
    void searchEnded(uint64_t nodes, Move best, Move ponder) override {
        note("end");
        usi.searchEnded(nodes, best, ponder);
    }
    void bestMove(Move best, Move ponder) override {
        note(text("best ", moveToUsi(best), " ", moveToUsi(ponder)));
        usi.bestMove(best, ponder);
    }
    void echo(std::string_view echoed) override {
        note(text("echo ", echoed));
        usi.echo(echoed);
    }

private:
    void note(std::string report) { reports.push_back(std::move(report)); }
    UsiReporter usi;
};

Lines splitLines(const std::string& output) {
    Lines lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool startsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

bool legalIn(const std::string& positionText, const std::string& move) {
    for (Move m : ref::legalEngineMoves(fixtures::position(positionText)))
        if (moveToUsi(m) == move) return true;
    return false;
}

}  // namespace

// Two PV lines and a ponder move, as the options ask; a pondering search that
// has reached its depth (too few nodes to poll before) waits for "stop" and
// answers an "echo" meanwhile.
TEST(SearchReports, EachReportBecomesItsLine) {
    EngineOptions& options = engineOptions();
    const EngineOptions saved = options;
    for (const auto& [name, value] : {std::pair{"MultiPV", "2"}, {"Ponder", "true"}, {"OwnBook", "false"},
                                      {"Threads", "1"}, {"Hash", "4"}})
        options[name].setValue(value);
    fixtures::FakeClock clock;
    fixtures::ScriptedInput input({"echo meanwhile", "stop"}, false);
    SearchPosition root;
    fixtures::setUp(root, "startpos");
    GoLimits limits;
    limits.depth = 2;
    limits.ponder = 1;
    const Move none[] = {MOVE_NONE};
    NotingReporter reporter;

    ::testing::internal::CaptureStdout();
    const bool goOn = startSearch(root, limits, none, searchSettingsFromOptions(), reporter);
    const Lines lines = splitLines(::testing::internal::GetCapturedStdout());
    options = saved;

    EXPECT_TRUE(goOn);
    ASSERT_EQ(reporter.reports.size(), 9u) << ::testing::PrintToString(reporter.reports);
    EXPECT_EQ(Lines(reporter.reports.begin(), reporter.reports.begin() + 8),
              (Lines{"iteration 1", "line 1 1", "line 1 2", "iteration 2", "line 2 1", "line 2 2", "end",
                     "echo meanwhile"}));
    ASSERT_EQ(lines.size(), reporter.reports.size()) << ::testing::PrintToString(lines);
    for (int depth = 1; depth <= 2; ++depth) {
        const size_t first = 3 * (depth - 1);
        const std::string opening = text("info depth ", depth);
        EXPECT_EQ(lines[first], opening);
        for (size_t k = 1; k <= 2; ++k) {
            const std::string& line = lines[first + k];
            EXPECT_TRUE(startsWith(line, opening + " seldepth ")) << line;
            EXPECT_NE(line.find(text(" multipv ", k, " score cp ")), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(startsWith(lines[6], "info nodes ")) << lines[6];
    EXPECT_EQ(lines[7], "meanwhile");

    // The answer: the reported moves in the protocol's words, both legal.
    std::istringstream answer(reporter.reports[8]);
    std::string word, best, ponder;
    answer >> word >> best >> ponder;
    EXPECT_EQ(lines[8], text("bestmove ", best, " ponder ", ponder));
    EXPECT_TRUE(legalIn("startpos", best)) << best;
    EXPECT_TRUE(legalIn(text("startpos moves ", best), ponder)) << ponder;
}
