#include "usi/command_loop.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>
#include <sstream>

#include "board/move_text.h"
#include "board/position_text.h"
#include "board/rule_checks.h"
#include "eval/evaluation.h"
#include "movegen/move_generators.h"
#include "usi/search_commands.h"

namespace vek {

namespace {

// The plies played before a position: its SFEN move number counts from 1.
int32_t pliesBefore(std::string_view sfen) {
    std::istringstream fields{std::string(sfen)};
    std::string word;
    for (int i = 0; i < 4 && fields >> word; ++i) {
    }
    long long number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || number < 1) return 0;
    return int32_t(std::min<long long>(number - 1, 1 << 20));
}

// A move the game may go on with: legal under the full rules, or a pass of
// a side that is not in check.
bool playable(const BoardState& st, Move m) {
    if ((m.word & 0xffff) == 0) return m == movePass(st.sideToMove) && !inCheck(st);
    return (m.word & 0xff) != 0 && isLegalMove(st, m);
}

// Plays moves on the position as "position" does: each one becomes the
// root, and only the last 16 earlier positions stay in the history.
void playMoves(SearchPosition& position, const std::vector<Move>& moves) {
    for (Move m : moves) {
        StateRecord record;
        position.makeMoveWithHistory(m, record);
        StateRecord& current = *position.currentRecord;
        if (current.keyCount > GAME_HISTORY_KEPT) {
            std::memmove(position.keyHistory, position.keyHistory + current.keyCount - GAME_HISTORY_KEPT,
                         GAME_HISTORY_KEPT * sizeof(PositionKey));
            current.keyCount = GAME_HISTORY_KEPT;
        }
        ++position.gamePly;
        position.rebaseToCurrentState();
    }
    if (position.eval) buildEvaluation(*position.eval, position.state());
}

// The moves of the words, each checked on a trial copy of the position.
std::vector<Move> readMoves(std::string_view sfen, const std::vector<std::string>& words) {
    SearchPosition trial;
    setPositionFromSfen(trial, sfen);
    std::vector<Move> moves;
    for (const std::string& word : words) {
        const Move m = usi::strToMove(word, trial.state());
        if (!playable(trial.state(), m)) throw usi::ParseError("illegal move " + word);
        moves.push_back(m);
        playMoves(trial, {m});
    }
    return moves;
}

void positionCommand(std::istringstream& words) {
    ignoredRootMoves().clear();
    std::string word;
    if (!(words >> word)) return;
    std::string sfen;
    if (word == "startpos") {
        sfen = startPositionSfen;
        words >> word;  // "moves", not checked
    } else if (word == "sfen") {
        while (words >> word && word != "moves") sfen += word + " ";
    } else {
        return;
    }
    std::vector<std::string> moveWords;
    while (words >> word) moveWords.push_back(word);
    const std::vector<Move> moves = readMoves(sfen, moveWords);
    SearchPosition& root = rootPosition();
    setPositionFromSfen(root, sfen);
    playMoves(root, moves);
}

void ignoreMovesCommand(std::istringstream& words) {
    const BoardState& st = rootPosition().state();
    std::vector<Move> moves;
    for (std::string word; words >> word;) {
        const Move m = usi::strToMove(word, st);
        if (!playable(st, m)) throw usi::ParseError("illegal move " + word);
        moves.push_back(m);
    }
    ignoredRootMoves() = moves;
}

}  // namespace

SearchPosition& rootPosition() {
    static SearchPosition position;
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
    readUsiPosition("sfen " + std::string(text), st);
    position.rootRecord = StateRecord{};
    position.currentRecord = &position.rootRecord;
    position.gamePly = pliesBefore(text);
    position.nodes = 0;
    position.ownState = st;
    position.ownState.previousState = nullptr;
    position.currentState = &position.ownState;
    position.consecutiveChecks[0] = position.consecutiveChecks[1] = 0;
    position.rootRecord.key = computePositionKey(position.ownState);
    if (position.eval) buildEvaluation(*position.eval, position.ownState);
}

bool handleUsiCommand(const std::string& line) {
    SearchPosition& root = rootPosition();
    std::istringstream words(line);
    std::string command;
    words >> command;
    try {
        if (command == "quit") return false;
        if (command == "go") return goCommand(words, line);
        if (command == "usinewgame") {
            setPositionFromSfen(root, startPositionSfen);
        } else if (command == "position") {
            positionCommand(words);
        } else if (command == "setoption") {
            setOptionCommand(words);
        } else if (command == "key") {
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
        } else {
            std::cout << "Unknown command: " << line << std::endl;
        }
    } catch (const std::exception& e) {
        // A refused command changes nothing; the loop goes on.
        std::cerr << command << " refused: " << e.what() << std::endl;
    }
    return true;
}

}  // namespace vek
