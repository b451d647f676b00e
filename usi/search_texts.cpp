#include "usi/search_texts.h"

#include <algorithm>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string_view>

#include "board/move_text.h"
#include "search/search_flags.h"

namespace vek {

namespace {

// Scores beyond this size are shown as mates, not in pawns.
constexpr int SHOWN_AS_MATE = 29799;

// The log's PV column: continuation lines start under the first move.
constexpr int LOG_PV_INDENT = 28;
// Counts the space after each move, so ten four-character moves use 50 columns and an eleventh
// starts a new line.
constexpr int LOG_PV_WIDTH = 52;

void appendPart(std::string& text, std::string_view part) { text += part; }
template <std::integral Number>
void appendPart(std::string& text, Number number) {
    text += std::to_string(number);
}

// The parts one after the other, numbers in decimal. Appended rather than
// added up: GCC 12 takes "literal" + std::to_string(...) for an overlapping
// copy (a false -Wrestrict) on 32-bit targets.
template <typename... Parts>
std::string joined(const Parts&... parts) {
    std::string text;
    (appendPart(text, parts), ...);
    return text;
}

std::string logScoreText(int score) {
    if (score > SHOWN_AS_MATE) return joined("#", (SCORE_INFINITE - score) / 2);
    if (score < -SHOWN_AS_MATE) return joined("-#", (score + SCORE_MATE) / 2);
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", double(float(score) / 128.0f));
    return text;
}

// 3725000 ms gives "1:02:05" and 65000 ms gives "01:05". setw holds for one item only, so it is
// repeated for each field.
std::string logTimeText(int64_t ms) {
    const int64_t hours = ms / 3600000, minutes = ms % 3600000 / 60000, seconds = ms % 60000 / 1000;
    std::ostringstream text;
    text << std::setfill('0');
    if (hours != 0) text << hours << ':';
    text << std::setw(2) << minutes << ':' << std::setw(2) << seconds;
    return text.str();
}

}  // namespace

std::string scoreToUsi(int score) {
    return joined("cp ", std::abs(score) <= SHOWN_AS_MATE ? score / 2 : score);
}

int32_t nodesPerSecond(uint64_t nodes, int64_t elapsedMs) {
    constexpr uint64_t MOST = uint64_t(std::numeric_limits<int32_t>::max());
    if (elapsedMs <= 0) return 0;
    // Nodes per millisecond first, then the rest, so that no product
    // overflows (the rest's only for times beyond any real one).
    const uint64_t ms = uint64_t(elapsedMs), perMs = nodes / ms, rest = nodes % ms;
    if (perMs > MOST / 1000) return int32_t(MOST);
    const uint64_t restRate = ms <= UINT64_MAX / 1000 ? rest * 1000 / ms : rest / (ms / 1000);
    return int32_t(std::min(perMs * 1000 + restRate, MOST));
}

std::string speedToUsi(uint64_t nodes) {
    const int64_t elapsed = searchElapsed();
    return joined(" nodes ", nodes, " nps ", nodesPerSecond(nodes, elapsed), " time ", elapsed < 1 ? 1 : elapsed);
}

std::string pvInfoLine(const RootCandidate& c, const SearchPosition& position, int depth, int selectiveDepth, int alpha,
                       int beta, int pvIndex) {
    std::string line = joined("info depth ", depth, " seldepth ", selectiveDepth, " multipv ", pvIndex + 1, " score ",
                              scoreToUsi(c.score));
    if (c.score >= beta)
        line += " lowerbound";
    else if (c.score <= alpha)
        line += " upperbound";
    line += speedToUsi(position.nodes) + " pv ";
    for (const Move* m = c.pv; *m != MOVE_NONE; ++m) line += protocolMoveText(*m) + " ";
    return line;
}

std::string searchLogPvLine(const SearchPosition& position, int depth, int score, int64_t elapsedMs, const Move* pv) {
    std::ostringstream line;
    // The widths 2, 8 and 8 plus the 10 characters of the node field add up to LOG_PV_INDENT, so
    // they must change together.
    line << std::setw(2) << depth << std::setw(8) << logScoreText(score) << std::setw(8) << logTimeText(elapsedMs);
    const uint64_t n = position.nodes;
    // Larger counts are truncated, not rounded: 1234567 is shown as 1234K.
    if (n <= 999999)
        line << std::setw(8) << n << "  ";
    else if (n <= 999999999)
        line << std::setw(7) << n / 1000 << "K  ";
    else
        line << std::setw(7) << n / 1000000 << "M  ";
    size_t column = 0;
    for (const Move* m = pv; *m != MOVE_NONE; ++m) {
        const std::string text = protocolMoveText(*m);
        column += text.size() + 1;
        if (column > LOG_PV_WIDTH) {
            line << '\n' << std::string(LOG_PV_INDENT, ' ');
            column = text.size() + 1;
        }
        line << text << ' ';
    }
    return line.str();
}

}  // namespace vek
