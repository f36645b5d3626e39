#pragma once
// Procedural low-poly art: primitive meshes, a terrain height field and composite figures (trees,
// rocks, humanoid targets, drones, bows, arrows). Meshes carry per-vertex colours, so one material
// (white, lit) can draw a whole figure; the material colour still tints it.
//
// Conventions: y is up, figures face +z. Primitives are centred on the origin; figures stand on it
// (their base or feet at y = 0). Units are metres.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/render.h"

namespace engine {

// Flat: every triangle has its own vertices and face normal (the faceted low-poly look).
// Smooth: shared vertices with averaged normals.
enum class NormalMode { Flat, Smooth };

namespace Shapes {

// ---- primitives --------------------------------------------------------------------------------
Mesh Box(Vector3 size, Color color = Color::white());
// A horizontal quad facing up (xz plane), uv 0..uvRepeat across it (tiling and scrolling textures).
Mesh Plane(Vector2 size, Color color = Color::white(), Vector2 uvRepeat = {1, 1});
// Along the y axis, from -height/2 to +height/2, with flat caps.
Mesh Cylinder(float radius, float height, int segments = 12, Color color = Color::white(),
              NormalMode normals = NormalMode::Smooth);
// Base at -height/2, apex at +height/2.
Mesh Cone(float radius, float height, int segments = 12, Color color = Color::white(),
          NormalMode normals = NormalMode::Smooth);
Mesh Sphere(float radius, int segments = 16, int rings = 8, Color color = Color::white(),
            NormalMode normals = NormalMode::Smooth);
// Along the y axis; `height` includes both hemispherical ends.
Mesh Capsule(float radius, float height, int segments = 12, Color color = Color::white(),
             NormalMode normals = NormalMode::Smooth);

// ---- terrain -----------------------------------------------------------------------------------
struct TerrainOptions {
    Vector2 size{100, 100};  // extent in x and z, centred on the origin
    int resolution = 64;     // cells along each side
    std::function<float(float x, float z)> height;  // null: flat
    // Vertex colour from position, height and slope (0 flat .. 1 vertical); null: grass by slope.
    std::function<Color(float x, float z, float height, float slope)> color;
    NormalMode normals = NormalMode::Flat;
    float uvTile = 1;  // uv units per metre
    // Above 0: the triangles come in square sub-meshes of this many cells a side (row by row from
    // the corner at -size/2), so a renderer can leave out those out of sight.
    int chunkCells = 0;
    // Each sub-mesh hangs a strip below its rim, deep enough to close the gaps to a neighbour drawn
    // at twice the resolution (for a distant stand-in of the same ground).
    bool skirts = false;
};
Mesh Terrain(const TerrainOptions& options);
// The same ground at half the resolution for drawing it far away (`MeshRenderer::distantMesh`): its
// grid points are every other one of `near`'s, its pieces cover the same squares, and its skirts
// close the gaps where it meets `near`. Empty unless `near` is in pieces and both its resolution
// and its piece size are even.
Mesh DistantTerrain(const TerrainOptions& near);
// A gentle rolling height function (sums of sines with a seed), handy for scenery.
std::function<float(float x, float z)> RollingHills(float amplitude, float wavelength, uint32_t seed = 1);

// ---- mesh tools --------------------------------------------------------------------------------
// Scale, then rotation, then translation.
Mesh Transformed(const Mesh& mesh, Vector3 position, Quaternion rotation = {}, Vector3 scale = Vector3::one());
// Flat: unshares vertices, one normal per face. Smooth: averages the normals of shared vertices.
void RecalculateNormals(Mesh& mesh, NormalMode mode);
// Multiplies every vertex colour (an empty colour list counts as white).
void Tint(Mesh& mesh, Color color);
// Ready for a MeshRenderer.
std::shared_ptr<const Mesh> Share(Mesh mesh);

// Composes several parts into one mesh (one draw call for a whole figure).
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "mesh") : name_(std::move(name)) {}
    MeshBuilder& Add(const Mesh& part, Vector3 position = {}, Quaternion rotation = {}, Vector3 scale = Vector3::one());
    size_t vertexCount() const { return mesh_.vertices.size(); }
    Mesh Build() const;

private:
    std::string name_;
    Mesh mesh_;
};

// ---- figures -----------------------------------------------------------------------------------
struct Palette {
    static constexpr Color bark{0.42f, 0.28f, 0.16f};
    static constexpr Color pine{0.16f, 0.42f, 0.22f};
    static constexpr Color leaves{0.30f, 0.55f, 0.20f};
    static constexpr Color stone{0.52f, 0.52f, 0.50f};
    static constexpr Color wood{0.55f, 0.34f, 0.16f};
    static constexpr Color steel{0.60f, 0.62f, 0.66f};
    static constexpr Color bowString{0.92f, 0.90f, 0.82f};
    static constexpr Color feather{0.85f, 0.15f, 0.12f};
};

Mesh PineTree(float height = 6, uint32_t seed = 1, Color foliage = Palette::pine, Color trunk = Palette::bark);
Mesh RoundTree(float height = 5, uint32_t seed = 1, Color foliage = Palette::leaves, Color trunk = Palette::bark);
Mesh Rock(float size = 1, uint32_t seed = 1, Color color = Palette::stone);

struct HumanoidStyle {
    float height = 1.8f;
    Color skin{0.86f, 0.66f, 0.50f};
    Color shirt{0.62f, 0.18f, 0.15f};
    Color trousers{0.22f, 0.24f, 0.30f};
    Color boots{0.16f, 0.12f, 0.10f};
    Color accent{0.12f, 0.12f, 0.12f};  // belt and headband
};
// The whole figure, feet at the origin, facing +z.
Mesh Humanoid(const HumanoidStyle& style = {});
// The body without the head, and the head alone (centred on the origin), for figures whose head is
// its own object (a head-shot collider).
Mesh HumanoidBody(const HumanoidStyle& style = {});
Mesh HumanoidHead(const HumanoidStyle& style = {});
// Where the head's centre sits above the feet, and its radius.
Vector3 HumanoidHeadCenter(const HumanoidStyle& style = {});
float HumanoidHeadRadius(const HumanoidStyle& style = {});

// A quadcopter: body and arms; the rotors are separate meshes so a spinner can turn them.
Mesh DroneBody(float span = 0.8f, Color body = {0.20f, 0.22f, 0.26f}, Color accent = {0.95f, 0.55f, 0.10f});
Mesh DroneRotor(float span = 0.8f, Color color = {0.1f, 0.1f, 0.1f});
// Rotor hub positions relative to the body's origin, for placing DroneRotor objects.
Vector3 DroneRotorOffset(int index, float span = 0.8f);  // index 0..3
// Body with the four rotors in place (a drone that needs no spinning parts).
Mesh Drone(float span = 0.8f, Color body = {0.20f, 0.22f, 0.26f}, Color accent = {0.95f, 0.55f, 0.10f});

// A recurve bow in the xy plane (limbs along y, belly towards -z, string at the back), grip at the origin.
Mesh Bow(float length = 1.4f, Color wood = Palette::wood, Color grip = {0.15f, 0.10f, 0.08f},
         Color string = Palette::bowString);
// Along +z: nock at the origin, tip at z = length.
Mesh Arrow(float length = 0.8f, Color shaft = {0.78f, 0.66f, 0.45f}, Color head = Palette::steel,
           Color fletching = Palette::feather);
// An archery target face of concentric rings facing +z, centre at the origin, on a thin disc.
Mesh TargetBoard(float radius = 0.6f);

}  // namespace Shapes
}  // namespace engine
