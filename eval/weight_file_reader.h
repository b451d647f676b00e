// The reading state of one eval.bin load: signed 16-bit little-endian values
// taken front to back from the file's bytes, each exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "eval/weights.h"

namespace vek {

class WeightFileReader {
public:
    explicit WeightFileReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

    // The next value, or false once the data has run out. A value needs two
    // bytes: a lone last byte is the end of the data, never half a value.
    bool next(int16_t& value) {
        if (bytes.size() - position < 2) {
            exhausted = true;
            return false;
        }
        value = int16_t(uint16_t(bytes[position] | bytes[position + 1] << 8));
        position += 2;
        return true;
    }

    // Fills the vector from the front, stopping at the end of the data: the
    // rest keeps its zeros. Returns the number of values read.
    uint32_t read(Weights& weights) {
        uint32_t n = 0;
        while (n < weights.dimension && next(weights[n])) ++n;
        return n;
    }

    // Set once a value was asked for after the data had run out.
    bool exhausted = false;

private:
    std::span<const uint8_t> bytes;
    std::size_t position = 0;
};

}  // namespace vek
