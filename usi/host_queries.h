// The two questions the engine asks about its machine: how many processors
// are online and what the host is called. They go through replaceable function
// pointers so that tests can pose as any machine; neither is on a hot path.
#pragma once

#include <cstddef>

namespace vek {

struct HostQueries {
    // As sysconf(_SC_NPROCESSORS_ONLN): the count, or -1 when unknown.
    long (*processorsOnline)();
    // As gethostname: 0 on success; need not terminate a name that fills length.
    int (*hostName)(char* name, std::size_t length);
};

// The queries in force; the system's own unless a test has replaced them.
extern HostQueries hostQueries;

// The processors online, at least 1 even when the system cannot tell.
long processorCount();

}  // namespace vek
