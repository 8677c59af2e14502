#pragma once
// The game's uniform random source. Seedable so tests and headless runs repeat.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed5107u) : gen_(seed) {}

    void Seed(uint64_t seed) { gen_.seed(seed); }

    /// Integer draw: a value from a to b - 1 (b excluded). Returns a when b <= a.
    int Range(int a, int b);
    /// Float draw: a value from a to b, both ends possible.
    float Range(float a, float b);
    /// A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

} // namespace engine
