// The engine's own data files, eval.bin, progress.txt and book.txt, made
// from nothing but their layouts:
// - the default set: material values and no other evaluation weight, a game
//   progress that grows with the pieces taken and the attacks on the kings,
//   and a small book;
// - a seeded random set: non-zero weights everywhere, for tests;
// - a position-coded set: every value tells its own place in the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace vek::data {

enum class DataSet { DEFAULT, RANDOM, CODED };

// The material of the default set by Ptype: pawn 1, lance 3, knight 4,
// silver 5, gold 6, bishop 8, rook 10, promoted minor pieces 6, horse 10,
// dragon 12, in thousandths. The king's value is the loader's own.
inline constexpr int16_t DEFAULT_PIECE_VALUES[16] = {0, 0,    6000, 6000, 6000, 6000, 10000, 12000,
                                                     0, 6000, 1000, 3000, 4000, 5000, 8000,  10000};

// The blend scale of the default progress.txt: three stages of ten steps.
inline constexpr int32_t DEFAULT_PROGRESS_SCALE = 61;

// The value at place `index` of the position-coded eval.bin: the index's low
// 16 bits, read as a signed number.
constexpr int16_t codedValue(uint32_t index) { return int16_t(uint16_t(index)); }

// Every value of eval.bin, in file order.
std::vector<int16_t> evalValues(DataSet set, uint32_t seed = 0);
// The file's bytes: each value little-endian, low byte first.
std::vector<uint8_t> evalFileBytes(std::span<const int16_t> values);
// The text of progress.txt: 19 blocks of decimal integers, one a line.
std::string progressText(DataSet set, uint32_t seed = 0);
// The text of book.txt, the same in every set.
std::string bookText();

// Writes eval.bin, progress.txt and book.txt into the directory (made when
// missing). A file already there is kept unless `replace`. Says on `log`
// what it wrote or kept; false, with the reason, when a file could not be
// written.
bool writeDataSet(const std::filesystem::path& directory, DataSet set, uint32_t seed, bool replace, std::ostream& log);

}  // namespace vek::data
