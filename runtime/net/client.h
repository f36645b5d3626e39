#pragma once
// One connection to the room server and the room as this client sees it. Engine-free: the
// networking service (net_service.h) drives one for the game, tests and the load generator drive
// them directly.
//
// Pump() moves what the network delivered into an inbox and never blocks. Next() takes the inbox
// one message at a time, in the order the server sent them, applies it to the room view (players,
// tables, master client, scene) and says what it was, so a caller acting on a message sees the
// room as it stood at that point. This client's own property writes are laid over the server's
// tables at once and leave the overlay when their echo (or refusal) comes back in the stream.
// Following a redirect to another server happens inside Pump, unseen by the caller.
//
// The game's client services its connection on a thread of its own (StartServiceThread), so that
// the server's acknowledgements are taken as they arrive: the round-trip time then measures the
// network and the server rather than the game's frame rate. What arrives still waits for Pump.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net.h"
#include "runtime/net/wire.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

struct Incoming {
    enum class Kind {
        Connected,         // welcome from the server
        Disconnected,      // text: why
        JoinRandomFailed,  // text: why
        CreateRoomFailed,  // text: why
        Joined,
        Left,
        PlayerEntered,     // actor
        PlayerLeft,        // actor, masterBefore, masterAfter
        RoomProps,         // actor (writer), changed; rejected + text when the server refused own keys
        PlayerProps,       // actor (writer), target, changed; rejected + text as above
        Event,             // actor (sender), code, values
        Rpc,               // actor (sender), viewId, text (method), values
        Created,           // actor (owner), viewId, text (template), position, rotation
        Destroyed,         // viewId
        Scene,             // text (scene name)
        NickChanged,       // actor, text (nick)
        ObjectRefused,     // viewId, text (why)
    };
    Kind kind = Kind::Connected;
    std::string text;
    int actor = 0;
    int target = 0;
    int masterBefore = 0, masterAfter = 0;
    uint8_t code = 0;
    Values values;
    Table changed;  // the keys written, each with its value as this client now sees it
    bool own = false;       // this client's own write coming back
    bool rejected = false;  // the server refused this client's write (changed: the keys rolled back)
    uint32_t viewId = 0;
    Vector3 position;
    wire::Rotation rotation;
};

class NetClient {
public:
    NetClient();
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // The socket the connection uses (the same across redirects; -1 before the first Connect), for
    // a caller that waits on many clients at once and pumps only those with something to read.
    int SocketHandle();

    // Starts connecting; false when a connection is made or under way, or the host does not
    // resolve. Connected or Disconnected follows in the stream.
    bool Connect(const std::string& host, int port, std::string_view gameVersion, std::string_view nick,
                 double timeoutSeconds = 5);
    // Ends the connection at once; Disconnected follows in the stream.
    void Disconnect(const std::string& why = "disconnected");
    void Pump();
    // From now on the connection is serviced between Pumps too (at the latest every 50 ms, at
    // once when something arrives). For one client per process: the game's.
    void StartServiceThread();

    bool HasIncoming() const { return !inbox_.empty(); }
    std::optional<Incoming> Next();

    ClientState state() const { return state_; }
    bool connected() const { return state_ != ClientState::Disconnected && state_ != ClientState::Connecting; }
    Room* room() { return room_.get(); }
    Player* local();
    Player* player(int actor);
    // The player the last PlayerLeft was about, until the next Next().
    Player* departed() { return departed_.empty() ? nullptr : departed_.back().get(); }
    const std::string& roomScene() const { return roomScene_; }
    const std::string& nick() const { return nick_; }
    const std::string& gameVersion() const { return gameVersion_; }
    const std::string& serverAddress() const { return address_; }
    int Ping() const;

    // Requests; false (nothing sent) when the state does not allow them or the message would be
    // too large.
    bool JoinRandom();
    bool CreateRoom(int maxPlayers);
    bool Leave();
    bool WriteRoom(const Table& changes);
    bool WritePlayer(int actor, const Table& changes);
    bool RaiseEvent(uint8_t code, const Values& content, ReceiverGroup receivers);
    bool Rpc(uint32_t viewId, std::string_view method, ReceiverGroup receivers, const Values& args);
    // A new networked object's view id (0 when none is left or not in a room); the server and
    // the other clients hear of it.
    uint32_t Instantiate(std::string_view templateName, Vector3 position, wire::Rotation rotation);
    bool DestroyObject(uint32_t viewId);
    bool SetScene(std::string_view sceneName);
    void SetNick(std::string_view nick);

    // For tests and tools: sends raw bytes as one message.
    bool SendRaw(const std::vector<uint8_t>& bytes);

private:
    struct Pending {
        uint32_t seq;
        Table changes;
    };
    struct Entry {
        std::optional<Incoming> synthetic;
        std::vector<uint8_t> bytes;
    };
    // What ENet handed over, kept until Pump takes it.
    struct Arrival {
        int type = 0;  // ENetEventType
        unsigned connection = 0;
        std::vector<uint8_t> bytes;
    };

    void Service();  // with enetMutex_ held
    void ServiceLoop();
    bool Send(const wire::Writer& w);
    void OpenPeer(const std::string& host, int port);
    void ClosePeer();
    void Queue(Incoming in);
    void Fail(const std::string& why);
    void OnPacket(const uint8_t* data, size_t size);
    bool Apply(const std::vector<uint8_t>& bytes, Incoming& out);
    void ApplyJoined(wire::Reader& r);
    void ResetRoom();
    void RebuildPlayerList();
    void Refresh(int table);  // recomputes the visible table (0: the room, else an actor's)
    Table* Confirmed(int table);
    Table* Visible(int table);
    Table VisibleValues(int table, const Table& keys);

    // Every ENet call holds enetMutex_: the service thread and the caller's thread share the host.
    mutable std::mutex enetMutex_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    unsigned connection_ = 0;  // counts the peers opened: arrivals of an earlier one are dropped
    std::vector<Arrival> arrivals_;
    bool serviceWanted_ = false;
    std::atomic<bool> stopService_{false};
    std::thread service_;
    ClientState state_ = ClientState::Disconnected;
    std::string gameVersion_, nick_, address_;
    double connectDeadline_ = 0, timeoutSeconds_ = 5;
    bool handshaking_ = false;
    struct Redirect {
        std::string roomId, ticket;
    };
    std::optional<Redirect> redirect_;
    std::deque<Entry> inbox_;

    std::unique_ptr<Room> room_;
    std::map<int, std::unique_ptr<Player>> players_;
    std::map<int, Table> confirmed_;  // 0: the room's table, else by actor
    std::map<int, std::vector<Pending>> pending_;
    std::string roomScene_;
    int localActor_ = 0;
    uint32_t nextSeq_ = 1;
    uint32_t nextObject_ = 1;
    // Kept until the next Next(): what a caller may still hold from the last message.
    std::unique_ptr<Room> oldRoom_;
    std::vector<std::unique_ptr<Player>> departed_;
};

// The backend's access to the header types' private parts.
struct PlayerAccess {
    static void Init(Player& p, NetClient* c, int actor, std::string nick, bool isLocal) {
        p.client_ = c;
        p.actorNumber_ = actor;
        p.nickName_ = std::move(nick);
        p.isLocal_ = isLocal;
    }
    static void SetNick(Player& p, std::string nick) { p.nickName_ = std::move(nick); }
    static Table& Visible(Player& p) { return p.visible_; }
};

struct RoomAccess {
    static void Init(Room& r, NetClient* c, std::string name, int maxPlayers) {
        r.client_ = c;
        r.name_ = std::move(name);
        r.maxPlayers_ = maxPlayers;
    }
    static void SetMaster(Room& r, int actor) { r.masterClientId_ = actor; }
    static std::vector<Player*>& Players(Room& r) { return r.players_; }
    static Table& Visible(Room& r) { return r.visible_; }
};

}  // namespace net
