#pragma once
// Draws the UI model over the 3D frame: every active canvas in sorting order, its elements in
// hierarchy order (later siblings on top). Images (sprites, colour, fills), texts (distance-field
// glyphs) and the pressed / disabled tints of buttons and sliders, batched by texture into one
// vertex buffer per frame.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ui.h"
#include "runtime/sdl/font_atlas.h"
#include "runtime/sdl/gl_program.h"
#include "runtime/sdl/gpu_cache.h"
#include "runtime/sdl/scene_renderer.h"
#include "runtime/sdl/ui_geometry.h"

namespace engine::gl {

// The colour a selectable gives its target graphic: normal, pressed or disabled.
Color SelectableTint(const Selectable& s);

class UiRenderer {
public:
    explicit UiRenderer(GpuCache& cache) : cache_(cache) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a font: fails with a message naming the places searched when none is found.
    bool Init(std::string& error);
    void Render(GLuint target, Vector2 size, RenderStats& stats) {
        Prepare(size);
        Draw(target, size, stats);
    }
    // The frame's UI in two steps: lay it out, then draw it (into the window, or into a cached
    // layer while it stays the same).
    void Prepare(Vector2 size);
    void Draw(GLuint target, Vector2 size, RenderStats& stats);
    bool empty() const { return vertices_.empty(); }
    // Whether this frame's UI differs from the last one's (what it draws or the textures it reads).
    bool changed() const { return changed_; }
    // How many window-fulls of pixels this frame's UI covers (its triangles' areas summed, overlaps
    // counted each time): what drawing it costs, against one full-window layer.
    float coverage() const { return coverage_; }
    ui::FontAtlas& font() { return font_; }
    // Drawn over everything in the top left corner when not empty (the F3 figures); the text must
    // outlive the next Render.
    std::string_view overlay;

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t color[4];
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };

    void Collect(GameObject& g);
    void Visit(GameObject& g, Vector2 screen);
    void RotateAboutPivot(size_t first, const GameObject& g, const RectTransform& rt, const Rect& rect);
    void DrawImage(const Image& image, const Rect& rect, Color color);
    void DrawText(const Text& text, const Rect& rect, float scale, Color color);
    void DrawOverlay(Vector2 screen);
    void Emit(GLuint texture, const ui::UiVertex* v, size_t n, Color color);
    Color TintOf(const Graphic* g) const;

    GpuCache& cache_;
    ui::FontAtlas font_;
    ui::TextLayout layout_;
    // One program a kind of batch: plain colour, image, text.
    struct Kind {
        Program program;
        GLint screen = -1;
    } kinds_[3];
    GLuint vao_ = 0, vbo_ = 0;
    size_t vboCapacity_ = 0;
    GLuint fontTexture_ = 0, sampler_ = 0;
    // Reused every frame.
    std::vector<Canvas*> canvases_;
    std::vector<std::pair<const Graphic*, Color>> tints_;
    std::vector<Vertex> vertices_, lastVertices_;
    std::vector<Batch> batches_, lastBatches_;
    unsigned long long lastUploads_ = 0;
    bool changed_ = true;
    float coverage_ = 0;
    std::vector<ui::UiVertex> shape_;
    std::vector<ui::GlyphQuad> glyphs_;
    Vector2 screen_;
};

}  // namespace engine::gl
