// The reading state of one eval.bin load: signed 16-bit little-endian values
// taken front to back from the file, each exactly once, through one buffer of
// a few kilobytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <streambuf>

#include "eval/weights.h"

namespace vek {

class WeightFileReader {
public:
    explicit WeightFileReader(std::streambuf& source) : source(source) {}

    // The next value, or false once the data has run out. A value needs two
    // bytes: a lone last byte is the end of the data, never half a value.
    bool next(int16_t& value) {
        if (available - position < 2 && !refill()) {
            exhausted = true;
            return false;
        }
        value = int16_t(uint16_t(buffer[position] | buffer[position + 1] << 8));
        position += 2;
        ++valuesRead;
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
    std::size_t valuesRead = 0;

private:
    static constexpr int32_t BUFFER_BYTES = 4096;

    // The next chunk behind what is left of this one; true when it holds a value.
    bool refill() {
        const int32_t left = available - position;
        std::memmove(buffer, buffer + position, std::size_t(left));
        const std::streamsize got = source.sgetn(reinterpret_cast<char*>(buffer + left), BUFFER_BYTES - left);
        available = left + int32_t(got > 0 ? got : 0);
        position = 0;
        return available >= 2;
    }

    std::streambuf& source;
    uint8_t buffer[BUFFER_BYTES];
    int32_t available = 0;
    int32_t position = 0;
};

// File bytes held in memory, read as a stream.
class ByteSpanBuffer : public std::streambuf {
public:
    explicit ByteSpanBuffer(std::span<const uint8_t> bytes) {
        // The get area is only read.
        char* const first = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        setg(first, first, first + bytes.size());
    }
};

}  // namespace vek
