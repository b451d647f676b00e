/*
 * Takes input lines one at a time, picks the command by its first word and runs it against one
 * game position shared by all commands. That position and the list of ignored root moves are
 * function-local statics, reached through rootPosition and ignoredRootMoves. Commands report bad
 * input by throwing, and handleUsiCommand turns the exception into a message and reads on. This
 * works because setPositionFromSfen and ignoreMovesCommand check the whole input before they store
 * a result.
 */
#include "usi/command_loop.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>

#include "board/move_text.h"
#include "board/position_text.h"
#include "board/rule_checks.h"
#include "eval/evaluation.h"
#include "search/pv_walks.h"
#include "usi/answers_meanwhile.h"
#include "usi/data_commands.h"
#include "usi/position_display.h"
#include "usi/search_commands.h"

namespace vek {

namespace {

// The plies played before a position: its SFEN move number counts from 1.
int32_t pliesBefore(std::string_view sfen) {
    std::istringstream fields{std::string(sfen)};
    std::string word;
    int read = 0;
    while (read < 4 && fields >> word) ++read;
    // The move number is the fourth field, after board, side and hands. A number of 5 gives 4
    // plies; a text without one, where the fourth word may be "moves", gives 0.
    if (read < 4) return 0;
    long long number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error == std::errc::result_out_of_range)
        number = 1 << 20;
    else if (error != std::errc() || end != word.data() + word.size() || number < 1)
        return 0;
    // The cap leaves gamePly ample room to grow by one for each move that playMoves adds.
    return int32_t(std::min<long long>(number - 1, 1 << 20));
}

// Plays checked moves on the position as "position" does: each one becomes
// the root, and only the last 16 earlier positions stay in the history.
void playMoves(SearchPosition& position, const std::vector<Move>& moves) {
    for (Move m : moves) {
        StateRecord record;
        position.makeMoveWithHistory(m, record);
        StateRecord& current = *position.currentRecord;
        if (current.keyCount > GAME_HISTORY_KEPT) {
            // With 16 keys kept, a count of 17 shifts entries 1 to 16 down to 0 to 15. The ranges
            // overlap, so memcpy would not do.
            std::memmove(position.keyHistory, position.keyHistory + current.keyCount - GAME_HISTORY_KEPT,
                         GAME_HISTORY_KEPT * sizeof(PositionKey));
            current.keyCount = GAME_HISTORY_KEPT;
        }
        ++position.gamePly;
        // Has to come last in the pass: record goes out of scope here, and the position must not
        // depend on it afterwards.
        position.rebaseToCurrentState();
    }
}

void positionCommand(std::istringstream& words) {
    // The ignored moves belonged to the previous position, so they go even if the rest of the
    // command is refused.
    ignoredRootMoves().clear();
    std::string word, text;
    if (!(words >> word)) return;
    if (word == "startpos") {
        text = startPositionSfen;
        if (words >> word) {  // "moves", not checked
            std::string moves;
            std::getline(words, moves);
            text += " moves " + moves;
        }
    } else if (word == "sfen") {
        std::getline(words >> std::ws, text);
    } else {
        return;
    }
    setPositionFromSfen(rootPosition(), text);
}

// The list is emptied first: a refused command leaves nothing ignored.
void ignoreMovesCommand(std::istringstream& words) {
    const BoardState& st = rootPosition().state();
    std::vector<Move>& ignored = ignoredRootMoves();
    ignored.clear();
    std::vector<Move> moves;
    for (std::string word; words >> word;) {
        // Each word is checked against the same root position; the moves are alternatives, not a
        // sequence. They gather in a local list, so an illegal third word does not leave the first
        // two ignored.
        const Move m = usi::strToMove(word, st);
        if (!isPlayableMove(st, m)) throw usi::ParseError("illegal move " + word);
        moves.push_back(m);
    }
    ignored = moves;
}

}  // namespace

SearchPosition& rootPosition() {
    static SearchPosition position;
    // The comma expression runs the set-up once, as part of initialising this static; later calls
    // skip it.
    static const bool ready = (setPositionFromSfen(position, startPositionSfen), true);
    (void)ready;
    return position;
}

std::vector<Move>& ignoredRootMoves() {
    static std::vector<Move> moves;
    return moves;
}

void setPositionFromSfen(SearchPosition& position, std::string_view text) {
    BoardState st;
    std::vector<Move> moves;
    // Parsing into locals comes first because it can throw; nothing in the position has been
    // touched by then.
    parseUsiPosition("sfen " + std::string(text), st, moves);
    position.rootRecord = StateRecord{};
    position.currentRecord = &position.rootRecord;
    // Only the starting value: with move number 5 and three moves in the text, playMoves brings it
    // from 4 to 7.
    position.gamePly = pliesBefore(text);
    position.nodes = 0;
    position.ownState = st;
    position.ownState.previousState = nullptr;
    position.currentState = &position.ownState;
    position.consecutiveChecks[0] = position.consecutiveChecks[1] = 0;
    position.rootRecord.key = computePositionKey(position.ownState);
    playMoves(position, moves);
    // Built after the moves, so it describes the final position, which playMoves has made the
    // root. A position without an evaluation object skips this.
    if (position.eval) buildEvaluation(*position.eval, position.ownState);
}

bool nextCommandLine(std::string& line) {
    // Lines that perftCommand set aside were read before anything still on standard input, so they
    // are answered first, in their order.
    std::deque<std::string>& held = heldCommandLines();
    if (!held.empty()) {
        line = std::move(held.front());
        held.pop_front();
        return true;
    }
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // front ends on CRLF systems
    return true;
}

CommandResult handleUsiCommand(const std::string& line) {
    SearchPosition& root = rootPosition();
    std::istringstream words(line);
    std::string command;
    words >> command;
    try {
        if (command == "quit") return CommandResult::QUIT;
        if (command == "go") return goCommand(words) ? CommandResult::READ_NEXT : CommandResult::QUIT;
        if (command == "eval") {
            evalCommand();
        } else if (command == "usinewgame") {
            setPositionFromSfen(root, startPositionSfen);
        } else if (command == "isready") {
            if (!isReadyCommand()) return CommandResult::SET_UP_FAILED;
        } else if (command == "position") {
            positionCommand(words);
        } else if (command == "setoption") {
            setOptionCommand(words);
        } else if (command == "perft") {
            perftCommand(words);
        } else if (command == "d") {
            displayPosition(root);
        } else if (command == "key") {
            // std::hex stays set on the stream, so without std::dec the numbers of later answers
            // would also come out in hexadecimal.
            std::cout << "key: " << std::hex << root.key() << std::dec << std::endl;
        } else if (command == "ignore_moves") {
            ignoreMovesCommand(words);
        } else if (command == "usi") {
            usiCommand();
        } else if (command == "stop") {
        } else if (command == "echo") {
            std::string word;
            if (!(words >> word)) word = "echo";
            std::cout << word << std::endl;
        } else if (command == "show_tree") {
            dumpTableAlongPv(root, std::cerr);
        } else {
            std::cout << "Unknown command: " << line << std::endl;
        }
    } catch (const std::exception& e) {
        // A refused command changes nothing; the loop goes on.
        std::cerr << command << " refused: " << e.what() << std::endl;
    }
    return CommandResult::READ_NEXT;
}

}  // namespace vek
