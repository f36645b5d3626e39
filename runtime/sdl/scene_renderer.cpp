#include "runtime/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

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

template <class T>
bool Usable(const T* c) {
    return c->enabled() && detail::FindableComponent(c);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (worldSampler_) glDeleteSamplers(1, &worldSampler_);
    if (shadowSoft_) glDeleteSamplers(1, &shadowSoft_);
    if (shadowHard_) glDeleteSamplers(1, &shadowHard_);
}

bool SceneRenderer::BuildMeshProgram(MeshProgram& m, int shadows, std::string& error) {
    Program& p = m.program;
    if (!p.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error, "#define SHADOWS " + std::to_string(shadows) + "\n"))
        return false;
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
    return true;
}

bool SceneRenderer::Init(std::string& error) {
    for (int i = 0; i < 2; ++i)
        if (!BuildMeshProgram(mesh_[i], i, error)) return false;
    if (!shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    shadowLvp_ = shadow_.Uniform("uLightViewProjection");
    skyU_ = {sky_.Uniform("uInverseViewProjection"), sky_.Uniform("uCameraPosition"), sky_.Uniform("uSunDirection"),
             sky_.Uniform("uNight"), sky_.Uniform("uFogColor")};

    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    instanceCapacity_ = 256;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
    cache_.SetInstanceBuffer(instanceBuffer_);
    glGenVertexArrays(1, &skyVao_);

    // The shadow map: a depth texture compared in hardware (filtered, so each tap is already soft).
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize, options_.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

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

void SceneRenderer::Gather(Vector3 eye) {
    items_.clear();
    gathered_.clear();
    light_ = nullptr;
    for (Component* c : detail::LiveComponents()) {
        if (auto* light = dynamic_cast<Light*>(c)) {
            // The brightest directional light lights the scene and casts its shadows.
            if (light->type == Light::Type::Directional && Usable(light) && (!light_ || light->intensity > light_->intensity))
                light_ = light;
            continue;
        }
        auto* r = dynamic_cast<MeshRenderer*>(c);
        if (!r || !r->mesh || !Usable(r)) continue;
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
        const GLuint texture = m && m->mainTexture ? cache_.TextureFor(m->mainTexture) : cache_.WhiteTexture();
        const Vector3 at{model[3][0], model[3][1], model[3][2]};
        const float grow = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        items_.push_back({gpu, texture, m && m->transparent, r->castShadows && !(m && m->transparent),
                          (at - eye).sqrMagnitude(), static_cast<uint32_t>(gathered_.size()), at, gpu->radius * grow});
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
    shadowBatches_.clear();
    for (const Item& it : items_) {
        if (view && !view->Sees(it.centre, it.radius)) continue;
        const auto index = static_cast<uint32_t>(upload_.size());
        upload_.push_back(gathered_[it.instance]);
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && !it.transparent && !last->transparent && last->mesh == it.mesh && last->texture == it.texture)
            ++last->count;
        else
            batches_.push_back({it.mesh, it.texture, index, 1, it.transparent});
    }
    // Shadow casters, grouped by mesh alone, after the drawn instances in the same buffer.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.castShadows != b.castShadows) return a.castShadows;
        return a.mesh < b.mesh;
    });
    for (const Item& it : items_) {
        if (!it.castShadows || !shadow) break;
        if (!shadow->Sees(it.centre, it.radius)) continue;
        const auto index = static_cast<uint32_t>(upload_.size());
        upload_.push_back(gathered_[it.instance]);
        if (!shadowBatches_.empty() && shadowBatches_.back().mesh == it.mesh)
            ++shadowBatches_.back().count;
        else
            shadowBatches_.push_back({it.mesh, 0, index, 1, false});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (upload_.size() > instanceCapacity_) {
        while (instanceCapacity_ < upload_.size()) instanceCapacity_ *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!upload_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(InstanceData)), upload_.data());
}

void SceneRenderer::Render(GLuint target, Vector2 size, RenderStats& stats) {
    cameras_.clear();
    for (Component* c : detail::LiveComponents())
        if (auto* cam = dynamic_cast<Camera*>(c); cam && Usable(cam)) cameras_.push_back(cam);
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glDepthMask(GL_TRUE);
    glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cameras_.empty() || size.x < 1 || size.y < 1) return;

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
    if (shadowsThisFrame_) FitShadowMap(*lead, size.x / size.y, *light_);
    // With one camera, what it cannot see is not drawn at all (several cameras draw everything).
    Frustum view{}, shadow{};
    if (cameras_.size() == 1) {
        const glm::mat4 vp = Projection(*lead, size.x / size.y) * ViewMatrix(lead->transform());
        view.From(glm::value_ptr(vp));
    }
    if (shadowsThisFrame_) shadow.From(lightViewProjection_);
    BuildBatches(cameras_.size() == 1 ? &view : nullptr, shadowsThisFrame_ ? &shadow : nullptr);
    if (shadowsThisFrame_) RenderShadowMap(stats);
    stats.shadows = shadowsThisFrame_;
    for (const Camera* cam : cameras_) DrawCamera(*cam, target, size, stats);
    glBindVertexArray(0);
}

void SceneRenderer::FitShadowMap(const Camera& camera, float aspect, const Light& light) {
    // Fit a sphere around the part of the view that receives shadows; a sphere keeps the map's
    // footprint steady while the camera turns, and whole-texel steps keep edges from crawling.
    const Transform& t = camera.transform();
    const glm::vec3 eye = V(t.position()), forward = V(t.forward()), right = V(t.right()), up = V(t.up());
    const float sliceFar = std::min(camera.farClipPlane, options_.shadowDistance);
    const float halfH = std::tan(glm::radians(camera.fieldOfView) / 2) * sliceFar, halfW = halfH * aspect;
    const glm::vec3 centre = eye + forward * (sliceFar * 0.5f);
    const glm::vec3 corner = eye + forward * sliceFar + right * halfW + up * halfH;
    const float radius = std::max(glm::length(corner - centre), 1.f);
    const glm::vec3 dir = glm::normalize(V(light.transform().forward()));
    const glm::vec3 lightUp = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float back = radius + 60;  // casters up to this far behind the sphere still cast
    const glm::mat4 view = glm::lookAt(centre - dir * back, centre, lightUp);
    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius);
    const float size = static_cast<float>(options_.shadowMapSize);
    glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
    origin *= size / 2;
    const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) * (2 / size);
    proj[3][0] += snap.x;
    proj[3][1] += snap.y;
    const glm::mat4 lvp = proj * view;
    std::memcpy(lightViewProjection_, glm::value_ptr(lvp), sizeof(lightViewProjection_));
    shadowNormalOffset_ = 2 * radius / size * 1.5f;
}

void SceneRenderer::RenderShadowMap(RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // open meshes (terrain, planes) cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    shadow_.Use();
    glUniformMatrix4fv(shadowLvp_, 1, GL_FALSE, lightViewProjection_);
    for (const Batch& b : shadowBatches_) {
        glBindVertexArray(b.mesh->vao);
        BindInstanceAttributes(instanceBuffer_, b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawSky(const Camera&, const float* inverseViewProjection, Vector3 eye, Vector3 lightDir, RenderStats& stats) {
    // At the far plane behind everything opaque: only the pixels left uncovered are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    glUniformMatrix4fv(skyU_.inverseViewProjection, 1, GL_FALSE, inverseViewProjection);
    glUniform3f(skyU_.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(skyU_.sunDirection, -lightDir.x, -lightDir.y, -lightDir.z);
    glUniform1f(skyU_.night, RenderSettings::skybox == Skybox::Night ? 1.f : 0.f);
    const Color fc = RenderSettings::fogColor;
    glUniform4f(skyU_.fogColor, fc.r, fc.g, fc.b, RenderSettings::fog ? 0.85f : 0.f);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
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

    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case Camera::Clear::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::Depth:
        case Camera::Clear::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
    }

    if (!batches_.empty()) {
        const MeshProgram& m = mesh_[shadowsThisFrame_ ? 1 : 0];
        m.program.Use();
        glUniformMatrix4fv(m.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        glUniformMatrix4fv(m.lightViewProjection, 1, GL_FALSE, lightViewProjection_);
        glUniform3f(m.lightDirection, lightDir.x, lightDir.y, lightDir.z);
        const Color lc = light_ ? light_->color : Color::black();
        const float li = light_ ? light_->intensity : 0.f;
        glUniform3f(m.lightColor, lc.r * li, lc.g * li, lc.b * li);
        const Color amb = RenderSettings::ambientLight;
        glUniform3f(m.ambient, amb.r, amb.g, amb.b);
        glUniform3f(m.cameraPosition, eye.x, eye.y, eye.z);
        const Color fc = RenderSettings::fogColor;
        glUniform4f(m.fogColor, fc.r, fc.g, fc.b, 1);
        glUniform4f(m.fog, RenderSettings::fog ? FogModeIndex(RenderSettings::fogMode) : 0.f, std::max(0.f, RenderSettings::fogDensity), 0, 0);
        glUniform4f(m.shadow, 0, light_ ? Mathf::Clamp01(light_->shadowStrength) : 0.f, 0, shadowNormalOffset_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glBindSampler(1, light_ && light_->shadows == LightShadows::Hard ? shadowHard_ : shadowSoft_);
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
    if (cam.clearFlags == Camera::Clear::Skybox) DrawSky(cam, glm::value_ptr(glm::inverse(vp)), eye, lightDir, stats);
    if (!batches_.empty()) {
        mesh_[shadowsThisFrame_ ? 1 : 0].program.Use();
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
}

void SceneRenderer::DrawBatches(bool transparent, RenderStats& stats) {
    GLuint boundTexture = 0;
    for (const Batch& b : batches_) {
        if (b.transparent != transparent) continue;
        if (b.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            boundTexture = b.texture;
        }
        glBindVertexArray(b.mesh->vao);
        BindInstanceAttributes(instanceBuffer_, b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats.drawCalls;
        stats.instances += b.count;
        stats.triangles += b.mesh->indexCount / 3 * b.count;
    }
}

}  // namespace engine::gl
