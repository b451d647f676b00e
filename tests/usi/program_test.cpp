// The whole program through its pipes, as a front end drives it.
#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "eval/evaluation_tables.h"
#include "support/program_session.h"

using fixtures::ProgramSession;
using Lines = std::vector<std::string>;

namespace {

using Session = fixtures::UsiSession;

const char* const START_KEY_COMMAND = "position startpos";

// Searching backwards from index 0 can match only at the very start, so this is a prefix test that
// does not scan the rest of the text. An empty prefix matches any text.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
// The length check has to come first: the sizes are unsigned, so a suffix longer than the text
// would make the subtraction wrap round to a huge offset, and compare() throws when its offset
// lies past the end.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The defaults that follow the processors online, as the program sees them.
long processors() { return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)); }

}  // namespace

// No command is sent before wait(), so status 0 here is reached without a "quit".
TEST(Program, StartUpLinesAndEndOfInput) {
    Session session;
    EXPECT_TRUE(startsWith(session.startLines[0], "Kettrel_minimal 0.3.0+r2837")) << session.startLines[0];
    EXPECT_TRUE(endsWith(session.startLines[0], " by the Kettrel developers")) << session.startLines[0];
    EXPECT_EQ(session.startLines[1], "using ./data/ as KETTREL_HOME");
    EXPECT_EQ(session.wait(), 0);
}

// Unlike the test above, the program is told to end. It must do so without a last word on its
// output.
TEST(Program, QuitEndsWithStatusZero) {
    Session session;
    session.writeLine("quit");
    EXPECT_TRUE(session.readAll().empty());
    EXPECT_EQ(session.wait(), 0);
}

TEST(Program, UsiAnswer) {
    Session session;
    const Lines lines = session.ask("usi");
    // This has to be an ASSERT, since lines[0] and lines.begin() + 1 below need at least one line
    // to exist.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(startsWith(lines[0], "id name Kettrel_minimal 0.3.0+r2837")) << lines[0];
    // Two defaults depend on the host, so the expected text is worked out here and not fixed. With
    // 16 processors the answer must show 12 threads and split depth 7, with 4 processors 4 and 4;
    // eight is the first count that gives depth 7.
    const std::string threads = std::to_string(std::min(processors(), 12L));
    const std::string splitDepth = processors() >= 8 ? "7" : "4";
    const Lines expected = {
        "id author the Kettrel developers",
        "option name Use Search Log type check default false",
        "option name Search Log Filename type string default SearchLog.txt",
        "option name Best Book Move type check default false",
        "option name Minimum Split Depth type spin default " + splitDepth + " min 4 max 7",
        "option name Maximum Number of Threads per Split Point type spin default 5 min 4 max 8",
        "option name Threads type spin default " + threads + " min 1 max 12",
        "option name Use Sleeping Threads type check default false",
        "option name Hash type spin default 64 min 4 max 8192",
        "option name Clear Hash type button",
        "option name Ponder type check default false",
        "option name OwnBook type check default true",
        "option name MultiPV type spin default 1 min 1 max 500",
        "option name Skill Level type spin default 20 min 0 max 20",
        "option name Emergency Move Horizon type spin default 50 min 0 max 60",
        "option name Emergency Base Time type spin default 20000 min 0 max 30000",
        "option name Emergency Move Time type spin default 1000 min 0 max 5000",
        "option name Minimum Thinking Time type spin default 20 min 0 max 5000",
        "option name DrawValue type spin default 0 min -30000 max 30000",
        "usiok",
    };
    // The name line was checked by its opening alone. All the others are compared whole and in
    // order, so adding, renaming or moving an option, or changing a default or a range, means
    // changing the list above too.
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), expected);
}

TEST(Program, SetOption) {
    Session session;
    EXPECT_TRUE(session.ask("setoption name Hash value 128").empty());
    // The name is written in lower case on purpose: an unknown name would be answered with a line,
    // so silence shows that "threads" was found as "Threads". The value 99 lies above the maximum
    // of 12 that the "usi" answer states.
    EXPECT_TRUE(session.ask("setoption name threads value 99").empty()) << "out of range: ignored quietly";
    EXPECT_TRUE(session.ask("setoption name Clear Hash").empty());
    EXPECT_EQ(session.ask("setoption name Colour value red"), (Lines{"No such option: Colour"}));
    // A name may hold several words. The complaint repeats everything between "name" and "value",
    // not just the first word.
    EXPECT_EQ(session.ask("setoption name Use Book value true"), (Lines{"No such option: Use Book"}));
}

TEST(Program, PositionsAndKeys) {
    Session session;
    session.ask("position startpos moves 7g7f 3c3d");
    const std::string afterMoves = session.key();
    // The same position is reached by another road, as a written board. It gives move number 1
    // although two moves were played above, so equal keys also show that the move number has no
    // part in the key.
    session.ask("position sfen lnsgkgsnl/1r5b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b - 1");
    EXPECT_EQ(session.key(), afterMoves);
    // The size check matters: for a bare "key: " the search from index 5 finds no wrong character
    // and returns npos, so an empty key would pass without it.
    EXPECT_TRUE(startsWith(afterMoves, "key: ") && afterMoves.size() > 5 &&
                afterMoves.find_first_not_of("0123456789abcdef", 5) == std::string::npos)
        << afterMoves;

    session.ask(START_KEY_COMMAND);
    const std::string start = session.key();
    EXPECT_NE(start, afterMoves);
    // A new game must leave the position as it was set; the key below would show a reset or a
    // cleared board only if it differs from the start position.
    session.ask("usinewgame");
    EXPECT_EQ(session.key(), start);
    session.ask("position startpos 7g7f");  // the word after startpos is skipped
    EXPECT_EQ(session.key(), start);
    // A pass changes only the side to move: the lowest bit of the key.
    session.ask("position startpos moves pass");
    const std::string passed = session.key();
    EXPECT_NE(passed, start);
    // One hex digit holds four bits, so a change in the lowest bit can alter the last digit alone.
    // All digits before it must stay equal.
    EXPECT_EQ(passed.substr(0, passed.size() - 1), start.substr(0, start.size() - 1));
}

// A refused position command says why on the error stream, changes nothing,
// and the program goes on.
TEST(Program, RefusedPositionsLeaveTheGameAlone) {
    Session session;
    // One move is played first so that the position differs from the start. A refused command that
    // fell back to the start position would then show up as a changed key.
    session.ask("position startpos moves 7g7f");
    const std::string before = session.key();
    // The board with only the two kings. The cases add the side to move, the hand and the move
    // number to it.
    const std::string k = "position sfen 4k4/9/9/9/9/9/9/9/4K4 ";
    // The reason is the text expected after "position refused: ". All cases share one session, so
    // a command wrongly accepted would also upset the key checks of the cases after it.
    struct Case {
        std::string command;
        std::string reason;  // empty: refused without a word
    } const refused[] = {
        {"position foo 7g7f", ""},
        {"position", ""},
        {"position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNLL b - 1",
         "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNLL"},
        {"position sfen 4k4/9/9/9/4P4/4P4/9/9/4K4 b - 1", "2FU!"},
        {k + "b 19P 1", "19P"},
        {"position sfen 9/9/9/9/9/9/9/9/4K4 b - 1",
         "usi: each side needs its king on the board: sfen 9/9/9/9/9/9/9/9/4K4 b - 1"},
        {"position sfen 4k4/4R4/9/9/9/9/9/9/4K4 b - 1",
         "usi: the side not to move is in check: sfen 4k4/4R4/9/9/9/9/9/9/4K4 b - 1"},
        {"position sfen 4k4/9/9/9/9/9/9/4K4 b - 1",
         "usi: the board must cover nine ranks of nine squares: 4k4/9/9/9/9/9/9/4K4"},
        {"position sfen 4k4/9/9/9/9/9/9/9/K b - 1",
         "usi: the board must cover nine ranks of nine squares: 4k4/9/9/9/9/9/9/9/K"},
        {k + "b P2 1", "usi: hand count without a piece: P2"},
        {k + "b 2 1", "usi: hand count without a piece: 2"},
        {k + "b - x", "usi: the move number is not a number: x"},
        {"position sfen", "usi: the board is missing"},
        {"position sfen ", "usi: the board is missing"},
        {"position sfen moves", "usi: the board is missing"},
        {"position sfen 4k4/9/9/9/9/9/9/9/4K4", "usi: the side to move is missing"},
        {k + "b", "usi: the hand is missing"},
        {k + "b - 1 5i5h", "moves not found 5i5h"},
        {"position startpos moves 7g7f 3c3d 2b8h", "invalid move 2b8h"},
        {"position startpos moves 7g7e", "invalid move 7g7e"},
        {"position startpos moves 7g7fX", "usi::strToMove failed for 7g7fX by Invalid move string: 7g7fX"},
        {"position startpos moves Q*5e", "usi::strToMove failed for Q*5e by Invalid piece character: Q"},
        {"position sfen 4r3k/9/9/9/9/9/9/4G4/4K4 b - 1 moves 5h6h", "invalid move 5h6h"},
        {"position sfen 8k/9/6NG1/9/9/9/9/9/4K4 b P 1 moves P*1b", "invalid move P*1b"},
        {"position startpos moves resign", "invalid move resign"},
        {"position sfen 4k4/9/9/9/9/9/9/9/4K3r b - 1 moves pass", "invalid move pass"},
    };
    // errorText() keeps growing through the session. This offset marks what earlier commands
    // wrote, so that each case is judged by its own text alone.
    size_t seen = session.errorText().size();
    for (const Case& c : refused) {
        EXPECT_TRUE(session.ask(c.command).empty()) << c.command;
        // Asking for the key before reading the errors also shows that the program has moved past
        // the refused command and still answers.
        EXPECT_EQ(session.key(), before) << c.command;
        const std::string errors = session.errorText().substr(seen);
        seen += errors.size();
        // An empty reason needs an exact comparison: not even the "position refused: " opening may
        // appear.
        if (c.reason.empty())
            EXPECT_EQ(errors, "") << c.command;
        else  // the rule checks may have given their own reason first
            EXPECT_TRUE(endsWith(errors, "position refused: " + c.reason + "\n")) << c.command << ": " << errors;
    }
}

TEST(Program, EchoAndUnknownCommands) {
    Session session;
    // Only the first word comes back. Without one, the command's own name is echoed, as the next
    // check shows.
    EXPECT_EQ(session.ask("echo hello world"), (Lines{"hello"}));
    EXPECT_EQ(session.ask("echo"), (Lines{"echo"}));
    EXPECT_EQ(session.ask(""), (Lines{"Unknown command: "}));
    // A blank line counts as an unknown command, and its spaces are kept in the answer: three of
    // them follow the one after the colon.
    EXPECT_EQ(session.ask("   "), (Lines{"Unknown command:    "}));
    EXPECT_EQ(session.ask("foo bar"), (Lines{"Unknown command: foo bar"}));
    // Command words are matched with their case, unlike the option name "threads" above.
    EXPECT_EQ(session.ask("Quit"), (Lines{"Unknown command: Quit"}));
    EXPECT_TRUE(session.ask("stop").empty());
    // A line ended the Windows way leaves a carriage return behind the word, which must not come
    // back in the echo.
    session.writeLine("echo crlf\r");
    EXPECT_EQ(session.readLine(), "crlf");
}

TEST(Program, CommandLineModes) {
    // None of these is a complete mode: "usi" is a command for the input and not an argument,
    // "makebook" lacks its two files, and the last is unknown. Each gets the usage text and still
    // ends with status 0.
    for (const Lines& arguments : {Lines{"usi"}, Lines{"makebook"}, Lines{"foo", "bar"}}) {
        ProgramSession session(arguments);
        const Lines lines = session.readAll();
        // An ASSERT, because the three lines are indexed below.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(startsWith(lines[0], "Usage(1): ") && lines[0].find("kettrel") != std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find(" bench [hash size = 128] [threads = 1] [limit = 12] [fen positions file = default] "
                                "[limited by depth, time, nodes or perft = depth]"),
                  std::string::npos);
        EXPECT_NE(lines[2].find(" makebook negaMaxBook.txt book.txt"), std::string::npos);
        EXPECT_EQ(session.wait(), 0);
    }
    // With both file names given, the mode runs without printing the usage.
    ProgramSession makebook({"makebook", "in.txt", "out.txt"});
    EXPECT_TRUE(makebook.readAll().empty());
    EXPECT_EQ(makebook.wait(), 0);
}

// Under an address-space limit of the size of the evaluation's table block,
// the loader and the libraries fit (they take a few MB) and the block on top
// of them cannot: start-up ends with one line and status 1, not a crash.
TEST(Program, StartUpWithoutRoomForTheTablesEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own";
#else
    if (fixtures::programRunsUnderEmulator()) GTEST_SKIP() << "the emulator lays out the guest's address space";
    ProgramSession session({}, {}, sizeof(vek::EvalTables));
    // The failure is told on the error stream, so the output stays empty.
    EXPECT_TRUE(session.readAll().empty());
    EXPECT_EQ(session.wait(), 1);
    EXPECT_EQ(session.errorText(),
              "Failed to allocate " + std::to_string(vek::EVAL_TABLES_MEGABYTES) + " MB for evaluation tables.\n");
#endif
}

TEST(Program, GoMate) {
    Session session;
    session.ask("position sfen 8k/9/8G/9/9/9/9/9/7K1 b B 1");
    // B*9i is not mate at once: the king steps to 2a, and the bishop then promotes on 2b, backed
    // by the gold on 1c. That takes two plies after the first move, so 2 is enough while 1 and 0
    // find nothing.
    EXPECT_EQ(session.ask("go mate 2"), (Lines{"checkmate B*9i"}));
    EXPECT_EQ(session.ask("go mate 1"), (Lines{"checkmate timeout"}));
    EXPECT_EQ(session.ask("go mate 0"), (Lines{"checkmate timeout"})) << "no mate in one here";
    session.ask("position sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1");
    // The pawn on 5c backs the gold, which covers every square the king could flee to. This is
    // mate in one, so 0 is enough.
    EXPECT_EQ(session.ask("go mate 0"), (Lines{"checkmate G*5b"}));
    EXPECT_EQ(session.ask("go mate"), (Lines{"checkmate G*5b"})) << "no number reads as 0";
    // "mate" is recognised even when other words of "go" come before it.
    EXPECT_EQ(session.ask("go btime 100 mate 4"), (Lines{"checkmate G*5b"}));
    session.ask("position startpos");
    // The number is too large for 64 bits, yet the command must still be answered and not hang or
    // fail.
    EXPECT_EQ(session.ask("go mate 99999999999999999999"), (Lines{"checkmate timeout"}));
    // A deep request answers a short mate without searching the long lines first.
    session.ask("position sfen k8/9/9/2N6/9/9/9/1K7/9 b RG 1");
    // The gold on 8b is backed by the knight on 7d and mates at once, while the rook in hand opens
    // many longer lines of checks that a depth of 20 would allow.
    EXPECT_EQ(session.ask("go mate 20"), (Lines{"checkmate G*8b"}));
}

// A long solve reads its input by the first word of each line: "stop" ends
// it at once, "quit" ends the program.
TEST(Program, GoMateStopsAndQuits) {
    // The spaces and the extra word show that the line is split into words before "stop" is
    // recognised.
    for (const char* command : {"stop", "stop ", " stop", "stop now", "quit"}) {
        Session session;
        session.ask("position sfen 4k4/9/9/9/9/9/9/9/4K4 b RB 1");  // no mate by checks
        // Written without waiting for an answer, since the answer comes only once the solve is
        // ended below.
        session.writeLine("go mate 41");
        session.writeLine("echo still solving");
        // The echo comes back before any "checkmate" line, which shows that input is read while
        // the solve is still running.
        EXPECT_EQ(session.readLine(), "still solving");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto asked = std::chrono::steady_clock::now();
        session.writeLine(command);
        // The read may wait five seconds, longer than the three allowed below, so a slow answer is
        // still read and reported as slow.
        EXPECT_EQ(session.readLine(std::chrono::seconds(5)), "checkmate timeout") << command;
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3)) << command;
        // The std::string makes this a comparison of the text; two char pointers would be compared
        // by address.
        if (std::string(command) != "quit") {
            EXPECT_EQ(session.ask("echo alive"), (Lines{"alive"}));
        } else {
            // Even "quit" gets the solve's answer first, read above; after it nothing more may be
            // printed.
            EXPECT_TRUE(session.readAll().empty());
            EXPECT_EQ(session.wait(), 0);
        }
    }
}
