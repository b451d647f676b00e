/*
 * Holds the single instance of the state that searches share.
 */
#include "search/search_flags.h"

namespace vek {

SearchFlags searchFlags;
int64_t searchStartTime = 0;
GoLimits searchLimits;

}  // namespace vek
