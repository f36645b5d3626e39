// Faceted meshes are uploaded with shared corners: the same triangles, wound the same way, each lit
// by its last corner, in far fewer vertices; smooth meshes are left as they are.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/engine/shapes.h"
#include "runtime/sdl/mesh_layout.h"

using namespace engine;
using engine::gl::Vertex;

namespace {

bool SamePlace(const Vertex& a, const Vertex& b) {
    return std::memcmp(a.position, b.position, sizeof(a.position)) == 0 && std::memcmp(a.uv, b.uv, sizeof(a.uv)) == 0;
}

bool SameFace(const Vertex& a, const Vertex& b) {
    return std::memcmp(a.normal, b.normal, sizeof(a.normal)) == 0 && std::memcmp(a.color, b.color, sizeof(a.color)) == 0;
}

Mesh FlatTerrain() {
    Shapes::TerrainOptions t;
    t.size = {60, 60};
    t.resolution = 24;
    t.normals = NormalMode::Flat;
    t.height = [](float x, float z) { return 2 * std::sin(x * 0.2f) * std::cos(z * 0.15f); };
    return Shapes::Terrain(t);
}

TEST(MeshLayout, FacetedMeshesShareCornersAndKeepEveryFace) {
    const struct {
        std::string name;
        std::function<Mesh()> make;
        double mostVertices;  // at most this share of the original vertex count
    } cases[] = {
        {"flat terrain", FlatTerrain, 0.4},
        {"round tree", [] { return Shapes::RoundTree(5, 3); }, 0.6},
        {"pine", [] { return Shapes::PineTree(6, 2); }, 0.6},
        {"flat sphere", [] { return Shapes::Sphere(1, 8, 6, Color::white(), NormalMode::Flat); }, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = c.make();
        const std::vector<Vertex> before = gl::Interleave(mesh);
        std::vector<Vertex> vertices = before;
        std::vector<uint32_t> indices = mesh.indices;
        ASSERT_TRUE(gl::IsFaceted(vertices, indices));
        gl::ShareFacetedCorners(vertices, indices);

        ASSERT_EQ(indices.size(), mesh.indices.size());
        EXPECT_LE(static_cast<double>(vertices.size()), c.mostVertices * static_cast<double>(before.size()));
        for (uint32_t i : indices) ASSERT_LT(i, vertices.size());
        for (size_t t = 0; t < indices.size(); t += 3) {
            const Vertex* was[3] = {&before[mesh.indices[t]], &before[mesh.indices[t + 1]], &before[mesh.indices[t + 2]]};
            const Vertex* now[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
            // The same corners in the same turning order, and the face's own light on the last one.
            int turn = -1;
            for (int r = 0; r < 3 && turn < 0; ++r)
                if (SamePlace(*now[0], *was[r]) && SamePlace(*now[1], *was[(r + 1) % 3]) && SamePlace(*now[2], *was[(r + 2) % 3]))
                    turn = r;
            ASSERT_GE(turn, 0) << "triangle " << t / 3 << " lost a corner or its winding";
            ASSERT_TRUE(SameFace(*now[2], *was[0])) << "triangle " << t / 3 << " is lit by another face";
        }
    }
}

TEST(MeshLayout, SmoothAndSharedMeshesAreNotFaceted) {
    const struct {
        std::string name;
        Mesh mesh;
    } cases[] = {
        {"smooth sphere", Shapes::Sphere(1, 8, 6, Color::white(), NormalMode::Smooth)},
        {"plane with shared corners", Shapes::Plane({4, 4})},
        {"smooth terrain", [] {
             Shapes::TerrainOptions t;
             t.resolution = 8;
             t.normals = NormalMode::Smooth;
             return Shapes::Terrain(t);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(gl::IsFaceted(gl::Interleave(c.mesh), c.mesh.indices));
    }
    // One face's corners in one place but lit differently is not faceted either.
    Mesh split = Shapes::Sphere(1, 8, 6, Color::white(), NormalMode::Flat);
    ASSERT_TRUE(gl::IsFaceted(gl::Interleave(split), split.indices));
    split.colors[split.indices[1]] = Color{1, 0, 0, 1};
    EXPECT_FALSE(gl::IsFaceted(gl::Interleave(split), split.indices));
}

}  // namespace
