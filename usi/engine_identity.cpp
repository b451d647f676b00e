#include "usi/engine_identity.h"

#include <cstring>

#include "usi/host_queries.h"

namespace vek {

#define KETTREL_TEXT(x) #x
#define KETTREL_NUMBER_TEXT(x) KETTREL_TEXT(x)

#define KETTREL_REVISION "r2837"
#if defined(__clang__)
#define KETTREL_COMPILER                                                                   \
    "clang++ " KETTREL_NUMBER_TEXT(__clang_major__) "." KETTREL_NUMBER_TEXT(__clang_minor__) \
        "." KETTREL_NUMBER_TEXT(__clang_patchlevel__)
#elif defined(__GNUC__)
#define KETTREL_COMPILER                                                         \
    "g++ " KETTREL_NUMBER_TEXT(__GNUC__) "." KETTREL_NUMBER_TEXT(__GNUC_MINOR__) \
        "." KETTREL_NUMBER_TEXT(__GNUC_PATCHLEVEL__)
#else
#define KETTREL_COMPILER "unknown compiler"
#endif
// "wordsize 64" on every target: the 32-bit builds must announce themselves
// exactly as the host build does.
#define KETTREL_BUILD_BANNER "vek wordsize 64 " KETTREL_COMPILER " nosse"

// Literals only: constant-initialised, so no start-up order applies to them.
const std::string_view engineRevision = KETTREL_REVISION;
const std::string_view engineName = "Kettrel_minimal";
const std::string_view engineVersion = "0.3.0+" KETTREL_REVISION KETTREL_BUILD_BANNER;
const std::string_view buildBanner = KETTREL_BUILD_BANNER;

std::string engineIdText() {
    std::string text;
    text.append(engineName).append(" ").append(engineVersion).append(" ");
    // The buffer is larger than the length handed over, so a name that fills
    // the whole length still ends in a zero.
    char host[128] = {};
    if (hostQueries.hostName(host, 100) == 0) text.append(host, std::strcspn(host, "."));
    return text;
}

}  // namespace vek
