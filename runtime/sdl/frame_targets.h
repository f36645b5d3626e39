#pragma once
// The 3D frame's own framebuffer, sized to what the preset draws: a colour texture (read by the post
// filter) and a depth buffer at the render scale; with multisampling, a multisampled pair beside it
// that is resolved into the texture. Nothing else is kept: the post filter and the UI draw straight
// into the window.
#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

struct FrameTargets {
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;

    ~FrameTargets() { Release(); }
    void Release();
    // False (with `error`) when not even the plain framebuffer can be made.
    bool Build(int w, int h, int wantSamples, std::string& error);
    GLuint sceneTarget() const { return msaaFbo ? msaaFbo : fbo; }
    // Multisampled: resolve into the texture.
    void Resolve() const;
    // Bytes of GPU memory these buffers take (colour and depth, 4 bytes a sample each).
    long long bytes() const;
};

// The UI drawn once into a texture of the window's size while it stays the same from frame to frame;
// the post filter lays it over the 3D frame in its one pass. Made when first used.
struct UiLayer {
    GLuint fbo = 0, color = 0;
    int width = 0, height = 0;
    bool valid = false;  // holds the current UI

    ~UiLayer() { Release(); }
    void Release();
    bool Ensure(int w, int h);
};

}  // namespace engine::gl
