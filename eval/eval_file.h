// eval.bin: every evaluation weight but the progress estimate's, 8,952,491
// signed 16-bit little-endian values in fixed blocks, read once per process.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vek {

// Loads the file at the path unless a load already succeeded; returns whether
// the data is loaded. The file's length is checked before any table is
// written, so a file that is missing, no regular file, empty, short or of odd
// length is refused with a message on the error stream and leaves every table
// as it was; a later call tries again. Bytes beyond the layout are ignored.
// The file is read front to back through one small buffer.
bool loadEvalFile(const std::string& path);

// The same load from the file's bytes held in memory; `source` names them in
// the messages.
bool loadEvalImage(std::span<const uint8_t> bytes, const std::string& source);

// What "isready" loads: progress.txt, then eval.bin, always both, from the
// directory (its name ends in "/"). True when both are loaded.
bool loadEvaluationData(const std::string& directory);

// Back to the state of start-up: nothing loaded. Part of clearing the tables.
void forgetEvalDataLoaded();

}  // namespace vek
