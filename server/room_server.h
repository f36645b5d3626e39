#pragma once
// The duel room server: rooms, matchmaking, actor numbers and the master client, property tables,
// raised events, remote calls, networked objects and the room's scene, over ENet.
//
// One thread runs the server (Poll or Run); it applies each room's messages in the order they
// arrive and relays them in that order. Stats() may be read from any thread.
//
// What a client may do is checked: the first message must be a hello; every message carries the
// protocol version, is at most wire::kMaxMessageBytes long and parses completely; each client has a
// message allowance (RateLimit); names are cleaned; a player's table is written by another player
// only as the duel's steps do (server/foreign_writes.h). A client that breaks the protocol is told
// why and disconnected; a refused property write is answered so the writer can roll it back.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/directory.h"
#include "server/peer_window.h"
#include "server/rate_limit.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetPacket ENetPacket;
typedef struct _ENetEvent ENetEvent;

namespace net::wire {
class Reader;
}

namespace duelserver {

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    int port = 7770;                    // 0: any free port (read it back with port())
    std::string advertiseHost;          // where other servers send players; empty: bindAddress
    int maxRooms = 1000;
    int maxClients = 4000;              // ENet takes at most 4095 peers per host
    std::string redis;                  // "host:port"; empty: the directory lives in memory
    std::string serverId;               // empty: a random one
    RateLimit rateLimit;
    double ticketSeconds = 10;          // how long a claimed seat waits for its player
    double livenessSeconds = 3;         // a silent server's rooms leave the directory after this
    int maxObjectsPerPlayer = 1024;     // live networked objects per player in a room
    int maxKeysPerTable = 64;
    double statusIntervalSeconds = 60;  // how often the status line is logged
    double tickMs = 1;                  // the shortest time between two passes over the peers
    std::function<void(const std::string&)> log;  // every log line; null: stderr
};

struct ServerStats {
    std::atomic<int> rooms{0};
    std::atomic<int> players{0};       // connected clients
    std::atomic<long long> messages{0};  // client messages handled since the start
    std::atomic<long long> rejected{0};  // refused writes and clients dropped for breaking limits
};

class RoomServer {
public:
    explicit RoomServer(ServerConfig config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the port and opens the directory; false with the reason.
    bool Start(std::string& error);
    int port() const { return port_; }
    const std::string& serverId() const { return config_.serverId; }

    // Handles whatever arrives within `timeoutMs`, then the periodic duties.
    void Poll(int timeoutMs);
    // Polls until `stop` is set, then shuts down.
    void Run(const std::atomic<bool>& stop);
    // Tells every client why, disconnects them, and unlists this server's rooms.
    void Shutdown(const std::string& reason);

    const ServerStats& stats() const { return stats_; }
    // The status line: rooms, players, messages per second and rejected messages since the last
    // status line (or since the start).
    std::string StatusLine();
    // The same figures as one JSON object.
    std::string StatusJson() const;
    RoomDirectory& directory() { return *directory_; }

private:
    struct Client;
    struct Room;

    void Log(const std::string& line) const;
    void Dispatch(ENetEvent& ev);
    void OnConnect(ENetPeer* peer);
    void OnReceive(Client& c, const uint8_t* data, size_t size);
    void OnDisconnect(Client& c);
    void Drop(Client& c, const std::string& reason);
    void Handle(Client& c, int kind, net::wire::Reader& r);

    void JoinRandom(Client& c);
    void CreateRoom(Client& c, int maxPlayers);
    void JoinRoomById(Client& c, const std::string& roomId, const std::string& ticket);
    void Seat(Client& c, Room& room);
    void Unseat(Client& c, bool tellClient);
    void CloseRoom(Room& room);

    void Send(Client& c, const std::vector<uint8_t>& bytes);
    void Broadcast(Room& room, const std::vector<uint8_t>& bytes, const Client* except);
    void Periodic();

    ServerConfig config_;
    ServerStats stats_;
    ENetHost* host_ = nullptr;
    PeerWindow peers_;
    int port_ = 0;
    std::unique_ptr<RoomDirectory> directory_;
    std::map<ENetPeer*, std::unique_ptr<Client>> clients_;
    std::map<std::string, std::unique_ptr<Room>> rooms_;
    long long nextRoom_ = 1;
    double lastTick_ = 0, lastStatus_ = 0, startTime_ = 0;
    long long messagesAtStatus_ = 0, rejectedAtStatus_ = 0;
    bool shutDown_ = false;
};

// A room server on a thread of its own: the game's embedded server on loopback, and tests.
class ServerThread {
public:
    ServerThread() = default;
    ~ServerThread() { Stop(); }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    // False with the reason when the server cannot start (the port is taken, say).
    bool Start(ServerConfig config, std::string& error);
    void Stop();
    int port() const { return server_ ? server_->port() : 0; }
    RoomServer* server() { return server_.get(); }
    bool running() const { return thread_ != nullptr; }

private:
    std::unique_ptr<RoomServer> server_;
    std::unique_ptr<std::thread> thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace duelserver
