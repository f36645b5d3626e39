#pragma once
// The engine's random numbers: one generator, seeded at boot (--seed), so runs can be replayed.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0..1
};

}  // namespace engine
