#pragma once
// The geometry of UI images, as pure functions: the triangles of a filled image (horizontal,
// vertical, radial), sprite texture coordinates and aspect fitting. No GL here, so tests check it.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui.h"

namespace engine::ui {

struct UiVertex {
    Vector2 position;  // screen pixels, origin lower left
    Vector2 uv;
};

// Texture coordinates of a sprite: `x, y` at the rect's lower-left corner, `width, height` the
// span to its upper-right (v may run downwards: textures are stored from the top row). A sprite's
// region is in texture pixels measured from the lower-left; an empty region is the whole texture.
Rect SpriteUv(const Sprite* sprite);

// The part of `rect` an image shows when it keeps the sprite's aspect, centred.
Rect FitAspect(const Rect& rect, Vector2 spriteSize);

struct FillSpec {
    Image::FillMethod method = Image::FillMethod::Horizontal;
    int origin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
    bool clockwise = true;
    float amount = 1;
};

// Appends triangles (three vertices each) covering the filled part of `rect`, with uvs
// interpolated from `uv` (as SpriteUv gives). A full fill is the plain quad; an empty one adds
// nothing. Radial fills are a fan from the centre whose outer points follow the rect's border.
void AppendFill(const Rect& rect, const Rect& uv, const FillSpec& fill, std::vector<UiVertex>& out);

// The plain quad as two triangles.
void AppendQuad(const Rect& rect, const Rect& uv, std::vector<UiVertex>& out);

// A slider's fill and handle follow its value, as the widget shows them: the fill spans from the
// left to the value, the handle sits at the value.
void SyncSliderVisuals(Slider& slider);

}  // namespace engine::ui
