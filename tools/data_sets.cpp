/*
 * Builds the contents of the three data files in memory and writes them into a directory.
 * writeDataSet drives it: it hands writeFile a function for each file, which is called only once
 * it is settled that the file will be written, so a kept file costs no generation. Evaluation
 * numbers go through evalValues and then evalFileBytes, while progressText walks a table of block
 * sizes in file order. The generators share no state: each random one starts its own sequence from
 * the seed, so a file's content does not depend on whether another was written or kept.
 */
#include "tools/data_sets.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <system_error>

#include "board/piece.h"
#include "board/types.h"
#include "eval/eval_blocks.h"

namespace vek::data {

namespace {

// Seeded values in -3000..3000, small enough that no sum of the evaluation
// or of the progress estimate comes near 32 bits.
class RandomValues {
public:
    explicit RandomValues(uint32_t seed) : state(seed) {}
    // The state moves on before it is mixed, so seed 0 works like any other. The arithmetic is
    // unsigned and wraps by definition, which gives the same sequence on every platform.
    int32_t next() {
        uint64_t z = state += 0x9e3779b97f4a7c15ull;  // splitmix64
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        // The remainder is taken while the value is unsigned, giving 0 to 6000, so the cast cannot
        // overflow.
        return int32_t((z ^ (z >> 31)) % 6001) - 3000;
    }

private:
    uint64_t state;
};

// progress.txt's blocks in file order, with the ones the default set fills.
enum ProgressBlock { HAND_PIECES = 8, DANGER_BASE = 9, PIECE_KING = 13, SCALE = 18, PROGRESS_BLOCK_COUNT = 19 };
// ProgressBlock indexes this table, so adding or moving a block means renumbering the enumerators.
// The sizes are also what the index arithmetic in defaultProgressValue relies on: 1125 is 5 * 5 *
// 5 * 3 * 3, and 4284 is 2 * 14 * 9 * 17.
constexpr int PROGRESS_BLOCK_SIZES[PROGRESS_BLOCK_COUNT] = {25,   225,  225,   25,   225,    225, 2025,
                                                            2025, 40,   1125,  75,   5625,   10125, 4284,
                                                            262144, 10, 16,    56,   1};

// The default progress: each piece in a hand (pawns 2, bishops and rooks 6,
// the others 4), each opponent piece close to a king (2), and each strong
// opponent piece reaching a king's area or held against it (2).
int32_t defaultProgressValue(int block, int i) {
    switch (block) {
        case HAND_PIECES: {
            const int kind = PIECE_KIND_BY_NUMBER[i];
            return kind == KING ? 0 : kind == PAWN ? 2 : kind == BISHOP || kind == ROOK ? 6 : 4;
        }
        case DANGER_BASE: {
            // The danger code counts promoted pieces, silvers, golds, bishops and rooks.
            const int strong = i % 5 + i / 5 % 5 + i / 25 % 5 + i / 125 % 3 + i / 375;
            return 2 * strong;
        }
        case PIECE_KING: {
            // [opponent, own][kind - 2][file distance][ranks in front of the king + 8]
            if (i >= 2142 || i / 153 + 2 == KING) return 0;
            // Place 26 within a kind's 153 is file distance 1 and rank 9 - 8 = 1, so it gets 2;
            // place 51 is file distance 3 and gets 0.
            const int fileDistance = i % 153 / 17, ranksInFront = i % 17 - 8;
            return fileDistance <= 2 && ranksInFront >= -2 && ranksInFront <= 3 ? 2 : 0;
        }
        case SCALE:
            return DEFAULT_PROGRESS_SCALE;
        default:
            return 0;
    }
}

// Returns true for a kept file as well as a written one, so false means a failure, with its reason
// on the log.
bool writeFile(const std::filesystem::path& path, const std::function<std::string()>& content, bool replace,
               std::ostream& log) {
    std::error_code error;
    if (!replace && std::filesystem::exists(path, error)) {
        log << "kept " << path.string() << std::endl;
        return true;
    }
    // Written aside and renamed, so that an interrupted run leaves no cut file.
    const std::filesystem::path part = path.string() + ".part";
    {
        // The inner scope closes the stream before the rename. Binary mode keeps bytes and line
        // ends as they are on every platform, and the flush brings out a late write error while
        // the old file is still in place.
        std::ofstream out(part, std::ios::binary);
        const std::string text = content();
        if (!out.write(text.data(), std::streamsize(text.size())) || !out.flush()) {
            log << "cannot write " << part.string() << std::endl;
            return false;
        }
    }
    std::filesystem::rename(part, path, error);
    if (error) {
        log << "cannot write " << path.string() << ": " << error.message() << std::endl;
        return false;
    }
    log << "wrote " << path.string() << std::endl;
    return true;
}

}  // namespace

std::vector<int16_t> evalValues(DataSet set, uint32_t seed) {
    // The vector starts as all zeros, so the default set only has to fill the piece values at the
    // front.
    std::vector<int16_t> values(EVAL_FILE_VALUE_COUNT);
    switch (set) {
        case DataSet::DEFAULT:
            std::copy(std::begin(DEFAULT_PIECE_VALUES), std::end(DEFAULT_PIECE_VALUES), values.begin());
            break;
        case DataSet::RANDOM: {
            RandomValues random(seed);
            for (int16_t& v : values) v = int16_t(random.next());
            break;
        }
        case DataSet::CODED:
            // The values wrap with 16 bits: place 32768 holds -32768 and place 65536 holds 0
            // again, so a value tells its place only modulo 65536.
            for (uint32_t i = 0; i < values.size(); ++i) values[i] = codedValue(i);
            break;
    }
    return values;
}

std::vector<uint8_t> evalFileBytes(std::span<const int16_t> values) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * values.size());
    // Going through uint16_t splits the bit pattern the same way whatever the host's byte order:
    // -2 is 0xFFFE and becomes FE, FF.
    for (int16_t v : values) {
        bytes.push_back(uint8_t(uint16_t(v)));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return bytes;
}

std::string progressText(DataSet set, uint32_t seed) {
    RandomValues random(seed);
    std::string text;
    // Runs on across the blocks while i restarts in each, so the coded set counts from 1 to 288501
    // through the whole file.
    int place = 0;
    for (int block = 0; block < PROGRESS_BLOCK_COUNT; ++block)
        for (int i = 0; i < PROGRESS_BLOCK_SIZES[block]; ++i, ++place) {
            int32_t v = 0;
            switch (set) {
                case DataSet::DEFAULT: v = defaultProgressValue(block, i); break;
                // The scale is fixed instead of drawn, since next() can return zero or a negative
                // number.
                case DataSet::RANDOM: v = block == SCALE ? 97 : random.next(); break;
                case DataSet::CODED: v = place + 1; break;
            }
            text += std::to_string(v);
            text += '\n';
        }
    return text;
}

std::string bookText() {
    // Each line is a position, a colon and its moves with their weights. The two sfen lines are
    // the positions after 7g7f and 2g2f, so changing a move in the first line calls for a new
    // reply line.
    return "startpos:7g7f 60,2g2f 40\n"
           "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL w - 1:3c3d 60,8c8d 40\n"
           "sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/7P1/PPPPPPP1P/1B5R1/LNSGKGSNL w - 1:8c8d 60,3c3d 40\n";
}

bool writeDataSet(const std::filesystem::path& directory, DataSet set, uint32_t seed, bool replace,
                  std::ostream& log) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // The error code is tested rather than the return value, which is also false when the
    // directory already exists.
    if (error) {
        log << "cannot make " << directory.string() << ": " << error.message() << std::endl;
        return false;
    }
    auto evalBin = [&] {
        const std::vector<uint8_t> bytes = evalFileBytes(evalValues(set, seed));
        return std::string(bytes.begin(), bytes.end());
    };
    // The first failure stops the chain: later files are not tried, and those already written
    // stay. The lambdas capture by reference, which holds because writeFile calls them before it
    // returns.
    return writeFile(directory / "eval.bin", evalBin, replace, log) &&
           writeFile(directory / "progress.txt", [&] { return progressText(set, seed); }, replace, log) &&
           writeFile(directory / "book.txt", bookText, replace, log);
}

}  // namespace vek::data
