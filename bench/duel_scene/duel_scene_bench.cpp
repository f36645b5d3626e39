// The duel scene headless and in a real window: how long it takes from the scene load to its first
// frame, and what a frame costs once the match is under way (both archers, the opponent's turn
// seen through the watch camera, the HUD). A room server on loopback (port 0, read back) and a
// scripted opponent in this process meet the game as a second player's client would.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/duel_scene_bench
//
// Flags: --runs headless,1280x720,1920x1080 (default) --frames N (measured, default 300)
//        --warmup N (default 120) --repeat N (runs of each, default 3)
// Every run is its own process (forked): each load is the first in its game, as a player's is.
// Game time advances 1/60 s a frame whatever the frame costs, so every run plays the same frames.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "duel/duel_protocol.h"
#include "duel/game_manager.h"
#include "duel/player_manager.h"
#include "duel/player_ui.h"
#include "platform/net.h"
#include "bench/forked_run.h"
#include "runtime/core/app_services.h"
#include "runtime/core/clocks.h"
#include "runtime/core/engine.h"
#include "runtime/core/frame_statistics.h"
#include "runtime/net/client.h"
#include "runtime/net/net_service.h"
#include "runtime/sdl/windowed_runtime.h"
#include "runtime/store/memory_store.h"
#include "scenes/duel_scene.h"
#include "scenes/scene_registry.h"
#include "server/room_server.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Config {
    std::vector<std::pair<int, int>> runs{{0, 0}, {1280, 720}, {1920, 1080}};  // 0x0: headless
    int frames = 300, warmup = 120, repeat = 3;
};

// What a run sends back to the parent through its pipe.
struct Result {
    bool ok = false;
    char failure[120] = "";
    double loadMs = 0, median = 0, p95 = 0, cpuPerFrame = 0;
    long long overBudget = 0;
    int drawCalls = 0, triangles = 0;
    long residentMb = 0;
    char turn[64] = "";
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

Result Fail(Result r, const char* why) {
    std::snprintf(r.failure, sizeof r.failure, "%s", why);
    return r;
}

// Steps the game (and pumps the opponent) until `done` holds, for at most `seconds` of real time.
template <class Step, class Done>
bool Until(Step&& step, Done&& done, double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        step();
        if (done()) return true;
    }
    return done();
}

Result Run(const Config& c, int w, int h) {
    Result r;
    engine::VirtualFrameClock frameClock(1.0 / 60);
    engine::VirtualWallClock wallClock;
    engine::MemoryStore store;
    engine::RecordingAppServices app;
    app.memoryMB = 8192;
    engine::EngineConfig config;
    config.frameClock = &frameClock;
    config.wallClock = &wallClock;
    config.advanceWithFrames = &wallClock;
    config.store = &store;
    config.app = &app;
    engine::Engine engine(config);
    for (auto& s : quiver::GameScenes()) engine.RegisterScene(s.buildIndex, s.name, s.build);
    std::unique_ptr<engine::WindowedRuntime> window;
    if (w > 0) {
        engine::WindowOptions wo;
        wo.width = w;
        wo.height = h;
        wo.vsync = false;
        std::string error;
        window = engine::WindowedRuntime::Create(engine, wo, error);
        if (!window) return Fail(r, "no window (no display? run under xvfb-run)");
    }

    duelserver::ServerThread server;
    duelserver::ServerConfig sc;
    sc.bindAddress = "127.0.0.1";
    sc.port = 0;
    sc.log = [](const std::string&) {};
    std::string error;
    if (!server.Start(std::move(sc), error)) return Fail(r, "the room server does not start");
    net::NetServiceOptions no;
    no.address = "127.0.0.1:" + std::to_string(server.port());
    net::NetService service(engine, no);

    // The game in a room of its own, as the first player is when the duel scene loads.
    net::Network::SetAutomaticallySyncScene(true);
    if (!net::Network::Connect(quiver::duel::kGameVersion)) return Fail(r, "no connection");
    const auto step = [&] { engine.Step(); };
    if (!Until(step, [] { return net::Network::IsConnected(); })) return Fail(r, "no connection");
    net::RoomOptions room;
    room.maxPlayers = 2;
    net::Network::CreateRoom(room);
    if (!Until(step, [] { return net::Network::InRoom(); })) return Fail(r, "no room");

    const auto loadStart = Clock::now();
    if (!engine.LoadSceneNow(quiver::kDuelBuildIndex)) return Fail(r, "no duel scene");
    engine.Step();
    r.loadMs = Ms(Clock::now() - loadStart);

    // The opponent joins and starts as a duel client does: its archer, its table, the turn event.
    net::NetClient opponent;
    const auto both = [&] {
        engine.Step();
        opponent.Pump();
        while (opponent.Next()) {
        }
    };
    if (!opponent.Connect("127.0.0.1", server.port(), quiver::duel::kGameVersion, "Marian"))
        return Fail(r, "the opponent cannot connect");
    if (!Until(both, [&] { return opponent.state() == net::ClientState::Connected; }))
        return Fail(r, "the opponent is not connected");
    opponent.JoinRandom();
    if (!Until(both, [&] { return opponent.room() && opponent.room()->PlayerCount() == 2; })) return Fail(r, "the opponent finds no room");
    using namespace quiver::duel;
    const engine::Vector3 spawn{1.5f, 0, 0};
    opponent.Instantiate(kPlayerTemplate, spawn, {});
    opponent.WritePlayer(opponent.local()->ActorNumber(), {{kScore, 0}, {kActive, 0}, {kPos, spawn}, {kRoundWins, 0}, {kRematch, false}, {kPlayerTurns, 0}});
    opponent.RaiseEvent(kTurnEvent, {}, net::ReceiverGroup::All);
    const auto started = [] {
        const quiver::PlayerManager* me = quiver::PlayerManager::localPlayerInstance.get();
        return quiver::GameManager::Instance && quiver::GameManager::Instance->matchStarted && me && me->UI &&
               me->UI->activePlayerText->text.find("'s Turn") != std::string::npos;
    };
    if (!Until(both, started)) return Fail(r, "the match does not start");
    std::snprintf(r.turn, sizeof r.turn, "%s", quiver::PlayerManager::localPlayerInstance->UI->activePlayerText->text.c_str());

    for (int i = 0; i < c.warmup; ++i) both();
    engine::FrameStatistics stats;
    const double cpu0 = CpuMs();
    auto last = Clock::now();
    for (int i = 0; i < c.frames; ++i) {
        both();
        const auto now = Clock::now();
        stats.Add(Ms(now - last), {});
        last = now;
    }
    r.cpuPerFrame = (CpuMs() - cpu0) / c.frames;
    r.median = stats.MedianMs();
    r.p95 = stats.P95Ms();
    r.overBudget = stats.framesOverBudget();
    r.residentMb = engine::ResidentMemoryMb();
    if (window) {
        r.drawCalls = static_cast<int>(window->frameStatistics().meanDrawCalls());
        r.triangles = static_cast<int>(window->frameStatistics().meanTriangles());
    }
    r.ok = true;
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    Config c;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "duel_scene_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--frames") c.frames = std::clamp(std::atoi(next().c_str()), 1, 100000);
        else if (a == "--warmup") c.warmup = std::clamp(std::atoi(next().c_str()), 0, 100000);
        else if (a == "--repeat") c.repeat = std::clamp(std::atoi(next().c_str()), 1, 50);
        else if (a == "--runs") {
            c.runs.clear();
            for (const std::string& s : bench::Split(next())) {
                const size_t x = s.find('x');
                if (s == "headless") c.runs.emplace_back(0, 0);
                else if (x != std::string::npos) c.runs.emplace_back(std::atoi(s.substr(0, x).c_str()), std::atoi(s.substr(x + 1).c_str()));
                else {
                    std::fprintf(stderr, "duel_scene_bench: --runs takes headless and WxH, comma separated\n");
                    return 2;
                }
            }
        } else {
            std::fprintf(stderr, "duel_scene_bench: unknown flag %s\n", a.c_str());
            return 2;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("duel_scene_bench: %d measured frames after %d, %d runs of each; load average %s\n", c.frames, c.warmup, c.repeat,
                LoadAverage().c_str());
    int failures = 0;
    for (auto [w, h] : c.runs) {
        const std::string name = w > 0 ? std::to_string(w) + "x" + std::to_string(h) : "headless";
        std::vector<double> loads, medians, p95s, cpus;
        Result last;
        for (int k = 0; k < c.repeat; ++k) {
            const Result r = bench::Forked<Result>([&] { return Run(c, w, h); }, Fail({}, "the run ended without a result"));
            if (!r.ok) {
                std::printf("%s: failed: %s\n", name.c_str(), r.failure);
                ++failures;
                continue;
            }
            loads.push_back(r.loadMs);
            medians.push_back(r.median);
            p95s.push_back(r.p95);
            cpus.push_back(r.cpuPerFrame);
            last = r;
        }
        if (loads.empty()) continue;
        std::printf("%-9s: load to first frame %.1f ms (runs %s); frame median %.2f ms, p95 %.2f ms, cpu %.2f ms/frame, "
                    "over 16.7 ms %lld/%d (last run); draws %d, triangles %d, resident %ld MB; \"%s\"; load average %s\n",
                    name.c_str(), Median(loads),
                    [&] {
                        std::string s;
                        for (double l : loads) s += (s.empty() ? "" : "/") + std::to_string(static_cast<int>(l + 0.5));
                        return s;
                    }().c_str(),
                    Median(medians), Median(p95s), Median(cpus), last.overBudget, c.frames, last.drawCalls, last.triangles,
                    last.residentMb, last.turn, LoadAverage().c_str());
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
