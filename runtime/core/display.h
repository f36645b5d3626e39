#pragma once
// The window the game is shown in, as engine::Screen hands it to the game: full screen, the
// windowed size, vertical sync and the usable area of the screen it is on. The desktop window is
// one; headless runs and tests get VirtualDisplay, the same state without a window.
#include "platform/engine/app.h"

namespace engine {

class Display {
public:
    virtual ~Display() = default;
    virtual bool fullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual Resolution windowSize() const = 0;           // points, the windowed size
    virtual void SetWindowSize(Resolution size) = 0;     // leaves full screen; the size already fits
    virtual Resolution screenArea() const = 0;           // points
    virtual bool vsync() const = 0;
    virtual void SetVsync(bool vsync) = 0;
};

class VirtualDisplay final : public Display {
public:
    explicit VirtualDisplay(Resolution screenArea = {1920, 1080}) : area_(screenArea) {}

    bool fullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool on) override { fullscreen_ = on; }
    Resolution windowSize() const override { return size_; }
    void SetWindowSize(Resolution size) override {
        fullscreen_ = false;
        size_ = size;
    }
    Resolution screenArea() const override { return area_; }
    bool vsync() const override { return vsync_; }
    void SetVsync(bool on) override { vsync_ = on; }

private:
    Resolution area_;
    Resolution size_{1280, 720};
    bool fullscreen_ = false, vsync_ = true;
};

}  // namespace engine
