#pragma once
// The networking service of platform/net.h for the running game: one connection to the room
// server (NetClient), driven in the engine's input stage. Each frame it pumps the connection and
// hands what arrived to the game one message at a time: callbacks, remote calls, networked
// objects made from registered templates, and the room's scene. While a scene load it started for
// the room is pending, the room's later messages wait for the new scene.
//
// Constructing one installs it as the service behind net::Network (one at a time); destroying it
// disconnects and uninstalls it. When the address is the loopback default, Connect first asks
// `startLocalServer` (given by the app, which owns the room server) to host one in this process
// if none runs there yet.
#include <functional>
#include <memory>
#include <string>

#include "platform/net.h"
#include "runtime/core/engine.h"
#include "runtime/net/client.h"

namespace net {

constexpr const char* kDefaultServerHost = "127.0.0.1";
constexpr int kDefaultServerPort = 7770;

struct NetServiceOptions {
    // "host:port" of the room server; empty: the player setting "duelServer", else the default.
    std::string address;
    // The loopback default's port (tests move it off the real one).
    int defaultPort = kDefaultServerPort;
    // Called before connecting to the loopback default: starts a room server in this process on
    // that port unless something already listens there (true when it started one). Null: never.
    std::function<bool(int port)> startLocalServer;
    double connectTimeoutSeconds = 5;
};

class NetService final : public engine::EngineSystem {
public:
    NetService(engine::Engine& engine, NetServiceOptions options = {});
    ~NetService() override;
    NetService(const NetService&) = delete;
    NetService& operator=(const NetService&) = delete;

    static NetService* current();

    void PollInput(engine::InputState&) override;

    NetClient& client() { return client_; }
    // Whether startLocalServer has started a server for this game.
    bool hostsLocalServer() const { return hostsLocalServer_; }

    // net::Network's operations.
    bool Connect(std::string_view gameVersion);
    void LoadLevel(const std::string& sceneName);
    void LoadLevel(int buildIndex);
    engine::GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation);
    void Destroy(engine::GameObject* obj);

private:
    void Dispatch(const Incoming& in);
    engine::GameObject* Create(const std::string& templateName, uint32_t viewId, int owner, bool mine,
                               Vector3 position, Quaternion rotation);
    void DestroyView(uint32_t viewId);
    void DestroyAllViews();
    void DestroyViewsOf(int owner);
    void Follow(const std::string& sceneName);

    engine::Engine& engine_;
    NetServiceOptions options_;
    NetClient client_;
    bool hostsLocalServer_ = false;
    std::map<uint32_t, engine::Ref<engine::GameObject>> views_;
    std::shared_ptr<engine::AsyncOperation> hold_;
};

}  // namespace net
