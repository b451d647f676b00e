/*
 * Parses one word as a decimal number; digits followed by other characters still count, so "12x"
 * gives 12. On failure the value keeps what it held.
 */
#include "usi/number_words.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vek {

bool readNumber(std::istringstream& words, int32_t& value) {
    std::string word;
    if (!(words >> word)) return false;
    long long number = 0;
    // from_chars rejects a leading plus, so it is skipped here.
    const char* const first = word.data() + (word.size() > 1 && word[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, word.data() + word.size(), number);
    if (end == first || (error != std::errc() && error != std::errc::result_out_of_range)) {
        words.setstate(std::ios::failbit);
        return false;
    }
    // from_chars leaves number untouched on overflow, so the sign picks the limit.
    if (error == std::errc::result_out_of_range) number = word[0] == '-' ? INT32_MIN : INT32_MAX;
    value = int32_t(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
    return true;
}

}  // namespace vek
