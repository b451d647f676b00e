// Who the engine is: its name, revision and version, and the identity text
// of the start-up line and the "usi" answer.
#pragma once

#include <string>
#include <string_view>

namespace vek {

extern const std::string_view engineRevision;
extern const std::string_view engineName;
// "0.3.0+", the revision and the build banner, with nothing between them.
extern const std::string_view engineVersion;
// Names the compiler; the same text on every target built by one compiler version.
extern const std::string_view buildBanner;

// The author line of the start-up line and of "id author".
inline constexpr std::string_view engineAuthor = "the Kettrel developers";

// The name, a blank, the version, a blank and the host name up to its first
// dot (nothing when the host name cannot be had).
std::string engineIdText();

}  // namespace vek
