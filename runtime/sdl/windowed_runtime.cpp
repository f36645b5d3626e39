#include "runtime/sdl/windowed_runtime.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/app.h"
#include "platform/engine/icons.h"
#include "runtime/core/engine.h"
#include "runtime/core/heap_trim.h"
#include "platform/quality.h"
#include "runtime/core/quality_state.h"
#include "runtime/core/window_settings.h"
#include "runtime/sdl/audio_device.h"
#include "runtime/sdl/frame_targets.h"
#include "runtime/sdl/post_filter.h"
#include "runtime/sdl/input_devices.h"
#include "runtime/sdl/library_log.h"
#include "runtime/sdl/png_writer.h"
#include "runtime/sdl/scene_renderer.h"
#include "runtime/sdl/sdl_events.h"
#include "runtime/sdl/text_input.h"
#include "runtime/sdl/ui_pointer.h"
#include "runtime/sdl/ui_renderer.h"

namespace engine {

namespace {

// Timer queries around each frame's drawing, read back a few frames later so that nothing waits.
class GpuTimer {
public:
    void Init() {
        // Core in OpenGL 3.3; an ES context would need an extension: no GPU time there. Timestamps
        // rather than elapsed-time queries: some drivers (llvmpipe) report the latter wrongly.
        supported_ = epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
        if (supported_) glGenQueries(2 * kSlots, queries_);
    }
    ~GpuTimer() {
        if (supported_) glDeleteQueries(2 * kSlots, queries_);
    }
    void Begin() {
        if (!supported_) return;
        GLuint* q = &queries_[2 * next_];
        if (pending_[next_]) {
            GLuint available = 0;
            glGetQueryObjectuiv(q[1], GL_QUERY_RESULT_AVAILABLE, &available);
            if (!available) return;  // still busy: skip this frame rather than wait
            GLuint64 begin = 0, end = 0;
            glGetQueryObjectui64v(q[0], GL_QUERY_RESULT, &begin);
            glGetQueryObjectui64v(q[1], GL_QUERY_RESULT, &end);
            if (end >= begin) lastMs_ = static_cast<double>(end - begin) / 1e6;
            pending_[next_] = false;
        }
        glQueryCounter(q[0], GL_TIMESTAMP);
        running_ = true;
    }
    void End() {
        if (!running_) return;
        glQueryCounter(queries_[2 * next_ + 1], GL_TIMESTAMP);
        pending_[next_] = true;
        next_ = (next_ + 1) % kSlots;
        running_ = false;
    }
    double lastMs() const { return lastMs_; }

private:
    static constexpr int kSlots = 4;
    GLuint queries_[2 * kSlots] = {};
    bool pending_[kSlots] = {};
    int next_ = 0;
    bool supported_ = false, running_ = false;
    double lastMs_ = -1;
};

class SdlWindowRuntime final : public WindowedRuntime, public EngineSystem {
public:
    SdlWindowRuntime(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}

    ~SdlWindowRuntime() override {
        if (window_ && opened_.w > 0) KeepPlacement();
        engine_.SetDisplay(nullptr);
        // The devices leave the frame before the window that feeds them.
        if (input_) {
            engine_.RemoveSystem(input_.get());
            RemoveEventHandler(input_.get());
        }
        if (audio_) engine_.RemoveSystem(audio_.get());
        if (text_) {
            engine_.RemoveSystem(text_.get());
            RemoveEventHandler(text_.get());
        }
        text_.reset();
        input_.reset();
        audio_.reset();
        engine_.RemoveSystem(this);
        if (context_) {
            ui_.reset();
            post_.reset();
            scene_.reset();
            targets_.Release();
            uiLayer_.Release();
            gpuTimer_.reset();
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(std::string& error) {
        RouteLibraryLogs();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: no display available (") + SDL_GetError() + "); run with --headless";
            return false;
        }
        videoStarted_ = true;
        // Without a display SDL falls back to drawing off screen: nobody would see the game. That
        // is only wanted when asked for by name (SDL_VIDEODRIVER=offscreen, for tools and tests).
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
            error = "cannot open a window: no display available; run with --headless";
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The window's own depth buffer: a preset without a post pass draws the 3D frame straight
        // into the window, so the frame is never written to a texture and read back.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // OpenGL 3.3 core first; OpenGL ES 3.0 where that is all there is (or first, with
        // QUIVER_GLES=1 set, to try the phone's renderer on the desktop).
        int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
        if (const char* es = std::getenv("QUIVER_GLES"); es && std::string(es) == "1") std::swap(profiles[0], profiles[1]);
        const SDL_Rect place = InitialPlace();
        std::string why;
        for (const auto& p : profiles) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
            window_ = SDL_CreateWindow(options_.title.c_str(), place.x, place.y, place.w, place.h, flags);
            if (!window_) {
                why = SDL_GetError();
                continue;
            }
            context_ = SDL_GL_CreateContext(window_);
            if (context_) break;
            why = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!window_) {
            error = "cannot open a window (" + why + "); run with --headless";
            return false;
        }
        if (!context_) {
            error = "cannot create an OpenGL 3.3 or OpenGL ES 3.0 context (" + why + ")";
            return false;
        }
        if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30)) {
            error = "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10);
            return false;
        }
        GLint depthBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
        windowDepth_ = glGetError() == GL_NO_ERROR && depthBits >= 16;
        SetVsync(options_.vsync);
        SetWindowIcon();
        SDL_GetWindowPosition(window_, &opened_.x, &opened_.y);
        SDL_GetWindowSize(window_, &opened_.w, &opened_.h);
        windowed_ = opened_;
        if (options_.fullscreen) SetFullscreen(true);

        scene_ = std::make_unique<gl::SceneRenderer>();
        if (!scene_->Init(error)) return false;
        passClock_.SetOn(options_.timePasses);
        scene_->passClock = &passClock_;
        post_ = std::make_unique<gl::PostFilter>();
        if (!post_->Init(error)) return false;
        ui_ = std::make_unique<gl::UiRenderer>(scene_->cache());
        if (!ui_->Init(error)) return false;
        gpuTimer_ = std::make_unique<GpuTimer>();
        gpuTimer_->Init();
        if (!Resize(error) || !ApplyQuality(error)) return false;
        Debug::Log(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " + std::to_string(width_) + "x" +
                   std::to_string(height_) + ", quality " + std::string(Quality::Name(Quality::preset())));
        engine_.AddSystem(this);
        engine_.SetDisplay(this);
        return true;
    }

    // Keyboard, mouse, controllers and touch after the window (which pumps their events), and the
    // audio device. A broken bindings file stops the start; a missing sound device does not.
    // Without a content folder (tools and tests that only draw) there are no input bindings.
    bool OpenDevices(std::string& error) {
        if (!options_.contentDir.empty()) {
            input_ = SdlInputDevices::Create(options_.contentDir + "/input.json", error);
            if (!input_) return false;
            input_->SetUiCapture([this](int64_t pointer) { return PointerCapturedByUi(pointer); });
            AddEventHandler(input_.get());
            engine_.AddSystem(input_.get());
            // A desktop without a touch screen starts as a keyboard-and-mouse player, so the
            // on-screen controls and touch hints never show before the mouse first moves.
            if (SDL_GetNumTouchDevices() == 0) engine_.input().SetLastDevice(InputDevice::KeyboardMouse);
        }
        text_ = std::make_unique<SdlTextInput>();
        AddEventHandler(text_.get());
        engine_.AddSystem(text_.get());
        audio_ = SdlAudioDevice::Open();
        engine_.AddSystem(audio_.get());
        return true;
    }

    // ---- EngineSystem ----------------------------------------------------------------------
    void PollInput(InputState& input) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            HandleWindowEvent(e, input);
            releasing_ = kNone;
            // A click made while a control slot listens is the new binding, not a press on the UI.
            if (!(input_ && input_->capturing())) RoutePointer(e);
            for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i]->HandleEvent(e);
            releasing_ = kNone;
        }
        KeepPlacementWhenQuiet();
    }

    void Render() override {
        if (minimized_) {
            // Nothing to show; do not spin the frame loop while hidden.
            SDL_Delay(30);
            return;
        }
        // The frame drawn last time is shown now, after this frame's game step: a software
        // rasteriser's threads finish filling it in while the game steps, instead of while the
        // game's thread waits in the swap.
        passClock_.Mark(gl::Pass::Game);
        Present();
        std::string error;
        if (!Resize(error) || !ApplyQuality(error)) {
            Debug::LogError("window: " + error);
            return;
        }
        DrawFrame();
        glFlush();  // hands the frame's last triangles over before the game steps
        drawnUnshown_ = true;
        if (++framesSinceCollect_ >= 600) {
            scene_->cache().Collect();
            framesSinceCollect_ = 0;
            // What the driver compiled meanwhile (a shader variant for each new state) leaves
            // freed heap behind.
            ReturnFreeHeap();
        }
        // The new scene's first frames upload its meshes and textures and free their staging.
        if (trimInFrames_ > 0 && --trimInFrames_ == 0) {
            const auto start = std::chrono::steady_clock::now();
            const long before = ResidentMemoryMb();
            ReturnFreeHeap();
            const long returned = std::max(0L, before - ResidentMemoryMb());
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            char line[128];
            std::snprintf(line, sizeof line, "memory: %ld MB of free heap returned after the scene load (%.1f ms)", returned, ms);
            Debug::Log(line);
        }
    }

    void SceneUnloaded() override {
        router_.CancelAll();
        scene_->cache().Collect();
        scene_->SceneUnloaded();
        uiLayer_.Release();  // the next scene's UI makes its own when it needs one
        trimInFrames_ = kTrimAfterLoadFrames;
    }

    // ---- WindowedRuntime -------------------------------------------------------------------
    bool SaveScreenshot(const std::string& path) override {
        // The frame is drawn again into the back buffer and read from there before any swap: the
        // window's pixels are the only copy of a finished frame.
        DrawFrame();
        const int w = width_, h = height_;
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows run bottom-up; PNG's top-down. The picture is opaque.
        std::vector<uint8_t> flipped(pixels.size());
        const size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * row), row,
                        flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
        if (!gl::WritePng(path, w, h, flipped)) {
            Debug::LogError("screenshot: cannot write " + path);
            return false;
        }
        Debug::Log("screenshot: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
        return true;
    }

    bool closeRequested() const override { return closeRequested_; }

    void AddEventHandler(SdlEventHandler* handler) override {
        if (handler && std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) handlers_.push_back(handler);
    }
    void RemoveEventHandler(SdlEventHandler* handler) override { std::erase(handlers_, handler); }

    bool PointerCapturedByUi(int64_t pointer) const override { return router_.Captured(pointer) || releasing_ == pointer; }

    // Full screen is a borderless window over the whole display, done by hand: SDL's own
    // full-screen state needs a window manager to carry it out and, without one, reports the
    // display's size for a window that never changed (the layout is then drawn cropped, and
    // switching back finds nothing to undo). Moving and sizing a window works with or without one.
    void SetFullscreen(bool on) override {
        if (on == fullscreen_) return;
        if (on) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_Rect display{};
            const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
            if (SDL_GetDisplayBounds(index, &display) != 0) {
                Debug::LogWarning(std::string("window: cannot go full screen: ") + SDL_GetError());
                return;
            }
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        fullscreen_ = on;
        Debug::Log(std::string("window: full screen ") + (on ? "on" : "off"));
    }
    bool fullscreen() const override { return fullscreen_; }

    Resolution windowSize() const override {
        if (fullscreen_) return {windowed_.w, windowed_.h};
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w, h};
    }

    // Leaves full screen, then keeps the whole window on its screen.
    void SetWindowSize(Resolution size) override {
        SetFullscreen(false);
        const SDL_Rect area = UsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)));
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_SetWindowSize(window_, size.width, size.height);
        x = std::max(area.x, std::min(x, area.x + area.w - size.width));
        y = std::max(area.y, std::min(y, area.y + area.h - size.height));
        SDL_SetWindowPosition(window_, x, y);
        windowed_ = {x, y, size.width, size.height};
        Debug::Log("window: " + std::to_string(size.width) + "x" + std::to_string(size.height) + " at " + std::to_string(x) +
                   "," + std::to_string(y));
    }

    Resolution screenArea() const override {
        const SDL_Rect area = UsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)));
        return {area.w, area.h};
    }

    bool vsync() const override { return vsync_; }
    void SetVsync(bool on) override {
        if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0)
            vsync_ = on;
        else
            Debug::Log(std::string("window: vsync cannot be turned ") + (on ? "on" : "off") + ": " + SDL_GetError());
    }
    Vector2 drawableSize() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    FrameStats lastFrameStats() const override { return stats_; }
    const FrameStatistics& frameStatistics() const override { return statistics_; }
    void SetShadowsEnabled(bool enabled) override { options_.shadows = enabled; }
    const gl::PassClock& passClock() const override { return passClock_; }
    void ClearPassClock() override { passClock_.Clear(); }

private:
    static constexpr int64_t kNone = INT64_MIN;
    static_assert(kMousePointer == ui::PointerRouter::kMouse);

    // Display `index`'s area without the desktop's panels (all of it where that is unknown).
    static SDL_Rect UsableBounds(int index) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(index, &r) != 0 || r.w <= 0 || r.h <= 0) SDL_GetDisplayBounds(index, &r);
        return r;
    }

    // Where the window opens: at the asked position when the window's middle is on a screen (a
    // screen unplugged since leaves it centred on the first), never larger than that screen's
    // usable area and wholly on it.
    SDL_Rect InitialPlace() const {
        const int displays = std::max(1, SDL_GetNumVideoDisplays());
        int index = -1;
        if (const auto& p = options_.position) {
            const SDL_Point middle{p->x + options_.width / 2, p->y + options_.height / 2};
            for (int i = 0; i < displays && index < 0; ++i) {
                const SDL_Rect area = UsableBounds(i);
                if (SDL_PointInRect(&middle, &area)) index = i;
            }
        }
        const SDL_Rect area = UsableBounds(std::max(index, 0));
        const Resolution size = window_settings::Fit({options_.width, options_.height}, {area.w, area.h});
        if (index < 0) {
            const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
            return {centred, centred, size.width, size.height};
        }
        return {std::clamp(options_.position->x, area.x, std::max(area.x, area.x + area.w - size.width)),
                std::clamp(options_.position->y, area.y, std::max(area.y, area.y + area.h - size.height)), size.width, size.height};
    }

    // The player's window keeps where it was moved and how it was sized; what it opened with
    // (the stored choice, or the command line's for that run) or last kept is not written again.
    void KeepPlacement() {
        placementDue_ = 0;
        if (!options_.keepPlacement) return;
        SDL_Rect now = windowed_;
        if (!fullscreen_) {
            SDL_GetWindowPosition(window_, &now.x, &now.y);
            SDL_GetWindowSize(window_, &now.w, &now.h);
        }
        if (now.w != opened_.w || now.h != opened_.h) window_settings::KeepSize({now.w, now.h});
        if (now.x != opened_.x || now.y != opened_.y) window_settings::KeepPosition({now.x, now.y});
        opened_ = now;
    }

    // A drag or a resize sends a stream of events: the placement is kept once they have been
    // quiet for a moment, so a game killed later still opens where it was left.
    static constexpr Uint64 kPlacementQuietMs = 500;
    void PlacementChanged() {
        if (options_.keepPlacement) placementDue_ = SDL_GetTicks64() + kPlacementQuietMs;
    }
    void KeepPlacementWhenQuiet() {
        if (placementDue_ != 0 && SDL_GetTicks64() >= placementDue_) KeepPlacement();
    }

    bool Resize(std::string&) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        w = std::max(w, 1);
        h = std::max(h, 1);
        if (w == width_ && h == height_) return true;
        const bool first = width_ == 0;
        width_ = w;
        height_ = h;
        engine_.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        if (!first) Debug::Log("window: drawing at " + std::to_string(w) + "x" + std::to_string(h));
        return true;
    }

    // The preset in force (Auto may step down at any frame) sizes the 3D frame and sets the renderer.
    bool ApplyQuality(std::string& error) {
        const QualitySettings& q = Quality::current();
        const float scale = std::clamp(q.renderScale, 0.25f, 1.f);
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
        const int samples = q.antiAliasing == AntiAliasing::Multisample ? 4 : 0;
        edgeFilter_ = q.antiAliasing == AntiAliasing::EdgeFilter;
        // Nothing for the post pass to do: the 3D frame and the UI go straight into the window, and
        // the frame's own buffers are given back.
        straight_ = windowDepth_ && w == width_ && h == height_ && samples == 0 && !edgeFilter_;
        if (straight_) {
            targets_.Release();
            wantSamples_ = -1;
        } else if (w != targets_.width || h != targets_.height || samples != wantSamples_) {
            wantSamples_ = samples;
            if (!targets_.Build(w, h, samples, error)) return false;
        }
        scene_->shadowsEnabled = options_.shadows && q.shadows;
        scene_->SetOptions({q.shadowMapSize, q.shadowDistance, q.softShadows, q.drawDistance});
        return true;
    }

    void Present() {
        if (!drawnUnshown_) return;
        SDL_GL_SwapWindow(window_);
        drawnUnshown_ = false;
        passClock_.Mark(gl::Pass::Swap);
        passClock_.EndFrame();
        CountFrame();
    }

    void DrawFrame() {
        gl::RenderStats stats;
        gpuTimer_->Begin();
        const Vector2 size{static_cast<float>(width_), static_cast<float>(height_)};
        if (straight_) {
            scene_->Render(0, size, stats);
        } else {
            const Vector2 sceneSize{static_cast<float>(targets_.width), static_cast<float>(targets_.height)};
            scene_->Render(targets_.sceneTarget(), sceneSize, stats);
            targets_.Resolve();
        }
        passClock_.Mark(gl::Pass::Resolve);
        bool layered = PrepareUi(size, stats);
        if (straight_) {
            if (layered && post_->DrawLayer(uiLayer_.color, 0, width_, height_))
                ++stats.drawCalls;
            else
                layered = false;
            passClock_.Mark(gl::Pass::Post);
        } else {
            // Multisampled frames are smooth already: the pass only copies (and scales) them.
            post_->Draw(targets_.color, targets_.width, targets_.height, layered ? uiLayer_.color : 0, 0, width_, height_,
                        edgeFilter_);
            ++stats.drawCalls;
            passClock_.Mark(gl::Pass::Post);
        }
        if (!layered) ui_->Draw(0, size, stats);
        passClock_.Mark(gl::Pass::Ui);
        gpuTimer_->End();
        const gl::SceneRendererOptions& so = scene_->options();
        stats_ = {stats.drawCalls, stats.shadowDrawCalls, stats.instances, stats.triangles, stats.cameras, stats.shadows,
                  stats.shadowCacheRedraws, stats.movingCasters, straight_ ? width_ : targets_.width,
                  straight_ ? height_ : targets_.height, targets_.samples, edgeFilter_, !straight_,
                  stats.shadows ? so.shadowMapSize : 0, stats.shadows ? so.shadowDistance : 0.f, so.drawDistance,
                  gpuTimer_->lastMs()};
        ++framesDrawn_;
    }

    // Lays the UI out; true when it goes over the frame as its cached layer. A UI that covers more
    // than the window's pixels over again, and stays the same from frame to frame, is drawn into
    // its layer once and then laid over in one full-window read; one that changes, or covers less,
    // costs less drawn straight into the window.
    bool PrepareUi(Vector2 size, gl::RenderStats& stats) {
        ui_->overlay = overlay_ ? overlayText_ : std::string_view{};
        ui_->Prepare(size);
        if (ui_->empty() || ui_->changed() || ui_->coverage() < kUiLayerCoverage) {
            uiLayer_.valid = false;
            return false;
        }
        if (!uiLayer_.valid && !uiLayer_.Ensure(width_, height_)) return false;
        if (!uiLayer_.valid) {
            glBindFramebuffer(GL_FRAMEBUFFER, uiLayer_.fbo);
            glViewport(0, 0, width_, height_);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            ui_->Draw(uiLayer_.fbo, size, stats);
            uiLayer_.valid = true;
            ++stats.uiLayerRedraws;
        }
        passClock_.Mark(gl::Pass::UiLayer);
        return true;
    }

    // The time from one shown frame to the next is what the player sees: statistics and Auto
    // quality take it from here.
    void CountFrame() {
        const auto now = std::chrono::steady_clock::now();
        if (lastShown_) {
            const double ms = std::chrono::duration<double, std::milli>(now - *lastShown_).count();
            const FrameCounts counts{stats_.drawCalls, stats_.shadowDrawCalls, stats_.triangles, stats_.gpuMs};
            statistics_.Add(ms, counts);
            recent_.Add(ms, counts);
            if (Quality::preset() == QualityPreset::Auto) detail::AutoQualityGovernor().Frame(ms / 1000);
        }
        lastShown_ = now;
        if (overlay_ && recent_.frames() >= 30) UpdateOverlay();
    }

    // F3: the last half second's figures, in the window's top left corner.
    void UpdateOverlay() {
        const FrameStats& s = stats_;
        char gpu[32] = "n/a";
        if (recent_.meanGpuMs() >= 0) std::snprintf(gpu, sizeof gpu, "%.1f ms", recent_.meanGpuMs());
        const QualityPreset preset = Quality::preset();
        std::string quality(Quality::Name(preset));
        if (preset == QualityPreset::Auto) quality += " (" + std::string(Quality::Name(detail::AutoQualityGovernor().level())) + ")";
        std::snprintf(overlayText_, sizeof overlayText_,
                      "%.1f ms median, %.1f ms p95, %lld over %.1f ms\n"
                      "draws %d (shadow %d), triangles %d\n"
                      "gpu %s, resident %ld MB\n"
                      "quality %s: 3D %dx%d%s%s, shadows %s",
                      recent_.MedianMs(), recent_.P95Ms(), recent_.framesOverBudget(), FrameStatistics::kBudgetMs, s.drawCalls,
                      s.shadowDrawCalls, s.triangles, gpu, ResidentMemoryMb(), quality.c_str(), s.sceneWidth, s.sceneHeight,
                      s.msaaSamples ? ", msaa" : "", s.edgeFilter ? ", edge filter" : "", s.shadows ? "on" : "off");
        recent_.Clear();
    }

    void HandleWindowEvent(const SDL_Event& e, InputState& input) {
        if (e.type == SDL_QUIT) {
            RequestClose();
        } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys and buttons held when focus left would never see their release.
                    input.ReleaseAll();
                    router_.CancelAll();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    if (!engine_.paused()) {
                        engine_.Pause();
                        pausedByWindow_ = true;
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    if (pausedByWindow_) {
                        engine_.Resume();
                        pausedByWindow_ = false;
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    std::string error;
                    if (!Resize(error)) Debug::LogError("window: " + error);
                    PlacementChanged();
                    break;
                }
                case SDL_WINDOWEVENT_MOVED: PlacementChanged(); break;
                default: break;
            }
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            Screen::SetFullScreen(!fullscreen_);  // as the settings screen's switch: kept
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
            overlay_ = !overlay_;
            recent_.Clear();
            std::snprintf(overlayText_, sizeof overlayText_, "measuring...");
        }
    }

    void RequestClose() {
        closeRequested_ = true;
        engine_.RequestQuit();
    }

    // Window points to drawable pixels, origin lower left.
    Vector2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float sx = static_cast<float>(width_) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(height_) / static_cast<float>(std::max(wh, 1));
        return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
    }
    Vector2 FromTouch(float x, float y) const {
        return {x * static_cast<float>(width_), (1 - y) * static_cast<float>(height_)};
    }

    void RoutePointer(const SDL_Event& e) {
        const Vector2 screen = drawableSize();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive on their own; their mouse echoes are ignored. A locked pointer aims.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !SDL_GetRelativeMouseMode())
                    router_.Down(kMousePointer, screen, FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && router_.Captured(kMousePointer))
                    router_.Move(kMousePointer, screen, FromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    router_.Up(kMousePointer, screen, FromWindow(e.button.x, e.button.y)))
                    releasing_ = kMousePointer;
                break;
            case SDL_FINGERDOWN: router_.Down(e.tfinger.fingerId, screen, FromTouch(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERMOTION: router_.Move(e.tfinger.fingerId, screen, FromTouch(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERUP:
                if (router_.Up(e.tfinger.fingerId, screen, FromTouch(e.tfinger.x, e.tfinger.y))) releasing_ = e.tfinger.fingerId;
                break;
            default: break;
        }
    }

    void SetWindowIcon() {
        const auto icon = Icons::Get(Icon::Bow, 64);
        const Texture2D& t = *icon->texture;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels.data()), t.width, t.height, 32, t.width * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
        if (s) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<gl::SceneRenderer> scene_;
    std::unique_ptr<gl::UiRenderer> ui_;
    std::unique_ptr<SdlInputDevices> input_;
    std::unique_ptr<SdlTextInput> text_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unique_ptr<gl::PostFilter> post_;
    std::unique_ptr<GpuTimer> gpuTimer_;
    gl::FrameTargets targets_;
    gl::UiLayer uiLayer_;
    gl::PassClock passClock_;
    int width_ = 0, height_ = 0;  // the window's drawable pixels
    int wantSamples_ = -1;
    bool edgeFilter_ = false;
    bool windowDepth_ = false;  // the window has a depth buffer (the straight path needs it)
    bool straight_ = false;     // this preset draws the 3D frame straight into the window
    static constexpr float kUiLayerCoverage = 1.25f;  // window-fulls of UI pixels worth a cached layer
    FrameStatistics statistics_, recent_;
    std::optional<std::chrono::steady_clock::time_point> lastShown_;
    bool overlay_ = false;
    char overlayText_[320] = "";
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before it went full screen
    ui::PointerRouter router_;
    std::vector<SdlEventHandler*> handlers_;
    FrameStats stats_;
    int64_t releasing_ = kNone;
    long long framesDrawn_ = 0;
    bool drawnUnshown_ = false;  // the back buffer holds a finished frame not swapped in yet
    int framesSinceCollect_ = 0;
    static constexpr int kTrimAfterLoadFrames = 3;
    int trimInFrames_ = 0;  // counts down to giving the freed heap back after a scene load
    bool closeRequested_ = false, fullscreen_ = false, minimized_ = false, pausedByWindow_ = false, vsync_ = false;
    SDL_Rect opened_{0, 0, 0, 0};  // where and how large the window opened
    Uint64 placementDue_ = 0;       // when a changed placement is kept; 0: nothing to keep
};

}  // namespace

std::unique_ptr<WindowedRuntime> WindowedRuntime::Create(Engine& engine, const WindowOptions& options, std::string& error) {
    auto runtime = std::make_unique<SdlWindowRuntime>(engine, options);
    if (!runtime->Open(error) || !runtime->OpenDevices(error)) return nullptr;
    return runtime;
}

}  // namespace engine
