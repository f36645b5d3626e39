#pragma once
// A small deterministic number generator for placing scenery: the same seed always grows the same
// forest, on every run and every machine.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quiver {

class Scatter {
public:
    explicit Scatter(uint32_t seed) : s_(seed) {}
    float Next() {  // 0..1
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    size_t Pick(size_t n) { return std::min(n - 1, static_cast<size_t>(Next() * static_cast<float>(n))); }

private:
    uint32_t s_;
};

}  // namespace quiver
