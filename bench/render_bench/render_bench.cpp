// Whole-program benchmark of the renderer: the menu and the busiest bow and gun levels (index 5 of
// each, played by the autoplay bot) in the real window, beside the same stack's floor measured in
// the same run: a program that only clears and presents, and one that draws one textured quad over
// the window. Each scene's frame is printed as a ratio to the textured-quad floor.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render_bench
//
// Flags: --frames N (measured, default 300) --warmup N (default 420) --sizes 1280x720,1920x1080
//        --qualities high,low --scenes menu,bow,gun (bow:N, gun:N: level index N, 0 for the first)
//        --screenshots DIR (the last frame of each run)
//        --passes (each pass's share of a frame: waits for the driver after each pass, so slower)
// Every run is its own process (forked), so the resident memory it reports (at the end of the run,
// and the peak over it) is that run's alone.
// Game time advances 1/60 s a frame whatever the frame costs, so every run plays the same frames.
// LP_NUM_THREADS=2 in the environment gives the rasteriser two threads, as on a small machine.
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/launch.h"
#include "app/level_start.h"
#include "platform/engine/app.h"
#include "platform/quality.h"
#include "bench/forked_run.h"
#include "runtime/core/app_services.h"
#include "runtime/core/clocks.h"
#include "runtime/core/engine.h"
#include "runtime/core/frame_statistics.h"
#include "runtime/core/quality_state.h"
#include "runtime/sdl/windowed_runtime.h"
#include "runtime/store/memory_store.h"
#include "scenes/scene_registry.h"

namespace {

struct Config {
    int frames = 300, warmup = 420;  // a level's loading panel is up for its first 5 s
    std::vector<std::pair<int, int>> sizes{{1280, 720}, {1920, 1080}};
    std::vector<engine::QualityPreset> qualities{engine::QualityPreset::High, engine::QualityPreset::Low};
    std::vector<std::string> scenes{"menu", "bow", "gun"};
    std::string screenshots;
    bool passes = false;
};

// What a run sends back to the parent through its pipe.
struct Result {
    bool ok = false;
    double median = 0, p95 = 0, cpuPerFrame = 0, mainCpuPerFrame = 0;
    long long overBudget = 0;
    int drawCalls = 0, shadowDrawCalls = 0, triangles = 0, sceneWidth = 0, sceneHeight = 0;
    long residentMb = 0, peakResidentMb = 0;  // at the end of the run, and the most it held
    double gpuMs = -1;
    char passes[400] = "";
};

// The most this process has held resident (VmHWM), in MB; -1 when the kernel does not say.
long PeakResidentMb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb < 0 ? -1 : kb / 1024;
}

// CPU time of the whole process (every rasteriser thread), in milliseconds.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// CPU time of the calling thread alone: the game's, which also sets up every triangle.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times `frames` calls of `frame` after `warmup` unmeasured ones.
template <class F, class G = void (*)()>
void Measure(const Config& c, Result& r, F&& frame, G&& measuring = [] {}) {
    for (int i = 0; i < c.warmup; ++i) frame();
    measuring();
    engine::FrameStatistics stats;
    const double cpu0 = CpuMs(), main0 = ThreadCpuMs();
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i < c.frames; ++i) {
        frame();
        const auto now = std::chrono::steady_clock::now();
        stats.Add(std::chrono::duration<double, std::milli>(now - last).count(), {});
        last = now;
    }
    r.cpuPerFrame = (CpuMs() - cpu0) / c.frames;
    r.mainCpuPerFrame = (ThreadCpuMs() - main0) / c.frames;
    r.median = stats.MedianMs();
    r.p95 = stats.P95Ms();
    r.overBudget = stats.framesOverBudget();
    r.residentMb = engine::ResidentMemoryMb();
    r.peakResidentMb = PeakResidentMb();
    r.ok = true;
}

// The floor: the same window, context and present, drawing nothing (clear) or one textured quad.
Result Floor(const Config& c, int w, int h, bool quad) {
    Result r;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return r;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return r;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return r;
    SDL_GL_SetSwapInterval(0);
    GLuint program = 0, vao = 0, texture = 0;
    if (quad) {
        const char* vs = "#version 330 core\nout vec2 uv;\nvoid main() {\n"
                         "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
                         "  uv = p; gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n}\n";
        const char* fs = "#version 330 core\nin vec2 uv;\nuniform sampler2D t;\nout vec4 color;\n"
                         "void main() { color = texture(t, uv); }\n";
        auto compile = [](GLenum kind, const char* src) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(program);
        glGenVertexArrays(1, &vao);
        std::vector<uint8_t> pixels(512 * 512 * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 37) ^ (i >> 9));
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    Measure(c, r, [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glViewport(0, 0, w, h);
        if (quad) {
            glUseProgram(program);
            glBindVertexArray(vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        } else {
            glClearColor(0.2f, 0.3f, 0.4f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        SDL_GL_SwapWindow(window);
    });
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return r;
}

// The game itself: its scenes, window, UI and (in a level) the bot playing it.
Result Game(const Config& c, int w, int h, engine::QualityPreset quality, const std::string& scene, const std::string& shot) {
    Result r;
    engine::VirtualFrameClock frameClock(1.0 / 60);
    engine::VirtualWallClock wallClock;
    engine::MemoryStore store;
    engine::RecordingAppServices app;
    app.memoryMB = 8192;  // a device with enough memory for shadows and dust
    engine::EngineConfig config;
    config.frameClock = &frameClock;
    config.wallClock = &wallClock;
    config.advanceWithFrames = &wallClock;
    config.store = &store;
    config.app = &app;
    engine::Engine engine(config);
    engine::detail::SetQualityOverride(quality);
    for (auto& s : quiver::GameScenes()) engine.RegisterScene(s.buildIndex, s.name, s.build);
    const bool level = scene != "menu";
    if (level) {
        // "bow" and "gun" are index 5 of their mode.
        const size_t colon = scene.find(':');
        const int index = colon == std::string::npos ? 5 : std::atoi(scene.c_str() + colon + 1);
        const std::string error = quiver::app::PrepareLevelStart(scene.rfind("bow", 0) == 0 ? 0 : 1, index,
                                                                 engine::Application::contentDirectory());
        if (!error.empty()) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    }
    engine::WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.vsync = false;
    wo.timePasses = c.passes;
    std::string error;
    auto window = engine::WindowedRuntime::Create(engine, wo, error);
    if (!window) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return r;
    }
    std::unique_ptr<quiver::app::Autoplay> bot;
    if (level) bot = std::make_unique<quiver::app::Autoplay>(engine);
    // In the menu a player first answers the consent dialog, which keeps the menu behind it dark.
    quiver::app::PlayerLaunch launch({true, std::nullopt, std::nullopt, false});
    if (!engine.LoadSceneNow(level ? 2 : 1)) return r;
    Measure(c, r, [&] {
        if (!level) launch.BeforeFrame();
        if (bot && !bot->finished()) bot->BeforeFrame();
        engine.Step();
    }, [&] { window->ClearPassClock(); });
    std::snprintf(r.passes, sizeof r.passes, "%s", window->passClock().Summary().c_str());
    const engine::FrameStats s = window->lastFrameStats();
    const engine::FrameStatistics& all = window->frameStatistics();
    r.drawCalls = static_cast<int>(all.meanDrawCalls());
    r.shadowDrawCalls = static_cast<int>(all.meanShadowDrawCalls());
    r.triangles = static_cast<int>(all.meanTriangles());
    r.gpuMs = all.meanGpuMs();
    r.sceneWidth = s.sceneWidth;
    r.sceneHeight = s.sceneHeight;
    if (!shot.empty()) window->SaveScreenshot(shot);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    Config c;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "render_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--frames") c.frames = std::max(1, std::stoi(next()));
        else if (a == "--warmup") c.warmup = std::max(0, std::stoi(next()));
        else if (a == "--screenshots") c.screenshots = next();
        else if (a == "--passes") c.passes = true;
        else if (a == "--scenes") c.scenes = bench::Split(next());
        else if (a == "--sizes") {
            c.sizes.clear();
            for (const std::string& s : bench::Split(next())) {
                const size_t x = s.find('x');
                if (x == std::string::npos) {
                    std::fprintf(stderr, "render_bench: --sizes takes WxH,WxH\n");
                    return 2;
                }
                c.sizes.emplace_back(std::stoi(s.substr(0, x)), std::stoi(s.substr(x + 1)));
            }
        } else if (a == "--qualities") {
            c.qualities.clear();
            for (const std::string& s : bench::Split(next())) {
                const auto q = engine::Quality::Parse(s);
                if (!q) {
                    std::fprintf(stderr, "render_bench: no quality preset \"%s\"\n", s.c_str());
                    return 2;
                }
                c.qualities.push_back(*q);
            }
        } else {
            std::fprintf(stderr, "render_bench: unknown flag %s\n", a.c_str());
            return 2;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("render_bench: %d measured frames after %d, rasteriser threads %s\n", c.frames, c.warmup,
                threads ? threads : "(default)");
    for (auto [w, h] : c.sizes) {
        const Result clear = bench::Forked<Result>([&] { return Floor(c, w, h, false); }, Result{});
        const Result quad = bench::Forked<Result>([&] { return Floor(c, w, h, true); }, Result{});
        if (!clear.ok || !quad.ok) {
            std::fprintf(stderr, "render_bench: cannot open a %dx%d window (no display? run under xvfb-run)\n", w, h);
            return 1;
        }
        std::printf("%dx%d floor: clear and present median %.2f ms (p95 %.2f, cpu %.1f ms/frame); "
                    "textured quad median %.2f ms (p95 %.2f, cpu %.1f ms/frame, game thread %.2f ms); resident %ld and %ld MB, peak %ld and %ld MB\n",
                    w, h, clear.median, clear.p95, clear.cpuPerFrame, quad.median, quad.p95, quad.cpuPerFrame, quad.mainCpuPerFrame, clear.residentMb,
                    quad.residentMb, clear.peakResidentMb, quad.peakResidentMb);
        for (engine::QualityPreset q : c.qualities)
            for (const std::string& scene : c.scenes) {
                const std::string name = std::string(engine::Quality::Name(q));
                const std::string shot = c.screenshots.empty() ? ""
                                                               : c.screenshots + "/" + scene + "-" + name + "-" + std::to_string(w) +
                                                                     "x" + std::to_string(h) + ".png";
                const Result r = bench::Forked<Result>([&] { return Game(c, w, h, q, scene, shot); }, Result{});
                if (!r.ok) {
                    std::printf("%dx%d %-6s %-4s: failed\n", w, h, name.c_str(), scene.c_str());
                    continue;
                }
                char gpu[32] = "n/a";
                if (r.gpuMs >= 0) std::snprintf(gpu, sizeof gpu, "%.1f ms", r.gpuMs);
                std::printf("%dx%d %-6s %-4s: median %6.2f ms (%.2fx quad, %.2fx clear), p95 %6.2f ms, over 16.7 ms %lld/%d, "
                            "cpu %.1f ms/frame (%.2fx quad, game thread %.2f ms); 3D %dx%d, draws %d (shadow %d), triangles %d, gpu %s, resident %ld MB, peak %ld MB\n",
                            w, h, name.c_str(), scene.c_str(), r.median, r.median / quad.median, r.median / clear.median, r.p95,
                            r.overBudget, c.frames, r.cpuPerFrame, r.cpuPerFrame / quad.cpuPerFrame, r.mainCpuPerFrame, r.sceneWidth, r.sceneHeight,
                            r.drawCalls, r.shadowDrawCalls, r.triangles, gpu, r.residentMb, r.peakResidentMb);
                if (c.passes) std::printf("    passes: %s\n", r.passes);
                std::fflush(stdout);
            }
    }
    return 0;
}
