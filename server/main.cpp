// quiver-duel-server: the duel's room server.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "server/room_server.h"
#include "server/status_port.h"

namespace {

// Set by the signal handler and handed to Run as its stop flag; nothing here sets it back to
// false.
std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

const char* kUsage =
    "usage: quiver-duel-server [options]\n"
    "  --bind ADDR          address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
    "  --port N             UDP port for players (default 7770)\n"
    "  --max-rooms N        rooms this server hosts at most (default 1000)\n"
    "  --redis HOST:PORT    share the room directory with other servers through Redis\n"
    "                       (default: the directory lives in this server's memory)\n"
    "  --advertise HOST     the address other servers send players to (default: the bind address)\n"
    "  --status-port N      loopback TCP port answering \"status\" (default: the player port + 1;\n"
    "                       0: any free port; off: none)\n"
    "  --server-id ID       this server's name in the directory (default: random)\n"
    "  --tick-ms N          shortest time between two passes over the players, 1 to 20 (default 1):\n"
    "                       longer saves CPU under load and adds up to that much delay\n";

// Given to the server as its log and also called by main. The lock keeps the steps of one line
// together and guards the buffer std::gmtime shares between calls. Times are in UTC.
void LogLine(const std::string& line) {
    static std::mutex m;
    std::lock_guard lock(m);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
    std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
    std::fflush(stderr);
}

// Accepts a whole decimal number from low to high, both included, and leaves `out` alone on
// failure.
bool ParseInt(const std::string& text, int low, int high, int& out) {
    try {
        size_t used = 0;
        const long v = std::stol(text, &used);
        // std::stol stops at the first character it can't use: "77x" gives 77 with 2 of 3
        // characters used, so it is refused here. The range is checked before the cast to int, so
        // the cast loses nothing.
        if (used != text.size() || v < low || v > high) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        // std::stol throws on text with no number, such as an empty value, and on one too large
        // for a long.
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    duelserver::ServerConfig config;
    config.log = LogLine;
    // -1 means not given, -2 means "off", and 0 or more is the port to ask for.
    int statusPort = -1;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option except help takes a value, so a last argument on its own fails here before
        // its name is looked at.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "quiver-duel-server: %s needs a value (or is unknown)\n%s", a.c_str(), kUsage);
            return 2;
        }
        // Moves past the value as well, so the next round starts at the next option.
        const std::string& v = args[++i];
        bool ok = true;
        if (a == "--bind") config.bindAddress = v;
        else if (a == "--port") ok = ParseInt(v, 0, 65535, config.port);
        else if (a == "--max-rooms") ok = ParseInt(v, 1, 1000000, config.maxRooms);
        else if (a == "--redis") config.redis = v;
        else if (a == "--advertise") config.advertiseHost = v;
        else if (a == "--status-port") ok = v == "off" ? (statusPort = -2, true) : ParseInt(v, 0, 65535, statusPort);
        else if (a == "--server-id") config.serverId = v;
        else if (a == "--tick-ms") {
            int tick = 1;
            ok = ParseInt(v, 1, 20, tick);
            config.tickMs = tick;
        }
        else {
            std::fprintf(stderr, "quiver-duel-server: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "quiver-duel-server: %s: \"%s\" is not a valid number\n", a.c_str(), v.c_str());
            return 2;
        }
    }

    duelserver::RoomServer server(config);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "quiver-duel-server: %s\n", error.c_str());
        return 1;
    }
    duelserver::StatusPort status;
    // Worked out only after Start, from the port the server reports: 7770 gives 7771, and 65535,
    // which has no next port, gives 0 for any free one. With -2 the status port is skipped below.
    if (statusPort == -1) statusPort = server.port() < 65535 ? server.port() + 1 : 0;
    if (statusPort >= 0) {
        // The callback keeps a reference to `server`, which is declared before `status` and so
        // outlives it.
        if (!status.Start(statusPort, [&server] { return server.StatusJson(); }, error)) {
            std::fprintf(stderr, "quiver-duel-server: %s\n", error.c_str());
            return 1;
        }
        LogLine("status on 127.0.0.1:" + std::to_string(status.port()));
    }
    // Until here both signals keep their default action and end the process at once; from here
    // they only raise the flag.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    server.Run(gStop);
    status.Stop();
    return 0;
}
