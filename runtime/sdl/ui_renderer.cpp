/*
 * Turns the live canvases into one list of coloured triangles, split into batches by texture, and
 * draws that list with blending. Prepare walks each outermost canvas twice: Collect gathers the
 * tints of its selectables, then Visit sends each element through DrawImage or DrawText to Emit,
 * which appends to the list. Prepare also compares the list with the previous frame's and sums its
 * area, while Draw uploads and replays it. Init must have succeeded first, with the GL context
 * current here and in the destructor.
 */
#include "runtime/sdl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/sdl/shaders.h"

namespace engine::gl {

namespace {

// Clamping comes before the conversion so that a colour above 1 saturates instead of wrapping
// round; 0.6 becomes 153.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Disabled wins over pressed: a control switched off while held shows its disabled colour.
Color SelectableTint(const Selectable& s) {
    if (!s.IsInteractable()) return s.disabledColor;
    return s.pressed ? s.pressedColor : s.normalColor;
}

// Each name is 0 until Init has made it, so this also cleans up after an Init that stopped half
// way.
UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
}

bool UiRenderer::Init(std::string& error) {
    const ui::FontFiles files = ui::FindSystemFonts();
    if (files.regular.empty()) {
        error = "no TrueType font found for the UI (install fonts-dejavu-core, or set QUIVER_FONT to a .ttf file); looked for " +
                files.looked;
        return false;
    }
    if (!font_.Load(files.regular, files.bold, error)) return false;
    // The index picks the shader variant through KIND and must match the choice in Draw: 0 plain
    // colour, 1 image, 2 text.
    for (int kind = 0; kind < 3; ++kind) {
        Kind& k = kinds_[kind];
        if (!k.program.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error, "#define KIND " + std::to_string(kind) + "\n"))
            return false;
        k.screen = k.program.Uniform("uScreen");
        // glUniform1i writes to the program in use, hence Use first. The value 0 is the texture
        // unit Draw binds to, and it stays with the program.
        k.program.Use();
        glUniform1i(k.program.Uniform("uTexture"), 0);
    }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Counted in vertices, not bytes: 4096 of 20 bytes each are 81920 bytes. It must not be 0,
    // since Draw grows it by doubling.
    vboCapacity_ = 4096;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The atlas has one byte per texel and no padding between rows; GL's default alignment of 4
    // would expect padding for widths not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ui::FontAtlas::kAtlasSize, ui::FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // While bound, a sampler object overrides the texture's own filtering and wrapping, so images
    // get these settings whatever their textures were created with. Clamping keeps the opposite
    // edge from bleeding in.
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// The first match wins when several selectables share a target. White leaves the graphic's colour
// unchanged in Mul.
Color UiRenderer::TintOf(const Graphic* g) const {
    for (const auto& [graphic, tint] : tints_)
        if (graphic == g) return tint;
    return Color::white();
}

// Runs over the whole canvas before Visit, because a selectable may target a graphic that is drawn
// before the selectable itself is reached.
void UiRenderer::Collect(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get())) {
            // Done before Visit reads any rectangle, so the fill and handle are drawn at this
            // frame's value.
            if (auto* slider = dynamic_cast<Slider*>(s)) ui::SyncSliderVisuals(*slider);
            // Without an explicit target the tint goes to the graphic on the same object; with
            // neither, there is no tint.
            const Graphic* target = s->targetGraphic ? s->targetGraphic : g.GetComponent<Graphic>();
            if (target) tints_.emplace_back(target, SelectableTint(*s));
        }
    for (GameObject* child : g.children()) Collect(*child);
}

void UiRenderer::Emit(GLuint texture, const ui::UiVertex* v, size_t n, Color color) {
    if (n == 0) return;
    // Only the last batch can be extended, which keeps the drawing order: textures A, B, A make
    // three batches, while A, A, B make two. The colour is stored per vertex, so a change of
    // colour does not split a batch.
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<GLint>(vertices_.size()), 0});
    const uint8_t c[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    for (size_t i = 0; i < n; ++i)
        vertices_.push_back({v[i].position.x, v[i].position.y, v[i].uv.x, v[i].uv.y, {c[0], c[1], c[2], c[3]}});
    batches_.back().count += static_cast<GLsizei>(n);
}

void UiRenderer::DrawImage(const Image& image, const Rect& rect, Color color) {
    const Sprite* sprite = image.sprite.get();
    // An image without a sprite or texture uses the white texture, and Draw then shows its colour
    // alone.
    const GLuint texture = sprite && sprite->texture ? cache_.TextureFor(sprite->texture) : cache_.WhiteTexture();
    const Rect uv = ui::SpriteUv(sprite);
    const Rect r = image.preserveAspect && sprite ? ui::FitAspect(rect, sprite->size()) : rect;
    // Scratch space shared with the text methods; Emit copies out of it, so it can be cleared for
    // each shape.
    shape_.clear();
    if (image.type == Image::Type::Filled)
        ui::AppendFill(r, uv, {image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount}, shape_);
    else
        ui::AppendQuad(r, uv, shape_);
    Emit(texture, shape_.data(), shape_.size(), color);
}

void UiRenderer::DrawText(const Text& text, const Rect& rect, float scale, Color color) {
    if (text.text.empty()) return;
    glyphs_.clear();
    ui::TextStyle style;
    // The canvas scale turns font units into screen pixels: size 20 at scale 1.5 is laid out at
    // 30. The floor of 1 keeps a tiny or zero size usable.
    style.pixelSize = std::max(1.f, static_cast<float>(text.fontSize) * scale);
    style.alignment = text.alignment;
    style.bold = text.bold;
    layout_.Layout(font_, text.text, rect, style, glyphs_);
    shape_.clear();
    for (const ui::GlyphQuad& q : glyphs_) {
        const Rect& p = q.rect;
        // v0 is the glyph's top row in the atlas.
        const ui::UiVertex a{{p.x, p.y}, {q.u0, q.v1}}, b{{p.x + p.width, p.y}, {q.u1, q.v1}},
            c{{p.x + p.width, p.y + p.height}, {q.u1, q.v0}}, d{{p.x, p.y + p.height}, {q.u0, q.v0}};
        // Two triangles sharing the diagonal from a (lower left) to c (upper right).
        shape_.insert(shape_.end(), {a, b, c, a, c, d});
    }
    Emit(fontTexture_, shape_.data(), shape_.size(), color);
}

void UiRenderer::DrawOverlay(Vector2 screen) {
    // A sixtieth of the height, at least 14: 18 pixels on a 1080-pixel screen, while 720 would
    // give 12 and is raised to 14.
    const float px = std::max(14.f, screen.y / 60);
    glyphs_.clear();
    ui::TextStyle style;
    style.pixelSize = px;
    style.alignment = TextAnchor::UpperLeft;
    style.wrap = false;
    const Rect area{px * 0.6f, 0, screen.x, screen.y - px * 0.4f};
    layout_.Layout(font_, overlay, area, style, glyphs_);
    const Vector2 used = layout_.lastSize();
    shape_.clear();
    // The backdrop's size comes from the finished layout, yet it is emitted before the glyphs so
    // that they lie on top. At 18 pixels the text starts 10.8 from the left and 7.2 below the top,
    // and the added 21.6 and 14.4 leave the same margins on the far sides.
    ui::AppendQuad({0, screen.y - used.y - px * 0.8f, used.x + px * 1.2f, used.y + px * 0.8f}, {0, 0, 1, 1}, shape_);
    Emit(cache_.WhiteTexture(), shape_.data(), shape_.size(), {0, 0, 0, 0.6f});
    shape_.clear();
    for (const ui::GlyphQuad& q : glyphs_) {
        const Rect& p = q.rect;
        const ui::UiVertex a{{p.x, p.y}, {q.u0, q.v1}}, b{{p.x + p.width, p.y}, {q.u1, q.v1}},
            c{{p.x + p.width, p.y + p.height}, {q.u1, q.v0}}, d{{p.x, p.y + p.height}, {q.u0, q.v0}};
        shape_.insert(shape_.end(), {a, b, c, a, c, d});
    }
    Emit(fontTexture_, shape_.data(), shape_.size(), {1, 1, 0.85f, 1});
}

// Turns what an element just drew about its pivot by its rotation in the plane of the screen (the
// element's own and its parents', as pins and dials turn). Positions of children are not carried
// round a turning parent's pivot.
void UiRenderer::RotateAboutPivot(size_t first, const GameObject& g, const RectTransform& rt, const Rect& rect) {
    Quaternion q;
    bool turned = false;
    // Each parent's rotation is multiplied on the left, so it applies after the child's. The walk
    // stops at the canvas, whose own rotation is not counted.
    for (const GameObject* o = &g; o && !o->GetComponent<Canvas>(); o = o->parent()) {
        const Quaternion& r = o->transform().localRotation;
        if (r.x != 0 || r.y != 0 || r.z != 0) {
            q = r * q;
            turned = true;
        }
    }
    // The second test covers a graphic that emitted nothing. Vertices before `first` belong to
    // earlier elements and must stay put.
    if (!turned || first >= vertices_.size()) return;
    // For a quarter turn z and w are both about 0.707, atan2 gives 45 degrees and doubling it
    // gives 90.
    const float angle = 2.f * std::atan2(q.z, q.w);  // about the screen's normal, anticlockwise
    if (std::abs(angle) < 1e-5f) return;
    const float c = std::cos(angle), s = std::sin(angle);
    // The pivot is a fraction of the rectangle: (0.5, 0.5) is its centre.
    const float px = rect.x + rt.pivot.x * rect.width, py = rect.y + rt.pivot.y * rect.height;
    for (size_t i = first; i < vertices_.size(); ++i) {
        const float dx = vertices_[i].x - px, dy = vertices_[i].y - py;
        vertices_[i].x = px + dx * c - dy * s;
        vertices_[i].y = py + dx * s + dy * c;
    }
}

// An object's own graphics come before its children, so children cover their parent. One without a
// RectTransform draws nothing itself, but its children are still visited.
void UiRenderer::Visit(GameObject& g, Vector2 screen) {
    if (!g.activeInHierarchy()) return;
    auto* rt = g.GetComponent<RectTransform>();
    if (rt) {
        Rect rect{};
        bool haveRect = false;
        for (const auto& c : g.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->enabled()) continue;
            const Color color = Mul(graphic->color, TintOf(graphic));
            // About half a step of the 8-bit alpha. The tint is already included, so a transparent
            // tint hides the graphic too.
            if (color.a <= 0.002f) continue;
            if (!haveRect) {
                rect = rt->ScreenRect(screen);
                haveRect = true;
            }
            const size_t first = vertices_.size();
            if (auto* image = dynamic_cast<Image*>(graphic)) {
                DrawImage(*image, rect, color);
            } else if (auto* text = dynamic_cast<Text*>(graphic)) {
                const Canvas* canvas = rt->canvas();
                DrawText(*text, rect, canvas ? canvas->ScaleFactor(screen) : 1.f, color);
            }
            RotateAboutPivot(first, g, *rt, rect);
        }
    }
    for (GameObject* child : g.children()) Visit(*child, screen);
}

void UiRenderer::Prepare(Vector2 size) {
    // The swap keeps the last frame's lists for the comparison below and reuses the older storage.
    std::swap(vertices_, lastVertices_);
    std::swap(batches_, lastBatches_);
    // Read before the walk, because DrawImage may make the cache upload a texture.
    const unsigned long long uploads = cache_.textureUploads();
    screen_ = size;
    canvases_.clear();
    for (Canvas* canvas : detail::LiveComponentsOfType<Canvas>())
        if (canvas->enabled() && detail::FindableComponent(canvas)) {
            bool nested = false;
            // A canvas inside another is already reached by the outer one's Visit; listing it as
            // well would draw it twice.
            for (GameObject* p = canvas->gameObject()->parent(); p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>();
            if (!nested) canvases_.push_back(canvas);
        }
    // Stable, so canvases with equal order keep the sequence they were found in.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    vertices_.clear();
    batches_.clear();
    for (Canvas* canvas : canvases_) {
        // Tints hold for one outermost canvas: a target outside that tree is not tinted.
        tints_.clear();
        Collect(*canvas->gameObject());
        Visit(*canvas->gameObject(), size);
    }
    if (!overlay.empty()) DrawOverlay(size);
    const auto same = [](const auto& a, const auto& b) {
        // Comparing bytes works because Vertex and Batch consist of 4-byte groups without padding,
        // which would hold arbitrary values. A padded field added later would break this.
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    // Equal geometry is not enough: new glyphs or texture uploads, during this walk or since the
    // previous Prepare, change the picture too.
    changed_ = font_.dirty() || cache_.textureUploads() != uploads || uploads != lastUploads_ || !same(vertices_, lastVertices_) ||
               !same(batches_, lastBatches_);
    lastUploads_ = cache_.textureUploads();
    double area = 0;
    for (size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        const Vertex &a = vertices_[i], &b = vertices_[i + 1], &c = vertices_[i + 2];
        // Half the cross product of two edges, which also holds for turned shapes: a 100 by 50
        // quad adds 2500 twice. Two window-sized quads give a coverage of 2.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    coverage_ = size.x > 0 && size.y > 0 ? static_cast<float>(area / (static_cast<double>(size.x) * size.y)) : 0.f;
}

void UiRenderer::Draw(GLuint target, Vector2 size, RenderStats& stats) {
    // Returns before touching the target or any GL state.
    if (vertices_.empty()) return;
    // The layout in Prepare may have added glyphs to the atlas, so it has to reach the texture
    // before the batches that read it.
    if (font_.dirty()) {
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ui::FontAtlas::kAtlasSize, ui::FontAtlas::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                        font_.pixels().data());
        font_.ClearDirty();
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vertices_.size() > vboCapacity_) {
        while (vboCapacity_ < vertices_.size()) vboCapacity_ *= 2;
        // Doubling takes 9000 vertices from 4096 to 16384, and the buffer never shrinks.
        // Reallocating drops the contents, but the whole list is uploaded next; the buffer name
        // stays, so the vertex array remains valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Expects colours already multiplied by their alpha. This also accumulates a correct alpha
    // when the target is a transparent layer to be laid over the frame later.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Kind& k : kinds_) {
        k.program.Use();
        glUniform2f(k.screen, size.x, size.y);
    }
    glActiveTexture(GL_TEXTURE0);
    const GLuint white = cache_.WhiteTexture();
    for (const Batch& b : batches_) {
        // Text reads the font's distance field, plain colour reads nothing, images their texture.
        kinds_[b.texture == fontTexture_ ? 2 : b.texture == white ? 0 : 1].program.Use();
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The font atlas has no mipmaps; sample it without them.
        glBindSampler(0, b.texture == fontTexture_ ? 0 : sampler_);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
    }
    // A sampler left bound would override the settings of whatever texture is next used on unit 0.
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    // Clearing depth obeys this mask, so leaving it off would stop later depth clears. Depth
    // testing and culling stay off and the target stays bound; later passes must set what they
    // need.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine::gl
