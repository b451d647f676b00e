// The commands that load the data files or print diagnostics: "isready",
// "eval" and "perft" ("d" and "show_tree" only call their printers).
#pragma once

#include <sstream>

namespace vek {

// Loads progress.txt and eval.bin, and book.txt when "OwnBook" is on, and
// answers "readyok"; false, after "set up failed" on the error stream, when
// any of them failed.
bool isReadyCommand();
// The value and progress of the game position, then the evaluation dump.
void evalCommand();
// Counts the move paths of the game position to the plies read; "stop"
// ends the count, the other lines read during it are held for the loop.
void perftCommand(std::istringstream& words);

}  // namespace vek
