#include "runtime/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/app.h"
#include "platform/engine/render.h"
#include "runtime/sdl/shaders.h"

namespace engine::gl {

namespace {

glm::vec3 V(Vector3 v) { return {v.x, v.y, v.z}; }
glm::quat Q(Quaternion q) { return {q.w, q.x, q.y, q.z}; }

// The object's transform as a matrix, parents included (exact also under non-uniform scales).
glm::mat4 WorldMatrix(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1), V(t.localPosition)) * glm::mat4_cast(Q(t.localRotation)) *
                      glm::scale(glm::mat4(1), V(t.localScale));
    const Transform* p = t.parent();
    return p ? WorldMatrix(*p) * local : local;
}

// Camera space looks down +z with y up (the engine's left-handed axes), so front faces wind
// clockwise on screen.
glm::mat4 ViewMatrix(const Transform& t) {
    const glm::mat4 world = glm::translate(glm::mat4(1), V(t.position())) * glm::mat4_cast(Q(t.rotation()));
    return glm::inverse(world);
}

glm::mat4 Projection(const Camera& c, float aspect) {
    const float nearClip = std::max(c.nearClipPlane, 0.001f);
    const float farClip = std::max(c.farClipPlane, nearClip + 0.01f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(c.fieldOfView, 1.f, 179.f)), aspect, nearClip, farClip);
}

float FogModeIndex(engine::FogMode m) {
    switch (m) {
        case engine::FogMode::Linear: return 1;
        case engine::FogMode::Exponential: return 2;
        case engine::FogMode::ExponentialSquared: return 3;
    }
    return 2;
}

// A point through a column-major 4x4 matrix of an affine transform.
Vector3 TransformPoint(const float* m, Vector3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

template <class T>
bool Usable(const T* c) {
    return c->enabled() && detail::FindableComponent(c);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (liveFbo_) glDeleteFramebuffers(1, &liveFbo_);
    if (liveMap_) glDeleteTextures(1, &liveMap_);
    if (worldSampler_) glDeleteSamplers(1, &worldSampler_);
    if (shadowSoft_) glDeleteSamplers(1, &shadowSoft_);
    if (shadowHard_) glDeleteSamplers(1, &shadowHard_);
}

bool SceneRenderer::BuildMeshProgram(MeshProgram& m, int shadows, int textured, int faceted, std::string& error) {
    m.tried = true;
    Program& p = m.program;
    const std::string defines = "#define SHADOWS " + std::to_string(shadows) + "\n#define TEXTURED " + std::to_string(textured) +
                                "\n#define FACETED " + std::to_string(faceted) + "\n";
    if (!p.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error, defines)) return false;
    m.viewProjection = p.Uniform("uViewProjection");
    m.texture = p.Uniform("uTexture");
    m.shadowMap = p.Uniform("uShadowMap");
    m.lightViewProjection = p.Uniform("uLightViewProjection");
    m.lightDirection = p.Uniform("uLightDirection");  // read by both stages
    m.lightColor = p.Uniform("uLightColor");
    m.ambient = p.Uniform("uAmbient");
    m.cameraPosition = p.Uniform("uCameraPosition");
    m.fogColor = p.Uniform("uFogColor");
    m.fog = p.Uniform("uFog");
    m.shadow = p.Uniform("uShadow");
    p.Use();
    glUniform1i(m.texture, 0);
    glUniform1i(m.shadowMap, 1);
    m.built = true;
    return true;
}

void SceneRenderer::BuildNeededMeshPrograms(int shadows) {
    for (const Batch& b : batches_) {
        MeshProgram& m = mesh_[shadows][b.texture ? 1 : 0][b.mesh->faceted ? 1 : 0];
        if (m.tried) continue;
        std::string error;
        if (!BuildMeshProgram(m, shadows, b.texture ? 1 : 0, b.mesh->faceted ? 1 : 0, error)) Debug::LogError("renderer: " + error);
    }
}

bool SceneRenderer::Init(std::string& error) {
    // The mesh programs are built when first drawn (BuildNeededMeshPrograms): each one the driver
    // has compiled holds about a megabyte, and a scene at one preset uses two or three of the eight.
    // Flat outputs come from a triangle's last corner (what faceted meshes are laid out for).
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    if (!shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    if (!sky_.Init(error)) return false;
    shadowLvp_ = shadow_.Uniform("uLightViewProjection");

    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    instanceCapacity_ = 256;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
    cache_.SetInstanceBuffer(instanceBuffer_);

    for (GLuint* sampler : {&shadowSoft_, &shadowHard_}) {
        glGenSamplers(1, sampler);
        const GLint filter = sampler == &shadowSoft_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(*sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(*sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenSamplers(1, &worldSampler_);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
}

bool SceneRenderer::AllocateShadowMaps(std::string& error) {
    // Depth textures compared in hardware (filtered, so each tap is already soft). The live map is
    // the still one's copy with moving casters drawn over; both are the same size and format so the
    // copy is a plain blit.
    const int size = options_.shadowMapSize;
    for (auto [map, fbo] : {std::pair{&shadowMap_, &shadowFbo_}, std::pair{&liveMap_, &liveFbo_}}) {
        if (!*map) glGenTextures(1, map);
        glBindTexture(GL_TEXTURE_2D, *map);
        // 16 bits: over the map's depth range (under 300 m) a step is a few millimetres, finer
        // than the offsets that keep faces from shadowing themselves, and each tap reads half.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!*fbo) glGenFramebuffers(1, fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *map, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the shadow map framebuffer is incomplete";
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    allocatedMapSize_ = size;
    cacheValid_ = false;
    liveValid_ = false;
    return true;
}

void SceneRenderer::SetOptions(const SceneRendererOptions& options) {
    options_ = options;
    options_.shadowMapSize = std::clamp(options_.shadowMapSize, 256, 4096);
}

void SceneRenderer::SceneUnloaded() {
    tracks_.clear();
    cacheValid_ = false;
    liveValid_ = false;
}

bool SceneRenderer::Moved(const MeshRenderer* owner, const float* model) {
    auto [it, fresh] = tracks_.try_emplace(owner);
    Track& t = it->second;
    t.seenFrame = frame_;
    if (fresh || std::memcmp(t.model, model, sizeof(t.model)) != 0) {
        std::memcpy(t.model, model, sizeof(t.model));
        t.movedFrame = frame_;
    }
    return frame_ - t.movedFrame < kSettleFrames;
}

void SceneRenderer::Gather(Vector3 eye) {
    eye_ = eye;
    items_.clear();
    gathered_.clear();
    light_ = nullptr;
    // The brightest directional light lights the scene and casts its shadows.
    for (Light* light : detail::LiveComponentsOfType<Light>())
        if (light->type == Light::Type::Directional && Usable(light) && (!light_ || light->intensity > light_->intensity))
            light_ = light;
    for (MeshRenderer* r : detail::LiveComponentsOfType<MeshRenderer>()) {
        if (!r->mesh || !Usable(r)) continue;
        const GpuMesh* gpu = cache_.MeshFor(r->mesh);
        if (!gpu || gpu->indexCount == 0) continue;
        const Material* m = r->material.get();
        InstanceData d{};
        const glm::mat4 model = WorldMatrix(r->transform());
        std::memcpy(d.model, glm::value_ptr(model), sizeof(d.model));
        const Color tint = m ? m->color : Color::white();
        d.tint[0] = tint.r, d.tint[1] = tint.g, d.tint[2] = tint.b, d.tint[3] = tint.a;
        const Vector2 off = m ? m->mainTextureOffset : Vector2{}, scale = m ? m->mainTextureScale : Vector2{1, 1};
        d.uvTransform[0] = off.x, d.uvTransform[1] = off.y, d.uvTransform[2] = scale.x, d.uvTransform[3] = scale.y;
        d.params[0] = (!m || m->shading == Material::Shading::Lit) ? 1.f : 0.f;
        d.params[1] = r->receiveShadows ? 1.f : 0.f;
        d.params[2] = m ? m->shine : 0.f;
        const GLuint texture = m && m->mainTexture ? cache_.TextureFor(m->mainTexture) : 0;  // 0: untextured
        const Vector3 at{model[3][0], model[3][1], model[3][2]};
        const float grow = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const bool caster = r->castShadows && !(m && m->transparent);
        const GpuMesh* distant = r->distantMesh && !gpu->chunks.empty() ? cache_.MeshFor(r->distantMesh) : nullptr;
        if (distant && distant->chunks.size() != gpu->chunks.size()) distant = nullptr;  // not the same places
        items_.push_back({r, gpu, texture, m && m->transparent, caster, false, (at - eye).sqrMagnitude(),
                          static_cast<uint32_t>(gathered_.size()), at, gpu->radius * grow, distant});
        gathered_.push_back(d);
    }
}

void SceneRenderer::Frustum::From(const float* m) {
    // Rows of the column-major matrix combine into the clip planes (Gribb and Hartmann).
    auto row = [&](int i, int c) { return m[c * 4 + i]; };
    for (int p = 0; p < 6; ++p) {
        const int axis = p / 2;
        const float sign = p % 2 == 0 ? 1.f : -1.f;
        float len = 0;
        for (int c = 0; c < 4; ++c) planes[p][c] = row(3, c) + sign * row(axis, c);
        for (int c = 0; c < 3; ++c) len += planes[p][c] * planes[p][c];
        len = std::sqrt(std::max(len, 1e-12f));
        for (float& v : planes[p]) v /= len;
    }
}

bool SceneRenderer::Frustum::Sees(Vector3 c, float radius) const {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

void SceneRenderer::BuildBatches(const Frustum* view, const Frustum* shadow) {
    // Opaque first, grouped by mesh and texture, small meshes before large ones (the ground last,
    // so the depth test spares it the pixels the props cover) and near before far within a group;
    // transparent after, back to front.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) return a.distance > b.distance;
        if (a.mesh != b.mesh) return a.mesh->radius != b.mesh->radius ? a.mesh->radius < b.mesh->radius : a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.distance < b.distance;  // within a batch, near instances first
    });
    upload_.clear();
    batches_.clear();
    stillBatches_.clear();
    movingBatches_.clear();
    const float far2 = options_.drawDistance * options_.drawDistance;
    for (const Item& it : items_) {
        if (view && !view->Sees(it.centre, it.radius)) continue;
        if (it.radius < kLargeMesh && it.distance > far2 && !NearAnotherCamera(it.centre, far2)) continue;
        const auto index = static_cast<uint32_t>(upload_.size());
        upload_.push_back(gathered_[it.instance]);
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (view && !it.mesh->chunks.empty())
            AddChunks(batches_, it, index, *view, true);
        else if (last && !it.transparent && !last->transparent && last->mesh == it.mesh && last->texture == it.texture &&
                 last->indexCount == it.mesh->indexCount)
            ++last->count;
        else
            batches_.push_back({it.mesh, it.texture, index, 1, it.transparent, 0, it.mesh->indexCount});
    }
    // Shadow casters, grouped by mesh alone, after the drawn instances in the same buffer: the still
    // ones (drawn into the cached map only when it is out of date) apart from those that moved lately.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.castShadows != b.castShadows) return a.castShadows;
        return a.mesh < b.mesh;
    });
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the still casters
    auto mix = [&hash](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    for (Item& it : items_) {
        if (!it.castShadows || !shadow) break;
        if (!shadow->Sees(it.centre, it.radius)) continue;
        const InstanceData& d = gathered_[it.instance];
        it.moving = Moved(it.owner, d.model);
        if (!it.moving) {
            mix(&it.owner, sizeof(it.owner));
            mix(&it.mesh, sizeof(it.mesh));
            mix(d.model, sizeof(d.model));
        }
    }
    stillHash_ = hash;
    movingRects_.clear();
    for (bool moving : {false, true}) {
        std::vector<Batch>& out = moving ? movingBatches_ : stillBatches_;
        for (const Item& it : items_) {
            if (!it.castShadows || !shadow) break;
            if (it.moving != moving || !shadow->Sees(it.centre, it.radius)) continue;
            if (moving) movingRects_.push_back(ShadowFootprint(it.centre, it.radius));
            const auto index = static_cast<uint32_t>(upload_.size());
            upload_.push_back(gathered_[it.instance]);
            if (!it.mesh->chunks.empty())
                AddChunks(out, it, index, *shadow, false);
            else if (!out.empty() && out.back().mesh == it.mesh && out.back().indexCount == it.mesh->indexCount)
                ++out.back().count;
            else
                out.push_back({it.mesh, 0, index, 1, false, 0, it.mesh->indexCount});
        }
    }
    // Casters not seen for a while are forgotten (their objects may be gone).
    if (frame_ % 600 == 0) std::erase_if(tracks_, [&](const auto& kv) { return frame_ - kv.second.seenFrame > 600; });
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (upload_.size() > instanceCapacity_) {
        while (instanceCapacity_ < upload_.size()) instanceCapacity_ *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!upload_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(InstanceData)), upload_.data());
}

bool SceneRenderer::NearAnotherCamera(Vector3 centre, float far2) const {
    // The draw distance holds for every camera: a display far from the main camera (the armory's
    // weapons, say) is drawn by the camera that looks at it.
    for (const Camera* cam : cameras_)
        if ((centre - cam->transform().position()).sqrMagnitude() <= far2) return true;
    return false;
}

void SceneRenderer::AddChunks(std::vector<Batch>& out, const Item& it, uint32_t instance, const Frustum& frustum, bool distant) {
    const float* m = gathered_[it.instance].model;
    const float grow = it.mesh->radius > 0 ? it.radius / it.mesh->radius : 1.f;
    bool open = false;  // the last batch is this instance's and may go on with the next chunk
    for (size_t k = 0; k < it.mesh->chunks.size(); ++k) {
        const MeshChunk& c = it.mesh->chunks[k];
        const Vector3 centre = TransformPoint(m, c.centre);
        const float radius = c.radius * grow;
        if (!frustum.Sees(centre, radius)) {
            open = false;
            continue;
        }
        // The distant mesh's chunk k covers the same ground as chunk k.
        const bool far = distant && it.distant && (centre - eye_).magnitude() - radius > it.owner->distantFrom;
        const GpuMesh* source = far ? it.distant : it.mesh;
        const MeshChunk& drawn = far ? it.distant->chunks[k] : c;
        if (open && out.back().mesh == source && out.back().firstIndex + static_cast<uint32_t>(out.back().indexCount) == drawn.firstIndex)
            out.back().indexCount += drawn.indexCount;
        else
            out.push_back({source, it.texture, instance, 1, it.transparent, drawn.firstIndex, drawn.indexCount});
        open = true;
    }
}

void SceneRenderer::Draw(const Batch& b) {
    glBindVertexArray(b.mesh->vao);
    BindInstanceAttributes(instanceBuffer_, b.first * sizeof(InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)), b.count);
}

void SceneRenderer::Render(GLuint target, Vector2 size, RenderStats& stats) {
    cameras_.clear();
    for (Camera* cam : detail::LiveComponentsOfType<Camera>())
        if (Usable(cam)) cameras_.push_back(cam);
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    ++frame_;
    if (cameras_.empty() || size.x < 1 || size.y < 1) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, static_cast<GLsizei>(std::max(size.x, 1.f)), static_cast<GLsizei>(std::max(size.y, 1.f)));
        glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }

    // The main camera (or the first drawn) decides transparency order and where shadows fall.
    // (Found among the gathered cameras: Camera::main() would build a list every frame.)
    const Camera* lead = cameras_.front();
    for (const Camera* cam : cameras_)
        if (cam->gameObject()->CompareTag("MainCamera")) {
            lead = cam;
            break;
        }
    Gather(lead->transform().position());
    const bool anyCaster = std::any_of(items_.begin(), items_.end(), [](const Item& it) { return it.castShadows; });
    shadowsThisFrame_ = shadowsEnabled && light_ && light_->shadows != LightShadows::None && anyCaster;
    // The maps are made when first needed, and again when the preset changes their size.
    if (shadowsThisFrame_ && allocatedMapSize_ != options_.shadowMapSize) {
        std::string error;
        if (!AllocateShadowMaps(error)) {
            Debug::LogError("renderer: " + error + "; drawing without shadows");
            shadowsEnabled = false;
            shadowsThisFrame_ = false;
        }
    }
    if (shadowsThisFrame_) FitShadowMap(*lead, size.x / size.y, *light_);
    // With one camera, what it cannot see is not drawn at all (several cameras draw everything).
    Frustum view{}, shadow{};
    if (cameras_.size() == 1) {
        const glm::mat4 vp = Projection(*lead, size.x / size.y) * ViewMatrix(lead->transform());
        view.From(glm::value_ptr(vp));
    }
    if (shadowsThisFrame_) shadow.From(lightViewProjection_);
    BuildBatches(cameras_.size() == 1 ? &view : nullptr, shadowsThisFrame_ ? &shadow : nullptr);
    Mark(Pass::Gather);
    if (shadowsThisFrame_) RenderShadowMap(stats);
    Mark(Pass::Shadow);
    stats.shadows = shadowsThisFrame_;
    first_ = true;
    for (const Camera* cam : cameras_) DrawCamera(*cam, target, size, stats);
    glBindVertexArray(0);
}

SceneRenderer::TexelRect SceneRenderer::ShadowFootprint(Vector3 c, float radius) const {
    // The light's projection is orthographic and scales x and y alike: a sphere falls on a square.
    const float* m = lightViewProjection_;
    const Vector3 at = TransformPoint(m, c);
    const float x = at.x, y = at.y;
    const float scale = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
    const auto size = static_cast<float>(options_.shadowMapSize);
    auto texel = [&](float ndc) { return (ndc * 0.5f + 0.5f) * size; };
    const float r = radius * scale;
    auto clamp = [&](float v) { return static_cast<int>(std::clamp(v, 0.f, size)); };
    return {clamp(std::floor(texel(x - r)) - 1), clamp(std::floor(texel(y - r)) - 1), clamp(std::ceil(texel(x + r)) + 1),
            clamp(std::ceil(texel(y + r)) + 1)};
}

void SceneRenderer::FitShadowMap(const Camera& camera, float, const Light& light) {
    // The map covers a square around the camera, whichever way it looks, and moves in steps of a
    // quarter of the shadow distance: turning and small steps leave it (and its cache) as it is.
    const float reach = std::max(std::min(camera.farClipPlane, options_.shadowDistance), 1.f);
    const float step = reach / 4;
    const glm::vec3 eye = V(camera.transform().position());
    const glm::vec3 centre = glm::round(eye / step) * step;
    const float radius = reach + step * 0.87f;  // the camera is at most that far from the centre
    const glm::vec3 dir = glm::normalize(V(light.transform().forward()));
    const glm::vec3 lightUp = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float back = radius + 60;  // casters up to this far behind the sphere still cast
    const glm::mat4 view = glm::lookAt(centre - dir * back, centre, lightUp);
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius);
    const glm::mat4 lvp = proj * view;
    std::memcpy(lightViewProjection_, glm::value_ptr(lvp), sizeof(lightViewProjection_));
    shadowNormalOffset_ = 2 * radius / static_cast<float>(options_.shadowMapSize) * 1.5f;
}

void SceneRenderer::DrawShadowBatches(const std::vector<Batch>& batches, RenderStats& stats) {
    for (const Batch& b : batches) {
        Draw(b);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
    }
}

void SceneRenderer::RenderShadowMap(RenderStats& stats) {
    const bool stale = !cacheValid_ || stillHash_ != cachedStillHash_ ||
                       std::memcmp(cachedLightViewProjection_, lightViewProjection_, sizeof(lightViewProjection_)) != 0;
    if (!stale && movingBatches_.empty()) {
        sampledMap_ = shadowMap_;
        return;
    }
    const int size = options_.shadowMapSize;
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // open meshes (terrain, planes) cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    shadow_.Use();
    glUniformMatrix4fv(shadowLvp_, 1, GL_FALSE, lightViewProjection_);
    if (stale) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawShadowBatches(stillBatches_, stats);
        std::memcpy(cachedLightViewProjection_, lightViewProjection_, sizeof(lightViewProjection_));
        cachedStillHash_ = stillHash_;
        cacheValid_ = true;
        liveValid_ = false;
        ++stats.shadowCacheRedraws;
    }
    sampledMap_ = shadowMap_;
    if (!movingBatches_.empty()) {
        // The still casters' depths, then the moving ones over them. Only where moving casters
        // lay last time and lie now does the live map differ from the still one: only that is
        // copied back, unless the still map is new.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, liveFbo_);
        auto copy = [](const TexelRect& r) {
            if (r.x1 > r.x0 && r.y1 > r.y0)
                glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        };
        if (!liveValid_) {
            copy({0, 0, size, size});
        } else {
            for (const TexelRect& r : liveRects_) copy(r);
            for (const TexelRect& r : movingRects_) copy(r);
        }
        liveRects_.swap(movingRects_);
        liveValid_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, liveFbo_);
        DrawShadowBatches(movingBatches_, stats);
        for (const Batch& b : movingBatches_) stats.movingCasters += b.count;
        sampledMap_ = liveMap_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawSky(const Camera& cam, const float* viewProjection, Vector3 eye, Vector3 lightDir, RenderStats& stats) {
    // Behind everything opaque, inside the far plane: only the pixels the meshes left are shaded.
    SkyLook look;
    look.night = RenderSettings::skybox == Skybox::Night;
    look.towardsSun = -lightDir;
    look.fogColor = RenderSettings::fogColor;
    look.horizonFog = RenderSettings::fog ? 0.85f : 0.f;
    look.haze = RenderSettings::fog ? std::clamp(RenderSettings::skyHaze, 0.f, 1.f) : 0.f;
    const float radius = std::max(cam.farClipPlane, std::max(cam.nearClipPlane, 0.001f) + 0.01f) * 0.9f;
    stats.drawCalls += sky_.Draw(viewProjection, eye, radius, look);
}

void SceneRenderer::DrawCamera(const Camera& cam, GLuint target, Vector2 size, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    ++stats.cameras;
    const glm::mat4 view = ViewMatrix(cam.transform());
    const glm::mat4 proj = Projection(cam, size.x / size.y);
    const glm::mat4 vp = proj * view;
    const Vector3 eye = cam.transform().position();
    const Vector3 lightDir = light_ ? light_->transform().forward().normalized() : Vector3{0.3f, -0.8f, 0.5f}.normalized();

    // One clear per target: the sky covers every pixel the meshes leave, so a sky camera clears
    // depth only; a depth-only camera drawn first clears colour too (nothing drew there before it).
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case Camera::Clear::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::Depth:
            if (first_) {
                glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            break;
        case Camera::Clear::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
    }
    first_ = false;

    if (!batches_.empty()) {
        const Color lc = light_ ? light_->color : Color::black();
        const float li = light_ ? light_->intensity : 0.f;
        const Color amb = RenderSettings::ambientLight;
        const Color fc = RenderSettings::fogColor;
        BuildNeededMeshPrograms(shadowsThisFrame_ ? 1 : 0);
        for (const auto& byFacets : mesh_[shadowsThisFrame_ ? 1 : 0])
            for (const MeshProgram& m : byFacets) {
                if (!m.built) continue;
                m.program.Use();
                glUniformMatrix4fv(m.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
                glUniformMatrix4fv(m.lightViewProjection, 1, GL_FALSE, lightViewProjection_);
                glUniform3f(m.lightDirection, lightDir.x, lightDir.y, lightDir.z);
                glUniform3f(m.lightColor, lc.r * li, lc.g * li, lc.b * li);
                glUniform3f(m.ambient, amb.r, amb.g, amb.b);
                glUniform3f(m.cameraPosition, eye.x, eye.y, eye.z);
                glUniform4f(m.fogColor, fc.r, fc.g, fc.b, 1);
                glUniform4f(m.fog, RenderSettings::fog ? FogModeIndex(RenderSettings::fogMode) : 0.f,
                            std::max(0.f, RenderSettings::fogDensity), 0, 0);
                glUniform4f(m.shadow, 0, light_ ? Mathf::Clamp01(light_->shadowStrength) : 0.f, 0, shadowNormalOffset_);
            }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sampledMap_);
        const bool hard = !options_.softShadows || (light_ && light_->shadows == LightShadows::Hard);
        glBindSampler(1, hard ? shadowHard_ : shadowSoft_);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, worldSampler_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        DrawBatches(false, stats);
    }
    Mark(Pass::Opaque);
    if (cam.clearFlags == Camera::Clear::Skybox) DrawSky(cam, glm::value_ptr(vp), eye, lightDir, stats);
    Mark(Pass::Sky);
    if (!batches_.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawBatches(true, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    Mark(Pass::Transparent);
}

void SceneRenderer::DrawBatches(bool transparent, RenderStats& stats) {
    // Untextured batches (most of them: the art is vertex-coloured) use a program that reads no
    // texture, faceted ones one that lights each face from one corner. Opaque ones go in one run
    // per program; transparent ones keep their order.
    const auto& programs = mesh_[shadowsThisFrame_ ? 1 : 0];
    const MeshProgram* current = nullptr;
    GLuint boundTexture = 0;
    // A software rasteriser sets up a frame's triangles on this thread and fills them in on its
    // own threads, by default only once the frame is handed over. Handing over every few thousand
    // triangles lets its threads fill in the first ones while this thread sets up the rest.
    GLsizei sinceFlush = 0;
    auto draw = [&](const Batch& b) {
        const MeshProgram* wanted = &programs[b.texture ? 1 : 0][b.mesh->faceted ? 1 : 0];
        if (!wanted->built) return;  // it would not compile: logged when tried
        if (wanted != current) {
            wanted->program.Use();
            current = wanted;
        }
        if (b.texture && b.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            boundTexture = b.texture;
        }
        Draw(b);
        ++stats.drawCalls;
        stats.instances += b.count;
        stats.triangles += b.indexCount / 3 * b.count;
        sinceFlush += b.indexCount / 3 * b.count;
        if (sinceFlush >= kTrianglesPerFlush) {
            glFlush();
            sinceFlush = 0;
        }
    };
    if (transparent) {
        for (const Batch& b : batches_)
            if (b.transparent) draw(b);
        return;
    }
    for (bool textured : {false, true})
        for (bool faceted : {true, false})
            for (const Batch& b : batches_)
                if (!b.transparent && (b.texture != 0) == textured && b.mesh->faceted == faceted) draw(b);
}

}  // namespace engine::gl
