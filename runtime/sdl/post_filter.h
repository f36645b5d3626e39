#pragma once
// The 3D frame onto the screen: one pass over the window that scales the frame up (render scale)
// with a sharpening filter, and smooths edges with the post-process edge filter.
#include <epoxy/gl.h>

#include <string>

#include "runtime/sdl/gl_program.h"

namespace engine::gl {

class PostFilter {
public:
    PostFilter() = default;
    ~PostFilter();
    PostFilter(const PostFilter&) = delete;
    PostFilter& operator=(const PostFilter&) = delete;

    bool Init(std::string& error);
    // Draws `scene` (a colour texture of `sceneW` x `sceneH`) over all of `target` (`w` x `h`),
    // with `ui` (a premultiplied texture of the target's size, or 0) over it.
    void Draw(GLuint scene, int sceneW, int sceneH, GLuint ui, GLuint target, int w, int h, bool edgeFilter);
    // Lays `ui` (as above) over what `target` holds: for a frame drawn straight into the window.
    // False when its program cannot be built (logged once): the UI is then drawn without its layer.
    bool DrawLayer(GLuint ui, GLuint target, int w, int h);

private:
    struct Variant {
        Program program;
        GLint texel = -1, sharpness = -1;  // uSize, uSharpness
        bool tried = false, built = false;
    };
    static bool Build(Variant& v, int edge, int scaled, int ui, std::string& error);
    Variant variants_[2][2][2];  // [edge filter][scaled][ui]
    Program layer_;
    bool layerTried_ = false, layerBuilt_ = false;
    GLuint vao_ = 0, linear_ = 0;
};

}  // namespace engine::gl
