/*
 * Adds up real and CPU time by pass, then divides by the number of ended frames. An interval is
 * booked to the pass named at its end, so Mark must follow that pass's work, and EndFrame must run
 * for the means to leave zero.
 */
#include "runtime/sdl/pass_clock.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdio>

namespace engine::gl {

namespace {

// Every thread's time (the rasteriser's threads do the drawing), in milliseconds.
double ProcessCpuMs() {
    // User plus system time over all threads, so a pass can show more CPU time than real time.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

void PassClock::Mark(Pass pass) {
    if (!on_) return;
    // Must come before the clocks are read, or unfinished drawing would be booked to a later pass.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuMs();
    // The very first mark has nothing to measure from and just sets the starting point.
    if (started_) {
        ms_[static_cast<size_t>(pass)] += std::chrono::duration<double, std::milli>(now - last_).count();
        cpuMs_[static_cast<size_t>(pass)] += cpu - lastCpu_;
    }
    started_ = true;
    last_ = now;
    lastCpu_ = cpu;
}

double PassClock::MeanMs(Pass pass) const {
    return frames_ ? ms_[static_cast<size_t>(pass)] / static_cast<double>(frames_) : 0;
}

double PassClock::MeanCpuMs(Pass pass) const {
    return frames_ ? cpuMs_[static_cast<size_t>(pass)] / static_cast<double>(frames_) : 0;
}

// The last mark's times stay, so the next interval is still measured from there.
void PassClock::Clear() {
    ms_ = {};
    cpuMs_ = {};
    frames_ = 0;
}

const char* PassClock::Name(Pass pass) {
    switch (pass) {
        case Pass::Game: return "game";
        case Pass::Gather: return "gather";
        case Pass::Shadow: return "shadow";
        case Pass::Opaque: return "opaque";
        case Pass::Sky: return "sky";
        case Pass::Transparent: return "transparent";
        case Pass::Resolve: return "resolve";
        case Pass::UiLayer: return "ui layer";
        case Pass::Post: return "post";
        case Pass::Ui: return "ui";
        case Pass::Swap: return "swap";
        case Pass::Count: break;
    }
    return "?";
}

std::string PassClock::Summary() const {
    std::string out;
    char part[48];
    for (int i = 0; i < kPasses; ++i) {
        const auto p = static_cast<Pass>(i);
        std::snprintf(part, sizeof part, "%s%s %.2f (cpu %.1f)", i ? ", " : "", Name(p), MeanMs(p), MeanCpuMs(p));
        out += part;
    }
    return out + " ms a frame";
}

}  // namespace engine::gl
