#pragma once
// The desktop runtime: an SDL2 window with an OpenGL renderer, SDL input devices, the touch kit and
// SDL_mixer audio, plugged into the engine's frame as systems. The app creates it unless --headless.
#include <memory>
#include <string>

namespace engine {
class Engine;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string contentDir;  // content/ (input bindings)
};

class WindowedRuntime {
public:
    // Opens the window and the devices and adds them to the engine. On failure (no display, no
    // OpenGL 3.3, no font) returns null and puts one line saying why into `error`.
    static std::unique_ptr<WindowedRuntime> Create(Engine& engine, const WindowOptions& options, std::string& error);
    virtual ~WindowedRuntime() = default;
    // Writes the last rendered frame as PNG; false (with a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    // True once the user closed the window.
    virtual bool closeRequested() const = 0;
};

}  // namespace engine
