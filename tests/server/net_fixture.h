#pragma once
// Real room servers on loopback (port 0, read back) and clients that pump them, for the
// networking tests.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/net/client.h"
#include "server/room_server.h"

namespace nettest {

using Kind = net::Incoming::Kind;

// A port on loopback (SOCK_DGRAM or SOCK_STREAM) that nothing used a moment ago.
inline int FreePort(int type) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}
inline int FreeUdpPort() { return FreePort(SOCK_DGRAM); }

class TestServer {
public:
    explicit TestServer(duelserver::ServerConfig config = {}) {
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
    bool started() const { return started_; }
    int port() const { return thread_.port(); }
    duelserver::RoomServer& server() { return *thread_.server(); }
    void Stop() { thread_.Stop(); }
    bool LogContains(const std::string& part) {
        std::lock_guard lock(mutex_);
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string Logs() {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& l : logs_) all += l + "\n";
        return all;
    }

private:
    // The logs outlive the server thread, which logs its shutdown.
    std::mutex mutex_;
    std::vector<std::string> logs_;
    duelserver::ServerThread thread_;
    bool started_ = false;
};

// Pumps until `done` holds or `seconds` of real time have passed.
inline bool Until(const std::function<void()>& pump, const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pump();
    return done();
}

// A client that keeps everything it was told, with the room's table as it stood at each message.
class TestClient {
public:
    struct Seen {
        net::Incoming in;
        net::Table room;  // the room's table right after the message was applied
    };
    net::NetClient net;
    std::vector<Seen> seen;

    void Pump() {
        net.Pump();
        while (auto in = net.Next()) seen.push_back({*in, net.room() ? net.room()->CustomProperties() : net::Table{}});
    }
    bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
        return Until([this] { Pump(); }, done, seconds);
    }
    int Count(Kind k) const {
        int n = 0;
        for (const auto& s : seen) n += s.in.kind == k;
        return n;
    }
    const net::Incoming* Last(Kind k) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->in.kind == k) return &it->in;
        return nullptr;
    }
    bool WaitForKind(Kind k, int count = 1, double seconds = 5) {
        return WaitFor([&] { return Count(k) >= count; }, seconds);
    }
    bool Connect(int port, const std::string& version = "1", const std::string& nick = "Player") {
        if (!net.Connect("127.0.0.1", port, version, nick)) return false;
        return WaitFor([&] { return Count(Kind::Connected) > 0 || Count(Kind::Disconnected) > 0; }) &&
               net.state() == net::ClientState::Connected;
    }
    // The duel panel's way in: a random room, else a new one with this limit.
    bool JoinOrCreate(int maxPlayers) {
        const int failed = Count(Kind::JoinRandomFailed), joined = Count(Kind::Joined);
        if (!net.JoinRandom()) return false;
        if (!WaitFor([&] { return Count(Kind::JoinRandomFailed) > failed || Count(Kind::Joined) > joined; }))
            return false;
        if (Count(Kind::Joined) > joined) return true;
        return net.CreateRoom(maxPlayers) && WaitForKind(Kind::Joined, joined + 1);
    }
    std::string RoomName() { return net.room() ? net.room()->Name() : std::string(); }
};

}  // namespace nettest
