// Thread 0's poll during a search, fed from scripted input and a fake clock:
// which flags each line sets, the progress flag, and the stops at the node,
// move-time and clock limits; then the wait at the end of a ponder search.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "search/input_poll.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/time_budget.h"
#include "support/board_fixtures.h"
#include "support/search_seams.h"
#include "usi/answers_meanwhile.h"
#include "usi/search_reports.h"

using namespace vek;
using fixtures::FakeClock;
using fixtures::ScriptedInput;

namespace {

// A plain copy of three search flags, so that one comparison covers them together and a mismatch
// shows the whole set. The defaulted operator== compares member by member.
struct Flags {
    bool stop, quit, ponder;
    friend bool operator==(const Flags&, const Flags&) = default;
};

Flags flagsNow() { return {searchFlags.stop, searchFlags.quit, searchFlags.ponder}; }

// GoogleTest finds this operator through the type's own namespace and uses it to print both sides
// of a failed EXPECT_EQ.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "stop " << f.stop << " quit " << f.quit << " ponder " << f.ponder;
}

// A search started at clock 0 with these limits.
void startAt0(const GoLimits& limits) {
    // This fake clock ends with the function, so a test that depends on a later time makes its own
    // FakeClock.
    FakeClock clock(0);
    startSearchClock(limits, 0, TimeOptions{});
}

// With infinite set the clock rules do not end the search, so a stop seen under these limits comes
// from the input.
GoLimits infinite(bool ponder = false) {
    GoLimits limits;
    limits.infinite = 1;
    limits.ponder = ponder;
    return limits;
}

class SearchPoll : public ::testing::Test {
protected:
    SearchPosition position;
    // What the poll reports reaches standard output as in a real search.
    UsiReporter reporter;
    // Members are built in the order they are declared and destroyed in reverse, so the reporter
    // must stand above this one: reporting refers to it for its whole life.
    ReportingTo reporting{reporter};
    void SetUp() override { fixtures::setUp(position, "startpos"); }
};

}  // namespace

TEST_F(SearchPoll, EachLineSetsItsFlags) {
    // One polled line with the state before it (ponder, stopOnPonderhit) and the flags and
    // standard output expected after a single poll.
    struct Case {
        std::vector<std::string> lines;  // empty: the end of input
        bool ponder, stopOnPonderhit;
        Flags expected;
        std::string output;
    };
    // The word must match whole, so "stopper" does nothing, while blanks around it, a trailing
    // carriage return or further words do not matter. "quit" and the end of input also set stop
    // and clear ponder. "echo " prints an empty line, but a bare "echo" prints nothing.
    // "ponderhit" only clears ponder, unless stopOnPonderhit turns it into a stop.
    const Case cases[] = {
        {{"stop"}, false, false, {true, false, false}, ""},
        {{"stop\r"}, true, false, {true, false, false}, ""},
        {{"stop "}, false, false, {true, false, false}, ""},
        {{" stop"}, false, false, {true, false, false}, ""},
        {{"stop now"}, true, false, {true, false, false}, ""},
        {{"stopper"}, false, false, {false, false, false}, ""},
        {{"quit"}, true, false, {true, true, false}, ""},
        {{"quit\r"}, false, false, {true, true, false}, ""},
        {{}, true, false, {true, true, false}, ""},
        {{"ponderhit"}, true, false, {false, false, false}, ""},
        {{"ponderhit"}, true, true, {true, false, false}, ""},
        {{"gameover win"}, true, false, {true, false, false}, ""},
        {{"gameover\r"}, false, false, {true, false, false}, ""},
        {{"echo x"}, false, false, {false, false, false}, "x\n"},
        {{"echo two words\r"}, true, false, {false, false, true}, "two words\n"},
        {{"echo "}, false, false, {false, false, false}, "\n"},
        {{"echo"}, false, false, {false, false, false}, ""},
        {{"isready"}, true, false, {false, false, true}, ""},
        {{""}, false, false, {false, false, false}, ""},
    };
    for (const Case& c : cases) {
        const std::string name = c.lines.empty() ? "end of input" : "\"" + c.lines[0] + "\"";
        startAt0(infinite(c.ponder));
        // Set after startAt0, so that starting the clock cannot overwrite the value the case asks
        // for.
        searchFlags.stopOnPonderhit = c.stopOnPonderhit;
        // Ten is well short of the 1000 at which progress falls due, so printInfoNow must stay
        // false below.
        FakeClock clock(10);
        // The second argument says whether the input ends after the lines. Only the case without
        // lines ends it; the others merely have nothing more to read.
        ScriptedInput input(c.lines, c.lines.empty());
        ::testing::internal::CaptureStdout();
        checkInputAndLimits(position);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output) << name;
        EXPECT_EQ(flagsNow(), c.expected) << name;
        EXPECT_FALSE(searchFlags.printInfoNow) << name;
    }
}

// One line per poll; once stopped the search leaves the rest to the command loop.
TEST_F(SearchPoll, ReadsNoMoreOnceStopped) {
    startAt0(infinite());
    FakeClock clock(10);
    ScriptedInput input({"echo a", "stop", "position startpos", "go"}, false);
    ::testing::internal::CaptureStdout();
    checkInputAndLimits(position);
    EXPECT_FALSE(searchFlags.stop);
    checkInputAndLimits(position);
    EXPECT_TRUE(searchFlags.stop);
    // These two polls find the search stopped and must take nothing: "echo a" and "stop" are gone
    // after the first two, and the other two lines are still pending, in order.
    checkInputAndLimits(position);
    checkInputAndLimits(position);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a\n");
    EXPECT_EQ(ScriptedInput::pending(), (std::deque<std::string>{"position startpos", "go"}));
    EXPECT_FALSE(searchFlags.quit);
}

TEST_F(SearchPoll, ProgressFlagOncePerSecond) {
    startAt0(infinite());
    ScriptedInput input({}, false);
    FakeClock clock(0);
    // The flag comes at 1000, and then not before 2000. The step back from 3001 to 100 checks a
    // clock that runs backwards: it raises no flag itself, yet 1200 must raise one and not wait
    // until the old mark has been passed again.
    const std::pair<int64_t, bool> steps[] = {{999, false}, {1000, true},  {1500, false}, {1999, false},
                                              {2000, true}, {2999, false}, {3001, true},  {100, false},
                                              {1200, true}};
    for (const auto& [now, flag] : steps) {
        // Cleared before each poll, since a flag left from the step before would look like a new
        // one.
        searchFlags.printInfoNow = false;
        FakeClock::set(now);
        checkInputAndLimits(position);
        EXPECT_EQ(bool(searchFlags.printInfoNow), flag) << "at " << now;
    }
}

// Node entries on thread 0 poll once the counter exceeds the interval; the
// search stops at the first poll that sees the node limit reached.
TEST_F(SearchPoll, NodeLimitStopsAtTheFirstPollPastIt) {
    ScriptedInput input({}, false);
    FakeClock clock(0);
    for (const int32_t limit : {1, 500, 999, 1000, 2500}) {
        GoLimits limits;
        limits.nodes = limit;
        startAt0(limits);
        // The interval is the node limit capped at 1000, so small limits are noticed early: limit
        // 500 polls at entry 501, which sees 500 nodes and stops.
        EXPECT_EQ(pollState.interval, limit < 1000 ? limit : 1000);
        const int interval = pollState.interval;
        position.nodes = 0;
        int entries = 0;
        // The bound of 10000 entries ends the loop even if no poll ever stops the search. The
        // largest limit, 2500, needs 3003 entries.
        while (!searchFlags.stop && entries < 10000) {
            ++entries;
            // The poll comes before the count, as the formula below relies on: an entry does not
            // yet see its own node.
            pollAtNodeEntry(position);
            ++position.nodes;
        }
        // Entry k polls when k is a multiple of interval + 1 and sees k - 1 nodes.
        EXPECT_EQ(entries % (interval + 1), 0) << "limit " << limit << ": stopped between polls";
        EXPECT_GE(entries - 1, limit) << "limit " << limit;
        // The poll before came interval + 1 entries earlier and must have seen fewer nodes than
        // the limit. For 2500 the stop is at entry 3003 with 3002 nodes seen, and the poll at
        // entry 2002 saw 2001.
        EXPECT_LT(entries - 1 - (interval + 1), limit) << "limit " << limit << ": a poll before saw the limit";
    }
    // Only thread 0 counts and polls.
    GoLimits limits;
    limits.nodes = 1;
    startAt0(limits);
    // The second argument is the thread index. With 1, node entries must leave the shared poll
    // counter untouched.
    SearchPosition helper(position, 1);
    for (int i = 0; i < 10; ++i) pollAtNodeEntry(helper);
    EXPECT_EQ(pollState.counter, 0);
    EXPECT_FALSE(searchFlags.stop);
}

TEST_F(SearchPoll, MoveTimeStopsBeforeThePeriodEnds) {
    ScriptedInput input({}, false);
    for (const int32_t period : {1, 50, 51, 100, 1000, 10000, 60000}) {
        GoLimits limits;
        limits.moveTime = period;
        startAt0(limits);
        const int64_t deadline = moveTimeDeadline(period);
        EXPECT_LT(deadline, period);
        // The stop comes at least 50 before the period ends: 1000 gives a deadline of 950 or less.
        // Periods of 50 and below leave no room for that, and the bound becomes 0, so the very
        // first poll stops.
        EXPECT_LE(deadline, std::max<int64_t>(period - 50, 0));
        FakeClock clock(deadline - 1);
        // With a deadline of 0 the time before it lies before the start of the search, so there is
        // no earlier poll to test.
        if (deadline > 0) {
            checkInputAndLimits(position);
            EXPECT_FALSE(searchFlags.stop) << period;
        }
        FakeClock::set(deadline);
        checkInputAndLimits(position);
        EXPECT_TRUE(searchFlags.stop) << period;
    }
    // While pondering no limit applies; after "ponderhit" the move time does.
    GoLimits limits;
    limits.moveTime = 1000;
    limits.ponder = 1;
    startAt0(limits);
    // The clock already stands far past the move time of 1000, so pondering alone keeps the first
    // poll from stopping.
    FakeClock clock(5000);
    ScriptedInput none({}, false);
    checkInputAndLimits(position);
    EXPECT_FALSE(searchFlags.stop);
    ScriptedInput hit({"ponderhit"}, false);
    // One call does both steps: it reads the line, which ends pondering, and then applies the
    // limits. The time is counted from the start of the search, so the move time is found to be
    // over at once.
    checkInputAndLimits(position);
    EXPECT_TRUE(searchFlags.stop);
}

// The clock rules: over the maximum, or over optimum + extra while the first
// root move is searched without a fail low; never under another limit.
TEST_F(SearchPoll, ClockRules) {
    ScriptedInput input({}, false);
    struct Case {
        int64_t elapsed;
        bool firstRootMove, failLow;
        int32_t depth, moveTime, nodes;
        bool infinite, stop;
    };
    // Both limits are strict: 3000 goes on and 3001 stops. With a first root move 1001 is over the
    // optimum alone and goes on, while 1501 is over 1000 + 500 and stops, unless failLow is set or
    // the first move is done. The last four rows are past the maximum, yet a depth, node, infinite
    // or move-time limit switches the clock rules off.
    const Case cases[] = {
        {3000, false, false, 0, 0, 0, false, false}, {3001, false, false, 0, 0, 0, false, true},
        {1001, true, false, 0, 0, 0, false, false},  {1501, true, false, 0, 0, 0, false, true},
        {1501, true, true, 0, 0, 0, false, false},   {1501, false, false, 0, 0, 0, false, false},
        {3001, false, false, 5, 0, 0, false, false}, {3001, false, false, 0, 0, 1 << 30, false, false},
        {3001, false, false, 0, 0, 0, true, false},  {3001, false, false, 0, 9000, 0, false, false},
    };
    for (const Case& c : cases) {
        GoLimits limits;
        limits.depth = c.depth;
        limits.moveTime = c.moveTime;
        limits.nodes = c.nodes;
        limits.infinite = c.infinite;
        startAt0(limits);
        // Optimum 1000, maximum 3000, extra 500. This and the two flags below are set after
        // startAt0, so that the values of the case are the ones the poll reads.
        timeBudget = {1000, 3000, 500};
        searchFlags.firstRootMove = c.firstRootMove;
        searchFlags.failLow = c.failLow;
        position.nodes = 0;
        FakeClock clock(c.elapsed);
        checkInputAndLimits(position);
        EXPECT_EQ(bool(searchFlags.stop), c.stop) << "elapsed " << c.elapsed << " first " << c.firstRootMove
                                                  << " failLow " << c.failLow << " depth " << c.depth << " movetime "
                                                  << c.moveTime << " nodes " << c.nodes << " infinite " << c.infinite;
    }
}

TEST(AwaitStopCommand, EndsOnTheLinesThatEndASearch) {
    UsiReporter reporter;
    const ReportingTo reporting(reporter);
    // The lines fed to the wait, whether the input ends after them, and what must hold afterwards;
    // left counts the lines not yet read.
    struct Case {
        std::vector<std::string> lines;
        bool endOfInput, quit;
        std::string output;
        size_t left;
    };
    // In the first row "isready" and "echo hi" keep the wait going, "ponderhit" ends it, and "go"
    // is left for the next reader. In the last row "position startpos" is read and dropped, then
    // the end of input ends the wait and sets quit.
    const Case cases[] = {
        {{"isready", "echo hi", "ponderhit", "go"}, false, false, "hi\n", 1},
        {{"stop\r", "quit"}, false, false, "", 1},
        {{" stop now"}, false, false, "", 0},
        {{"gameover lose", "usinewgame"}, false, false, "", 1},
        {{"echo", "quit", "go"}, false, true, "", 1},
        {{"position startpos"}, true, true, "", 0},
    };
    for (const Case& c : cases) {
        startAt0(infinite(true));
        searchFlags.stop = false;
        ScriptedInput input(c.lines, c.endOfInput);
        ::testing::internal::CaptureStdout();
        awaitStopCommand();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output) << c.lines[0];
        EXPECT_EQ(bool(searchFlags.quit), c.quit) << c.lines[0];
        // Unlike the poll, the wait does not set stop, even when "stop" is the line that ends it.
        EXPECT_FALSE(searchFlags.stop) << c.lines[0];
        EXPECT_TRUE(searchFlags.ponder) << c.lines[0] << ": the wait leaves ponder alone";
        EXPECT_EQ(ScriptedInput::pending().size(), c.left) << c.lines[0];
    }
}

// "isready" is answered at once, during the search and in the wait after
// it, and changes nothing: the search goes on and a pondering or infinite one
// still waits. Before the data are loaded it is held for the command loop.
TEST_F(SearchPoll, IsReadyIsAnsweredMeanwhile) {
    // Other tests here also send "isready", and a line held from them would spoil the comparison
    // of the whole queue below.
    heldCommandLines().clear();
    // The order matters after the loop too: it ends with the data marked as not loaded, the state
    // in which "isready" prints nothing, as the flag table above expects.
    for (const bool loaded : {true, false}) {
        noteDataLoaded(loaded);
        const std::string answer = loaded ? "readyok\n" : "";
        startAt0(infinite(true));
        FakeClock clock(10);
        ScriptedInput input({"isready"}, false);
        ::testing::internal::CaptureStdout();
        checkInputAndLimits(position);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), answer);
        EXPECT_EQ(flagsNow(), (Flags{false, false, true}));
        // An "isready" must not release a search that still has to wait for "stop" or "ponderhit".
        EXPECT_FALSE(searchFlags.released);

        ScriptedInput wait({"isready", "isready\r", "stop"}, false);
        ::testing::internal::CaptureStdout();
        awaitStopCommand();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), answer + answer);
        // With no data loaded three lines are held: one from the poll and two from the wait.
        // "isready\r" is held without its carriage return.
        const std::deque<std::string> held(loaded ? 0 : 3, "isready");
        EXPECT_EQ(heldCommandLines(), held);
    }
    heldCommandLines().clear();
}

TEST(PolledLines, FirstWordDecides) {
    const std::pair<const char*, PolledCommand> cases[] = {
        {"stop", PolledCommand::STOP},          {"\tstop\t", PolledCommand::STOP},
        {"stopx", PolledCommand::NONE},         {"quit now", PolledCommand::QUIT},
        {"ponderhit", PolledCommand::PONDERHIT}, {"gameover draw", PolledCommand::GAMEOVER},
        {"gameoverdraw", PolledCommand::NONE},  {"echo", PolledCommand::NONE},
        {"  echo  a b", PolledCommand::ECHO},   {"go", PolledCommand::NONE},
        {"isready", PolledCommand::ISREADY},     {"isreadyx", PolledCommand::NONE},
    };
    for (const auto& [line, command] : cases) EXPECT_EQ(readPolledLine(line).command, command) << line;
    // Leading blanks go, and exactly one blank after the word is taken as the separator; the
    // second one belongs to the text.
    EXPECT_EQ(readPolledLine("  echo  a b").echoText, " a b");
}
