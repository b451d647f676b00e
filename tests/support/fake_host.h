// Poses as a machine with a given processor count and host name while the
// object lives, then puts the system's own queries back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "usi/host_queries.h"

namespace fixtures {

class FakeHost {
public:
    // No host name means the host-name query fails.
    FakeHost(long processorsOnline, std::optional<std::string> hostName = "testhost");
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // The length handed to the last host-name query.
    static std::size_t lastHostNameLength();

private:
    vek::HostQueries saved_;
};

}  // namespace fixtures
