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
    const int chunk = o.chunkCells > 0 ? std::min(o.chunkCells, n) : n;
    const int chunks = (n + chunk - 1) / chunk;
    struct Skirt {
        size_t firstIndex, indexCount;
        Vector3 normal;  // the ground's beside it, so what shows through a gap looks like ground
    };
    std::vector<Skirt> skirts;
    // A strip hung below the edge from grid point p to q, facing `out`. Deep enough to reach below
    // the finer ground's edge, which bends at the midpoint where this edge runs straight.
    auto hang = [&](uint32_t p, uint32_t q, Vector3 out) {
        const Vector3 top[2] = {m.vertices[p], m.vertices[q]};
        const float midX = (top[0].x + top[1].x) / 2, midZ = (top[0].z + top[1].z) / 2;
        const float depth = 0.25f + 2 * std::abs(height(midX, midZ) - (top[0].y + top[1].y) / 2);
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (uint32_t v : {p, q}) {
            m.vertices.push_back(m.vertices[v]);
            m.normals.push_back(m.normals[v]);
            m.uv.push_back(m.uv[v]);
            m.colors.push_back(m.colors[v]);
        }
        for (uint32_t v : {p, q}) {
            m.vertices.push_back(m.vertices[v] - Vector3{0, depth, 0});
            m.normals.push_back(m.normals[v]);
            m.uv.push_back(m.uv[v]);
            m.colors.push_back(m.colors[v]);
        }
        // base, base+1: the top corners; base+2, base+3: the ones below them.
        const bool outward = Vector3::Dot(Vector3::Cross(top[1] - top[0], Vector3{0, -depth, 0}), out) > 0;
        const size_t first = m.indices.size();
        if (outward)
            m.indices.insert(m.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        else
            m.indices.insert(m.indices.end(), {base, base + 3, base + 1, base, base + 2, base + 3});
        skirts.push_back({first, 6, ((m.normals[p] + m.normals[q]) * 0.5f).normalized()});
    };
    auto point = [&](int i, int j) { return static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i); };
    for (int cj = 0; cj < chunks; ++cj)
        for (int ci = 0; ci < chunks; ++ci) {
            const size_t start = m.indices.size();
            const int i0 = ci * chunk, i1 = std::min(n, i0 + chunk), j0 = cj * chunk, j1 = std::min(n, j0 + chunk);
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i) {
                    const uint32_t a = point(i, j), b = a + 1, c = a + stride, d = c + 1;
                    // Up-facing with the engine's winding: (a, c, d) has Cross pointing to +y.
                    m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
                }
            if (o.skirts) {
                for (int i = i0; i < i1; ++i) {
                    hang(point(i, j0), point(i + 1, j0), {0, 0, -1});
                    hang(point(i, j1), point(i + 1, j1), {0, 0, 1});
                }
                for (int j = j0; j < j1; ++j) {
                    hang(point(i0, j), point(i0, j + 1), {-1, 0, 0});
                    hang(point(i1, j), point(i1, j + 1), {1, 0, 0});
                }
            }
            if (o.chunkCells > 0)
                m.subMeshes.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(m.indices.size() - start)});
        }
    if (o.normals == NormalMode::Flat) {
        const std::vector<SubMeshDescriptor> parts = std::move(m.subMeshes);
        RecalculateNormals(m, NormalMode::Flat);  // the same triangles in the same order
        m.subMeshes = parts;
        // One colour per face: the faceted look of low-poly ground.
        for (size_t k = 0; k + 2 < m.colors.size(); k += 3) {
            Color avg{(m.colors[k].r + m.colors[k + 1].r + m.colors[k + 2].r) / 3,
                      (m.colors[k].g + m.colors[k + 1].g + m.colors[k + 2].g) / 3,
                      (m.colors[k].b + m.colors[k + 1].b + m.colors[k + 2].b) / 3,
                      (m.colors[k].a + m.colors[k + 1].a + m.colors[k + 2].a) / 3};
            m.colors[k] = m.colors[k + 1] = m.colors[k + 2] = avg;
        }
        // Flat corners are in index order: a skirt's triangles are lit as the ground beside them.
        for (const Skirt& sk : skirts)
            for (size_t k = sk.firstIndex; k < sk.firstIndex + sk.indexCount; ++k) m.normals[m.indices[k]] = sk.normal;
    }
    m.version = 1;
    return m;
}

Mesh DistantTerrain(const TerrainOptions& near) {
    if (near.chunkCells <= 0 || near.chunkCells % 2 != 0 || near.resolution % 2 != 0) return {};
    TerrainOptions far = near;
    far.resolution = near.resolution / 2;
    far.chunkCells = near.chunkCells / 2;
    far.skirts = true;
    Mesh m = Terrain(far);
    m.name = "distant terrain";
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
