/*
 * Creates and frees the off-screen framebuffers for the 3D frame and for the UI layer.
 * FrameTargets::Build makes a framebuffer with a colour texture and, if asked and supported, a
 * multisampled one beside it. The frame is drawn into sceneTarget(), and Resolve must then run
 * before the texture is read. UiLayer::Ensure keeps its texture until the size changes. Both
 * destructors call Release, so the GL context must still be current when they run.
 */
#include "runtime/sdl/frame_targets.h"

#include <algorithm>

namespace engine::gl {

// GL ignores the name 0 when deleting, so the same calls serve with or without the multisampled
// pair.
void FrameTargets::Release() {
    if (fbo || msaaFbo) {
        const GLuint fbos[] = {msaaFbo, fbo};
        const GLuint rbs[] = {msaaColor, msaaDepth, depth};
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(3, rbs);
        glDeleteTextures(1, &color);
    }
    msaaFbo = msaaColor = msaaDepth = fbo = color = depth = 0;
    width = height = samples = 0;
}

bool FrameTargets::Build(int w, int h, int wantSamples, std::string& error) {
    Release();
    width = w;
    height = h;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Capped at what the driver offers: 8 wanted with a limit of 4 gives 4. Anything up to 1 means
    // no multisampling.
    samples = wantSamples > 1 ? std::min(wantSamples, static_cast<int>(maxSamples)) : 0;
    if (samples > 1) {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Without multisampling rather than without a picture.
            const GLuint rbs[] = {msaaColor, msaaDepth};
            glDeleteFramebuffers(1, &msaaFbo);
            glDeleteRenderbuffers(2, rbs);
            // With msaaFbo back at 0, the code below gives the plain framebuffer a depth buffer
            // and sceneTarget() returns it.
            msaaFbo = msaaColor = msaaDepth = 0;
            samples = 0;
        }
    }
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (!msaaFbo) {
        // The resolve target of a multisampled frame needs no depth of its own.
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Names made so far stay in the fields, to be freed by the next Build or the destructor.
        error = "cannot create the 3D frame's framebuffer";
        return false;
    }
    return true;
}

// Copies only colour. It leaves the read and draw framebuffers bound to its own pair, so the
// caller must bind its next target.
void FrameTargets::Resolve() const {
    if (!msaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // Both rectangles are the same size, as GL requires when the source is multisampled.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

long long FrameTargets::bytes() const {
    const long long pixels = static_cast<long long>(width) * height;
    // With 4 samples a pixel holds 4 colour, 4 depth and 1 resolved value, 9 * 4 = 36 bytes;
    // without multisampling, colour and depth take 8.
    return pixels * 4 * (msaaFbo ? 2 * samples + 1 : 2);
}

void UiLayer::Release() {
    if (fbo) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
    }
    fbo = color = 0;
    width = height = 0;
    valid = false;
}

// Returns at once when the size is unchanged, leaving `valid` alone. Otherwise the new texture has
// no contents yet, and Release has cleared `valid`, so the UI must be drawn again.
bool UiLayer::Ensure(int w, int h) {
    if (fbo && w == width && h == height) return true;
    Release();
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Release leaves fbo at 0, so the next call tries again even though the size is stored below.
    if (!complete) Release();
    width = w;
    height = h;
    return complete;
}

}  // namespace engine::gl
