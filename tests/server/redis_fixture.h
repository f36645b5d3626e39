#pragma once
// A real redis-server on a free loopback port, started for one test and stopped after it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "net_fixture.h"
#include "server/directory.h"

namespace nettest {

inline int FreeTcpPort() { return FreePort(SOCK_STREAM); }

inline std::string RedisServerPath() {
    for (const char* p : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

// It keeps nothing on disk, so a restart on the same port comes back empty.
class RedisServer {
public:
    bool Start() {
        port_ = FreeTcpPort();
        return Restart();
    }
    // Stops it at once (no goodbye to its clients).
    void Kill() {
        if (process_) process_->Stop(SIGKILL);
    }
    // Starts it again on its port, empty.
    bool Restart() {
        const std::string path = RedisServerPath();
        if (path.empty()) return false;
        process_.reset();
        process_.emplace();
        if (!process_->Start({path, "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                              "--appendonly", "no", "--protected-mode", "yes"}))
            return false;
        return !process_->WaitFor("Ready to accept connections").empty();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Output() { return process_ ? process_->Output() : std::string(); }

private:
    int port_ = 0;
    std::optional<testing_support::ChildProcess> process_;
};

// Starts Redis or skips the test where redis-server is not installed.
#define QUIVER_START_REDIS(redis)                                                                      \
    if (nettest::RedisServerPath().empty()) GTEST_SKIP() << "redis-server is not installed";           \
    ASSERT_TRUE((redis).Start()) << (redis).Output()

inline duelserver::ServerConfig OnRedis(const std::string& redis, const std::string& id) {
    duelserver::ServerConfig c;
    c.redis = redis;
    c.serverId = id;
    return c;
}

}  // namespace nettest
