#pragma once
// What a player would call a broken screen, read from the UI tree (boxes, not pixels): every
// visible text and image lies inside the screen, every text fits its box and the panel it sits on
// as the renderer lays it out, and no text runs into an icon beside it.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "runtime/sdl/font_atlas.h"

namespace ui_tests {

// The game's font as the renderer loads it; fails the calling test when there is none.
engine::ui::FontAtlas& GameFont();

struct LayoutFault {
    std::string path;    // "MenuCanvas/DailyBonus/Box"
    std::string what;    // "leaves the screen", "\"PLAY\" overflows its box" ...
    std::string detail;  // the boxes in pixels
};
// Every fault of the visible UI at this screen size; empty when the screen is sound. With
// `bannerHeight` (pixels) nothing but full-screen backdrops lies under a banner across the top.
std::vector<LayoutFault> CheckLayout(engine::Vector2 screen, float bannerHeight = 0);

}  // namespace ui_tests
