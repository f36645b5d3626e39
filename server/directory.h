#pragma once
// The room directory: which rooms are open, on which server, with how many seats taken.
//
// A server lists every room it hosts. A seat is claimed before a player is sent to a room: the
// claim takes a ticket that holds the seat for a few seconds, and the player's arrival turns the
// ticket into a taken seat. Claims are atomic, so two players never take the same seat; a ticket
// not used in time frees its seat again. Kept in memory for one server, or in Redis for several.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace duelserver {

// One of this server's rooms as the server itself sees it.
struct HostedRoom {
    std::string roomId;
    std::string gameVersion;
    int maxPlayers = 0;
    int present = 0;  // players in the room now
};

struct SeatClaim {
    std::string roomId;
    std::string serverId;
    std::string host;  // where the room's server takes players
    int port = 0;
    std::string ticket;
};

class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;
    // Lists this server; false with the reason when the directory cannot be reached.
    virtual bool Open(const std::string& serverId, const std::string& host, int port, std::string& error) = 0;
    // A new room, its creator already seated.
    virtual void Publish(const std::string& roomId, const std::string& gameVersion, int maxPlayers) = 0;
    // Claims a free seat in an open room of this game version, oldest room first.
    virtual std::optional<SeatClaim> ClaimSeat(const std::string& gameVersion) = 0;
    // A player arrives with a claim's ticket: its seat is now taken. False when the ticket is
    // unknown or has run out.
    virtual bool Arrive(const std::string& roomId, const std::string& ticket) = 0;
    // A player left a room: its seat is free again.
    virtual void Depart(const std::string& roomId) = 0;
    // The room is closed.
    virtual void Remove(const std::string& roomId) = 0;
    // About once a second, with every room this server hosts: keep this server listed, reopen
    // those of its rooms with free seats whose tickets ran out, and drop the rooms of servers that
    // stopped answering. After the directory was out of reach it lists all of them again, as
    // a directory that came back empty has forgotten them.
    virtual void Tick(const std::vector<HostedRoom>& rooms) = 0;
    // Unlists this server and its rooms.
    virtual void Close() = 0;
    // The rooms listed for every server (for tests and the status line).
    virtual int ListedRooms() = 0;
};

using DirectoryLog = std::function<void(const std::string&)>;

std::unique_ptr<RoomDirectory> MakeMemoryDirectory(double ticketSeconds);
// `address` is "host:port" of a Redis server; a server is dropped from the directory when it has
// not been heard of for `livenessSeconds`. Null when this build has no Redis client.
std::unique_ptr<RoomDirectory> MakeRedisDirectory(const std::string& address, double ticketSeconds,
                                                  double livenessSeconds, DirectoryLog log);

}  // namespace duelserver
