#pragma once
// The render model: meshes, materials, renderers, cameras, lights and the scene's render settings.
// The renderer draws what this model says; headless runs keep the model only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/texture.h"

namespace engine {

// A run of a mesh's triangles that lie together: drawn, or left out when out of sight, as one.
struct SubMeshDescriptor {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;    // per vertex; empty means white
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;  // triangles
    // Empty: the renderer splits a big mesh by itself. Kept by Shapes::Transformed; dropped where a
    // mesh is combined or rebuilt (MeshBuilder, flat RecalculateNormals).
    std::vector<SubMeshDescriptor> subMeshes;
    uint64_t version = 0;           // bumped on change, so devices re-upload
};

struct Material {
    enum class Shading { Lit, Unlit };
    std::string name;
    Shading shading = Shading::Lit;
    Color color = Color::white();
    std::shared_ptr<const Texture2D> mainTexture;
    Vector2 mainTextureOffset;  // scrolled by the game for moving markers
    Vector2 mainTextureScale{1, 1};
    bool transparent = false;
    // Lit surfaces only: how much the surface glints in the sun and takes the sky's tint at low
    // angles (water, ice); 0 for matte.
    float shine = 0;
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;  // shared materials change every renderer that holds them
    bool castShadows = true;
    bool receiveShadows = true;
    // The same surface in fewer triangles, with as many sub-meshes covering the same places: each
    // sub-mesh of `mesh` farther than `distantFrom` metres from the camera is drawn from it instead.
    // Casters' shadows are drawn from `mesh`.
    std::shared_ptr<const Mesh> distantMesh;
    float distantFrom = 0;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras draw in increasing depth
    enum class Clear { Skybox, SolidColor, Depth } clearFlags = Clear::Skybox;
    Color backgroundColor{0.2f, 0.3f, 0.4f, 1};
    // The first enabled camera tagged "MainCamera" on an active object.
    static Camera* main();
};

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    enum class Type { Directional, Point } type = Type::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1;
};

enum class Skybox { Day, Night };
enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene's sky, ambient light and fog; reset to these defaults by every scene load.
class RenderSettings {
public:
    static Skybox skybox;
    static Color ambientLight;
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogDensity;
    // How much of the whole sky takes the fog colour: 0 a clear sky (only the horizon hazes),
    // 1 a sky all fog, as under low cloud.
    static float skyHaze;
    static void Reset();
};

}  // namespace engine
