/*
 * Draws its numbers from one shared generator with a fixed first seed, so a run repeats its
 * sequence unless InitState reseeds it.
 */
#include "platform/engine/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& generator() {
    static std::mt19937 g(12345u);
    return g;
}
}  // namespace

void Random::InitState(uint32_t seed) { generator().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // hi is excluded: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(generator());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(generator());
}

float Random::value() { return std::uniform_real_distribution<float>(0.f, 1.f)(generator()); }

}  // namespace engine
