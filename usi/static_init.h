// The one initialiser of every process-wide table and object. Their order is
// fixed here rather than left to the order of static constructors across
// files, so process-wide objects with constructors are created from here too.
#pragma once

namespace vek {

// Builds everything in its fixed order; later calls do nothing. Start-up
// that runs out of memory ends the process here: one line on the error
// stream and exit status 1.
void initialiseStatics();

}  // namespace vek
