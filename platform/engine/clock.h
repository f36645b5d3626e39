#pragma once
// The source of frame time. The app uses a steady system clock; headless runs and tests step a
// virtual one by a fixed amount per frame.
namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds of real time since an arbitrary origin; called once per frame by the engine.
    virtual double NowSeconds() = 0;
};

}  // namespace engine
