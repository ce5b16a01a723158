#pragma once
// The seeded uniform random source. The generator is our own so that a seed
// gives the same numbers on every machine and standard library.
#include <cstdint>

namespace host {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    float range(float min, float max);
    // Float in [0, 1].
    float value();
    std::uint64_t next();

private:
    std::uint64_t s_[4] = {};
};

} // namespace host
