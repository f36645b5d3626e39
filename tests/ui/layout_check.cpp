/*
 * Walks the active UI tree and collects places where boxes collide or spill, working from
 * rectangles without drawing anything. CheckLayout makes one Checker per call and hands it each
 * outermost canvas; Visit then goes down the tree, testing an object's own rect, its texts through
 * CheckText and its children's pictures through CheckSiblings. What they find goes through Fault
 * into one list, in visiting order. Rects are in pixels with y growing upward, so the banner's
 * strip starts at screen.y - bannerHeight.
 */
#include "tests/ui/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/engine.h"
#include "runtime/core/ui_tree.h"
#include "runtime/sdl/ui_geometry.h"

namespace ui_tests {

using namespace engine;

namespace {

// The slack favours silence in both tests below: Inside lets a box stick out this far, and Overlap
// wants boxes to sink in deeper than this.
constexpr float kSlack = 1.5f;  // pixels of rounding

// With an outer box from 0 to 100, an inner one from -1 to 101 still passes, while one starting at
// -2 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}
// Touching edges do not count: with a ending at 100, a b starting at 99 is clear (99 + 1.5 is past
// 100), but one starting at 98 overlaps.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}
std::string Describe(const Rect& r) {
    char s[96];
    std::snprintf(s, sizeof s, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return s;
}

// Drawn at all: active, enabled and not fully transparent.
bool Shows(const Graphic* g) { return g && g->enabled() && g->color.a > 0.01f; }

// Null stands for both no image and a hidden one, so callers need a single test.
const Image* ShownImage(const GameObject& g) {
    const auto* image = g.GetComponent<Image>();
    return Shows(image) ? image : nullptr;
}

// The part of its rect an image paints.
Rect Painted(const Image& image, const Rect& rect) {
    return image.preserveAspect && image.sprite ? engine::ui::FitAspect(rect, image.sprite->size()) : rect;
}

// CheckLayout fills this by position, so the order of the fields matters.
struct Checker {
    Vector2 screen;
    // Zero turns the banner test in Visit off.
    float bannerHeight;
    std::vector<LayoutFault> faults;
    // Scratch space shared by the texts; Ink empties it first so that no earlier text's glyphs
    // count.
    std::vector<engine::ui::GlyphQuad> glyphs;
    engine::ui::TextLayout layout;

    void Fault(const GameObject& g, std::string what, std::string detail) { faults.push_back({ObjectPath(g), std::move(what), std::move(detail)}); }

    // The box the text's glyphs cover, as the renderer lays them out; also the layout's size.
    Rect Ink(const Text& text, const Rect& rect, float scale, Vector2& size) {
        glyphs.clear();
        engine::ui::TextStyle style;
        // Font sizes are in canvas units: size 40 on a canvas scaled by 0.5 is laid out at 20
        // pixels, and never below 1.
        style.pixelSize = std::max(1.f, static_cast<float>(text.fontSize) * scale);
        style.alignment = text.alignment;
        style.bold = text.bold;
        layout.Layout(GameFont(), text.text, rect, style, glyphs);
        size = layout.lastSize();
        // Without glyphs the ink is a point in the middle of the rect; this also keeps glyphs[0]
        // below valid.
        if (glyphs.empty()) return {rect.center().x, rect.center().y, 0, 0};
        // Starts from a real glyph, because starting from 0 would stretch the box to the screen's
        // corner.
        float x0 = glyphs[0].rect.x, y0 = glyphs[0].rect.y, x1 = x0, y1 = y0;
        for (const auto& q : glyphs) {
            x0 = std::min(x0, q.rect.x);
            y0 = std::min(y0, q.rect.y);
            x1 = std::max(x1, q.rect.x + q.rect.width);
            y1 = std::max(y1, q.rect.y + q.rect.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    void CheckText(const GameObject& g, const Text& text, const Rect& rect, float scale) {
        if (text.text.empty()) return;
        Vector2 size;
        const Rect ink = Ink(text, rect, scale, size);
        const std::string quoted = "\"" + text.text + "\"";
        // Compares the layout's size, not the ink: a text 299 wide passes in a box of 298, one 300
        // wide does not.
        if (size.x > rect.width + kSlack || size.y > rect.height + kSlack) {
            char s[128];
            std::snprintf(s, sizeof s, "needs %.0fx%.0f, its box is %.0fx%.0f", size.x, size.y, rect.width, rect.height);
            Fault(g, quoted + " overflows its box", s);
        }
        // The nearest panel or button below the text holds it.
        for (const GameObject* p = g.parent(); p && !p->GetComponent<Canvas>(); p = p->parent())
            if (const Image* panel = ShownImage(*p)) {
                // The climb ends at the first visible image, so panels further out are not
                // consulted, and an image on the canvas object itself is never reached. An object
                // with an Image must also have a RectTransform.
                const Rect painted = Painted(*panel, p->GetComponent<RectTransform>()->ScreenRect(screen));
                if (!Inside(ink, painted)) Fault(g, quoted + " runs out of " + p->name, Describe(ink) + " in " + Describe(painted));
                break;
            }
        // Icons beside the text stay clear of its letters (a picture the whole text lies on is its backdrop).
        if (const GameObject* parent = g.parent())
            for (const GameObject* sibling : parent->children()) {
                if (sibling == &g || !sibling->activeInHierarchy()) continue;
                const Image* icon = ShownImage(*sibling);
                // An image without a sprite is not treated as an icon.
                if (!icon || !icon->sprite) continue;
                const Rect painted = Painted(*icon, sibling->GetComponent<RectTransform>()->ScreenRect(screen));
                // Ink from 100 to 300 and an icon from 290 to 330 is a fault; a picture from 0 to
                // 400 that also covers the ink's height is not.
                if (Overlap(ink, painted) && !Inside(ink, painted))
                    Fault(g, quoted + " runs into " + sibling->name, Describe(ink) + " and " + Describe(painted));
            }
    }

    // Pictures side by side do not cut into each other (one may lie wholly on another).
    void CheckSiblings(const GameObject& g) {
        std::vector<std::pair<const GameObject*, Rect>> pictures;
        for (const GameObject* child : g.children())
            if (child->activeInHierarchy())
                if (const Image* image = ShownImage(*child); image && image->sprite)
                    pictures.emplace_back(child, Painted(*image, child->GetComponent<RectTransform>()->ScreenRect(screen)));
        // Each pair is met once, and the fault goes to the later child, naming the earlier one.
        for (size_t i = 0; i < pictures.size(); ++i)
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                const Rect &a = pictures[i].second, &b = pictures[j].second;
                if (Overlap(a, b) && !Inside(a, b) && !Inside(b, a))
                    Fault(*pictures[j].first, "cuts into " + pictures[i].first->name, Describe(b) + " and " + Describe(a));
            }
    }

    // An inactive object ends the descent for its whole subtree. The scale is the outermost
    // canvas's and is passed down unchanged, also through nested canvases.
    void Visit(const GameObject& g, float scale) {
        if (!g.activeInHierarchy()) return;
        if (const auto* rt = g.GetComponent<RectTransform>(); rt && !g.GetComponent<Canvas>()) {
            const Rect rect = rt->ScreenRect(screen);
            // Set by any visible graphic except an empty text, so a blank label off the screen
            // raises nothing.
            bool shown = false;
            for (const auto& c : g.components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(c.get());
                if (!Shows(graphic)) continue;
                if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                    if (text->text.empty()) continue;
                    CheckText(g, *text, rect, scale);
                }
                shown = true;
            }
            if (shown && !Inside(rect, {0, 0, screen.x, screen.y})) Fault(g, "leaves the screen", Describe(rect));
            const bool backdrop = rect.width >= screen.x - kSlack && rect.height >= screen.y - kSlack;
            // On a 1080 high screen with a banner of 100 the strip runs from 980 to 1080: a box
            // whose top is at 981 passes, one reaching 990 does not.
            if (shown && !backdrop && bannerHeight > 0 && Overlap(rect, {0, screen.y - bannerHeight, screen.x, bannerHeight}))
                Fault(g, "lies under the top banner", Describe(rect));
        }
        CheckSiblings(g);
        for (const GameObject* child : g.children()) Visit(*child, scale);
    }
};

}  // namespace

engine::ui::FontAtlas& GameFont() {
    // The lambda runs once per process, so the font is loaded, and its error checked, in the first
    // test that asks; later calls get the same atlas.
    static std::unique_ptr<engine::ui::FontAtlas> font = [] {
        auto f = std::make_unique<engine::ui::FontAtlas>();
        const engine::ui::FontFiles files = engine::ui::FindSystemFonts();
        std::string error = files.regular.empty() ? "no font found; looked for " + files.looked : "";
        if (error.empty()) f->Load(files.regular, files.bold, error);
        EXPECT_EQ(error, "") << "the UI's font";
        return f;
    }();
    return *font;
}

std::vector<LayoutFault> CheckLayout(Vector2 screen, float bannerHeight) {
    Checker checker{screen, bannerHeight, {}, {}, {}};
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        // The markers over targets follow the world, not a layout.
        if (!c->isActiveAndEnabled() || c->gameObject()->name == "Target Markers") continue;
        bool nested = false;
        // A canvas below another one is already reached by the outer canvas's Visit; starting from
        // it again would report its faults twice.
        for (GameObject* p = c->gameObject()->parent(); p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>();
        if (!nested) checker.Visit(*c->gameObject(), c->ScaleFactor(screen));
    }
    return checker.faults;
}

}  // namespace ui_tests
