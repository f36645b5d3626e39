#pragma once
// Draws the render model: every enabled camera in depth order, with the sky, lit and unlit meshes,
// one directional light with a shadow map, ambient light and fog.
//
// Batching: renderers that share a mesh and a texture become one instanced draw. Everything per
// object (model matrix, material colour, texture offset, lit / shadow flags) is per-instance vertex
// data, so no uniform changes between the draws of a pass.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "runtime/sdl/gl_program.h"
#include "runtime/sdl/gpu_cache.h"
#include "runtime/sdl/pass_clock.h"
#include "runtime/sdl/sky_dome.h"

namespace engine {
class Camera;
class Light;
class MeshRenderer;
}  // namespace engine

namespace engine::gl {

struct RenderStats {
    int drawCalls = 0;        // every draw call of the frame, shadow, sky and UI included
    int shadowDrawCalls = 0;
    int instances = 0;        // mesh renderers drawn (per camera)
    int triangles = 0;
    int cameras = 0;
    bool shadows = false;     // the frame's meshes were shadowed
    int shadowCacheRedraws = 0;  // the still casters' shadow map was drawn again this frame (0 or 1)
    int movingCasters = 0;       // casters drawn over the cached map this frame
    int uiLayerRedraws = 0;      // the unchanged UI was drawn into its cached layer this frame
};

struct SceneRendererOptions {
    int shadowMapSize = 2048;
    float shadowDistance = 70;  // metres from the camera that receive shadows
    bool softShadows = true;    // false: every light's shadows are hard
    float drawDistance = 1000;  // metres: meshes smaller than kLargeMesh are not drawn beyond
};

class SceneRenderer {
public:
    explicit SceneRenderer(SceneRendererOptions options = {}) : options_(options) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Meshes at least this big (bounding radius, metres) are drawn at any distance: ground, houses.
    static constexpr float kLargeMesh = 6;
    // Triangles drawn between hand-overs to the rasteriser (see DrawBatches).
    static constexpr GLsizei kTrianglesPerFlush = 4000;
    // A caster that moved within this many frames is drawn over the cached shadow map each frame;
    // once still that long it joins the cache (which is drawn again once).
    static constexpr int kSettleFrames = 30;

    bool Init(std::string& error);
    // Takes effect from the next frame; a new shadow map size reallocates the maps.
    void SetOptions(const SceneRendererOptions& options);
    const SceneRendererOptions& options() const { return options_; }
    // Forget every caster (their objects are gone with the scene).
    void SceneUnloaded();
    // Draws into the bound framebuffer (`target` is its name, `size` its pixel size).
    void Render(GLuint target, Vector2 size, RenderStats& stats);
    GpuCache& cache() { return cache_; }
    // Without any camera the frame shows this colour.
    Color emptyColor{0.05f, 0.05f, 0.07f, 1};
    // Off: no shadow map, whatever the lights ask.
    bool shadowsEnabled = true;
    // Books the shadow, opaque, sky and transparent passes when set and on.
    PassClock* passClock = nullptr;

private:
    struct Item {
        const MeshRenderer* owner;
        const GpuMesh* mesh;
        GLuint texture;
        bool transparent;
        bool castShadows;
        bool moving;        // a caster that moved lately (drawn over the cached shadow map)
        float distance;     // squared, from the lead camera
        uint32_t instance;  // into gathered_
        Vector3 centre;     // bounding sphere in the world
        float radius;
        const GpuMesh* distant;  // drawn for the chunks beyond the owner's `distantFrom` (chunk for chunk), or null
    };
    // Six planes (a, b, c, d: inside where a x + b y + c z + d >= 0) of a view-projection.
    struct Frustum {
        float planes[6][4];
        void From(const float* viewProjection);
        bool Sees(Vector3 centre, float radius) const;
    };
    struct Batch {
        const GpuMesh* mesh;
        GLuint texture;
        uint32_t first;  // into the instance buffer
        int count;
        bool transparent;
        uint32_t firstIndex = 0;  // the part of the mesh drawn (a run of its chunks, or all of it)
        GLsizei indexCount = 0;
    };

    void Gather(Vector3 eye);
    Vector3 eye_;  // the lead camera's, this frame
    // Drops what the cameras cannot see (when one camera draws) and casters outside the shadow map.
    void BuildBatches(const Frustum* view, const Frustum* shadow);
    // Within the draw distance (squared) of some camera, not only of the lead one.
    bool NearAnotherCamera(Vector3 centre, float far2) const;
    // A chunked mesh's instance (at `instance` in the instance buffer) as batches of the runs of its
    // chunks that `frustum` sees; `distant`: far chunks come from the item's distant mesh.
    void AddChunks(std::vector<Batch>& out, const Item& it, uint32_t instance, const Frustum& frustum, bool distant);
    void Draw(const Batch& b);
    void FitShadowMap(const Camera& camera, float aspect, const Light& light);
    // Whether a caster moved lately, and a running hash of the still ones that the cache is keyed on.
    bool Moved(const MeshRenderer* owner, const float* model);
    bool AllocateShadowMaps(std::string& error);
    void RenderShadowMap(RenderStats& stats);
    void DrawShadowBatches(const std::vector<Batch>& batches, RenderStats& stats);
    void DrawCamera(const Camera& camera, GLuint target, Vector2 size, RenderStats& stats);
    void DrawBatches(bool transparent, RenderStats& stats);
    void Mark(Pass pass) {
        if (passClock) passClock->Mark(pass);
    }

    // The mesh program without and with a shadow map, with its uniforms.
    struct MeshProgram {
        Program program;
        GLint viewProjection, texture, shadowMap, lightViewProjection, lightDirection, lightColor, ambient, cameraPosition,
            fogColor, fog, shadow;
        bool tried = false, built = false;
    };
    bool BuildMeshProgram(MeshProgram& p, int shadows, int textured, int faceted, std::string& error);
    // Builds the programs this frame's batches need that are not built yet.
    void BuildNeededMeshPrograms(int shadows);
    void DrawSky(const Camera& camera, const float* viewProjection, Vector3 eye, Vector3 lightDir, RenderStats& stats);

    SceneRendererOptions options_;
    GpuCache cache_;
    MeshProgram mesh_[2][2][2];  // [without, with a shadow map][untextured, textured][smooth, faceted]
    Program shadow_;
    SkyDome sky_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    // The still casters' map (kept between frames) and, while something moves, a copy of it with the
    // moving casters drawn over.
    GLuint shadowMap_ = 0, shadowFbo_ = 0;
    GLuint liveMap_ = 0, liveFbo_ = 0;
    GLuint sampledMap_ = 0;  // the one the meshes read this frame
    // Texel rectangles of the live map: where moving casters lie this frame, and where they lay when
    // it was last drawn (only those differ from the still map, so only those are copied back).
    struct TexelRect {
        int x0, y0, x1, y1;
    };
    std::vector<TexelRect> movingRects_, liveRects_;
    bool liveValid_ = false;  // the live map is the still map but for `liveRects_`
    // Where a caster's bounding sphere falls in the shadow map, a texel wider all round.
    TexelRect ShadowFootprint(Vector3 centre, float radius) const;
    int allocatedMapSize_ = 0;
    GLuint worldSampler_ = 0;
    GLuint shadowSoft_ = 0, shadowHard_ = 0;  // comparison samplers: filtered, or not
    // Reused every frame.
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<InstanceData> gathered_;
    std::vector<InstanceData> upload_;
    std::vector<Batch> batches_, stillBatches_, movingBatches_;
    struct Track {
        float model[16];
        long long movedFrame;
        long long seenFrame;
    };
    std::unordered_map<const MeshRenderer*, Track> tracks_;
    long long frame_ = 0;
    uint64_t stillHash_ = 0, cachedStillHash_ = 1;
    float cachedLightViewProjection_[16] = {};
    bool cacheValid_ = false;
    const Light* light_ = nullptr;
    float lightViewProjection_[16] = {};
    float shadowNormalOffset_ = 0;
    bool shadowsThisFrame_ = false;
    bool first_ = true;  // the frame's first camera is drawing (it clears the target)
    GLint shadowLvp_ = -1;
};

}  // namespace engine::gl
