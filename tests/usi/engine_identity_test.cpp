// The engine's name, version and identity text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/fake_host.h"
#include "usi/engine_identity.h"

using namespace vek;

TEST(EngineIdentity, VersionStrings) {
    EXPECT_EQ(engineName, "Kettrel_minimal");
    EXPECT_EQ(engineRevision, "r2837");
    EXPECT_EQ(engineVersion, "0.3.0+r2837" + std::string(buildBanner));
    EXPECT_TRUE(buildBanner.starts_with("vek wordsize 64 ")) << buildBanner;
    EXPECT_TRUE(buildBanner.ends_with(" nosse")) << buildBanner;
    // "vek wordsize 64 nosse", 21 characters long, would pass both tests above by sharing one
    // space. Asking for more than 22 makes sure that some text stands between the two spaces.
    EXPECT_GT(buildBanner.size(), std::string_view("vek wordsize 64  nosse").size()) << buildBanner;
}

TEST(EngineIdentity, IdTextEndsWithTheHostNameUpToItsFirstDot) {
    struct Case {
        std::optional<std::string> hostName;  // none: the query fails
        std::string shown;
    };
    // The query asks for 100 characters: a name of 99 still leaves room for its terminator, while
    // one of 150 is cut to 100 without one.
    const Case cases[] = {
        {"kettrel-box.example.org", "kettrel-box"},
        {"plainhost", "plainhost"},
        {"a.b.c", "a"},
        {".leading", ""},
        {"", ""},
        {std::nullopt, ""},
        {std::string(99, 'h'), std::string(99, 'h')},
        // A name that fills the whole length comes back unterminated.
        {std::string(150, 'x'), std::string(100, 'x')},
    };
    // Ends in a space, so an empty name, a leading dot or a failed query leaves the text with that
    // trailing space.
    const std::string prefix = "Kettrel_minimal 0.3.0+r2837" + std::string(buildBanner) + " ";
    for (const Case& c : cases) {
        // Built anew for each case and alive while the text is made, so the query meets this
        // case's host name.
        fixtures::FakeHost host(4, c.hostName);
        EXPECT_EQ(engineIdText(), prefix + c.shown) << c.hostName.value_or("(failed)");
        EXPECT_EQ(fixtures::FakeHost::lastHostNameLength(), 100u);
    }
}
