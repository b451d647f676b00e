#include "eval/eval_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>

#include "eval/eval_blocks.h"
#include "eval/evaluation_tables.h"
#include "eval/king_escape.h"
#include "eval/king_relative.h"
#include "eval/pawn_files.h"
#include "eval/piece_counts.h"
#include "eval/progress_file.h"
#include "eval/weight_file_reader.h"

namespace vek {

namespace {

// Serialises whole loads: a caller never sees a half-finished load as done.
std::mutex evalLoadMutex;
// Read and written only under the lock.
bool evalDataLoaded = false;

// The set-ups and copies that follow the last block, in this order: each
// reads tables that the blocks (or an earlier one of them) filled.
void setUpTablesAfterLastBlock() {
    setUpPieceCountTables();
    setUpPawnFileTables();
    setUpKingEscapeTables();
    copyGoldTables();
    EvalTables& tables = evalTables();
    std::copy(std::begin(tables.silverPawnThreatWeights), std::end(tables.silverPawnThreatWeights),
              tables.silverPawnThreatTable);
    std::copy(std::begin(tables.silverRetreatWeights), std::end(tables.silverRetreatWeights),
              tables.silverRetreatTable);
    setUpPieceKingTables();
    setUpPinnedPieceTable();
}

// Fills every table in file order; true when the data lasted to the end.
bool readEvalTables(WeightFileReader& reader) {
    const std::span<const EvalBlock> blocks = evalBlocks();
    for (const EvalBlockStep& step : evalFileOrder()) loadEvalBlock(reader, blocks[step.row], step.stage);
    setUpTablesAfterLastBlock();
    return !reader.exhausted;
}

// The count that a short file reports: the values it holds for the first two
// blocks, and the full size of every other block.
uint32_t shortFileCount(std::size_t values) {
    const std::span<const EvalBlock> blocks = evalBlocks();
    const std::size_t first = blocks[0].size, second = blocks[1].size;
    const std::size_t read = std::min(values, first + second);
    return uint32_t(read + (EVAL_FILE_VALUE_COUNT - first - second));
}

// Checks the length before a table is touched, then fills them all from the
// source, which holds that many bytes. Bytes beyond the layout are never read.
bool loadChecked(std::streambuf& source, std::uintmax_t size, const std::string& path) {
    if (size == 0) {
        std::cerr << "file " << path << std::endl;
        return false;
    }
    if (size < EVAL_FILE_BYTES) {
        // A lone last byte is no value: an odd length is running out of data.
        std::cerr << "Failed to load OpenMidEndingEval data " << ' ' << shortFileCount(std::size_t(size / 2))
                  << std::endl;
        return false;
    }
    WeightFileReader reader(source);
    evalDataLoaded = readEvalTables(reader);
    // Only a file cut short while it is read still runs out here.
    if (!evalDataLoaded)
        std::cerr << "Failed to load OpenMidEndingEval data " << ' ' << shortFileCount(reader.valuesRead)
                  << std::endl;
    return evalDataLoaded;
}

// The size of a regular file, or 0 for anything that cannot be read as one
// (missing, a directory, a device).
std::uintmax_t regularFileSize(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

bool loadEvalFile(const std::string& path) {
    const std::lock_guard lock(evalLoadMutex);
    if (evalDataLoaded) return true;
    std::filebuf file;
    std::uintmax_t size = regularFileSize(path);
    if (size > 0 && !file.open(path, std::ios::in | std::ios::binary)) size = 0;  // as if missing
    return loadChecked(file, size, path);
}

bool loadEvalImage(std::span<const uint8_t> bytes, const std::string& source) {
    const std::lock_guard lock(evalLoadMutex);
    if (evalDataLoaded) return true;
    ByteSpanBuffer image(bytes);
    return loadChecked(image, bytes.size(), source);
}

bool loadEvaluationData(const std::string& directory) {
    const bool progress = loadProgressFile(directory + "progress.txt");
    const bool weights = loadEvalFile(directory + "eval.bin");
    return progress && weights;
}

void forgetEvalDataLoaded() {
    const std::lock_guard lock(evalLoadMutex);
    evalDataLoaded = false;
}

}  // namespace vek
