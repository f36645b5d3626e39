#pragma once
// An HTTP server on 127.0.0.1 for the tests, on a port the system picks, stopped when it goes.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace services_test {

class LoopbackServer {
public:
    httplib::Server http;

    void Start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() { Stop(); }
    void Stop() {
        http.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace services_test
