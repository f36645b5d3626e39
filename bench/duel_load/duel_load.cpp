// duel_load: a load generator for the duel room server, on loopback only and bounded in time.
//
// Starts 1, 2 or 4 quiver-duel-server processes (several share a redis-server started here),
// seats two bots per duel through matchmaking (one creates a room of two, the other joins a random
// room, which on several servers may hand it over to another), and plays duels at the duel's own
// pace: a turn is adopted at a once-a-second poll, the draw takes a second, the arrow half a second,
// the reset two more; each turn writes the properties, creates the arrow object and sends the
// remote calls the duel does. It reports matchmaking time, the servers' CPU per duel (duels per
// core), the turn hand-over's delivery time (the shooter's write of the other's "Active" until the
// other applies it) at p50/p99, server memory per room and messages per second.
//
//   duel_load [--duels N] [--seconds S] [--servers 1|2|4] [--threads T] [--tick-ms N]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/net/client.h"
#include "tests/support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using Kind = net::Incoming::Kind;
// The common zero of all times here. The bots share one process and one steady clock, so a stamp
// written by one can be subtracted from the time read by another.
const Clock::time_point kStart = Clock::now();
double Now() { return std::chrono::duration<double>(Clock::now() - kStart).count(); }
// 32 bits of microseconds last about 2147 s, far more than the 60 s limit on seating plus the 300
// s limit on measured play.
int32_t NowUs() { return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kStart).count()); }

// Binds to port 0 on loopback so the kernel picks a port, then reads it back with getsockname. The
// port is given up again before returning, so use it soon.
int FreePort(int type) {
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

// CPU seconds (user + system) and resident memory (kB) of a process.
double CpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    // The process name sits in parentheses and may itself hold blanks or a ')', so counting starts
    // after the last one. The first word read is then field 3.
    std::istringstream in(s.substr(s.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields 14 and 15 are user and system time in clock ticks.
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    // At 100 ticks a second, 250 ticks come to 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
// stol skips the blanks before the number and stops at the unit. Returns 0 when there is no such
// line, for example because the process is gone.
long RssKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Datagrams the kernel dropped on a full receive buffer of the UDP socket bound to `port`.
long long SocketDrops(int port) {
    std::ifstream f("/proc/net/udp");
    std::string line;
    std::getline(f, line);  // the header
    char want[8];
    // The table gives ports as four upper-case hex digits: 7777 is looked for as ":1E61".
    std::snprintf(want, sizeof want, ":%04X", port);
    long long drops = 0;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string field; in >> field;) fields.push_back(field);
        // Field 1 is the local address and field 12 the drop counter. The colon is part of the
        // comparison, so the whole port must match.
        if (fields.size() >= 13 && fields[1].size() > 5 && fields[1].substr(fields[1].size() - 5) == want)
            drops += std::atoll(fields[12].c_str());
    }
    return drops;
}

// What the bots on all threads report to main. The vector needs the mutex; the counters are atomic
// and do without.
struct Shared {
    std::mutex mutex;
    std::vector<double> handoverMs;
    std::atomic<long> turns{0}, sent{0}, joinRetries{0};
    std::atomic<int> lostReasons{0};
};

// One duel player at the duel's pace.
class Bot {
public:
    enum class Role { Creator, Joiner };
    Bot(Role role, int port, Shared& shared, unsigned seed) : role_(role), port_(port), shared_(shared), rng_(seed) {
        // A random offset per bot spreads the polls over the second. Without it the bots would
        // poll in step and load the servers in bursts.
        nextPoll_ = 0.2 + std::uniform_real_distribution<double>(0, 1)(rng_);
    }
    void Start() { net_.Connect("127.0.0.1", port_, "1", role_ == Role::Creator ? "Host" : "Guest", 15); }
    // True for both bots of a full room, so a complete duel adds two to the seated count.
    bool seated() { return net_.room() && net_.room()->PlayerCount() == 2; }
    bool inRoom() { return net_.room() != nullptr; }
    bool failed() const { return failed_; }
    bool playing = false;

    int socket() { return net_.SocketHandle(); }

    // Pumps the connection only where asked: with thousands of bots a thread pumps those whose
    // socket has something to read, and every bot now and then for ENet's own timers.
    void Step(double now, bool pump = true) {
        if (pump) net_.Pump();
        while (auto in = net_.Next()) Handle(*in, now);
        // Events are handled above even before play starts, since seating depends on them. The
        // turn logic below needs both players present, or there would be no other player to write
        // to.
        if (!playing || !net_.room() || net_.room()->PlayerCount() != 2) return;
        net::Player* me = net_.local();
        net::Player* other = me->GetNext();
        // Done once, by the master client. Its own "Active" of 0 is what the other's poll looks
        // for, so the other player shoots first.
        if (me->IsMasterClient() && !started_) {
            started_ = true;
            Write(me, {{"Active", 0}});
            Write(other, {{"Active", 1}});
        }
        if (now >= nextPoll_) {  // the per-second poll: adopt the turn when the other's "Active" is 0
            // Polls missed while seating are skipped, not made up in a burst.
            while (nextPoll_ <= now) nextPoll_ += 1.0;
            if (other->CustomProperties().GetInt("Active", 1) == 0 && (started_ || other->CustomProperties().Has("Active"))) {
                Write(me, {{"Active", 1}});
                // The other's "Active" stays 0 until this bot hands over, so the poll succeeds
                // again during the bot's own turn and must not restart the draw. A poll that comes
                // while the bot is still resetting starts nothing either; a later one does.
                if (phase_ == Phase::Idle) {
                    phase_ = Phase::Drawing;
                    phaseEnd_ = now + 1.0;
                }
            }
        }
        // A phase ends at the first step past its time, and one step moves on by one phase at
        // most.
        if (phase_ == Phase::Idle || now < phaseEnd_) return;
        net::Room* room = net_.room();
        switch (phase_) {
            case Phase::Drawing: {
                arrow_ = net_.Instantiate("Arrow", {0, 1.5f, 0}, {});
                Count(arrow_ != 0);
                // "Turns" belongs to the room and counts the shots of both players.
                const int turns = room->CustomProperties().GetInt("Turns") + 1;
                Count(net_.WriteRoom({{"Turns", turns}}));
                Count(net_.Rpc(arrow_, "ArrowRelease", net::ReceiverGroup::All, {"Arrow " + std::to_string(arrow_)}));
                phase_ = Phase::Flying;
                phaseEnd_ = now + 0.5;
                break;
            }
            case Phase::Flying: {
                const int score = me->CustomProperties().GetInt("Score") + std::uniform_int_distribution<int>(1, 5)(rng_);
                // Turns the shared count into the shooter's own: room turns 1 and 2 give 1, turns
                // 3 and 4 give 2.
                Write(me, {{"Score", score}, {"PLAYER_TURNS", (room->CustomProperties().GetInt("Turns") + 1) / 2}});
                // The time stamp has to go out before the other's "Active" is written below,
                // because the receiver looks it up in this player's table when that write arrives.
                Write(me, {{"Active", 0}, {"HandUs", NowUs()}});
                Write(other, {{"Active", 1}});
                // A turn counts once it is handed over, not when the arrow has been reset.
                ++shared_.turns;
                phase_ = Phase::Resetting;
                phaseEnd_ = now + 2.0;
                break;
            }
            case Phase::Resetting:
                Count(net_.Rpc(arrow_, "ArrowReset", net::ReceiverGroup::All, {""}));
                Count(net_.Rpc(arrow_, "ResetArrows", net::ReceiverGroup::All, {}));
                // Four shots, two per player, make a match; then the count and both scores go back
                // to zero and play continues in the same room.
                if (room->CustomProperties().GetInt("Turns") >= 4) {
                    Count(net_.WriteRoom({{"Turns", 0}}));
                    Write(me, {{"Score", 0}});
                    Write(other, {{"Score", 0}});
                }
                // Comes after the two remote calls, which are addressed to this arrow.
                Count(net_.DestroyObject(arrow_));
                phase_ = Phase::Idle;
                break;
            case Phase::Idle: break;
        }
    }

private:
    // Runs in a circle, Idle to Resetting and back. A turn lasts 1 + 0.5 + 2 seconds for the
    // shooter, but the other may take over after the first 1.5.
    enum class Phase { Idle, Drawing, Flying, Resetting };
    // Counts only the calls that the client reported as successful.
    void Count(bool ok) {
        if (ok) ++shared_.sent;
    }
    void Write(net::Player* p, const net::Table& t) { Count(p->SetCustomProperties(t)); }

    void Handle(const net::Incoming& in, double now) {
        switch (in.kind) {
            case Kind::Connected:
                if (role_ == Role::Creator) net_.CreateRoom(2);
                else net_.JoinRandom();
                break;
            case Kind::JoinRandomFailed:
                // A guest can ask before a room with a free seat exists. The next try is merely
                // scheduled here, 50 ms on; Retry sends it.
                ++shared_.joinRetries;
                retryAt_ = now + 0.05;
                break;
            case Kind::Disconnected:
                failed_ = true;
                // fetch_add returns the old value, so the first three losses on all threads
                // together are printed and the rest stay quiet.
                if (shared_.lostReasons.fetch_add(1) < 3) std::fprintf(stderr, "duel_load: a bot lost its connection: %s\n", in.text.c_str());
                break;
            case Kind::PlayerProps:
                // Takes changes to this player's table made by somebody else that set "Active" to
                // 1. The bot's own write on adopting a turn has itself as actor and is left out.
                // The master's opening write carries no time stamp and is dropped by the test
                // below.
                if (net_.local() && in.target == net_.local()->ActorNumber() && in.actor != in.target &&
                    in.changed.GetInt("Active") == 1) {
                    // The other's hand-over reached this player: its send time is on its own table.
                    if (net::Player* from = net_.player(in.actor); from && from->CustomProperties().Has("HandUs")) {
                        // Sent at 1247500 and applied at 1250000 microseconds gives 2.5 ms. The
                        // time this bot takes to wake up and pump is included.
                        const double ms = (NowUs() - from->CustomProperties().GetInt("HandUs")) / 1000.0;
                        std::lock_guard lock(shared_.mutex);
                        shared_.handoverMs.push_back(ms);
                    }
                }
                break;
            default: break;
        }
        (void)now;
    }

public:
    void Retry(double now) {
        // Zero means no retry is due. The time is cleared before asking, so one failure leads to
        // one new request.
        if (retryAt_ > 0 && now >= retryAt_ && net_.state() == net::ClientState::Connected) {
            retryAt_ = 0;
            net_.JoinRandom();
        }
    }

private:
    Role role_;
    int port_;
    Shared& shared_;
    std::mt19937 rng_;
    net::NetClient net_;
    double nextPoll_ = 0, phaseEnd_ = 0, retryAt_ = 0;
    bool started_ = false, failed_ = false;
    Phase phase_ = Phase::Idle;
    uint32_t arrow_ = 0;
};

struct Options {
    int duels = 500;
    double seconds = 20;
    int servers = 1;
    int threads = 4;
    int tickMs = 1;  // the servers' --tick-ms
};

// Sends one command and reads until the server closes the connection. If the connection fails the
// reply is empty, and Field makes 0 of it.
std::string StatusOf(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        (void)!write(fd, "status\n", 7);
        char buf[512];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) reply.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return reply;
}
// A plain text search, not a JSON parser: it takes the first match and expects the colon right
// after the quoted key. The 3 skips two quotes and the colon. A missing key gives 0.
long long Field(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\":");
    return at == std::string::npos ? 0 : std::atoll(json.c_str() + at + key.size() + 3);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Options are read in pairs: unknown names are skipped and a last word without a value is
    // ignored. Numbers outside a range are pulled to its nearest end, so "--duels 0" runs one
    // duel.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--duels") o.duels = std::clamp(std::atoi(v.c_str()), 1, 20000);
        else if (a == "--seconds") o.seconds = std::clamp(std::atof(v.c_str()), 1.0, 300.0);
        else if (a == "--servers") o.servers = std::clamp(std::atoi(v.c_str()), 1, 8);
        else if (a == "--threads") o.threads = std::clamp(std::atoi(v.c_str()), 1, 32);
        else if (a == "--tick-ms") o.tickMs = std::clamp(std::atoi(v.c_str()), 1, 20);
    }
    // A bot needs a socket of its own, 1000 for the default 500 duels, so the soft limit on open
    // files is raised to the hard one. Child processes inherit it, which is why this comes before
    // they start.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    testing_support::ChildProcess redis;
    std::string redisAddress;
    // Several servers need the shared directory to find each other's rooms; a single one runs
    // without it.
    if (o.servers > 1) {
        const int port = FreePort(SOCK_STREAM);
        redisAddress = "127.0.0.1:" + std::to_string(port);
        if (!redis.Start({"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                          "--appendonly", "no"}) ||
            redis.WaitFor("Ready to accept connections").empty()) {
            std::fprintf(stderr, "duel_load: redis-server did not start\n%s", redis.Output().c_str());
            return 1;
        }
    }
    std::vector<std::unique_ptr<testing_support::ChildProcess>> servers;
    std::vector<int> ports, statusPorts;
    std::vector<pid_t> pids;
    for (int s = 0; s < o.servers; ++s) {
        auto p = std::make_unique<testing_support::ChildProcess>();
        // With port 0 the server chooses its ports itself; they are read from its output below, so
        // those two lines must keep their wording.
        std::vector<std::string> args{QUIVER_DUEL_SERVER_BINARY, "--port", "0", "--status-port", "0", "--max-rooms",
                                      "100000", "--server-id", "bench-" + std::to_string(s),
                                      "--tick-ms", std::to_string(o.tickMs)};
        if (!redisAddress.empty()) args.insert(args.end(), {"--redis", redisAddress});
        p->Start(args);
        const std::string port = p->WaitFor("listening on 127\\.0\\.0\\.1:(\\d+)");
        const std::string status = p->WaitFor("status on 127\\.0\\.0\\.1:(\\d+)");
        if (port.empty() || status.empty()) {
            std::fprintf(stderr, "duel_load: a server did not start\n%s", p->Output().c_str());
            return 1;
        }
        ports.push_back(std::stoi(port));
        statusPorts.push_back(std::stoi(status));
        pids.push_back(p->pid());
        servers.push_back(std::move(p));
    }
    // The memory baseline, taken before a bot connects. The growth from here until seating ends is
    // charged to the rooms.
    std::vector<long> idleRss;
    for (pid_t pid : pids) idleRss.push_back(RssKb(pid));

    // Declared before the bots, which keep a reference to it, so that it is destroyed after them.
    Shared shared;
    // Creators on server k, their would-be guests on server k+1: on several servers most joins
    // are handed over through the directory.
    std::vector<std::unique_ptr<Bot>> bots;
    for (int d = 0; d < o.duels; ++d) {
        // Seeds are 1 and 2 for the first duel, 3 and 4 for the second: no two bots share one, and
        // a seed is the same from run to run.
        bots.push_back(std::make_unique<Bot>(Bot::Role::Creator, ports[d % o.servers], shared, 2u * d + 1));
        bots.push_back(std::make_unique<Bot>(Bot::Role::Joiner, ports[(d + 1) % o.servers], shared, 2u * d + 2));
    }
    std::atomic<int> phase{0};  // 0 seating, 1 playing, 2 done
    std::vector<std::thread> threads;
    for (int t = 0; t < o.threads; ++t)
        threads.emplace_back([&, t] {
            // Bots are dealt out like cards: of four threads, thread 1 gets bots 1, 5, 9 and so
            // on. No two threads step the same bot.
            std::vector<Bot*> mine;
            for (size_t i = static_cast<size_t>(t); i < bots.size(); i += static_cast<size_t>(o.threads)) mine.push_back(bots[i].get());
            // Creators first, then guests, a few at a time so the servers are not handed a SYN flood.
            for (size_t i = 0; i < mine.size(); ++i) {
                mine[i]->Start();
                // After every 25 starts the bots started so far are stepped once, so their
                // connections make progress while the others are still waiting to start.
                if (i % 25 == 24) {
                    for (size_t k = 0; k <= i; ++k) mine[k]->Step(Now());
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            const int poller = epoll_create1(0);
            // Needs the sockets opened by Start above. The bot's address travels with the event,
            // so a ready socket leads straight to its bot.
            for (Bot* b : mine) {
                epoll_event e{};
                e.events = EPOLLIN;
                e.data.ptr = b;
                epoll_ctl(poller, EPOLL_CTL_ADD, b->socket(), &e);
            }
            std::vector<epoll_event> ready(256);
            double nextSweep = 0;
            while (phase.load() < 2) {
                // Waits 1 ms at most, because the bots' timers must run on without traffic.
                // Sockets beyond the 256 that fit are reported by the next call.
                const int n = epoll_wait(poller, ready.data(), static_cast<int>(ready.size()), 1);
                const double now = Now();
                const bool play = phase.load() == 1;
                for (int k = 0; k < n; ++k) static_cast<Bot*>(ready[static_cast<size_t>(k)].data.ptr)->Step(now);
                const bool sweep = now >= nextSweep;
                // Every 10 ms all bots are pumped, readable or not. In between, the loop below
                // only lets them handle queued events and move their phases.
                if (sweep) nextSweep = now + 0.01;
                for (Bot* b : mine) {
                    b->playing = play;
                    b->Retry(now);
                    b->Step(now, sweep);
                }
            }
            close(poller);
        });

    const double seatStart = Now();
    const auto seatedCount = [&] {
        int n = 0;
        for (auto& b : bots) n += b->seated();
        return n;
    };
    // A lost bot leaves its partner waiting for good, so both count as done.
    const auto settled = [&] {
        int n = 0;
        for (auto& b : bots) n += b->seated() + 2 * b->failed();
        // With 500 duels, 998 seated bots and one lost bot give 998 + 2 = 1000, and the wait ends.
        return n >= 2 * o.duels;
    };
    while (Now() - seatStart < 60 && !settled()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double seatSeconds = Now() - seatStart;
    const int seatedBots = seatedCount();
    std::vector<long> seatedRss;
    for (pid_t pid : pids) seatedRss.push_back(RssKb(pid));
    const auto serverDrops = [&] {
        long long n = 0;
        for (int port : ports) n += SocketDrops(port);
        return n;
    };
    // The kernel's counters only grow, so this value is subtracted later to get the drops during
    // play.
    const long long seatDrops = serverDrops();

    // Play, measuring from the second second on (after every room has started its first turn).
    phase = 1;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    {
        // Throws away the hand-overs of the warm-up. The bots are already playing, so the lock is
        // needed.
        std::lock_guard lock(shared.mutex);
        shared.handoverMs.clear();
    }
    // The counters are not reset for the measurement; starting values are noted here and
    // subtracted at the end.
    const long turns0 = shared.turns.load();
    std::vector<double> cpu0;
    long long messages0 = 0;
    for (size_t s = 0; s < pids.size(); ++s) {
        cpu0.push_back(CpuSeconds(pids[s]));
        messages0 += Field(StatusOf(statusPorts[s]), "messages");
    }
    const double t0 = Now();
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    // The measured time, not the requested one, since a sleep may run over.
    const double wall = Now() - t0;
    double cpu = 0;
    long long messages = 0;
    for (size_t s = 0; s < pids.size(); ++s) {
        cpu += CpuSeconds(pids[s]) - cpu0[s];
        messages += Field(StatusOf(statusPorts[s]), "messages");
    }
    messages -= messages0;
    const long long playDrops = serverDrops() - seatDrops;
    const long turns = shared.turns.load() - turns0;
    // Set after the end values are read, so shutting down does not count as load. The join then
    // makes sure that no bot is still running when the results are gathered.
    phase = 2;
    for (auto& t : threads) t.join();
    int failed = 0;
    for (auto& b : bots) failed += b->failed();

    std::vector<double> ms;
    {
        std::lock_guard lock(shared.mutex);
        ms = shared.handoverMs;
    }
    std::sort(ms.begin(), ms.end());
    // Picks a sample by rank without interpolating: of 50 sorted samples, p50 is index 25 and p99
    // index 49. The cap keeps the index inside the list, and no samples give 0.
    const auto pct = [&](double p) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))]; };
    const int duels = seatedBots / 2;
    long rssDelta = 0;
    for (size_t s = 0; s < pids.size(); ++s) rssDelta += seatedRss[s] - idleRss[s];
    // 10 s of CPU over 20 s of play is 0.5 cores; with 500 duels seated that is reported as 1000
    // duels per core.
    const double coreShare = cpu / wall;

    std::printf("servers %d (tick %d ms), duels seated %d of %d in %.2f s (%ld join retries), bots lost %d\n", o.servers,
                o.tickMs, duels, o.duels, seatSeconds, shared.joinRetries.load(), failed);
    std::printf("play %.1f s: %ld turns (%.1f turns/s), %.0f client messages/s into the servers (%.2f per duel per s)\n",
                wall, turns, turns / wall, messages / wall, duels ? messages / wall / duels : 0.0);
    std::printf("server CPU %.3f cores in all -> %.0f duels per core\n", coreShare,
                coreShare > 0 ? duels / coreShare : 0.0);
    std::printf("turn hand-over delivery: %zu samples, p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", ms.size(), pct(0.50),
                pct(0.99), ms.empty() ? 0.0 : ms.back());
    std::printf("server sockets' receive-buffer drops: %lld while seating, %lld while playing\n", seatDrops, playDrops);
    std::printf("server memory: %.1f kB per room (two players each)\n", duels ? static_cast<double>(rssDelta) / duels : 0.0);
    // The servers go first, while the redis they may be using is still up.
    for (auto& s : servers) s->Stop(SIGTERM);
    if (o.servers > 1) redis.Stop(SIGTERM);
    return 0;
}
