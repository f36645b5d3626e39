// Procedural meshes: faces point outwards, normals match the mode, figures stand on the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/engine/shapes.h"

using namespace engine;

namespace {

// Every triangle of a closed mesh centred near `inside` faces away from it.
int InwardFaces(const Mesh& m, Vector3 inside) {
    int inward = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.sqrMagnitude() < 1e-12f) continue;  // degenerate slivers carry no facing
        if (Vector3::Dot(face, (a + b + c) / 3 - inside) <= 0) ++inward;
    }
    return inward;
}

bool Consistent(const Mesh& m) {
    if (m.normals.size() != m.vertices.size() || m.colors.size() != m.vertices.size() || m.uv.size() != m.vertices.size())
        return false;
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) return false;
    return m.indices.size() % 3 == 0 && !m.indices.empty() && m.version > 0;
}

TEST(Shapes, PrimitivesAreClosedOutwardFacingAndConsistent) {
    const struct {
        const char* name;
        std::function<Mesh(NormalMode)> make;
    } primitives[] = {
        {"box", [](NormalMode) { return Shapes::Box({1, 2, 3}); }},
        {"cylinder", [](NormalMode n) { return Shapes::Cylinder(0.5f, 2, 10, Color::white(), n); }},
        {"cone", [](NormalMode n) { return Shapes::Cone(0.5f, 2, 10, Color::white(), n); }},
        {"sphere", [](NormalMode n) { return Shapes::Sphere(1, 12, 6, Color::white(), n); }},
        {"capsule", [](NormalMode n) { return Shapes::Capsule(0.4f, 2, 10, Color::white(), n); }},
    };
    for (const auto& p : primitives)
        for (NormalMode mode : {NormalMode::Smooth, NormalMode::Flat}) {
            const Mesh m = p.make(mode);
            EXPECT_TRUE(Consistent(m)) << p.name;
            EXPECT_EQ(InwardFaces(m, {0, 0, 0}), 0) << p.name;
            // Normals point outwards too.
            for (size_t i = 0; i < m.vertices.size(); ++i)
                ASSERT_GE(Vector3::Dot(m.normals[i], m.vertices[i]), -1e-4f) << p.name << " vertex " << i;
        }
    // Flat shading gives every triangle its own three vertices.
    const Mesh flat = Shapes::Sphere(1, 12, 6, Color::white(), NormalMode::Flat);
    EXPECT_EQ(flat.vertices.size(), flat.indices.size());
    EXPECT_LT(Shapes::Sphere(1, 12, 6).vertices.size(), flat.vertices.size());
}

TEST(Shapes, TerrainFollowsItsHeightFunctionAndFacesUp) {
    Shapes::TerrainOptions o;
    o.size = {40, 20};
    o.resolution = 8;
    o.height = [](float x, float z) { return 0.1f * x + 0.05f * z; };
    o.normals = NormalMode::Smooth;
    const Mesh m = Shapes::Terrain(o);
    EXPECT_TRUE(Consistent(m));
    EXPECT_EQ(m.vertices.size(), 81u);
    for (const Vector3& v : m.vertices) EXPECT_NEAR(v.y, 0.1f * v.x + 0.05f * v.z, 1e-4f);
    EXPECT_EQ(InwardFaces(m, {0, -100, 0}), 0);
    // The default colouring turns steep ground to rock: a cliff is less green than a plain.
    o.height = [](float x, float) { return x > 0 ? x * 3 : 0.f; };
    const Mesh cliff = Shapes::Terrain(o);
    EXPECT_GT(cliff.colors.front().g - cliff.colors.front().r, cliff.colors.back().g - cliff.colors.back().r);
}

// In pieces, the ground's triangles come square by square, each piece's within its square; its
// skirts hang below the rim and face out of the piece.
TEST(Shapes, TerrainPiecesCoverTheirSquaresAndTheirSkirtsHangOutward) {
    for (bool skirts : {false, true}) {
        SCOPED_TRACE(skirts ? "with skirts" : "without");
        Shapes::TerrainOptions o;
        o.size = {40, 40};
        o.resolution = 10;  // 4 cells a piece: pieces of 4, 4 and 2 cells along each side
        o.chunkCells = 4;
        o.skirts = skirts;
        o.height = Shapes::RollingHills(3, 15, 2);
        const Mesh m = Shapes::Terrain(o);
        EXPECT_TRUE(Consistent(m));
        ASSERT_EQ(m.subMeshes.size(), 9u);
        uint32_t next = 0;
        int skirtFaces = 0;
        for (size_t p = 0; p < m.subMeshes.size(); ++p) {
            const SubMeshDescriptor& d = m.subMeshes[p];
            ASSERT_EQ(d.indexStart, next);
            next += d.indexCount;
            const float x0 = -20 + 16 * static_cast<float>(p % 3), z0 = -20 + 16 * static_cast<float>(p / 3);
            const float x1 = std::min(x0 + 16, 20.f), z1 = std::min(z0 + 16, 20.f);
            const Vector3 middle{(x0 + x1) / 2, 0, (z0 + z1) / 2};
            for (uint32_t k = d.indexStart; k < d.indexStart + d.indexCount; k += 3) {
                const Vector3 a = m.vertices[m.indices[k]], b = m.vertices[m.indices[k + 1]], c = m.vertices[m.indices[k + 2]];
                for (const Vector3& v : {a, b, c}) {
                    EXPECT_TRUE(v.x >= x0 - 1e-3f && v.x <= x1 + 1e-3f && v.z >= z0 - 1e-3f && v.z <= z1 + 1e-3f)
                        << "piece " << p << " has a corner at " << v.x << ", " << v.z;
                    EXPECT_LE(v.y, o.height(v.x, v.z) + 1e-3f);  // at the ground or below it
                }
                const Vector3 face = Vector3::Cross(b - a, c - a);
                if (face.y > 0) continue;  // the ground faces up
                ++skirtFaces;
                const Vector3 centre = (a + b + c) / 3;
                EXPECT_GT(Vector3::Dot(face, Vector3{centre.x, 0, centre.z} - middle), 0) << "a skirt faces into piece " << p;
            }
        }
        EXPECT_EQ(next, m.indices.size());
        // 2 triangles for each of the rim's edges: 4 sides of each piece's cells.
        EXPECT_EQ(skirtFaces, skirts ? 2 * (4 * (4 + 4 + 2) * 3) : 0);
    }
}

TEST(Shapes, FiguresStandOnTheOriginAndAreRepeatable) {
    const struct {
        const char* name;
        Mesh mesh;
        float minHeight;
    } figures[] = {
        {"pine", Shapes::PineTree(6, 3), 5}, {"round tree", Shapes::RoundTree(5, 3), 4},
        {"humanoid", Shapes::Humanoid(), 1.7f}, {"rock", Shapes::Rock(1, 2), 0.2f},
    };
    for (const auto& f : figures) {
        EXPECT_TRUE(Consistent(f.mesh)) << f.name;
        float lo = 1e9f, hi = -1e9f;
        for (const Vector3& v : f.mesh.vertices) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
        EXPECT_LE(lo, 0.01f) << f.name;
        EXPECT_GE(lo, -0.6f) << f.name;  // rocks sink a little into the ground
        EXPECT_GE(hi, f.minHeight) << f.name;
    }
    EXPECT_EQ(Shapes::PineTree(6, 3).vertices, Shapes::PineTree(6, 3).vertices);
    EXPECT_NE(Shapes::PineTree(6, 3).vertices, Shapes::PineTree(6, 4).vertices);
    // The head sits where the body ends; a taller figure scales both.
    Shapes::HumanoidStyle tall;
    tall.height = 2.4f;
    EXPECT_NEAR(Shapes::HumanoidHeadCenter(tall).y / Shapes::HumanoidHeadCenter().y, 2.4f / 1.8f, 1e-4f);
    // Arrows run along +z from the nock to the tip.
    float tip = 0;
    for (const Vector3& v : Shapes::Arrow(0.8f).vertices) tip = std::max(tip, v.z);
    EXPECT_NEAR(tip, 0.8f, 0.01f);
}

TEST(MeshBuilder, ComposesPlacedPartsAndKeepsMirroredPartsOutwardFacing) {
    Shapes::MeshBuilder b("two boxes");
    b.Add(Shapes::Box({1, 1, 1}, {1, 0, 0}), {-2, 0, 0});
    b.Add(Shapes::Box({1, 1, 1}, {0, 0, 1}), {2, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 2, 1});
    const Mesh m = b.Build();
    EXPECT_EQ(m.name, "two boxes");
    EXPECT_EQ(m.vertices.size(), 48u);
    EXPECT_EQ(m.indices.size(), 72u);
    EXPECT_EQ(m.colors.front(), (Color{1, 0, 0}));
    EXPECT_EQ(m.colors.back(), (Color{0, 0, 1}));
    EXPECT_NEAR(m.vertices.back().x, 2, 1.f);
    const Mesh mirrored = Shapes::Transformed(Shapes::Box({1, 1, 1}), {}, {}, {-1, 1, 1});
    EXPECT_EQ(InwardFaces(mirrored, {0, 0, 0}), 0);
}

}  // namespace
