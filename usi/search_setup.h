// What the front end hands a search: the settings read from the options when
// it starts, the table the options ask for, and the reporter that turns the
// search's reports into the protocol's texts and the search log.
#pragma once

#include "board/move.h"
#include "search/go_limits.h"
#include "search/search_position.h"
#include "search/search_settings.h"

namespace vek {

// The options as the search's settings, and their parts.
SearchSettings searchSettingsFromOptions();
ThreadSettings threadSettingsFromOptions();
TimeOptions readTimeOptions();

// The table as the options ask for it: sized by "Hash", and emptied once
// "Clear Hash" was pressed (the button then reads "false" again). Sizing and
// clearing take time, so this runs while the engine is idle ("setoption" of
// either option, "isready") and before a search starts, never on its clock.
void prepareTableFromOptions();

// A search of the root as the options set it up, reported on standard output
// (and in the search log when "Use Search Log" is on); its result is the
// search start's.
bool runSearch(SearchPosition& root, const GoLimits& limits, const Move* searchMoves);

// The answer to a "go" that needs no search (the declaration of a win).
bool answerMove(Move move, const GoLimits& limits);

}  // namespace vek
