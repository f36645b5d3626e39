// The directory of one server on its own: its rooms only, in memory.
#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "server/directory.h"

namespace duelserver {
namespace {

// Seconds on a clock that never goes back, so setting the system time neither ends tickets early
// nor extends them. Only differences between two readings mean anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Each room's seats are its present players plus its unexpired tickets, and a seat is free while
// that sum is below maxPlayers. There is no lock here, so calls must not overlap.
class MemoryDirectory final : public RoomDirectory {
public:
    explicit MemoryDirectory(double ticketSeconds) : ticketSeconds_(ticketSeconds) {}

    bool Open(const std::string& serverId, const std::string& host, int port, std::string&) override {
        serverId_ = serverId;
        host_ = host;
        port_ = port;
        return true;
    }
    void Publish(const std::string& roomId, const std::string& gameVersion, int maxPlayers) override {
        // Publishing a listed id again reuses its entry: the count goes back to 1 and the room
        // becomes the newest, but its tickets stay.
        Entry& e = rooms_[roomId];
        e.version = gameVersion;
        e.maxPlayers = maxPlayers;
        e.present = 1;
        e.order = nextOrder_++;
    }
    std::optional<SeatClaim> ClaimSeat(const std::string& gameVersion) override {
        const double now = Now();
        Entry* best = nullptr;
        std::string bestId;
        for (auto& [id, e] : rooms_) {
            if (e.version != gameVersion) continue;
            // Expired tickets are cleared here, just before the seats are counted, which is why
            // Tick has nothing to do.
            std::erase_if(e.tickets, [&](const auto& t) { return t.second <= now; });
            // With 2 seats, 1 player present and 1 live ticket, 1 + 1 reaches 2 and the room is
            // passed over.
            if (e.present + static_cast<int>(e.tickets.size()) >= e.maxPlayers) continue;
            // The map is sorted by room id, so age has to come from `order`, where lower is older.
            if (!best || e.order < best->order) { best = &e; bestId = id; }
        }
        if (!best) return std::nullopt;
        SeatClaim c{bestId, serverId_, host_, port_, std::to_string(rng_())};
        best->tickets[c.ticket] = now + ticketSeconds_;
        return c;
    }
    bool Arrive(const std::string& roomId, const std::string& ticket) override {
        auto it = rooms_.find(roomId);
        if (it == rooms_.end()) return false;
        auto t = it->second.tickets.find(ticket);
        // The time is checked again because an expired ticket stays in the map until the next
        // claim for this version.
        if (t == it->second.tickets.end() || t->second <= Now()) return false;
        // The ticket goes as the player is counted, so the sum stays the same: 1 present and 1
        // ticket become 2 and 0.
        it->second.tickets.erase(t);
        ++it->second.present;
        return true;
    }
    void Depart(const std::string& roomId) override {
        auto it = rooms_.find(roomId);
        // An unknown room is ignored and the count never drops below 0. An empty room stays listed
        // until Remove.
        if (it != rooms_.end() && it->second.present > 0) --it->second.present;
    }
    void Remove(const std::string& roomId) override { rooms_.erase(roomId); }
    void Tick(const std::vector<HostedRoom>&) override {}
    void Close() override { rooms_.clear(); }
    int ListedRooms() override { return static_cast<int>(rooms_.size()); }

private:
    struct Entry {
        std::string version;
        int maxPlayers = 0, present = 0;
        long long order = 0;
        std::map<std::string, double> tickets;  // ticket -> when it runs out
    };
    double ticketSeconds_;
    std::string serverId_, host_;
    int port_ = 0;
    std::map<std::string, Entry> rooms_;
    long long nextOrder_ = 0;
    std::mt19937_64 rng_{std::random_device{}()};
};

}  // namespace

std::unique_ptr<RoomDirectory> MakeMemoryDirectory(double ticketSeconds) {
    return std::make_unique<MemoryDirectory>(ticketSeconds);
}

}  // namespace duelserver
