#include "app/run.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <chrono>
#include <memory>
#include <chrono>
#include <thread>

#include "app/autoplay.h"
#include "app/launch.h"
#include "app/duel_bot.h"
#include "app/level_start.h"
#include "app/script.h"
#include "app/ui_dump.h"
#include "platform/engine.h"
#include "platform/engine/json_content.h"
#include "runtime/ads/house_network.h"
#include "runtime/analytics/downloads.h"
#include "runtime/analytics/local_analytics.h"
#include "runtime/core/app_services.h"
#include "runtime/core/clocks.h"
#include "runtime/core/engine.h"
#include "runtime/core/frame_statistics.h"
#include "runtime/core/quality_state.h"
#include "runtime/core/window_settings.h"
#include "runtime/core/log.h"
#include "runtime/net/net_service.h"
#include "server/room_server.h"
#include "runtime/store/data_directory.h"
#include "runtime/store/sqlite_store.h"
#include "runtime/store/store_error.h"
#include "runtime/video/ffmpeg_video.h"
#include "scenes/scene_registry.h"
#ifdef QUIVER_HAVE_WINDOW
#include "runtime/sdl/windowed_runtime.h"
#endif

namespace quiver::app {
namespace {

// Where a seeded headless run's calendar starts: midday, far from the edges of a day.
const engine::DateTime kReplayStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0);

volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int) { gStopSignal = 1; }

int StartSceneIndex(engine::Engine& e, const std::string& scene) {
    if (scene.empty()) return e.sceneCount() > 0 ? e.scenes().front().buildIndex : -1;
    int index = -1;
    try {
        size_t used = 0;
        index = std::stoi(scene, &used);
        if (used != scene.size()) index = -1;
    } catch (...) {
        index = -1;
    }
    if (index < 0) index = e.BuildIndexOf(scene);
    return index;
}

}  // namespace

int Run(const Options& o) {
    namespace fs = std::filesystem;

    // A player's terminal shows only warnings and errors; the log file has every line.
    engine::Log::SetVerbose(o.verbose);
    engine::Log::SetQuiet(!o.headless && !o.verbose);

    // A level the mode does not have is a mistake of the command line, found before anything starts.
    if (o.mode) {
        std::string error;
        const auto count = LevelCount(*o.mode, engine::Application::contentDirectory(), error);
        if (count && *o.level >= *count) {
            std::fprintf(stderr, "quiver: --level %d: mode %d has %d levels (--level 0 to %d)\n", *o.level, *o.mode,
                         *count, *count - 1);
            return 2;
        }
    }

    std::unique_ptr<ScriptDriver> driver;
    if (!o.script.empty()) {
        ScriptParse parsed = LoadScript(o.script);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "quiver: %s\n", parsed.error.c_str());
            return 2;
        }
        std::string error;
        InputNames names = LoadInputNames(engine::Application::contentDirectory() + "/input.json", error);
        if (!error.empty()) {
            std::fprintf(stderr, "quiver: %s\n", error.c_str());
            return 1;
        }
        driver = std::make_unique<ScriptDriver>(std::move(parsed.commands), std::move(names));
    }

    fs::path dataDir;
    std::unique_ptr<engine::DataDirectoryLock> lock;
    std::unique_ptr<engine::SqliteStore> store;
    try {
        dataDir = o.dataDir.empty() ? engine::DefaultDataDirectory() : fs::path(o.dataDir);
        engine::PrepareDataDirectory(dataDir);
        lock = std::make_unique<engine::DataDirectoryLock>(dataDir);
        engine::Log::OpenFile((dataDir / "quiver.log").string());
        store = std::make_unique<engine::SqliteStore>(
            dataDir, [](std::string_view line) { engine::Log::Write(engine::LogLevel::Error, line); });
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "quiver: %s\n", e.what());
        return 1;
    }

    // Headless runs step fixed frames on virtual clocks that start at the real wall time, so an
    // hour of play takes seconds and calendar time (power timers) moves with the frames. A seeded
    // headless run starts its calendar at one fixed instant in UTC instead: the same seed and
    // inputs then give the same save, dates included, which is what makes a run replayable.
    engine::SystemWallClock systemWall;
    engine::SystemFrameClock systemFrames;
    const bool replayable = o.headless && o.seed;
    const int64_t nowUtc = replayable ? kReplayStart.ticks : systemWall.UtcNowTicks();
    engine::VirtualWallClock virtualWall(nowUtc, replayable ? 0 : systemWall.UtcOffsetSecondsAt(nowUtc));
    engine::VirtualFrameClock virtualFrames(1.0 / o.fps);
    engine::SystemAppServices systemApp;
    engine::RecordingAppServices recordingApp;

    engine::SettingsFile settings(engine::DefaultSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    engine::FfmpegVideoBackend video;
    engine::EngineConfig config;
    config.store = store.get();
    config.video = &video;
    if (!settings.path().empty()) config.settings = &settings;
    // A headless duel plays against someone else's clock: its frames follow real time.
    const bool realTimeFrames = o.headless && o.duel;
    if (o.headless) {
        config.frameClock = realTimeFrames ? static_cast<engine::FrameClock*>(&systemFrames) : &virtualFrames;
        config.wallClock = &virtualWall;
        config.advanceWithFrames = &virtualWall;
        config.app = &recordingApp;
    } else {
        config.frameClock = &systemFrames;
        config.wallClock = &systemWall;
        config.app = &systemApp;
    }
    config.screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
    if (o.headless) config.screenSize = {1920, 1080};
    engine::Engine engine(config);
    // The duel's room server connection, idle until the duel panel connects. With the loopback
    // default and no server there, this game hosts one, so two games on one machine can duel.
    duelserver::ServerThread localDuelServer;
    net::NetServiceOptions netOptions;
    netOptions.address = o.duelServer;  // empty: the player's "duelServer" setting, else the default
    netOptions.startLocalServer = [&localDuelServer](int port) {
        duelserver::ServerConfig c;
        c.bindAddress = net::kDefaultServerHost;
        c.port = port;
        c.log = [](const std::string& line) { engine::Log::Write(engine::LogLevel::Info, "duel server: " + line); };
        std::string error;  // the port is taken: a server (or something else) listens there already
        return localDuelServer.Start(std::move(c), error);
    };
    net::NetService network(engine, netOptions);
    engine::detail::SetQualityOverride(o.quality);
    const unsigned seed = o.seed ? *o.seed : static_cast<unsigned>(std::time(nullptr));
    engine::Random::InitState(seed);
    engine::Debug::Log("quiver " + engine.version() + (o.headless ? " (headless)" : "") + ", data in " +
                       dataDir.string() + ", content in " + engine::Application::contentDirectory());

    // The services the hub speaks to: analytics and remote settings, and the house ad network.
    analytics::AnalyticsConfig analyticsConfig;
    analyticsConfig.stateDirectory = analytics::DefaultStateDirectory();
    analyticsConfig.cacheDirectory = analytics::DefaultCacheDirectory();
    analytics::LocalAnalytics analyticsService(engine, analyticsConfig);
    ads::HouseContent houseAds;
    try {
        houseAds = ads::ReadHouseContent(engine::Application::contentDirectory() + "/ads.json");
    } catch (const engine::JsonError& e) {
        engine::Debug::LogError(std::string("the house ad network serves no ads: ") + e.what());
    }
    ads::HouseNetwork adNetwork(engine, std::move(houseAds), seed);
    analytics::Downloads downloads(engine);  // the promotions' images

    for (auto& s : GameScenes()) engine.RegisterScene(s.buildIndex, s.name, s.build);
    std::string contentError;
    if (o.mode) {
        contentError = PrepareLevelStart(*o.mode, *o.level, engine::Application::contentDirectory(), o.autoplay);
        if (!contentError.empty()) engine::Debug::LogError(contentError);
    }
    if (o.duel && !o.name.empty()) engine::PlayerPrefs::SetString("PLAYER_NAME", o.name);

    // --mode/--level and --consent launch the game as a player does, from the start scene.
    std::unique_ptr<PlayerLaunch> launch;
    if (o.mode || o.consent) launch = std::make_unique<PlayerLaunch>(LaunchOptions{o.consent, o.mode, o.level, o.autoplay});
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay && !o.duel) bot = std::make_unique<Autoplay>(engine, o.check);
    std::unique_ptr<DuelBot> duelBot;
    if (o.autoplay && o.duel) {
        DuelBotOptions bo;
        if (!o.name.empty()) bo.name = o.name;
        bo.rematch = o.rematch;
        bo.rolls = o.rolls;
        duelBot = std::make_unique<DuelBot>(engine, bo);
    }

#ifdef QUIVER_HAVE_WINDOW
    std::unique_ptr<engine::WindowedRuntime> window;
    if (!o.headless) {
        // The player's window as it was left, where the command line does not say otherwise for
        // this run.
        const engine::window_settings::Placement chosen = engine::window_settings::Load();
        engine::WindowOptions wo;
        wo.width = o.sizeGiven ? o.width : chosen.size.width;
        wo.height = o.sizeGiven ? o.height : chosen.size.height;
        if (!o.sizeGiven) wo.position = chosen.position;
        wo.fullscreen = o.fullscreen || chosen.fullscreen;
        wo.vsync = chosen.vsync;
        wo.keepPlacement = true;
        wo.contentDir = engine::Application::contentDirectory();
        std::string error;
        window = engine::WindowedRuntime::Create(engine, wo, error);
        if (!window) {
            std::fprintf(stderr, "quiver: %s\n", error.c_str());
            return 1;
        }
    }
#else
    if (!o.headless) {
        std::fprintf(stderr, "quiver: this build has no window; run with --headless\n");
        return 1;
    }
#endif

    if (engine.sceneCount() == 0) {
        engine::Debug::Log("no scenes are registered yet: nothing to play");
        engine.Quit();
        if (o.dumpUi) std::cout << DumpUiJson(engine) << std::endl;
        return 0;
    }
    // A level given on the command line, and the duel, start from the start scene, as a player's
    // game does (the service hub comes along); the duel bot then meets through the menu's panel.
    const std::string startScene = o.scene;
    const int start = StartSceneIndex(engine, startScene);
    if (start < 0 || !engine.LoadSceneNow(start)) {
        std::fprintf(stderr, "quiver: no scene \"%s\" (see the scene list in the README)\n", o.scene.c_str());
        return 2;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    if (o.headless && !o.frames && o.script.empty() && !o.autoplay)
        std::fprintf(stderr, "quiver: headless with neither --frames nor --script: running until interrupted (Ctrl+C)\n");
    long long frames = 0;
    int code = 0;
    engine::FrameStatistics headlessStats;  // a window keeps its own, with what it drew
    auto lastFrameEnd = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && !gStopSignal) {
        if (o.frames && frames >= *o.frames) break;
        if (launch) launch->BeforeFrame();
        if (bot && (!launch || launch->inLevel())) {
            bot->BeforeFrame();
            if (bot->finished()) {
                std::cout << bot->ResultJson() << std::endl;
                code = bot->won() ? 0 : 4;
                if (o.check) {
                    std::string shortfalls = bot->Shortfalls();
                    if (!contentError.empty()) shortfalls += "content: " + contentError + "\n";
                    std::cerr << shortfalls;
                    if (!shortfalls.empty()) code = 5;
                }
                break;
            }
        }
        if (duelBot) {
            duelBot->BeforeFrame();
            for (const std::string& line : duelBot->TakeLines()) std::cout << line << std::endl;
            if (duelBot->finished()) {
                code = duelBot->exitCode();
                break;
            }
        }
        if (driver) {
            driver->BeforeFrame(engine);
            // A headless script run with no frame limit ends with its script.
            if (driver->finished() && o.headless && !o.frames) break;
            if (engine.quitRequested()) break;
        }
        const auto frameStart = std::chrono::steady_clock::now();
        engine.Step();
        ++frames;
        // A headless frame costs what it took since the last one ended, the wait that paces a
        // real-time run left out.
        if (o.stats && o.headless)
            headlessStats.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastFrameEnd).count(), {});
        if (realTimeFrames) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / o.fps));
        lastFrameEnd = std::chrono::steady_clock::now();
#ifdef QUIVER_HAVE_WINDOW
        if (window && window->closeRequested()) break;
#endif
    }
    // The bot's run ends with its result line, also when something else ended it first.
    if (bot && !bot->finished()) {
        bot->GiveUp(gStopSignal ? "interrupted before the level ended"
                    : o.frames && frames >= *o.frames
                        ? "--frames " + std::to_string(*o.frames) + " ran out before the level ended"
                        : "the game quit before the level ended");
        std::cout << bot->ResultJson() << std::endl;
        code = 4;
    }
    engine.Quit();

#ifdef QUIVER_HAVE_WINDOW
    if (window && !o.screenshot.empty() && !window->SaveScreenshot(o.screenshot)) code = 1;
#endif
    if (o.headless && !o.screenshot.empty())
        engine::Debug::LogWarning("--screenshot needs a window; ignored with --headless");
    if (o.dumpUi) std::cout << DumpUiJson(engine) << std::endl;
    if (o.stats) {
        const engine::FrameStatistics* stats = &headlessStats;
#ifdef QUIVER_HAVE_WINDOW
        if (window) stats = &window->frameStatistics();
#endif
        const engine::QualityPreset preset = engine::Quality::preset();
        std::cout << "stats: quality " << engine::Quality::Name(preset);
        if (preset == engine::QualityPreset::Auto && !o.headless)
            std::cout << " (ended on " << engine::Quality::Name(engine::detail::AutoQualityGovernor().level()) << ")";
        std::cout << ", " << stats->Summary(engine::ResidentMemoryMb()) << std::endl;
    }
    if (driver && driver->failures() > 0) code = 3;
    return code;
}

}  // namespace quiver::app
