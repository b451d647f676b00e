// Counts the move paths of a position with the engine's own generators
// (evasions in check, all moves otherwise, the last ply counted in bulk):
// the speed yardstick of the board and the generators.
//
//   perft startpos|"<sfen>" <plies>
//
// The count goes to standard output; time and nodes per second to the
// error stream.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "board/make_move.h"
#include "board/position_text.h"
#include "movegen/move_generators.h"
#include "usi/static_init.h"

namespace {

constexpr int MAX_PLIES = 20;  // each ply keeps a move list and a board on the stack

uint64_t perft(const vek::BoardState& st, int plies) {
    vek::ScoredMove moves[vek::MAX_MOVES];
    vek::ScoredMove* const end = vek::generateLegalMoves(st, moves);
    if (plies == 1) return uint64_t(end - moves);
    uint64_t total = 0;
    for (const vek::ScoredMove* m = moves; m != end; ++m) {
        vek::BoardState next = st;
        vek::makeMove(next, m->move);
        total += perft(next, plies - 1);
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " startpos|\"<sfen>\" <plies>\n";
        return 2;
    }
    char* rest = nullptr;
    const long plies = std::strtol(argv[2], &rest, 10);
    if (*rest != '\0' || plies < 0 || plies > MAX_PLIES) {
        std::cerr << "plies must be a number from 0 to " << MAX_PLIES << "\n";
        return 2;
    }
    vek::initialiseStatics();
    std::string text = argv[1];
    if (text.rfind("startpos", 0) != 0 && text.rfind("sfen", 0) != 0) text = "sfen " + text;
    vek::BoardState root;
    try {
        vek::readUsiPosition(text, root);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const uint64_t count = plies == 0 ? 1 : perft(root, int(plies));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << count << std::endl;
    std::cerr << "time " << seconds << " s, " << uint64_t(seconds > 0 ? count / seconds : 0) << " nodes/s"
              << std::endl;
    return 0;
}
