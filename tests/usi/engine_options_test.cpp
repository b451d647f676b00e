// The option registry: its order of names, the option list of the "usi"
// answer, the fit to the processor count and the rules for new values.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_host.h"
#include "usi/engine_options.h"

using namespace vek;

namespace {

// The list on a machine with 4 processors: no default is adjusted but Threads.
const std::string LIST_ON_FOUR_PROCESSORS =
    "\noption name Use Search Log type check default false"
    "\noption name Search Log Filename type string default SearchLog.txt"
    "\noption name Best Book Move type check default false"
    "\noption name Minimum Split Depth type spin default 4 min 4 max 7"
    "\noption name Maximum Number of Threads per Split Point type spin default 5 min 4 max 8"
    "\noption name Threads type spin default 4 min 1 max 12"
    "\noption name Use Sleeping Threads type check default false"
    "\noption name Hash type spin default 64 min 4 max 8192"
    "\noption name Clear Hash type button"
    "\noption name Ponder type check default false"
    "\noption name OwnBook type check default true"
    "\noption name MultiPV type spin default 1 min 1 max 500"
    "\noption name Skill Level type spin default 20 min 0 max 20"
    "\noption name Emergency Move Horizon type spin default 50 min 0 max 60"
    "\noption name Emergency Base Time type spin default 20000 min 0 max 30000"
    "\noption name Emergency Move Time type spin default 1000 min 0 max 5000"
    "\noption name Minimum Thinking Time type spin default 20 min 0 max 5000"
    "\noption name DrawValue type spin default 0 min -30000 max 30000";

// The processor count reaches initEngineOptions through the fake host and not as an argument, so
// the host has to be constructed first. It goes out of scope on return; the registry that comes
// back keeps the values computed while it existed.
EngineOptions optionsOn(long processors) {
    fixtures::FakeHost host(processors);
    EngineOptions options;
    initEngineOptions(options);
    return options;
}

// Changes the first occurrence. If the pattern is absent the text comes back as it was, so a
// pattern that no longer fits the list shows up later as a failed comparison and not as an error
// here.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(EngineOptions, OptionListOnFourProcessors) {
    const EngineOptions options = optionsOn(4);
    EXPECT_EQ(options.size(), 18u);
    // One string comparison covers names, order, types and ranges together. A spin line carries
    // min and max, check and string lines just a default, and the button line neither.
    EXPECT_EQ(optionListText(options), LIST_ON_FOUR_PROCESSORS);
}

TEST(EngineOptions, RecordsNumberedInCreationOrderWithDefaultsInForce) {
    const EngineOptions options = optionsOn(4);
    // Look-up goes by name, so the place in the printed list has to be kept in the record. It
    // counts from 1: Threads is the sixth line of the list and DrawValue the eighteenth.
    EXPECT_EQ(options.at("Use Search Log").index, 1);
    EXPECT_EQ(options.at("Threads").index, 6);
    EXPECT_EQ(options.at("DrawValue").index, 18);
    const EngineOption& clearHash = options.at("Clear Hash");
    EXPECT_EQ(clearHash.type, "button");
    // A button holds "false" internally although its line in the list prints no default.
    EXPECT_EQ(clearHash.defaultValue, "false");
    EXPECT_EQ(clearHash.min, 0);
    EXPECT_EQ(clearHash.max, 0);
    for (const auto& [name, option] : options) EXPECT_EQ(option.currentValue, option.defaultValue) << name;
}

// Threads takes the processor count held within 1 to 12, so 16 processors give 12. The split depth
// has two values: 4 up to seven processors and 7 from eight on, which is why 7 and 8 are both
// among the cases.
TEST(EngineOptions, ThreadsAndSplitDepthFollowTheProcessorCount) {
    struct Case {
        long processors;
        const char* threads;
        const char* splitDepth;
    };
    // A system that cannot count its processors (0 or -1) is taken as one.
    const Case cases[] = {{1, "1", "4"},  {7, "7", "4"},  {8, "8", "7"}, {12, "12", "7"},
                          {16, "12", "7"}, {0, "1", "4"}, {-1, "1", "4"}};
    for (const Case& c : cases) {
        const EngineOptions options = optionsOn(c.processors);
        // The pattern runs from the option name to the space after the number. It therefore misses
        // the "Maximum Number of Threads per Split Point" line, where other words follow
        // "Threads".
        std::string expected = replaced(LIST_ON_FOUR_PROCESSORS, "Threads type spin default 4 ",
                                        std::string("Threads type spin default ") + c.threads + " ");
        // Works on the result of the first replacement, so the expected list carries both changes.
        // Below eight processors this puts 4 in place of 4.
        expected = replaced(expected, "Minimum Split Depth type spin default 4 ",
                            std::string("Minimum Split Depth type spin default ") + c.splitDepth + " ");
        EXPECT_EQ(optionListText(options), expected) << c.processors;
        // The list prints defaults, so the values in force need a check of their own.
        EXPECT_EQ(options.at("Threads").currentValue, c.threads) << c.processors;
        EXPECT_EQ(options.at("Minimum Split Depth").currentValue, c.splitDepth) << c.processors;
    }
}

TEST(EngineOptions, NamesCompareWithoutCaseAsUnsignedBytes) {
    const CaseInsensitiveLess less;
    // Two names count as the same key when neither is less than the other, hence the check in both
    // directions.
    EXPECT_FALSE(less("Threads", "tHREADS"));
    EXPECT_FALSE(less("tHREADS", "Threads"));
    // Letters are compared after folding their case. By plain byte values "Z" (90) would come
    // before "a" (97).
    EXPECT_TRUE(less("a", "Z"));
    EXPECT_FALSE(less("Z", "a"));
    // When one name is the beginning of the other, the shorter sorts first.
    EXPECT_TRUE(less("Hash", "hash2"));
    EXPECT_FALSE(less("hash2", "Hash"));
    EXPECT_FALSE(less("", ""));
    EXPECT_TRUE(less("", "a"));
    // Bytes above 127 sort after every ASCII letter, not before as signed chars would.
    EXPECT_TRUE(less("z", "\xC3\xA9"));
    EXPECT_FALSE(less("\xC3\xA9", "z"));
    // The border case: 127 against 128. As signed chars the second byte would be -128 and sort
    // first.
    EXPECT_TRUE(less("\x7F", "\x80"));
    EXPECT_FALSE(less("\xFF", "\xFF"));

    const EngineOptions options = optionsOn(4);
    for (const char* name : {"threads", "THREADS", "tHrEaDs", "clear hash", "OWNBOOK", "drawvalue"})
        EXPECT_NE(options.find(name), options.end()) << name;
    // Look-up forgives case and nothing else: no shortened name, no trailing space, no underscore
    // in place of a space.
    for (const char* name : {"Thread", "Threads ", "ThreadsX", "Clear_Hash", "\xC3\xA9"})
        EXPECT_EQ(options.find(name), options.end()) << name;
}

TEST(EngineOptions, SetValueAcceptsOnlyValuesOfTheOptionsKind) {
    struct Case {
        const char* name;  // in any case, as "setoption" may give it
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        // spin: a number within its range; the text itself is kept
        {"Hash", "2", false},
        {"Hash", "3", false},
        {"Hash", "4", true},
        {"hash", "128", true},
        {"HASH", "8192", true},
        {"Hash", "8193", false},
        {"Hash", "true", false},
        {"Hash", "false", false},
        {"Hash", "12abc", true},
        {"Hash", "+16", true},
        {"Hash", "-16", false},
        {"DrawValue", "-30000", true},
        {"DrawValue", "30000", true},
        {"DrawValue", "-30001", false},
        {"DrawValue", "30001", false},
        {"drawvalue", "-0", true},
        // no number at all, though atoi would read 0, which is in range
        {"Skill Level", "abc", false},
        {"Skill Level", "", false},
        {"Skill Level", "-", false},
        {"Skill Level", "+", false},
        {"DrawValue", "x12", false},
        {"Skill Level", "0", true},
        // numbers beyond 32 or 64 bits are out of range, not wrapped into it
        {"Hash", "4294967300", false},
        {"Hash", "18446744073709551680", false},
        {"DrawValue", "99999999999999999999999999", false},
        {"DrawValue", "-99999999999999999999999999", false},
        {"DrawValue", "-4294967296", false},
        {"MultiPV", "000000000000000000000000000000500", true},
        // check: exactly "true" or "false"
        {"Ponder", "on", false},
        {"Ponder", "TRUE", false},
        {"Ponder", "1", false},
        {"ponder", "true", true},
        {"Ponder", "false", true},
        {"OwnBook", "false", true},
        // button: as a check; "setoption" without a value gives "true"
        {"Clear Hash", "true", true},
        {"clear hash", "false", true},
        {"Clear Hash", "1", false},
        // string: anything but "true" or "false"
        {"Search Log Filename", "true", false},
        {"Search Log Filename", "false", false},
        {"search log filename", "games.log", true},
        {"Search Log Filename", "my search.log", true},
        {"Search Log Filename", "True", true},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case, so that a value accepted earlier cannot pass for the old
        // value of a later one.
        EngineOptions options = optionsOn(4);
        const auto it = options.find(c.name);
        ASSERT_NE(it, options.end()) << c.name;
        EngineOption& option = it->second;
        // Copies, taken before the call: option refers to the record that setValue changes.
        const std::string before = option.currentValue, defaultBefore = option.defaultValue;
        option.setValue(c.value);
        // An accepted text is stored as given, not as the number read from it: "12abc" and "+16"
        // stay as they are.
        EXPECT_EQ(option.currentValue, c.accepted ? std::string(c.value) : before) << c.name << " = " << c.value;
        EXPECT_EQ(option.defaultValue, defaultBefore) << c.name;
        // The list shows defaults and not current values, so a "usi" after a "setoption" gives the
        // same answer as before.
        EXPECT_EQ(optionListText(options), LIST_ON_FOUR_PROCESSORS) << c.name << " = " << c.value;
    }
}

TEST(EngineOptions, RefusedValueKeepsTheLastAcceptedOne) {
    EngineOptions options = optionsOn(4);
    EngineOption& hash = options.at("Hash");
    hash.setValue("256");
    // 9000 is above the maximum of 8192 and "lots" is no number. Both leave 256 in place; neither
    // brings back the default of 64.
    hash.setValue("9000");
    hash.setValue("lots");
    EXPECT_EQ(hash.currentValue, "256");
}

TEST(EngineOptions, ProcessRegistryIsFilledAtStartUp) {
    // This registry is shared by the whole process and was filled without a call from this test.
    // It follows the real machine, so Threads can be checked just against its bounds, and the list
    // at its two ends.
    EngineOptions& options = engineOptions();
    ASSERT_EQ(options.size(), 18u);
    const std::string list = optionListText(options);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(list.rfind("\noption name Use Search Log type check default false\n", 0), 0u);
    EXPECT_TRUE(list.ends_with("\noption name DrawValue type spin default 0 min -30000 max 30000"));
    const int threads = std::stoi(options.at("Threads").defaultValue);
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 12);
}
