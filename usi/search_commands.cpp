#include "usi/search_commands.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "board/move_text.h"
#include "board/rule_checks.h"
#include "movegen/declaration.h"
#include "movegen/mate_solver.h"
#include "movegen/move_generators.h"
#include "movegen/scored_move.h"
#include "search/go_limits.h"
#include "search/input_poll.h"
#include "usi/answers_meanwhile.h"
#include "usi/command_loop.h"
#include "usi/engine_identity.h"
#include "usi/engine_options.h"
#include "usi/number_words.h"
#include "usi/search_setup.h"

namespace vek {

namespace {

// While the mate solver runs, input is read as during a search: "stop", a
// "gameover" line, "quit" or the end of input end the solve, "echo " lines
// and "isready" are answered, others dropped.
struct MateInput {
    // Set for "quit" and for the end of input, but not for "stop" or "gameover", which end the
    // solve and let the input loop go on.
    bool quit = false;

    static bool poll(void* context) {
        if (!inputWaiting()) return false;
        std::string line;
        const PolledLine polled = readInputLine(line) ? readPolledLine(line) : PolledLine{PolledCommand::QUIT, {}};
        switch (polled.command) {
            case PolledCommand::QUIT: static_cast<MateInput*>(context)->quit = true; return true;
            case PolledCommand::STOP:
            case PolledCommand::GAMEOVER: return true;
            case PolledCommand::ECHO: answerEchoMeanwhile(polled.echoText); return false;
            case PolledCommand::ISREADY: answerIsReadyMeanwhile(line); return false;
            case PolledCommand::PONDERHIT:
            case PolledCommand::NONE: return false;
        }
        return false;
    }
};

const char* const CLOCK_WORDS[4] = {"btime", "wtime", "binc", "winc"};
const char* const LIMIT_WORDS[5] = {"movestogo", "depth", "nodes", "movetime", "byoyomi"};
const char* const FLAG_WORDS[4] = {"infinite", "ponder", "mate", "searchmoves"};

bool among(const auto& list, const std::string& word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// A word "go" reads as a limit or a flag; it ends a list of moves to search.
bool isGoKeyword(const std::string& word) {
    return among(CLOCK_WORDS, word) || among(LIMIT_WORDS, word) || among(FLAG_WORDS, word);
}

// A move to search, if the word names one that is legal here. A front end
// waits for the answer, so a word that does not is left out with a note and
// the "go" goes on.
bool readSearchMove(const std::string& text, const BoardState& st, Move& move) {
    try {
        move = usi::strToMove(text, st);
        if (isLegalMove(st, move)) return true;
        std::cerr << "searchmoves leaves out " << text << ": not a legal move" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "searchmoves leaves out " << text << ": " << e.what() << std::endl;
    }
    return false;
}

// A missing or unreadable depth counts as 0. The solver holds a pointer to the local input object,
// which lives until the answer is written.
bool goMate(std::istringstream& words) {
    int32_t depth = 0;
    if (!readNumber(words, depth)) depth = 0;
    MateInput input;
    SolveControl control;
    control.poll = MateInput::poll;
    control.context = &input;
    answerGoMate(std::cout, rootPosition().state(), depth, &control);
    return !input.quit;
}

}  // namespace

bool goCommand(std::istringstream& words) {
    GoLimits limits;
    int32_t clock[4] = {};  // btime, wtime, binc, winc
    Move searchMoves[MAX_MOVES] = {MOVE_NONE};
    int searchMoveCount = 0;
    SearchPosition& root = rootPosition();
    const BoardState& st = root.state();
    bool listingMoves = false;  // after "searchmoves", up to the next keyword
    for (std::string word; words >> word;) {
        if (listingMoves && !isGoKeyword(word)) {
            Move m;
            // The list holds every move a position can have; more are repeats.
            if (readSearchMove(word, st, m) && searchMoveCount < MAX_MOVES - 1) searchMoves[searchMoveCount++] = m;
            continue;
        }
        listingMoves = false;
        if (word == "infinite") {
            limits.infinite = 1;
        } else if (word == "ponder") {
            limits.ponder = 1;
        } else if (const auto clockWord = std::find(std::begin(CLOCK_WORDS), std::end(CLOCK_WORDS), word);
                   clockWord != std::end(CLOCK_WORDS)) {
            if (!readNumber(words, clock[clockWord - CLOCK_WORDS])) break;
        } else if (among(LIMIT_WORDS, word)) {
            int32_t& field = word == "movestogo" ? limits.movesToGo
                             : word == "depth"   ? limits.depth
                             : word == "nodes"   ? limits.nodes
                                                 : limits.moveTime;
            if (!readNumber(words, field)) break;
        } else if (word == "mate") {
            return goMate(words);
        } else if (word == "searchmoves") {
            listingMoves = true;
        }
    }
    searchMoves[searchMoveCount] = MOVE_NONE;
    const bool black = st.sideToMove == BLACK;
    // A clock below zero counts as empty.
    limits.time = std::max(clock[black ? 0 : 1], 0);
    limits.increment = std::max(clock[black ? 2 : 3], 0);

    std::vector<Move>& ignored = ignoredRootMoves();
    if (searchMoveCount == 0 && !ignored.empty()) {
        ScoredMove moves[MAX_MOVES + 1];  // the legal moves and a mating pawn drop
        for (const ScoredMove* m = moves, *end = generateLegalMoves(st, moves); m != end; ++m)
            if (std::find(ignored.begin(), ignored.end(), m->move) == ignored.end() &&
                searchMoveCount < MAX_MOVES - 1)
                searchMoves[searchMoveCount++] = m->move;
        searchMoves[searchMoveCount] = MOVE_NONE;
    }
    ignored.clear();

    if (canDeclareWin(st)) return answerMove(MOVE_DECLARE_WIN, limits);
    return runSearch(root, limits, searchMoves);
}

void setOptionCommand(std::istringstream& words) {
    std::string word, name, value = "true";
    words >> word;  // "name", not checked
    if (words >> name)
        while (words >> word && word != "value") name += " " + word;
    if (word == "value" && words >> value)
        while (words >> word) value += " " + word;
    EngineOptions& options = engineOptions();
    const auto option = options.find(name);
    if (option == options.end()) {
        std::cout << "No such option: " << name << std::endl;
        return;
    }
    option->second.setValue(value);
    // No search runs now: the table follows at once rather than on the next move's clock.
    if (option->first == "Hash" || option->first == "Clear Hash") prepareTableFromOptions();
}

void usiCommand() {
    std::cout << "id name " << engineIdText() << "\nid author " << engineAuthor << optionListText(engineOptions())
              << "\nusiok" << std::endl;
}

}  // namespace vek
