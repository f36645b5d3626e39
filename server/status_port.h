#pragma once
// A loopback TCP port where a supervisor asks how the server is: it sends "status" and a line, and
// gets one line of JSON back (rooms, players, messages, rejected messages, uptime).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace duelserver {

class StatusPort {
public:
    StatusPort() = default;
    ~StatusPort() { Stop(); }
    StatusPort(const StatusPort&) = delete;
    StatusPort& operator=(const StatusPort&) = delete;

    // Listens on 127.0.0.1:`port` (0: any free port); `answer` is called on the port's own thread.
    bool Start(int port, std::function<std::string()> answer, std::string& error);
    void Stop();
    int port() const { return port_; }

private:
    void Serve();
    int listenFd_ = -1, wakeFd_[2] = {-1, -1};
    int port_ = 0;
    std::function<std::string()> answer_;
    std::unique_ptr<std::thread> thread_;
};

}  // namespace duelserver
