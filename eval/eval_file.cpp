#include "eval/eval_file.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <vector>

#include "eval/eval_blocks.h"
#include "eval/evaluation_tables.h"
#include "eval/king_escape.h"
#include "eval/king_relative.h"
#include "eval/pawn_files.h"
#include "eval/piece_counts.h"
#include "eval/progress_file.h"
#include "eval/weight_file_reader.h"
#include "usi/home_path.h"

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

// Checks the length before a table is touched, then fills them all.
bool loadChecked(std::span<const uint8_t> bytes, const std::string& source) {
    if (bytes.empty()) {
        std::cerr << "file " << source << std::endl;
        return false;
    }
    if (bytes.size() > EVAL_FILE_BYTES) {
        std::cerr << "Failed to load OpenMidEndingEval data: " << source << " is longer than " << EVAL_FILE_BYTES
                  << " bytes" << std::endl;
        return false;
    }
    if (bytes.size() < EVAL_FILE_BYTES) {
        // A lone last byte is no value: an odd length is running out of data.
        std::cerr << "Failed to load OpenMidEndingEval data " << ' ' << shortFileCount(bytes.size() / 2) << std::endl;
        return false;
    }
    WeightFileReader reader(bytes);
    evalDataLoaded = readEvalTables(reader);
    return evalDataLoaded;
}

// The file's bytes, one more than the layout holds at most, so that a longer
// file shows; nothing for a file that cannot be opened or read.
std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::ifstream in(path, std::ios::binary);
    if (!in) return bytes;
    bytes.resize(std::size_t(EVAL_FILE_BYTES) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

}  // namespace

bool loadEvalFile(const std::string& path) {
    const std::lock_guard lock(evalLoadMutex);
    if (evalDataLoaded) return true;
    return loadChecked(readFileBytes(path), path);
}

bool loadEvalData() { return loadEvalFile(homePath() + "eval.bin"); }

bool loadEvalImage(std::span<const uint8_t> bytes, const std::string& source) {
    const std::lock_guard lock(evalLoadMutex);
    if (evalDataLoaded) return true;
    return loadChecked(bytes, source);
}

bool loadEvaluationData() {
    const bool progress = loadProgressData();
    const bool weights = loadEvalData();
    return progress && weights;
}

void forgetEvalDataLoaded() {
    const std::lock_guard lock(evalLoadMutex);
    evalDataLoaded = false;
}

}  // namespace vek
