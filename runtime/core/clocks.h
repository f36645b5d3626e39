#pragma once
// Real and virtual clocks for the engine.
#include <chrono>
#include <cstdint>

#include "platform/engine/clock.h"
#include "platform/engine/datetime.h"

namespace engine {

// The system's steady clock.
class SystemFrameClock final : public FrameClock {
public:
    double NowSeconds() override;

private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// A frame clock that moves only when told to: a fixed step per frame, or by hand.
class VirtualFrameClock final : public FrameClock {
public:
    explicit VirtualFrameClock(double stepSeconds = 1.0 / 60.0) : step_(stepSeconds) {}
    double NowSeconds() override;  // advances by the step on every call after the first
    void Advance(double seconds) { now_ += seconds; }
    void SetStep(double s) { step_ = s; }
    double step() const { return step_; }

private:
    double now_ = 0, step_;
    bool started_ = false;
};

// The system's wall clock and time zone (TZ and the system's zone files).
class SystemWallClock final : public WallClock {
public:
    int64_t UtcNowTicks() override;
    int64_t UtcOffsetSecondsAt(int64_t utcTicks) override;
    int64_t UtcOffsetSecondsForLocal(int64_t localTicks) override;
};

// A wall clock for tests and headless runs: a settable instant and a fixed UTC offset.
// The engine can advance it with every frame's real delta, so calendar time moves with game frames.
class VirtualWallClock final : public WallClock {
public:
    explicit VirtualWallClock(int64_t utcTicks = 0, int64_t offsetSeconds = 0)
        : utcTicks_(utcTicks), offset_(offsetSeconds) {}
    int64_t UtcNowTicks() override { return utcTicks_; }
    int64_t UtcOffsetSecondsAt(int64_t) override { return offset_; }
    int64_t UtcOffsetSecondsForLocal(int64_t) override { return offset_; }

    void SetUtcNow(DateTime utc) { utcTicks_ = utc.ticks; }
    void Advance(TimeSpan s) { utcTicks_ += s.ticks; }
    void SetUtcOffsetSeconds(int64_t s) { offset_ = s; }

private:
    int64_t utcTicks_;
    int64_t offset_;
};

}  // namespace engine
