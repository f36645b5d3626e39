#pragma once
// The desktop runtime: an SDL2 window with an OpenGL renderer, SDL input devices, the touch kit and
// SDL_mixer audio, plugged into the engine's frame as systems. The app creates it unless --headless.
//
// The window is an EngineSystem: its input step pumps SDL's events (window events, pointers for the
// UI, then every registered SdlEventHandler), its render step draws the scene and the UI and swaps.
// The engine must outlive the runtime. It asks for OpenGL 3.3 core, else OpenGL ES 3.0
// (QUIVER_GLES=1 tries ES first); the UI font is DejaVu Sans, or the .ttf in QUIVER_FONT.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "runtime/core/display.h"
#include "runtime/core/frame_statistics.h"
#include "runtime/core/window_settings.h"
#include "runtime/sdl/pass_clock.h"

namespace engine {
class Engine;
class SdlEventHandler;

struct WindowOptions {
    // Window size in screen points (HiDPI screens get more pixels); never larger than the usable
    // area of the screen it opens on.
    int width = 1280, height = 720;
    std::optional<window_settings::Position> position;  // none, or not on any screen: centred
    bool fullscreen = false;
    bool vsync = true;
    // The player's window: where the player moves and sizes it is kept in the player's settings
    // when it closes (tests' and tools' windows keep nothing).
    bool keepPlacement = false;
    std::string contentDir;  // content/ (input bindings)
    bool shadows = true;     // false: no shadow maps at all, whatever the lights or the preset ask
    bool timePasses = false; // book each pass's time (waits for the driver after each: slower)
    std::string title = "Quiver";
};

// What the last frame drew and how (for benchmarks, tests and the debug overlay). The render
// quality (platform/quality.h) decides the 3D frame's size, anti-aliasing and shadows.
struct FrameStats {
    int drawCalls = 0;  // all of them: shadow, sky, meshes, post filter, UI
    int shadowDrawCalls = 0;
    int instances = 0;  // mesh renderers drawn
    int triangles = 0;
    int cameras = 0;
    bool shadows = false;
    int shadowCacheRedraws = 0;  // 1 when the still casters' shadow map was drawn again
    int movingCasters = 0;       // casters drawn over the cached shadow map
    int sceneWidth = 0, sceneHeight = 0;  // the 3D frame, in pixels (the window's times the render scale)
    int msaaSamples = 0;                  // 0: no multisampling
    bool edgeFilter = false;              // the post-process edge filter ran
    bool postPass = false;                // false: the 3D frame was drawn straight into the window
    int shadowMapSize = 0;                // texels per side, 0 without shadows
    float shadowDistance = 0;
    float drawDistance = 0;
    double gpuMs = -1;                    // timer queries, a few frames late; below 0 where unreported
};

// It is also the engine's Display while it is open: Screen's full screen, window size and vsync.
class WindowedRuntime : public Display {
public:
    // The mouse's pointer id in PointerCapturedByUi; touches use their SDL finger ids.
    static constexpr int64_t kMousePointer = -1;

    // Opens the window and the devices and adds them to the engine. On failure (no display, no
    // OpenGL 3.3, no font) returns null and puts one line saying why into `error`.
    static std::unique_ptr<WindowedRuntime> Create(Engine& engine, const WindowOptions& options, std::string& error);
    virtual ~WindowedRuntime() = default;
    // Writes the last rendered frame as PNG; false (with a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    // True once the user closed the window.
    virtual bool closeRequested() const = 0;

    // Devices that read SDL's events (input, touch kit, audio) register here. Each event reaches
    // them in registration order, after the window has routed pointers to the UI.
    virtual void AddEventHandler(SdlEventHandler* handler) = 0;
    virtual void RemoveEventHandler(SdlEventHandler* handler) = 0;
    // True while a press of this pointer that began on a UI button or slider is held, and during the
    // event that releases it: such a press is the UI's, not the game's.
    virtual bool PointerCapturedByUi(int64_t pointer) const = 0;

    virtual Vector2 drawableSize() const = 0;  // pixels
    virtual FrameStats lastFrameStats() const = 0;
    // Every frame drawn since the window opened (--stats prints it at the end; F3 shows the last second).
    virtual const FrameStatistics& frameStatistics() const = 0;
    // Each pass's time a frame, when the window was opened with timePasses.
    virtual const gl::PassClock& passClock() const = 0;
    virtual void ClearPassClock() = 0;
    // Shadow maps on or off for every light (a benchmark switch; lights still say per light).
    virtual void SetShadowsEnabled(bool enabled) = 0;
};

}  // namespace engine
