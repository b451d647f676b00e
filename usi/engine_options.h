// The engine's settings: USI options held as text in one process-wide
// registry, looked up by name without regard to case.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vek {

struct EngineOption {
    std::string defaultValue;
    std::string currentValue;
    std::string type;  // "check", "spin", "button" or "string"
    int32_t min = 0;
    int32_t max = 0;
    // Creation number: the registry's size once the option's entry was made
    // (so 1 for the first); the option list is written in this order.
    int32_t index = 0;

    // The record an unknown name gets when the registry is indexed with it.
    EngineOption() = default;
    // A "spin" between min and max.
    EngineOption(int32_t index, int32_t value, int32_t min, int32_t max);
    // A "string".
    EngineOption(int32_t index, std::string_view text);
    // A "check" or a "button", as type says.
    EngineOption(int32_t index, bool flag, std::string_view type);

    // Takes v as the current text if it fits the option's type (for a spin, a
    // number in range: its leading number is checked, the text is kept as it
    // is); otherwise leaves the option as it was, without a message.
    void setValue(const std::string& v);
};

// Orders names by their bytes lowered with tolower, read as unsigned bytes;
// a name that is a prefix of another comes first.
struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const;
};

using EngineOptions = std::map<std::string, EngineOption, CaseInsensitiveLess>;

// The process-wide registry; filled by the static initialisation.
EngineOptions& engineOptions();

// The current text of a registered option ("" for a name the registry does
// not hold), as a number the way atoi reads it, and as a switch.
const std::string& optionText(std::string_view name);
int optionNumber(std::string_view name);
bool optionIsTrue(std::string_view name);

// Creates the 18 options in their fixed order, then fits "Threads" and
// "Minimum Split Depth" to the processors online.
void initEngineOptions(EngineOptions& options);

// The option part of the "usi" answer, one "\noption name ..." line per
// option in creation order.
std::string optionListText(const EngineOptions& options);

}  // namespace vek
