#pragma once

#include <cstdint>
#include <random>

namespace kvarlin {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double RandomUnit() = 0; // uniform in [0, 1)
    virtual void Reseed() = 0;       // from the clock
};

// The game's generator, reseeded from a high-resolution clock, so that two clicks within
// the same second still draw differently.
class ClockRandom final : public RandomSource {
public:
    ClockRandom();
    double RandomUnit() override;
    void Reseed() override;

private:
    std::mt19937_64 engine_;
};

} // namespace kvarlin
