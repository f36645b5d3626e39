// Whole-program benchmark of the renderer: boots the engine with the real window, loads the
// showcase scene, renders frames as fast as it can (no vsync) and reports the frame time, draw
// calls and resident memory. Needs a display (run it under Xvfb on a machine without one):
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render_bench --width 1280 --height 720
//
// Flags: --width W --height H --frames N (measured) --warmup N --no-shadows --msaa N --night
//        --screenshot FILE.png (the last frame)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "runtime/core/app_services.h"
#include "runtime/core/clocks.h"
#include "runtime/core/engine.h"
#include "runtime/sdl/windowed_runtime.h"
#include "runtime/store/memory_store.h"
#include "scenes/showcase_scene.h"

namespace {

// CPU time of the whole process (every rendering thread), in milliseconds: steadier than the wall
// clock on a busy machine, since llvmpipe's threads wait for cores there.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    engine::WindowOptions window;
    window.vsync = false;
    int frames = 300, warmup = 60;
    bool night = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "render_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--width") window.width = std::stoi(next());
        else if (a == "--height") window.height = std::stoi(next());
        else if (a == "--frames") frames = std::max(1, std::stoi(next()));
        else if (a == "--warmup") warmup = std::max(0, std::stoi(next()));
        else if (a == "--no-shadows") window.shadows = false;
        else if (a == "--msaa") window.msaa = std::stoi(next());
        else if (a == "--night") night = true;
        else if (a == "--screenshot") screenshot = next();
        else {
            std::fprintf(stderr, "render_bench: unknown flag %s\n", a.c_str());
            return 2;
        }
    }

    engine::SystemFrameClock frameClock;
    engine::VirtualWallClock wallClock;
    engine::MemoryStore store;
    engine::RecordingAppServices app;
    engine::EngineConfig config;
    config.frameClock = &frameClock;
    config.wallClock = &wallClock;
    config.store = &store;
    config.app = &app;
    engine::Engine engine(config);
    engine.RegisterScene(quiver::kShowcaseBuildIndex, quiver::kShowcaseSceneName, [night] { quiver::BuildShowcaseScene({night}); });

    std::string error;
    auto runtime = engine::WindowedRuntime::Create(engine, window, error);
    if (!runtime) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    engine.LoadSceneNow(quiver::kShowcaseBuildIndex);

    for (int i = 0; i < warmup; ++i) engine.Step();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    const double cpuStart = CpuMs();
    for (int i = 0; i < frames && !runtime->closeRequested(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpuPerFrame = (CpuMs() - cpuStart) / static_cast<double>(std::max<size_t>(ms.size(), 1));
    if (!screenshot.empty() && !runtime->SaveScreenshot(screenshot)) return 1;
    if (ms.empty()) return 1;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))]; };
    const engine::FrameStats s = runtime->lastFrameStats();
    const engine::Vector2 size = runtime->drawableSize();
    std::printf("showcase %s %dx%d msaa %d shadows %s: median %.2f ms, p90 %.2f ms, min %.2f ms over %zu frames, "
                "cpu %.1f ms/frame; draw calls %d (shadow %d), instances %d, triangles %d; resident %ld MB\n",
                night ? "night" : "day", static_cast<int>(size.x), static_cast<int>(size.y), window.msaa,
                s.shadows ? "on" : "off", pct(0.5), pct(0.9), sorted.front(), sorted.size(), cpuPerFrame, s.drawCalls,
                s.shadowDrawCalls, s.instances, s.triangles, ResidentKb() / 1024);
    return 0;
}
