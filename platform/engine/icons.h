#pragma once
// Procedural UI images drawn by code: icons (stars, lock, currencies, power, bow, arrow, media
// buttons), rounded panels and buttons, discs and rings for radial bars, and small tiling textures.
// Sprites are shared while held: ask for the same one again while an image still holds it and you
// get the same object; once nothing holds it, it is freed (and drawn again when next asked for).
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace engine {

enum class Icon {
    Star,       // filled gold star
    StarEmpty,  // grey star outline
    Lock,
    Unlock,
    Coin,       // round gold coin
    Cash,       // green banknote
    Gold,       // stack of gold bars
    Power,      // battery with a bolt
    Bow,
    Arrow,
    Play,
    Pause,
    Home,
    Restart,    // circular arrow
    Check,
    Close,      // a cross
    Back,       // left-pointing chevron
    Settings,   // gear
    Gun,        // a pistol, side on, pointing right
    Count
};

namespace Icons {

// A square icon of `size` pixels in its own colours (Image::color tints it). `white` draws the
// same shape in white with soft shading, for widgets that colour it through Image::color.
std::shared_ptr<const Sprite> Get(Icon icon, int size = 128, bool white = false);
// The same picture, uncached (tests, tools).
Texture2D Draw(Icon icon, int size, bool white = false);
const char* Name(Icon icon);

struct PanelStyle {
    Color fill = Color::white();
    float radius = 24;             // corner radius in pixels of the requested size
    Color outline = Color::clear();
    float outlineWidth = 0;
    float shade = 0.12f;           // top-to-bottom darkening, 0 = flat
};
// A rounded rectangle made for a rect of this size (canvas units), so its corners stay round.
// Large sizes are drawn at a reduced resolution with the same aspect.
std::shared_ptr<const Sprite> Panel(Vector2 size, const PanelStyle& style = {});
// A white disc and a white ring (`thickness` as a fraction of the radius), for round and radial
// bars; tint through Image::color.
std::shared_ptr<const Sprite> Disc(int size = 128);
std::shared_ptr<const Sprite> Ring(int size = 128, float thickness = 0.25f);

// Tiling textures for materials.
// Chevrons pointing along +u (a marker whose texture offset scrolls makes them run).
std::shared_ptr<const Texture2D> ChevronTexture(Color stripe = {1, 0.85f, 0.2f}, Color background = {0.1f, 0.1f, 0.1f, 0});
std::shared_ptr<const Texture2D> CheckerTexture(Color a = Color::white(), Color b = {0.8f, 0.8f, 0.8f}, int cells = 8);

}  // namespace Icons
}  // namespace engine
