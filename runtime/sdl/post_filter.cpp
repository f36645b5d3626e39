/*
 * Draws whole-target passes with programs built on first use. Init makes the vertex array and
 * sampler they need, so it comes first. Draw picks a program by edge filter, scaling and UI and
 * overwrites the target, while DrawLayer blends the UI over what is there. A failed build is
 * remembered and not tried again.
 */
#include "runtime/sdl/post_filter.h"

#include "platform/engine/app.h"
#include "runtime/sdl/shaders.h"

namespace engine::gl {

// Needs the GL context still current if Init has run.
PostFilter::~PostFilter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (linear_) glDeleteSamplers(1, &linear_);
}

bool PostFilter::Init(std::string&) {
    // The programs are built when first drawn: a preset uses one or two of them (High, drawn
    // straight into the window, none but the UI layer's, and that only under a busy UI), and each
    // program the driver has compiled holds its memory.
    glGenVertexArrays(1, &vao_);
    // A bound sampler overrides the texture's own filter and wrap settings, so the scene and UI
    // textures can keep theirs.
    glGenSamplers(1, &linear_);
    glSamplerParameteri(linear_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(linear_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(linear_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(linear_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

bool PostFilter::Build(Variant& v, int edge, int scaled, int ui, std::string& error) {
    // Set before building, so a failure is logged once and not every frame.
    v.tried = true;
    const std::string defines = "#define EDGE_FILTER " + std::to_string(edge) + "\n#define SCALED " + std::to_string(scaled) +
                                "\n#define UI " + std::to_string(ui) + "\n";
    if (!v.program.Build("post", shaders::kPostVertex, shaders::kPostFragment, error, defines)) return false;
    v.texel = v.program.Uniform("uSize");
    v.sharpness = v.program.Uniform("uSharpness");
    // glUniform1i writes to the program in use. The texture units stay stored in it, so once is
    // enough.
    v.program.Use();
    glUniform1i(v.program.Uniform("uScene"), 0);
    glUniform1i(v.program.Uniform("uUi"), 1);
    v.built = true;
    return true;
}

void PostFilter::Draw(GLuint scene, int sceneW, int sceneH, GLuint ui, GLuint target, int w, int h, bool edgeFilter) {
    // A frame of the window's size is read texel by texel; a smaller one scaled up and sharpened.
    const bool scaled = sceneW < w || sceneH < h;
    Variant& v = variants_[edgeFilter ? 1 : 0][scaled ? 1 : 0][ui ? 1 : 0];
    if (!v.tried) {
        std::string error;
        if (!Build(v, edgeFilter ? 1 : 0, scaled ? 1 : 0, ui ? 1 : 0, error)) Debug::LogError("renderer: " + error);
    }
    // Without a program the target keeps what it held.
    if (!v.built) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    v.program.Use();
    // The scene's size, not the window's.
    glUniform2f(v.texel, static_cast<float>(sceneW), static_cast<float>(sceneH));
    glUniform1f(v.sharpness, 0.7f);
    if (ui) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, ui);
        glBindSampler(1, linear_);
    }
    // Unit 0 comes last so that it is the active one afterwards.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindSampler(0, linear_);
    glBindVertexArray(vao_);
    // No vertex attributes are set up, so the vertex shader has to place the three corners itself;
    // a vertex array must still be bound in a core profile.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // A sampler left bound would override the settings of textures later used on these units.
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

bool PostFilter::DrawLayer(GLuint ui, GLuint target, int w, int h) {
    if (!layerTried_) {
        layerTried_ = true;
        std::string error;
        if (layer_.Build("ui layer", shaders::kPostVertex, shaders::kLayerFragment, error)) {
            layer_.Use();
            glUniform1i(layer_.Uniform("uUi"), 0);
            layerBuilt_ = true;
        } else {
            Debug::LogError("renderer: " + error);
        }
    }
    if (!layerBuilt_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The UI's colour is already multiplied by its alpha: white at half alpha is stored as 0.5,
    // and over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    layer_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, ui);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // glClear obeys the depth mask, so leaving it off would stop later depth clears.
    glDepthMask(GL_TRUE);
    return true;
}

}  // namespace engine::gl
