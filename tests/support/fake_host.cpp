/*
 * Replaces the engine's host queries with functions that answer from variables of this file, set
 * by the constructor, until the destructor restores the saved queries. Those variables are shared
 * by all FakeHost objects.
 */
#include "support/fake_host.h"

#include <cstring>

namespace fixtures {

namespace {
long fakeProcessors = 1;
std::optional<std::string> fakeHostName;
std::size_t hostNameLength = 0;

long fakeProcessorsOnline() { return fakeProcessors; }

// Like gethostname: a name that fills the length is left unterminated.
int fakeHostNameQuery(char* name, std::size_t length) {
    // Noted before the failure return, so a failing query is recorded too.
    hostNameLength = length;
    if (!fakeHostName) return -1;
    // The extra byte is the terminator: "testhost" has 8 characters, so length 9 copies 9 bytes
    // and length 8 copies 8.
    const std::size_t n = fakeHostName->size() < length ? fakeHostName->size() + 1 : length;
    std::memcpy(name, fakeHostName->c_str(), n);
    return 0;
}
}  // namespace

FakeHost::FakeHost(long processorsOnline, std::optional<std::string> hostName) : saved_(vek::hostQueries) {
    fakeProcessors = processorsOnline;
    fakeHostName = std::move(hostName);
    vek::hostQueries = {fakeProcessorsOnline, fakeHostNameQuery};
}

FakeHost::~FakeHost() { vek::hostQueries = saved_; }

std::size_t FakeHost::lastHostNameLength() { return hostNameLength; }

}  // namespace fixtures
