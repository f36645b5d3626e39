#pragma once
// The window pumps SDL's event queue once per frame and hands every event to these handlers
// (input devices, the touch kit, audio device changes).
union SDL_Event;

namespace engine {

class SdlEventHandler {
public:
    virtual ~SdlEventHandler() = default;
    virtual void HandleEvent(const SDL_Event& event) = 0;
};

}  // namespace engine
