/*
 * Builds the sky's vertex buffers once in Init, then draws them in up to three passes: the dome,
 * at night the stars added to it, and last the disc of the sun or moon blended over both. Use
 * readies a pass, binds its program and sets its uniforms, so a pass whose program failed is left
 * out while the others still draw. Init has to succeed before Draw, and the GL context must be
 * current for both and for the destructor.
 */
#include "runtime/sdl/sky_dome.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/app.h"
#include "runtime/sdl/shaders.h"

namespace engine::gl {

namespace {

// Rings of the dome by elevation (degrees): close together about the horizon, where the ground
// colour and the fog turn over a few degrees, wider overhead where the gradient is slow.
constexpr float kRings[] = {-90, -40, -20, -12, -8, -5, -3, -1.5f, 0, 1.5f, 3, 5, 8, 12, 17, 23, 30, 38, 47, 57, 68, 79, 90};
// A ring holds 65 vertices, the last at the first one's place to close the circle. The 23 rings
// make 22 bands, so 22 * 64 * 6 = 8448 indices.
constexpr int kSegments = 64;
constexpr int kStars = 4000;

}  // namespace

SkyDome::~SkyDome() {
    const GLuint buffers[] = {domeVbo_, domeIbo_, starVbo_};
    const GLuint arrays[] = {domeVao_, emptyVao_, starVao_};
    // Init makes this array first and does not return early after it, so a non-zero name means all
    // six exist, and zero means there is nothing to delete.
    if (domeVao_) {
        glDeleteBuffers(3, buffers);
        glDeleteVertexArrays(3, arrays);
    }
}

bool SkyDome::Pass::Build(std::string& error) {
    // Set before compiling, so a failed build is not repeated and logged again on each frame.
    tried = true;
    // NIGHT is compiled in, not a uniform, which is why the dome and the disc each have a pair of
    // passes built from the same sources.
    const std::string defines = "#define NIGHT " + std::to_string(night) + "\n" + shaders::kSkyCommon;
    if (!program.Build(name, vertex, fragment, error, defines)) return false;
    viewProjection = program.Uniform("uViewProjection");
    cameraPosition = program.Uniform("uCameraPosition");
    radius = program.Uniform("uRadius");
    sunDirection = program.Uniform("uSunDirection");
    fogColor = program.Uniform("uFogColor");
    haze = program.Uniform("uSkyHaze");
    built = true;
    return true;
}

bool SkyDome::Pass::Ready() {
    if (!tried) {
        std::string error;
        if (!Build(error)) Debug::LogError("renderer: " + error);
    }
    return built;
}

bool SkyDome::Init(std::string& error) {
    // The day's dome is built here, so that shaders this driver cannot compile stop the start
    // with its reason; the other passes when first drawn.
    if (!dome_[0].Build(error)) return false;

    // The dome: unit directions, ring by ring.
    std::vector<float> directions;
    std::vector<uint32_t> indices;
    constexpr int rings = static_cast<int>(std::size(kRings));
    for (float elevation : kRings) {
        // The ring's height is the sine and its radius the cosine: at 30 degrees, 0.5 and 0.866.
        const float e = elevation * 3.14159265f / 180, c = std::cos(e), s = std::sin(e);
        for (int i = 0; i <= kSegments; ++i) {
            const float a = static_cast<float>(i) * 2 * 3.14159265f / kSegments;
            directions.insert(directions.end(), {c * std::cos(a), s, c * std::sin(a)});
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int i = 0; i < kSegments; ++i) {
            // `b` lies one ring above `a`: for r = 1, i = 2 they are 67 and 132, giving triangles
            // 67, 132, 68 and 68, 132, 133.
            const uint32_t a = static_cast<uint32_t>(r * (kSegments + 1) + i), b = a + kSegments + 1;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    domeIndices_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &domeVao_);
    glBindVertexArray(domeVao_);
    glGenBuffers(1, &domeVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(float)), directions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &domeIbo_);
    // The vertex array records this binding, so Draw only has to bind domeVao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);

    // The stars: fixed directions above the horizon (the same sky every night), each with its
    // brightness, fading out towards the horizon.
    std::vector<float> stars;
    uint32_t seed = 0x9e3779b9u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result stays below 1.
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    // Rejected stars do not count, so the loop ends with exactly kStars of four floats. The order
    // of the three next() calls fixes the sky; changing it moves the stars.
    while (static_cast<int>(stars.size()) < kStars * 4) {
        const float y = next(), a = next() * 2 * 3.14159265f, bright = 0.55f + 0.45f * next();
        // Zero up to a height of 0.02 and full from 0.25; halfway, at 0.135, the smoothed factor
        // below is 0.25 * 2 = 0.5.
        const float fade = std::clamp((y - 0.02f) / 0.23f, 0.f, 1.f);
        if (fade <= 0) continue;
        const float r = std::sqrt(std::max(0.f, 1 - y * y));
        stars.insert(stars.end(), {r * std::cos(a), y, r * std::sin(a), bright * fade * fade * (3 - 2 * fade)});
    }
    starCount_ = kStars;
    glGenVertexArrays(1, &starVao_);
    glBindVertexArray(starVao_);
    glGenBuffers(1, &starVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(float)), stars.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // The disc's quad has no vertex attributes, but a core profile still needs some vertex array
    // bound to draw.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);
    return true;
}

bool SkyDome::Use(Pass& p, const float* viewProjection, Vector3 eye, float radius, const SkyLook& look) {
    if (!p.Ready()) return false;
    p.program.Use();
    const Vector3 sun = look.towardsSun.normalized();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection);
    glUniform3f(p.cameraPosition, eye.x, eye.y, eye.z);
    glUniform1f(p.radius, radius);
    glUniform3f(p.sunDirection, sun.x, sun.y, sun.z);
    glUniform4f(p.fogColor, look.fogColor.r, look.fogColor.g, look.fogColor.b, look.horizonFog);
    glUniform1f(p.haze, look.haze);
    return true;
}

int SkyDome::Draw(const float* viewProjection, Vector3 eye, float radius, const SkyLook& look) {
    const int night = look.night ? 1 : 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // With no depth written, the passes cannot hide one another, while opaque things already drawn
    // still hide them.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    int draws = 0;
    if (Use(dome_[night], viewProjection, eye, radius, look)) {
        glBindVertexArray(domeVao_);
        glDrawElements(GL_TRIANGLES, domeIndices_, GL_UNSIGNED_INT, nullptr);
        ++draws;
    }
    glEnable(GL_BLEND);
    if (look.night && look.haze < 1) {
        // Light added to the sky: the fog over the horizon and the haze take their share in the shader.
        glBlendFunc(GL_ONE, GL_ONE);
        // Desktop GL ignores a point size set in the shader unless this is on; GLES has no such
        // switch.
        if (epoxy_is_desktop_gl()) glEnable(GL_PROGRAM_POINT_SIZE);
        if (Use(stars_, viewProjection, eye, radius, look)) {
            glBindVertexArray(starVao_);
            glDrawArrays(GL_POINTS, 0, starCount_);
            ++draws;
        }
    }
    // The source is added unscaled, so the disc's colour must come already multiplied by its
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (Use(disc_[night], viewProjection, eye, radius, look)) {
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++draws;
    }
    glDisable(GL_BLEND);
    // Depth writes must be back on, or a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return draws;
}

}  // namespace engine::gl
