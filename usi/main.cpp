#include "usi/static_init.h"

namespace {
// Runs before main, as the program's tables must exist before any command.
const bool staticsReady = (vek::initialiseStatics(), true);
}  // namespace

int main() { return staticsReady ? 0 : 1; }
