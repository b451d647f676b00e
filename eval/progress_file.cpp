#include "eval/progress_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "board/piece.h"
#include "board/types.h"
#include "eval/evaluation_tables.h"
#include "eval/progress_tables.h"

namespace vek {

namespace {

bool progressDataLoaded = false;

// The blocks of the file, in file order.
enum Block {
    WINDOW_SLOPE,             // opponent half: [file distance][rank offset]
    WINDOW_SLOPE_BY_FILE,     // opponent half: [file offset][rank offset][folded king file]
    WINDOW_SLOPE_BY_RANK,     // opponent half: [file distance][rank offset][king rank]
    WINDOW_OWN_SLOPE,         // own half: [file distance][rank offset]
    WINDOW_COUNTS,            // opponent half: [count][file distance][rank offset]
    WINDOW_OWN_COUNTS,        // own half: the same
    WINDOW_COUNTS_BY_RANK,    // opponent half: [count][file distance][rank offset][king rank]
    WINDOW_COUNTS_BY_FILE,    // opponent half: [count][rank offset][file offset][folded king file]
    HAND_PIECE_WEIGHTS,
    DANGER_BASE,              // by danger code, added to every folded file
    KING_AREA_DIFFERENCES,
    DANGER_FILES,
    DANGER_RANKS,
    PIECE_KING_WEIGHTS,
    THREAT_PAIRS,
    FACING_PAWNS,             // entry 0, then the value of each further file
    ZONE_CONTROL,
    HAND_PRESENCE,            // [position in the hand order][basic kind - 8]
    SCALE,
    BLOCK_COUNT
};

constexpr int BLOCK_SIZES[BLOCK_COUNT] = {25,   225,   225,  25,     225, 225, 2025, 2025, 40, 1125,
                                          75,   5625,  10125, 4284, 262144, 10, 16,   56,   1};

constexpr auto BLOCK_OFFSETS = [] {
    std::array<int, BLOCK_COUNT + 1> offsets{};
    for (int b = 0; b < BLOCK_COUNT; ++b) offsets[b + 1] = offsets[b] + BLOCK_SIZES[b];
    return offsets;
}();
static_assert(BLOCK_OFFSETS[BLOCK_COUNT] == PROGRESS_FILE_VALUE_COUNT);

class FileValues {
public:
    explicit FileValues(const std::vector<int32_t>& values) : values(values) {}
    // Value i of a block, widened so that every sum below is exact.
    int64_t operator()(Block b, int i) const { return values[BLOCK_OFFSETS[b] + i]; }
    const int32_t* block(Block b) const { return values.data() + BLOCK_OFFSETS[b]; }

private:
    const std::vector<int32_t>& values;
};

bool readValues(const std::string& path, std::vector<int32_t>& values) {
    std::ifstream in(path);
    if (!in) return false;
    // Only a failed read counts: a last value without a line end after it
    // leaves the stream at its end, which is not a failure.
    for (int32_t& v : values)
        if (!(in >> v)) return false;
    return true;
}

// Over a span rather than an indexed range of an array: ThreadSanitizer's
// build of the indexed loop made GCC 12 report a read beyond the tables.
int64_t largestMagnitude(std::span<const int32_t> table) {
    int64_t largest = 0;
    for (const int32_t v : table) largest = std::max(largest, std::abs(int64_t(v)));
    return largest;
}

// Derives every table in 64 bits. The derived tables and every term the
// estimate sums over a position must fit in 32 bits, as must their total:
// a file whose weights could break that is refused (false).
class Derivation {
public:
    Derivation(const FileValues& v, ProgressTables& t) : v(v), t(t) {}

    bool run(int32_t& scale) {
        copy<HAND_PIECE_WEIGHTS>(t.handPieceWeights);
        copy<KING_AREA_DIFFERENCES>(t.kingAreaDiffWeights);
        copy<DANGER_RANKS>(t.dangerRankWeights);
        copy<PIECE_KING_WEIGHTS>(t.progressPieceKingWeights);
        copy<ZONE_CONTROL>(t.zoneControlWeights);
        deriveKingWindowValues();
        deriveDangerFileWeights();
        deriveThreatPairWeights();
        deriveFacingPawnWeights();
        deriveHandPresenceValues();

        // Keeps a remainder of 0 or 1 by 6, so that the three bands of the
        // blend are equal. Below 6 every band would be empty.
        const int64_t last = v(SCALE, 0);
        if (last < 6) return false;
        scale = int32_t(std::min(last, 6 * (last / 6) + 1));
        return largestProgress() <= std::numeric_limits<int32_t>::max();
    }

private:
    template <Block B, std::size_t N>
    void copy(int32_t (&table)[N]) {
        static_assert(BLOCK_SIZES[B] == N);
        std::memcpy(table, v.block(B), sizeof table);
    }

    // Stores a derived value; one out of 32-bit range is caught by the bound.
    static void store(int32_t& entry, int64_t value, int64_t& largest) {
        entry = int32_t(value);
        largest = std::max(largest, std::abs(value));
    }

    void deriveKingWindowValues() {
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y) {
                const int centreFile = std::clamp(x, 3, 7), centreRank = std::clamp(y, 2, 8);
                const int foldedKingFile = std::min(x, 10 - x);
                for (int a = -2; a <= 2; ++a)
                    for (int b = -1; b <= 1; ++b) {
                        const int dx = x - (centreFile + a), dy = y - (centreRank + b);
                        const int xp = x <= 5 ? dx : -dx;  // the file offset as if the king were on files 1..5
                        const int i1 = 5 * std::abs(dx) + dy + 2;
                        const int i2 = 25 * (xp + 4) + 5 * (dy + 2) + foldedKingFile - 1;
                        const int i2b = 45 * (dy + 2) + 5 * (xp + 4) + foldedKingFile - 1;
                        const int i3 = 45 * std::abs(dx) + 9 * (dy + 2) + y - 1;
                        const int64_t slope = v(WINDOW_SLOPE, i1) + v(WINDOW_SLOPE_BY_FILE, i2) +
                                              v(WINDOW_SLOPE_BY_RANK, i3);
                        int32_t* entry = t.kingWindowValues[(x - 1) * 9 + (y - 1)][3 * (a + 2) + (b + 1)];
                        for (int c = 0; c < KING_WINDOW_COUNTS; ++c) {
                            // Counts 9 and 10 reuse the row of count 8 and grow by the slope only.
                            const int m = std::min(c, 8);
                            store(entry[c],
                                  c * slope + v(WINDOW_COUNTS, 25 * m + i1) + v(WINDOW_COUNTS_BY_RANK, 225 * m + i3) +
                                      v(WINDOW_COUNTS_BY_FILE, 225 * m + i2b),
                                  largestOpponentWindow);
                            store(entry[KING_WINDOW_COUNTS + c],
                                  c * v(WINDOW_OWN_SLOPE, i1) + v(WINDOW_OWN_COUNTS, 25 * m + i1), largestOwnWindow);
                        }
                    }
            }
    }

    void deriveDangerFileWeights() {
        for (int d = 0; d < DANGER_CODES; ++d)
            for (int f = 0; f < 5; ++f)
                store(t.dangerFileWeights[5 * d + f], v(DANGER_FILES, 5 * d + f) + v(DANGER_BASE, d), largestDangerFile);
    }

    void deriveThreatPairWeights() {
        copy<THREAT_PAIRS>(t.threatPairWeights);
        for (int i = 0; i < THREAT_CODES; ++i)
            for (int j = i + 1; j < THREAT_CODES; ++j)
                t.threatPairWeights[threatPairIndex(j, i)] = t.threatPairWeights[threatPairIndex(i, j)];
    }

    void deriveFacingPawnWeights() {
        store(t.facingPawnWeights[0], v(FACING_PAWNS, 0), largestFacingPawns);
        int64_t sum = 0;
        for (int k = 1; k < 10; ++k) store(t.facingPawnWeights[k], sum += v(FACING_PAWNS, k), largestFacingPawns);
    }

    void deriveHandPresenceValues() {
        for (int j = 0; j < 128; ++j) {
            int64_t value = 0;
            int position = 0;
            for (Ptype kind : HAND_PTYPE_ORDER)
                if (j & (1 << (kind - 9))) value += v(HAND_PRESENCE, 8 * position++ + (kind - 8));
            store(t.handPresenceValues[j], value, largestHandPresence);
        }
    }

    // The most any position could make of the five terms together: every
    // term is a sum of table entries, so bounding each entry bounds them all
    // and every partial sum.
    int64_t largestProgress() const {
        int64_t handPieces = 0;
        for (int32_t w : t.handPieceWeights) handPieces += std::abs(int64_t(w));
        constexpr int pieces = PIECE_COUNT - 2;  // kings excluded
        constexpr int pairs = pieces * (pieces - 1) / 2;
        constexpr int zoneSquares = 9;
        const int64_t common = 2 * handPieces  // each entry at most once per hand
                               + largestFacingPawns + 2 * largestHandPresence +
                               pieces * largestMagnitude(std::span(t.threatPairWeights).first(THREAT_CODES)) +
                               pairs * largestMagnitude(t.threatPairWeights) +
                               2 * zoneSquares * largestMagnitude(t.zoneControlWeights);
        const int64_t kingArea = KING_WINDOW_SQUARES * (largestOpponentWindow + largestOwnWindow) +
                                 25 * largestMagnitude(t.kingAreaDiffWeights) +
                                 pieces * largestMagnitude(t.progressPieceKingWeights);
        const int64_t kingDanger = largestDangerFile + largestMagnitude(t.dangerRankWeights);
        return common + 2 * (kingArea + kingDanger);
    }

    const FileValues& v;
    ProgressTables& t;
    int64_t largestOpponentWindow = 0, largestOwnWindow = 0, largestDangerFile = 0, largestFacingPawns = 0,
            largestHandPresence = 0;
};

}  // namespace

void forgetProgressDataLoaded() { progressDataLoaded = false; }

bool loadProgressFile(const std::string& path) {
    if (progressDataLoaded) return true;
    // Read and derived aside, so that a refused file leaves the tables as
    // they were: a later attempt then starts from the same tables.
    std::vector<int32_t> values(PROGRESS_FILE_VALUE_COUNT);
    auto tables = std::make_unique<ProgressTables>();
    int32_t scale = 0;
    if (readValues(path, values) && Derivation(FileValues(values), *tables).run(scale)) {
        evalTables().progressTables = *tables;
        evalTables().progressMax = scale;
        progressDataLoaded = true;
    } else {
        std::cerr << "Failed to load NewProgress data from file " << path << std::endl;
    }
    return progressDataLoaded;
}

}  // namespace vek
