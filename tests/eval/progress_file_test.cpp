// progress.txt: a file whose every value tells its own place, read into
// every table as its layout says; malformed files refused, leaving the
// tables as they were.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/piece.h"
#include "board/tables.h"
#include "eval/evaluation_tables.h"
#include "eval/progress_file.h"
#include "eval/progress_tables.h"

using namespace vek;

namespace {

// The file's blocks, in file order: where each starts.
enum Block { W1, W2, W3, W4, W5, W6, W7, W8, HAND, DANGER_BASE, AREA, DANGER_FILE, DANGER_RANK, PIECE_KING, THREAT,
             FACING, ZONE, PRESENCE, SCALE, BLOCKS };
// Entry counts in the order of Block, so the two must change together. They add up to 288,501, the
// number of values in the file, with the scale as the last one. W5 to W8 are nine count rows of 25
// or 225 entries.
constexpr int SIZES[BLOCKS] = {25, 225, 225, 25, 225, 225, 2025, 2025, 40, 1125, 75, 5625, 10125, 4284, 262144,
                               10, 16, 56, 1};

// Sums the sizes of the blocks before b: HAND starts at 5000, after W1 to W8, so coded(HAND, 0) is
// 5001. As no two places share a value, a table entry read from the wrong place shows up.
int start(Block b) {
    int offset = 0;
    for (int i = 0; i < b; ++i) offset += SIZES[i];
    return offset;
}

// The position-coded file: value i + 1 at place i.
int64_t coded(Block b, int i) { return start(b) + i + 1; }

std::vector<std::string> codedValues() {
    std::vector<std::string> values;
    for (int i = 0; i < PROGRESS_FILE_VALUE_COUNT; ++i) values.push_back(std::to_string(i + 1));
    return values;
}

// Compares raw bytes, so that a single stray entry in any member is noticed. progressMax lies
// outside progressTables and is checked by itself.
bool tablesAreZero() {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&evalTables().progressTables);
    return evalTables().progressMax == 0 &&
           std::all_of(bytes, bytes + sizeof evalTables().progressTables, [](unsigned char b) { return b == 0; });
}

class ProgressFile : public ::testing::Test {
protected:
    // The tables are shared by the whole process and a successful load is remembered, so without
    // clearing, a test could pass on what an earlier one had loaded.
    void SetUp() override {
        clearEvaluationTables();
        std::string pattern = (std::filesystem::temp_directory_path() / "kettrel-progress-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp has replaced the X's inside pattern, so the name is only usable from here on.
        dir = pattern;
    }
    void TearDown() override {
        clearEvaluationTables();
        std::filesystem::remove_all(dir);
    }

    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned. An existing file of that name is replaced.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // The separator also follows the last value; the malformed cases that cut the text's end rely
    // on that.
    static std::string join(const std::vector<std::string>& values, const char* separator = "\n") {
        std::string text;
        for (const std::string& v : values) text += v + separator;
        return text;
    }
    // Loads and returns the result with what went to the error stream.
    static bool load(const std::string& path, std::string& errors) {
        testing::internal::CaptureStderr();
        const bool loaded = loadProgressFile(path);
        errors = testing::internal::GetCapturedStderr();
        return loaded;
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(ProgressFile, EveryTableAsTheLayoutSays) {
    std::string errors;
    ASSERT_TRUE(load(write("progress.txt", join(codedValues())), errors));
    EXPECT_EQ(errors, "");
    const ProgressTables& t = evalTables().progressTables;

    for (int i = 0; i < 40; ++i) EXPECT_EQ(t.handPieceWeights[i], coded(HAND, i));
    for (int i = 0; i < 75; ++i) EXPECT_EQ(t.kingAreaDiffWeights[i], coded(AREA, i));
    for (int i = 0; i < 4284; ++i) ASSERT_EQ(t.progressPieceKingWeights[i], coded(PIECE_KING, i));
    for (int i = 0; i < 10125; ++i) ASSERT_EQ(t.dangerRankWeights[i], coded(DANGER_RANK, i));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t.zoneControlWeights[i], coded(ZONE, i));
    // The base weight of a danger code is folded into each of its five file entries and not into
    // the rank entries, so a term that adds one file and one rank entry counts it once. For d = 1,
    // f = 0 that is 6246 + 5042 = 11288.
    for (int d = 0; d < DANGER_CODES; ++d)
        for (int f = 0; f < 5; ++f)
            ASSERT_EQ(t.dangerFileWeights[5 * d + f], coded(DANGER_FILE, 5 * d + f) + coded(DANGER_BASE, d));
    // The lower triangle takes the upper one's values.
    for (int i = 0; i < THREAT_CODES; ++i)
        for (int j = 0; j < THREAT_CODES; ++j)
            ASSERT_EQ(t.threatPairWeights[threatPairIndex(i, j)],
                      coded(THREAT, THREAT_CODES * std::min(i, j) + std::max(i, j)));
    EXPECT_EQ(t.facingPawnWeights[0], coded(FACING, 0));
    // Entries from 1 on are running sums, and entry 0 stands apart from them: k = 2 gives 288420 +
    // 288421, without the 288419 of entry 0.
    for (int k = 1; k < 10; ++k) {
        int64_t sum = 0;
        for (int i = 1; i <= k; ++i) sum += coded(FACING, i);
        EXPECT_EQ(t.facingPawnWeights[k], sum) << k;
    }
    // By the kinds held, in the order rook, bishop, gold, silver, knight, lance, pawn.
    EXPECT_EQ(t.handPresenceValues[0], 0);
    // Each kind held adds one weight: the row of eight is the number of kinds already met in that
    // order, the column is the kind less 8. In 66 = 64 + 2 the rook comes first (row 0, column 7)
    // and the pawn second (row 1, column 2), although five kinds lie between them.
    EXPECT_EQ(t.handPresenceValues[66], coded(PRESENCE, 7) + coded(PRESENCE, 8 + 2)) << "a rook and pawns";
    EXPECT_EQ(t.handPresenceValues[127], coded(PRESENCE, 7) + coded(PRESENCE, 8 + 6) + coded(PRESENCE, 16 + 1) +
                                             coded(PRESENCE, 24 + 5) + coded(PRESENCE, 32 + 4) +
                                             coded(PRESENCE, 40 + 3) + coded(PRESENCE, 48 + 2));
    EXPECT_EQ(t.handPresenceValues[1 << (KNIGHT - 9)], coded(PRESENCE, KNIGHT - 8));

    // The king window, from the king square K and each window square W.
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            // The window is centred on AREA_CENTRE, not on the king, so near an edge the king is
            // off centre: for a king on 1i the centre is 3h, and dx reaches -4.
            const int centre = AREA_CENTRE[makeSquare(x, y)];
            for (int k = 0; k < KING_WINDOW_SQUARES; ++k) {
                const int wx = fileOf(centre) + k / 3 - 2, wy = rankOf(centre) + k % 3 - 1;
                // Files are folded about file 5, the offset changing sign with the king's side:
                // king file 9 with window file 8 gives xp = -1, folded = 1, the same as king file
                // 1 with window file 2.
                const int dx = x - wx, dy = y - wy, xp = x <= 5 ? dx : -dx, folded = std::min(x, 10 - x);
                const int i1 = 5 * std::abs(dx) + dy + 2;
                const int i2 = 25 * (xp + 4) + 5 * (dy + 2) + folded - 1;
                // The same three coordinates as i2, but with the rank offset outermost: W8 is laid
                // out differently from W2. For king 1i and square 2h, i2 is 90 and i2b is 150.
                const int i2b = 45 * (dy + 2) + 5 * (xp + 4) + folded - 1;
                const int i3 = 45 * std::abs(dx) + 9 * (dy + 2) + y - 1;
                for (int c = 0; c <= 10; ++c) {
                    // The count tables have rows 0 to 8 only, while the linear part goes on
                    // growing: a count of 10 takes ten times the W1, W2 and W3 weights but row 8
                    // of W5, W7 and W8.
                    const int m = std::min(c, 8);
                    const int32_t* entry = t.kingWindowValues[(x - 1) * 9 + y - 1][k];
                    ASSERT_EQ(entry[c], c * (coded(W1, i1) + coded(W2, i2) + coded(W3, i3)) + coded(W5, 25 * m + i1) +
                                            coded(W7, 225 * m + i3) + coded(W8, 225 * m + i2b))
                        << x << y << " " << k << " " << c;
                    ASSERT_EQ(entry[11 + c], c * coded(W4, i1) + coded(W6, 25 * m + i1)) << x << y << " " << k << " " << c;
                }
            }
        }
    // 288,501 keeps a remainder of 0 or 1 by 6.
    EXPECT_EQ(evalTables().progressMax, 288499);
}

// The scale is lowered to the nearest value that qualifies: 100, 99 and 98 leave 4, 3 and 2, so
// 100 becomes 97, while 96 and 7 stay.
TEST_F(ProgressFile, TheScaleKeepsARemainderOfZeroOrOneBySix) {
    std::vector<std::string> values = codedValues();
    for (auto [last, scale] : {std::pair{100, 97}, {96, 96}, {7, 7}, {6, 6}}) {
        clearEvaluationTables();
        values.back() = std::to_string(last);
        std::string errors;
        ASSERT_TRUE(load(write("progress.txt", join(values)), errors)) << last;
        EXPECT_EQ(evalTables().progressMax, scale) << last;
    }
}

TEST_F(ProgressFile, MalformedFilesAreRefused) {
    const std::vector<std::string> good = codedValues();
    // Works on a copy, so each case differs from the good file in one value.
    auto changed = [&](int place, const std::string& value) {
        std::vector<std::string> values = good;
        values[place] = value;
        return join(values);
    };
    // Ends in a space. The short case therefore searches back from the last digit, to drop the
    // whole final value and not just the separator.
    const std::string whole = join(good, " ");
    const struct {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"empty", "", false},
        {"short", whole.substr(0, whole.rfind(' ', whole.size() - 2) + 1), false},
        {"non-numeric", changed(1000, "x"), false},
        {"a fraction", changed(1000, "1.5"), false},
        {"beyond 32 bits", changed(1000, "99999999999"), false},
        {"scale 5", changed(PROGRESS_FILE_VALUE_COUNT - 1, "5"), false},
        {"negative scale", changed(PROGRESS_FILE_VALUE_COUNT - 1, "-2147483648"), false},
        // Representable, but 703 such pairs of threatened pieces overflow the progress.
        {"weights that could overflow", changed(start(THREAT) + THREAT_CODES * 32 + 33, "2147483647"), false},
        {"no final line end", whole.substr(0, whole.size() - 1), true},
        {"values beyond the last", whole + "1 2 x", true},
    };
    // One file name serves all cases, and the clearing makes each load read it anew.
    for (const auto& c : cases) {
        clearEvaluationTables();
        const std::string path = write("progress.txt", c.text);
        std::string errors;
        EXPECT_EQ(load(path, errors), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(errors, "") << c.name;
            EXPECT_EQ(evalTables().progressMax, 288499) << c.name;
        } else {
            EXPECT_EQ(errors, "Failed to load NewProgress data from file " + path + "\n") << c.name;
            EXPECT_TRUE(tablesAreZero()) << c.name;
        }
    }
    // The last case loaded successfully; without clearing, the missing file would be reported as
    // loaded.
    clearEvaluationTables();
    std::string errors;
    const std::string missing = (dir / "missing.txt").string();
    EXPECT_FALSE(load(missing, errors));
    EXPECT_EQ(errors, "Failed to load NewProgress data from file " + missing + "\n");
}

TEST_F(ProgressFile, LoadsOncePerProcessAndTriesAgainAfterAFailure) {
    std::string errors;
    const std::string path = write("progress.txt", "1 2 3\n");
    EXPECT_FALSE(load(path, errors));
    // No clearing between the loads here: the failed one must not count as loaded, and the good
    // one must, so that the third succeeds with the file gone.
    write("progress.txt", join(codedValues()));
    EXPECT_TRUE(load(path, errors));
    std::filesystem::remove(path);
    EXPECT_TRUE(load(path, errors)) << "loaded already";
    EXPECT_EQ(errors, "");
}
