#include "usi/host_queries.h"

#include <unistd.h>

namespace vek {

namespace {
long systemProcessorsOnline() { return sysconf(_SC_NPROCESSORS_ONLN); }
int systemHostName(char* name, std::size_t length) { return gethostname(name, length); }
}  // namespace

// Constant-initialised, so usable before any constructor has run.
constinit HostQueries hostQueries{systemProcessorsOnline, systemHostName};

long processorCount() {
    const long n = hostQueries.processorsOnline();
    return n < 1 ? 1 : n;
}

}  // namespace vek
