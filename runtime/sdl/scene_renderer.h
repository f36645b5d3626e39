#pragma once
// Draws the render model: every enabled camera in depth order, with the sky, lit and unlit meshes,
// one directional light with a shadow map, ambient light and fog.
//
// Batching: renderers that share a mesh and a texture become one instanced draw. Everything per
// object (model matrix, material colour, texture offset, lit / shadow flags) is per-instance vertex
// data, so no uniform changes between the draws of a pass.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "runtime/sdl/gl_program.h"
#include "runtime/sdl/gpu_cache.h"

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
    bool shadows = false;     // a shadow map was rendered this frame
};

struct SceneRendererOptions {
    int shadowMapSize = 2048;
    float shadowDistance = 70;  // metres from the camera that receive shadows
};

class SceneRenderer {
public:
    explicit SceneRenderer(SceneRendererOptions options = {}) : options_(options) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Draws into the bound framebuffer (`target` is its name, `size` its pixel size).
    void Render(GLuint target, Vector2 size, RenderStats& stats);
    GpuCache& cache() { return cache_; }
    // Without any camera the frame shows this colour.
    Color emptyColor{0.05f, 0.05f, 0.07f, 1};
    // Off: no shadow map, whatever the lights ask.
    bool shadowsEnabled = true;

private:
    struct Item {
        const GpuMesh* mesh;
        GLuint texture;
        bool transparent;
        bool castShadows;
        float distance;
        uint32_t instance;  // into gathered_
        Vector3 centre;     // bounding sphere in the world
        float radius;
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
    };

    void Gather(Vector3 eye);
    // Drops what the cameras cannot see (when one camera draws) and casters outside the shadow map.
    void BuildBatches(const Frustum* view, const Frustum* shadow);
    void FitShadowMap(const Camera& camera, float aspect, const Light& light);
    void RenderShadowMap(RenderStats& stats);
    void DrawCamera(const Camera& camera, GLuint target, Vector2 size, RenderStats& stats);
    void DrawBatches(bool transparent, RenderStats& stats);

    // The mesh program without and with a shadow map, with its uniforms.
    struct MeshProgram {
        Program program;
        GLint viewProjection, texture, shadowMap, lightViewProjection, lightDirection, lightColor, ambient, cameraPosition,
            fogColor, fog, shadow;
    };
    bool BuildMeshProgram(MeshProgram& p, int shadows, std::string& error);
    void DrawSky(const Camera& camera, const float* inverseViewProjection, Vector3 eye, Vector3 lightDir, RenderStats& stats);

    SceneRendererOptions options_;
    GpuCache cache_;
    MeshProgram mesh_[2];
    Program shadow_, sky_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint skyVao_ = 0;
    GLuint shadowMap_ = 0, shadowFbo_ = 0;
    GLuint worldSampler_ = 0;
    GLuint shadowSoft_ = 0, shadowHard_ = 0;  // comparison samplers: filtered, or not
    // Reused every frame.
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<InstanceData> gathered_;
    std::vector<InstanceData> upload_;
    std::vector<Batch> batches_, shadowBatches_;
    const Light* light_ = nullptr;
    float lightViewProjection_[16] = {};
    float shadowNormalOffset_ = 0;
    bool shadowsThisFrame_ = false;
    GLint shadowLvp_ = -1;
    struct {
        GLint inverseViewProjection, cameraPosition, sunDirection, night, fogColor;
    } skyU_{};
};

}  // namespace engine::gl
