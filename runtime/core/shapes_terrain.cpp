// Terrain height fields.
#include <algorithm>
#include <cmath>

#include "platform/engine/shapes.h"

namespace engine::Shapes {

namespace {
Color DefaultGround(float /*x*/, float /*z*/, float height, float slope) {
    const Color grass{0.34f, 0.56f, 0.24f}, dry{0.55f, 0.58f, 0.30f}, rock{0.48f, 0.45f, 0.40f};
    const Color low = Color::Lerp(grass, dry, Mathf::Clamp01(height * 0.08f));
    return Color::Lerp(low, rock, Mathf::Clamp01((slope - 0.35f) * 3));
}
}  // namespace

Mesh Terrain(const TerrainOptions& o) {
    const int n = std::max(1, o.resolution);
    const auto stride = static_cast<uint32_t>(n + 1);
    auto height = [&](float x, float z) { return o.height ? o.height(x, z) : 0.f; };
    Mesh m;
    m.name = "terrain";
    m.vertices.reserve(stride * stride);
    const float dx = o.size.x / static_cast<float>(n), dz = o.size.y / static_cast<float>(n);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -o.size.x / 2 + dx * static_cast<float>(i);
            const float z = -o.size.y / 2 + dz * static_cast<float>(j);
            const float y = height(x, z);
            // Central differences give the smooth normal and the slope for colouring.
            const float hx = (height(x + dx, z) - height(x - dx, z)) / (2 * dx);
            const float hz = (height(x, z + dz) - height(x, z - dz)) / (2 * dz);
            const Vector3 normal = Vector3{-hx, 1, -hz}.normalized();
            const float slope = 1 - normal.y;
            m.vertices.push_back({x, y, z});
            m.normals.push_back(normal);
            m.uv.push_back({x * o.uvTile, z * o.uvTile});
            m.colors.push_back(o.color ? o.color(x, z, y, slope) : DefaultGround(x, z, y, slope));
        }
    m.indices.reserve(static_cast<size_t>(n) * static_cast<size_t>(n) * 6);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint32_t a = static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
            const uint32_t b = a + 1, c = a + stride, d = c + 1;
            // Up-facing with the engine's winding: (a, c, d) has Cross pointing to +y.
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    if (o.normals == NormalMode::Flat) {
        RecalculateNormals(m, NormalMode::Flat);
        // One colour per face: the faceted look of low-poly ground.
        for (size_t k = 0; k + 2 < m.colors.size(); k += 3) {
            Color avg{(m.colors[k].r + m.colors[k + 1].r + m.colors[k + 2].r) / 3,
                      (m.colors[k].g + m.colors[k + 1].g + m.colors[k + 2].g) / 3,
                      (m.colors[k].b + m.colors[k + 1].b + m.colors[k + 2].b) / 3,
                      (m.colors[k].a + m.colors[k + 1].a + m.colors[k + 2].a) / 3};
            m.colors[k] = m.colors[k + 1] = m.colors[k + 2] = avg;
        }
    }
    m.version = 1;
    return m;
}

std::function<float(float, float)> RollingHills(float amplitude, float wavelength, uint32_t seed) {
    // A few rotated sine waves with seed-dependent phases: smooth, cheap, tile-free at this scale.
    struct Wave {
        float kx, kz, phase, weight;
    };
    std::vector<Wave> waves;
    uint32_t s = seed * 2654435761u + 12345u;
    auto next = [&] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s & 0xffffff) / static_cast<float>(0xffffff);
    };
    const float k = 2 * Mathf::PI / std::max(wavelength, 1e-3f);
    float total = 0;
    for (int i = 0; i < 4; ++i) {
        const float angle = next() * 2 * Mathf::PI;
        const float scale = 1.f + static_cast<float>(i) * 0.9f;
        const float weight = 1.f / scale;
        waves.push_back({std::cos(angle) * k * scale, std::sin(angle) * k * scale, next() * 6.283f, weight});
        total += weight;
    }
    return [waves, amplitude, total](float x, float z) {
        float h = 0;
        for (const Wave& w : waves) h += w.weight * std::sin(w.kx * x + w.kz * z + w.phase);
        return amplitude * h / total;
    };
}

}  // namespace engine::Shapes
