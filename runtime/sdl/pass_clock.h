#pragma once
// Where a frame's time goes, pass by pass: when on, each mark waits for the driver to finish what
// was sent (glFinish) and books the time since the last mark to that pass, as real time and as the
// CPU time of every thread (a software rasteriser's threads; less swayed by a busy machine). Waiting serialises the
// frame, so a timed run is slower than a plain one; the shares are what it is for. Off (the
// default) a mark costs nothing.
#include <array>
#include <chrono>
#include <string>

namespace engine::gl {

enum class Pass { Game, Gather, Shadow, Opaque, Sky, Transparent, Resolve, UiLayer, Post, Ui, Swap, Count };

class PassClock {
public:
    static constexpr int kPasses = static_cast<int>(Pass::Count);

    bool on() const { return on_; }
    void SetOn(bool on) { on_ = on; }
    // Books the time since the last mark to `pass` (after the driver has finished).
    void Mark(Pass pass);
    // One frame is over: the next frame's first mark books what ran between the two (the game) to Game.
    void EndFrame() { ++frames_; }
    // Mean milliseconds a frame for each pass, since the last Clear: real time and CPU time.
    double MeanMs(Pass pass) const;
    double MeanCpuMs(Pass pass) const;
    long long frames() const { return frames_; }
    void Clear();
    // "game 1.20 (cpu 1.2), shadow 0.30 (cpu 2.1), ... ms a frame"
    std::string Summary() const;

    static const char* Name(Pass pass);

private:
    bool on_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
    double lastCpu_ = 0;
    std::array<double, kPasses> ms_{}, cpuMs_{};
    long long frames_ = 0;
};

}  // namespace engine::gl
