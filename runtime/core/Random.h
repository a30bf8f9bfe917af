// Seeded random numbers. The game draws floats in a closed range and whole numbers in
// a half-open range; the generator is our own (PCG32) so a seed gives the same draws on
// every platform and standard library, which the headless runner's replays rely on.
#pragma once

#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    uint32_t next();
    // Uniform in [lo, hi], both ends included.
    float range(float lo, float hi);
    // Uniform whole number in [lo, hi); returns lo when hi <= lo.
    int range(int lo, int hi);
    // The generator's whole state, for digests of a run's state.
    uint64_t state() const { return state_; }
    uint64_t stream() const { return inc_; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace rt
