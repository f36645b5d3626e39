#pragma once
// The window the player chose, kept in the player's settings: full screen ("fullscreen"), the
// windowed size ("windowWidth", "windowHeight") and position ("windowX", "windowY", the top left
// corner on the desktop) and vertical sync ("vsync"). Read once when the window opens; each member
// is written when the player changes it.
#include <optional>

#include "platform/engine/app.h"

namespace engine::window_settings {

inline constexpr const char* kFullscreen = "fullscreen";
inline constexpr const char* kVsync = "vsync";
inline constexpr const char* kWidth = "windowWidth";
inline constexpr const char* kHeight = "windowHeight";
inline constexpr const char* kX = "windowX";
inline constexpr const char* kY = "windowY";

struct Position {
    int x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

struct Placement {
    Resolution size{1280, 720};
    std::optional<Position> position;  // none: centred on the screen
    bool fullscreen = false;
    bool vsync = true;
};

// The stored choice over `defaults`, member by member; a member of the wrong kind or out of range
// is logged (naming the file and the member) and its default stands.
Placement Load(Placement defaults = {});
void KeepFullscreen(bool fullscreen);
void KeepVsync(bool vsync);
void KeepSize(Resolution size);
void KeepPosition(Position position);

// `want` made to fit `area`: never wider or taller than it (and at least 64 points a side).
Resolution Fit(Resolution want, Resolution area);

}  // namespace engine::window_settings
