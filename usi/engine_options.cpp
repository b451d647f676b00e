/*
 * Keeps the settings as text in one map and checks a new value against its record before storing
 * it. initEngineOptions fills the map and must run first: until then optionText finds nothing,
 * optionNumber gives 0 and optionIsTrue gives false. Numbers are parsed from the text at each
 * reading, by the same leadingNumber that setValue checks with. Every record carries a running
 * number, from which optionListText restores the order of adding.
 */
#include "usi/engine_options.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "usi/host_queries.h"

namespace vek {

namespace {

const char* flagText(bool flag) { return flag ? "true" : "false"; }

// The number at the front of the text, read as atoi reads it (blanks, a sign,
// digits), but held at the 64-bit limits instead of overflowing; none when no
// digit follows.
std::optional<int64_t> leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Steps over the sign while noting whether it was a minus; a digit must follow directly, so "-
    // 5" gives none.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    constexpr int64_t LIMIT = std::numeric_limits<int64_t>::max();
    int64_t size = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, so nothing overflows. Once at LIMIT the size stays there for
        // all further digits, and negating it is still in range.
        size = size > (LIMIT - digit) / 10 ? LIMIT : size * 10 + digit;
    }
    return negative ? -size : size;
}

// A default fitted to the machine is also the value in force.
void setDefault(EngineOption& option, std::string text) {
    // The copy must come first, as the next line moves the text away.
    option.defaultValue = text;
    option.currentValue = std::move(text);
}

template <typename... Arguments>
void addOption(EngineOptions& options, const char* name, Arguments... arguments) {
    // The name goes in first: the record's number counts its own entry.
    EngineOption& entry = options[name];
    // The first option gets number 1. Adding a name twice does not enlarge the map, so two records
    // could end up with one number and optionListText would show only one of them.
    entry = EngineOption(int32_t(options.size()), arguments...);
}

}  // namespace

// currentValue is copied from defaultValue, so the class has to declare defaultValue first;
// members are initialised in order of declaration.
EngineOption::EngineOption(int32_t index, int32_t value, int32_t min, int32_t max)
    : defaultValue(std::to_string(value)),
      currentValue(defaultValue),
      type("spin"),
      min(min),
      max(max),
      index(index) {}

EngineOption::EngineOption(int32_t index, std::string_view text)
    : defaultValue(text), currentValue(text), type("string"), index(index) {}

// The type is passed in because both "check" and "button" options hold a flag.
EngineOption::EngineOption(int32_t index, bool flag, std::string_view type)
    : defaultValue(flagText(flag)), currentValue(defaultValue), type(type), index(index) {}

// A value that does not fit is dropped without notice and the former one stays in force.
void EngineOption::setValue(const std::string& v) {
    const bool isFlag = v == "true" || v == "false";
    // Flag texts and flag types must go together: "5" is refused for a "check" option, and "true"
    // for a "spin" or "string" one.
    if (isFlag != (type == "check" || type == "button")) return;
    if (type == "spin") {
        const std::optional<int64_t> number = leadingNumber(v);
        // Only the number at the front is checked, yet the whole text is stored: "128 MB" passes
        // for "Hash" and optionNumber later reads 128 from it.
        if (!number || *number < min || *number > max) return;
    }
    currentValue = v;
}

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    // Names that differ only in case are neither less nor greater, so they count as the same key.
    // The casts matter because tolower is undefined for negative char values.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

EngineOptions& engineOptions() {
    // Made on first use, so no other file's start-up code can find it unbuilt.
    static EngineOptions options;
    return options;
}

const std::string& optionText(std::string_view name) {
    // Static, so the reference returned for an unknown name stays valid after the call.
    static const std::string none;
    const EngineOptions& options = engineOptions();
    const auto option = options.find(std::string(name));
    return option == options.end() ? none : option->second.currentValue;
}

int optionNumber(std::string_view name) {
    // Accepted values hold a number in range at their front (see setValue).
    const std::optional<int64_t> number = leadingNumber(optionText(name));
    // The clamp matters for "string" options, whose text has no range check; one without a leading
    // number, such as "SearchLog.txt", gives 0.
    return number ? int(std::clamp<int64_t>(*number, INT32_MIN, INT32_MAX)) : 0;
}

bool optionIsTrue(std::string_view name) { return optionText(name) == "true"; }

// The order of these calls is the order in which optionListText prints the options.
void initEngineOptions(EngineOptions& options) {
    addOption(options, "Use Search Log", false, "check");
    addOption(options, "Search Log Filename", "SearchLog.txt");
    addOption(options, "Best Book Move", false, "check");
    addOption(options, "Minimum Split Depth", 4, 4, 7);
    addOption(options, "Maximum Number of Threads per Split Point", 5, 4, 8);
    addOption(options, "Threads", 1, 1, 12);
    addOption(options, "Use Sleeping Threads", false, "check");
    addOption(options, "Hash", 64, 4, 8192);
    addOption(options, "Clear Hash", false, "button");
    addOption(options, "Ponder", false, "check");
    addOption(options, "OwnBook", true, "check");
    addOption(options, "MultiPV", 1, 1, 500);
    addOption(options, "Skill Level", 20, 0, 20);
    addOption(options, "Emergency Move Horizon", 50, 0, 60);
    addOption(options, "Emergency Base Time", 20000, 0, 30000);
    addOption(options, "Emergency Move Time", 1000, 0, 5000);
    addOption(options, "Minimum Thinking Time", 20, 0, 5000);
    addOption(options, "DrawValue", 0, -30000, 30000);

    const long processors = processorCount();
    // setDefault bypasses the range check of setValue, so the cap of 12, the option's maximum, is
    // applied here: 16 processors give "12". It has to follow addOption, which overwrites the
    // whole record.
    setDefault(options["Threads"], std::to_string(std::min(processors, 12L)));
    if (processors >= 8) setDefault(options["Minimum Split Depth"], "7");
}

std::string optionListText(const EngineOptions& options) {
    std::string text;
    // Numbers start at 1, so the loop runs up to size() inclusive; a number that no record has is
    // skipped.
    for (size_t k = 0; k <= options.size(); ++k) {
        const auto it = std::find_if(options.begin(), options.end(),
                                     [k](const auto& entry) { return size_t(entry.second.index) == k; });
        if (it == options.end()) continue;
        const EngineOption& option = it->second;
        // The line break leads each entry, so the text begins with one and does not end with one.
        text += "\noption name " + it->first + " type " + option.type;
        if (option.type != "button") text += " default " + option.defaultValue;
        if (option.type == "spin") text += " min " + std::to_string(option.min) + " max " + std::to_string(option.max);
    }
    return text;
}

}  // namespace vek
