// The program plays whole games against itself through two pipe sessions at
// a small node limit per move, from the start position and from seeded
// random openings. The full-rules reference judges every answer: a legal
// move while there is one, "resign" only without one, "win" only by the
// declaration rule; a game ends by mate, declaration, the fourth repetition
// or the ply cap.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/move_text.h"
#include "support/board_fixtures.h"
#include "support/engine_data.h"
#include "support/program_session.h"
#include "support/reference_rules.h"

using fixtures::UsiSession;

namespace {

#if defined(__arm__)
// Under emulation: a taste of it.
constexpr int RANDOM_GAMES = 1;
constexpr int PLY_CAP = 40;
#else
constexpr int RANDOM_GAMES = 3;
constexpr int PLY_CAP = 160;
#endif
constexpr int OPENING_PLIES = 8;
const char* const GO = "go nodes 400";

std::string textOf(const ref::RefMove& m) { return vek::moveToUsi(ref::toEngineMove(m)); }

// Board, hands and side to move: what a repetition repeats.
std::string repetitionKey(const ref::Position& pos) {
    std::ostringstream key;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const ref::Cell& c = pos.at(x, y);
            key << (c.occupied ? int(c.kind) * (c.side == vek::BLACK ? 1 : -1) : 0) << ',';
        }
    for (const auto& hand : pos.hand)
        for (int count : hand) key << count << ',';
    key << int(pos.toMove);
    return key.str();
}

struct GameEnd {
    std::string reason;
    int plies = 0;
};

// Plays one game from the start position after the opening moves; every
// answer is checked as it comes.
GameEnd playGame(UsiSession (&players)[2], const std::vector<std::string>& opening) {
    ref::Position pos = ref::fromState(fixtures::position("startpos"));
    std::string command = "position startpos moves";
    std::map<std::string, int> seen;
    auto play = [&](const std::string& text) {
        for (const ref::RefMove& m : ref::legalMoves(pos))
            if (textOf(m) == text) {
                ref::play(pos, m);
                command += " " + text;
                return ++seen[repetitionKey(pos)];
            }
        ADD_FAILURE() << text << " is not legal after " << command;
        return 0;
    };
    ++seen[repetitionKey(pos)];
    for (const std::string& m : opening) play(m);
    for (auto& player : players) player.ask("usinewgame");

    for (int ply = 0; ply < PLY_CAP; ++ply) {
        UsiSession& player = players[pos.toMove == vek::BLACK ? 0 : 1];
        player.writeLine(command);
        const std::vector<std::string> answer = player.go(GO);
        if (answer.empty() || answer.back().rfind("bestmove ", 0) != 0) {
            ADD_FAILURE() << "no answer after " << command;
            return {"no answer", ply};
        }
        for (size_t i = 0; i + 1 < answer.size(); ++i)
            EXPECT_EQ(answer[i].rfind("info ", 0), 0u) << answer[i];
        std::istringstream words(answer.back());
        std::string bestmove, move;
        words >> bestmove >> move;
        const bool declarable = ref::canDeclareWin(pos);
        if (ref::legalMoves(pos).empty()) {
            EXPECT_EQ(move, "resign") << command;
            return {"mate", ply};
        }
        if (move == "win") {
            EXPECT_TRUE(declarable) << command;
            return {"declaration", ply};
        }
        EXPECT_FALSE(declarable) << "a side that can declare does: " << command;
        const int occurrences = play(move);
        if (occurrences == 0) return {"illegal move", ply};
        if (occurrences >= 4) return {"repetition", ply + 1};
    }
    return {"ply cap", PLY_CAP};
}

// Random legal opening moves by the reference, stopping short of a game
// already over.
std::vector<std::string> randomOpening(std::mt19937& rng) {
    ref::Position pos = ref::fromState(fixtures::position("startpos"));
    std::vector<std::string> moves;
    for (int i = 0; i < OPENING_PLIES; ++i) {
        const std::vector<ref::RefMove> legal = ref::legalMoves(pos);
        if (legal.empty()) break;
        const ref::RefMove& m = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
        moves.push_back(textOf(m));
        ref::play(pos, m);
    }
    return moves;
}

}  // namespace

TEST(SelfPlay, GamesEndByTheRules) {
    UsiSession players[2] = {UsiSession({}, fixtures::defaultDataDirectory()),
                             UsiSession({}, fixtures::defaultDataDirectory())};
    for (auto& player : players) ASSERT_EQ(player.ask("isready"), std::vector<std::string>{"readyok"});
    std::mt19937 rng(20240611);
    std::vector<std::vector<std::string>> openings{{}};
    for (int i = 0; i < RANDOM_GAMES; ++i) openings.push_back(randomOpening(rng));
    for (const auto& opening : openings) {
        const GameEnd end = playGame(players, opening);
        EXPECT_TRUE(end.reason == "mate" || end.reason == "declaration" || end.reason == "repetition" ||
                    end.reason == "ply cap")
            << end.reason << " after " << end.plies << " plies";
        RecordProperty("game" + std::to_string(&opening - openings.data()), end.reason + " " + std::to_string(end.plies));
    }
    for (auto& player : players) {
        player.writeLine("quit");
        EXPECT_EQ(player.wait(), 0);
    }
}
