#include "usi/position_display.h"

#include <iostream>
#include <string_view>

#include "board/position_text.h"

namespace vek {

std::string positionToFenText(const SearchPosition& position) {
    // The board field of the position text; the start position's text names
    // it by the word "startpos" alone.
    const std::string text = stateToUsiText(position.state());
    const std::string_view sfen = text == "startpos" ? startPositionSfen : std::string_view(text).substr(5);
    std::string fen(sfen.substr(0, sfen.find(' ')));
    return fen + (position.sideToMove() == BLACK ? "/ b " : "/ w ");
}

void displayPosition(const SearchPosition& position) {
    std::cout << position.state() << std::endl;
    std::cout << "\n+---+---+---+---+---+---+---+---+\n"
              << "Fen is: " << positionToFenText(position) << "\nKey is: " << position.key() << std::endl;
}

}  // namespace vek
