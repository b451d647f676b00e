// Jenkins' small fast generator, 64-bit, from one fixed seed and warm-up:
// the position keys and the skill level's choice draw from it.
#pragma once

#include <cstdint>

namespace vek {

class SmallFastRandom {
public:
    SmallFastRandom() {
        for (int i = 0; i < 73; ++i) next();
    }
    uint64_t next() {
        const uint64_t e = a - rotl(b, 7);
        a = b ^ rotl(c, 13);
        b = c + rotl(d, 37);
        c = d + e;
        d = e + a;
        return d;
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t a = 0xf1ea5eed, b = 0xd4e12c77, c = 0xd4e12c77, d = 0xd4e12c77;
};

}  // namespace vek
