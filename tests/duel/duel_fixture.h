#pragma once
// A real room server on loopback (port 0, read back), the game headless on it through its own
// networking service, and scripted peers: raw clients that speak the duel's protocol step by step,
// so a test can place each message where the case needs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "duel/duel_entry.h"
#include "duel/duel_protocol.h"
#include "duel/game_manager.h"
#include "duel/launcher.h"
#include "duel/player_manager.h"
#include "duel/player_ui.h"
#include "progression/menu.h"
#include "runtime/net/client.h"
#include "runtime/net/net_service.h"
#include "scenes/duel_scene.h"
#include "scenes/menu_scene.h"
#include "server/room_server.h"
#include "store/constants.h"
#include "tests/support/harness.h"

namespace duel_tests {

using Kind = net::Incoming::Kind;

class LoopbackServer {
public:
    LoopbackServer() {
        duelserver::ServerConfig config;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            logs_.push_back(line);
        };
        std::string error;
        started_ = thread_.Start(std::move(config), error);
        EXPECT_TRUE(started_) << error;
    }
    ~LoopbackServer() { thread_.Stop(); }
    int port() const { return thread_.port(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port()); }
    bool LogContains(const std::string& part) {
        std::lock_guard lock(mutex_);
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> logs_;
    duelserver::ServerThread thread_;
    bool started_ = false;
};

// A second client with no game of its own: it writes what a duel client writes, when told.
struct Peer {
    net::NetClient net;
    std::vector<net::Incoming> seen;
    uint32_t playerView = 0;

    void Pump() {
        net.Pump();
        while (auto in = net.Next()) seen.push_back(*in);
    }
    int Count(Kind k) const {
        int n = 0;
        for (const auto& s : seen) n += s.kind == k;
        return n;
    }
    int Events(int code) const {
        int n = 0;
        for (const auto& s : seen) n += s.kind == Kind::Event && s.code == code;
        return n;
    }
    int actor() { return net.local() ? net.local()->ActorNumber() : 0; }
    net::Player* other() {
        for (net::Player* p : net.room() ? net.room()->Players() : std::vector<net::Player*>{})
            if (p != net.local()) return p;
        return nullptr;
    }
    const net::Table& own() { return net.local()->CustomProperties(); }
};

// Pumps one peer alone (the game does not step) until `done` holds.
inline bool PumpUntil(Peer& p, const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        p.Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class DuelTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(server.address()); }
    void TearDown() override {
        service.reset();
        h.reset();
        quiver::PlayerManager::scoreRoll = nullptr;
    }
    // `store`: the save to play on (kept across Boots, as a player's is across starts).
    void Boot(const std::string& address, engine::KeyValueStore* store = nullptr) {
        testing_support::HarnessOptions options;
        options.store = store;
        h = std::make_unique<testing_support::Harness>(options);
        engine::PlayerPrefs::SetInt(quiver::Constants::CONSENT_ACCEPTED, 1);  // past the consent dialog
        h->RegisterScene(quiver::kMenuBuildIndex, quiver::kMenuSceneName, [] { quiver::BuildMenuScene(); });
        h->RegisterScene(quiver::kDuelBuildIndex, quiver::kDuelSceneName, [] { quiver::BuildDuelScene(); });
        net::NetServiceOptions o;
        o.address = address;
        o.connectTimeoutSeconds = 2;
        service = std::make_unique<net::NetService>(h->engine(), o);
        engine::PlayerPrefs::SetInt(quiver::Constants::CONSENT_ACCEPTED, 1);  // past the consent dialog
    }

    // Steps the game (and pumps the peers) until `done` holds, for at most `seconds` of real time.
    // `frameMs` paces the frames: 1 runs the game far ahead of real time, 16 alongside it.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10, int frameMs = 1) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            h->Step();
            for (Peer* p : peers) p->Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
        }
        return done();
    }
    void StepFor(double realSeconds) {
        StepUntil([] { return false; }, realSeconds);
    }

    // From the menu through the duel panel into the duel scene, as a player goes.
    void EnterDuel(int playerLimit = 2) {
        ASSERT_TRUE(h->LoadScene(quiver::kMenuBuildIndex));
        h->Step();
        ASSERT_TRUE(h->Press("MenuCanvas/MainMenu/Duel"));
        auto* launcher = engine::FindObjectOfType<quiver::Launcher>();
        ASSERT_NE(launcher, nullptr);
        launcher->maxPlayersPerRoom = playerLimit;
        ASSERT_TRUE(launcher->connectButton->Press());
        ASSERT_TRUE(StepUntil([] { return quiver::GameManager::Instance && quiver::PlayerManager::localPlayerInstance; }));
        h->Step(2);
    }

    // A peer connected and in the game's room.
    void Join(Peer& p, const std::string& name) {
        if (std::find(peers.begin(), peers.end(), &p) == peers.end()) peers.push_back(&p);
        ASSERT_TRUE(p.net.Connect("127.0.0.1", server.port(), quiver::duel::kGameVersion, name));
        ASSERT_TRUE(StepUntil([&] { return p.Count(Kind::Connected) > 0; }));
        ASSERT_TRUE(p.net.JoinRandom());
        ASSERT_TRUE(StepUntil([&] { return p.Count(Kind::Joined) > 0 || p.Count(Kind::JoinRandomFailed) > 0; }));
        ASSERT_EQ(p.Count(Kind::Joined), 1);
    }
    // What a joining duel client does at its scene start: its player object, its table, then the turn event.
    void StartAsJoiner(Peer& p, bool raiseTurnEvent = true) {
        p.playerView = p.net.Instantiate(quiver::duel::kPlayerTemplate, {1.5f, 0, 0}, {});
        p.net.WritePlayer(p.actor(), {{quiver::duel::kScore, 0}, {quiver::duel::kActive, 0}, {quiver::duel::kPos, engine::Vector3{1.5f, 0, 0}},
                                      {quiver::duel::kRoundWins, 0}, {quiver::duel::kRematch, false}, {quiver::duel::kPlayerTurns, 0}});
        if (raiseTurnEvent) p.net.RaiseEvent(quiver::duel::kTurnEvent, {}, net::ReceiverGroup::All);
    }

    net::Player* Me() { return net::Network::LocalPlayer(); }
    int ActiveOf(net::Player* p) { return p ? p->CustomProperties().GetInt(quiver::duel::kActive, -1) : -1; }
    quiver::PlayerManager& local() { return *quiver::PlayerManager::localPlayerInstance; }
    int Cash() { return quiver::Constants::GetCoins(); }

    LoopbackServer server;
    std::unique_ptr<testing_support::Harness> h;
    std::unique_ptr<net::NetService> service;
    std::vector<Peer*> peers;
};

}  // namespace duel_tests
