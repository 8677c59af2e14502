#include "engine/core/Random.h"

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // Draw on a closed integer lattice so both ends are reachable exactly.
    constexpr uint64_t kSteps = (uint64_t(1) << 24);
    std::uniform_int_distribution<uint64_t> d(0, kSteps);
    double t = double(d(gen_)) / double(kSteps);
    return float(a + (double(b) - double(a)) * t);
}

} // namespace engine
