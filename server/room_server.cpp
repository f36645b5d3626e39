/*
 * Runs duel rooms over ENet: it seats clients in rooms, checks their messages and relays the
 * accepted ones to the members. Poll reads ENet's events and Dispatch passes them on; a message
 * goes through OnReceive's limits into Handle, which changes the room and answers with Send or
 * Broadcast. clients_ and rooms_ own the objects, while peers, rooms and clients point at each
 * other with plain pointers, so a client is unseated before it is erased. The directory keeps its
 * own count of taken seats, which JoinRoomById, CreateRoom and Unseat must keep in step with the
 * members.
 */
#include "server/room_server.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

#include "runtime/net/enet_setup.h"
#include "runtime/net/wire.h"
#include "server/foreign_writes.h"
#include "server/names.h"

namespace duelserver {

using net::wire::Msg;
using net::wire::Reader;
using net::wire::Writer;

namespace {

constexpr int kSocketBufferBytes = 4 << 20;
constexpr enet_uint32 kPingIntervalMs = 2000;
// Bounds one pass, so a steady stream of openings and closings cannot keep Periodic from running.
constexpr int kMaxRoundsPerPass = 256;

// Seconds from a clock that does not jump when the system time is set; the values are used as
// differences.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string RandomId() {
    std::mt19937_64 rng{std::random_device{}()};
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

std::string PeerAddress(const ENetPeer* peer) {
    char ip[64] = "?";
    enet_address_get_host_ip(&peer->address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(peer->address.port);
}

}  // namespace

// A connection's state, from OnConnect until ENet reports its end. room and actor go together:
// null and 0 while outside a room. closing marks a client that has had its goodbye and whose
// further messages are ignored.
struct RoomServer::Client {
    ENetPeer* peer = nullptr;
    std::string address;
    bool hello = false;
    bool closing = false;
    std::string version, nick;
    Room* room = nullptr;
    int actor = 0;
    net::Table props;
    TokenBucket bucket;
};

// Lives as long as it has members: Unseat closes it with the last one. nextActor only rises, so a
// number is not given twice in one room, and appending keeps members sorted, with the longest
// seated first. That first member is the master.
struct RoomServer::Room {
    struct Object {
        int owner = 0;
        uint32_t viewId = 0;
        std::string templateName;
        net::Vector3 position;
        net::wire::Rotation rotation;
    };
    std::string id, version;
    int maxPlayers = 2;
    int nextActor = 1;
    int master = 0;
    std::vector<Client*> members;  // by actor number
    net::Table props;
    std::vector<Object> objects;  // in creation order
    std::string scene;

    Client* Member(int actor) const {
        for (Client* m : members)
            if (m->actor == actor) return m;
        return nullptr;
    }
};

RoomServer::RoomServer(ServerConfig config) : config_(std::move(config)) {
    if (config_.serverId.empty()) config_.serverId = RandomId();
    if (config_.advertiseHost.empty()) config_.advertiseHost = config_.bindAddress;
}

RoomServer::~RoomServer() {
    if (host_) {
        if (!shutDown_) Shutdown("server shutting down");
        peers_.Release();
        enet_host_destroy(host_);
    }
}

void RoomServer::Log(const std::string& line) const {
    if (config_.log) config_.log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

bool RoomServer::Start(std::string& error) {
    net::InitEnet();
    if (config_.redis.empty()) {
        directory_ = MakeMemoryDirectory(config_.ticketSeconds);
    } else {
        directory_ = MakeRedisDirectory(config_.redis, config_.ticketSeconds, config_.livenessSeconds,
                                        [this](const std::string& l) { Log(l); });
        if (!directory_) {
            error = "this build has no Redis client (libhiredis)";
            return false;
        }
        if (config_.advertiseHost == "0.0.0.0") {
            error = "--advertise is needed with --redis when binding 0.0.0.0 (other servers send players there)";
            return false;
        }
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config_.bindAddress.c_str()) != 0) {
        error = "bad bind address " + config_.bindAddress;
        return false;
    }
    address.port = static_cast<enet_uint16>(config_.port);
    // ENet cannot address more than 4095 peers and refuses a larger host, so 10000 becomes 4095
    // and 0 becomes 1.
    const size_t peers = static_cast<size_t>(std::clamp(config_.maxClients, 1, 4095));
    host_ = enet_host_create(&address, peers, 1, 0, 0);
    if (!host_) {
        error = "cannot listen on " + config_.bindAddress + ":" + std::to_string(config_.port) + " (in use?)";
        return false;
    }
    host_->maximumPacketSize = 64 * 1024;
    host_->maximumWaitingData = 1024 * 1024;
    // ENet asks for 256 kB each way, a few hundred datagrams: a burst of connections or a slow
    // pass would overflow it and drop datagrams. The kernel caps the ask at its own maximum.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    // With a configured port of 0 the system picks one, so the real port is read back before the
    // directory lists it.
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    peers_.Attach(host_);
    // On failure the host is destroyed and host_ becomes null, which keeps Poll and the destructor
    // from using it.
    if (!directory_->Open(config_.serverId, config_.advertiseHost, port_, error)) {
        peers_.Release();
        enet_host_destroy(host_);
        host_ = nullptr;
        return false;
    }
    startTime_ = lastStatus_ = lastTick_ = Now();
    Log("quiver-duel-server " + config_.serverId + " listening on " + config_.bindAddress + ":" +
        std::to_string(port_) + (config_.redis.empty() ? ", rooms in memory" : ", rooms in Redis at " + config_.redis));
    return true;
}

void RoomServer::Run(const std::atomic<bool>& stop) {
    // Every pass over ENet visits every peer, so under load the passes are spaced at least a
    // tick apart: what arrives meanwhile waits in the socket and is taken in one pass.
    const double tick = config_.tickMs / 1000.0;
    while (!stop.load()) {
        // The wait in Poll counts toward the tick: with tickMs at 20, a pass of 7 ms is followed
        // by 13 ms of sleep, and one of 25 ms by none.
        const double start = Now();
        Poll(5);
        const double spent = Now() - start;
        if (spent < tick) std::this_thread::sleep_for(std::chrono::duration<double>(tick - spent));
    }
    Shutdown("server shutting down");
}

void RoomServer::Poll(int timeoutMs) {
    if (!host_ || shutDown_) return;
    ENetEvent ev;
    int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(timeoutMs));
    peers_.Grow();
    // ENet stops reading the socket when a connection opens or closes (that event comes back at
    // once), so only then is another round needed. Messages come through its queue after a full
    // read, and a further round would only walk every peer slot twice more. A round's event is
    // always handled before the pass ends: ENet hands out a connection's opening only once.
    for (int round = 1; r > 0; ++round) {
        // Read before the inner loop, which overwrites ev with later events.
        const bool cutShort = ev.type == ENET_EVENT_TYPE_CONNECT || ev.type == ENET_EVENT_TYPE_DISCONNECT;
        for (; r > 0; r = enet_host_check_events(host_, &ev)) Dispatch(ev);
        if (!cutShort || round == kMaxRoundsPerPass) break;
        r = enet_host_service(host_, &ev, 0);
        peers_.Grow();
    }
    // Sends the handlers' replies now instead of at the next service call, which may be a tick
    // away.
    enet_host_flush(host_);
    Periodic();
}

void RoomServer::Dispatch(ENetEvent& ev) {
    // A peer's data is its Client from its connection until it is gone.
    Client* c = static_cast<Client*>(ev.peer->data);
    switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(ev.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            // The handlers read the packet in place, so it is destroyed after OnReceive, and also
            // when there is no Client, since ENet leaves received packets to the caller.
            if (c) OnReceive(*c, ev.packet->data, ev.packet->dataLength);
            enet_packet_destroy(ev.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (c) OnDisconnect(*c);
            break;
        default: break;
    }
}

void RoomServer::OnConnect(ENetPeer* peer) {
    auto c = std::make_unique<Client>();
    c->peer = peer;
    c->address = PeerAddress(peer);
    c->bucket = TokenBucket(config_.rateLimit, Now());
    peer->data = c.get();
    // ENet gives up on the peer when reliable data stays unacknowledged: after 3 seconds at the
    // earliest and 8 at the latest.
    enet_peer_timeout(peer, 8, 3000, 8000);
    // The client pings twice a second, which keeps the line checked both ways; the server's own
    // pings only matter once a client has gone quiet, and then they find a dead one soon enough.
    enet_peer_ping_interval(peer, kPingIntervalMs);
    clients_[peer] = std::move(c);
    stats_.players = static_cast<int>(clients_.size());
}

void RoomServer::OnDisconnect(Client& c) {
    if (c.hello && !c.closing) Log("client " + c.address + " (" + c.nick + ") disconnected");
    // Unseat still needs the Client, and peer->data must not outlive it, so the erase, which
    // destroys c, comes after both.
    Unseat(c, false);
    c.peer->data = nullptr;
    clients_.erase(c.peer);
    stats_.players = static_cast<int>(clients_.size());
}

// Ends a client from the server's side. The Bye is queued first and the disconnect waits for
// queued packets, so the reason can still get through. The seat is freed at once, but the Client
// stays until the disconnect event, so c remains valid for the caller; its Room may be gone.
void RoomServer::Drop(Client& c, const std::string& reason) {
    Log("dropping client " + c.address + (c.hello ? " (" + c.nick + ")" : "") + ": " + reason);
    ++stats_.rejected;
    Send(c, Writer(Msg::Bye).Str(reason).bytes());
    Unseat(c, false);
    c.closing = true;
    enet_peer_disconnect_later(c.peer, 0);
}

// The checks run in a fixed order: size, allowance, header, then the rule that Hello comes first.
// A failure in any of them drops the client. Messages after the goodbye still count in the
// statistics.
void RoomServer::OnReceive(Client& c, const uint8_t* data, size_t size) {
    ++stats_.messages;
    if (c.closing) return;
    if (size > net::wire::kMaxMessageBytes) return Drop(c, "message too large (" + std::to_string(size) + " bytes)");
    if (!c.bucket.Take(Now())) return Drop(c, "message rate limit exceeded");
    Reader r(data, size);
    Msg kind{};
    if (!r.Header(kind)) return Drop(c, r.versionMismatch() ? "protocol version mismatch" : "malformed message");
    if (!c.hello && kind != Msg::Hello) return Drop(c, "hello expected first");
    Handle(c, static_cast<int>(kind), r);
}

// The cases read their fields in wire order and check complete() before they act, so a malformed
// message changes no room state. What the room allows is checked next, and the state changes
// before the broadcast goes out.
void RoomServer::Handle(Client& c, int kindValue, Reader& r) {
    const Msg kind = static_cast<Msg>(kindValue);
    const auto malformed = [&] { Drop(c, "malformed message"); };
    switch (kind) {
        case Msg::Hello: {
            std::string version = r.Str(32), nick = r.Str(net::wire::kMaxNameBytes);
            if (!r.complete()) return malformed();
            // A second Hello could change the version while the client sits in a room of the old
            // one.
            if (c.hello) return Drop(c, "second hello");
            c.hello = true;
            c.version = std::move(version);
            c.nick = CleanName(nick);
            Log("client " + c.address + " connected as " + c.nick + " (game version " + c.version + ")");
            Send(c, Writer(Msg::Welcome).Str(config_.serverId).Str(c.nick).bytes());
            return;
        }
        case Msg::JoinRandom:
            if (!r.complete()) return malformed();
            if (c.room) return Send(c, Writer(Msg::JoinRandomFailed).Str("already in a room").bytes());
            return JoinRandom(c);
        case Msg::CreateRoom: {
            const int maxPlayers = r.U8();
            if (!r.complete()) return malformed();
            if (c.room) return Send(c, Writer(Msg::CreateRoomFailed).Str("already in a room").bytes());
            return CreateRoom(c, maxPlayers);
        }
        case Msg::JoinRoom: {
            std::string roomId = r.Str(64), ticket = r.Str(64);
            if (!r.complete()) return malformed();
            // JoinRoom is the second half of a redirected random join, so its refusals use the
            // same message kind.
            if (c.room) return Send(c, Writer(Msg::JoinRandomFailed).Str("already in a room").bytes());
            return JoinRoomById(c, roomId, ticket);
        }
        case Msg::LeaveRoom:
            if (!r.complete()) return malformed();
            if (c.room) Unseat(c, true);
            else Send(c, Writer(Msg::Left).bytes());
            return;
        case Msg::SetRoomProps: {
            const uint32_t seq = r.U32();
            net::Table changes = r.Tab();
            if (!r.complete()) return malformed();
            if (!c.room) return;  // sent before the client heard it had left
            // Merged into a copy, so a change that would pass the limit leaves the room's table as
            // it was: at a limit of 50, a table of 49 keys that gains two new ones is refused at
            // 51.
            net::Table merged = c.room->props;
            merged.Merge(changes);
            if (static_cast<int>(merged.size()) > config_.maxKeysPerTable) {
                ++stats_.rejected;
                return Send(c, Writer(Msg::PropsRejected).U32(seq).Str("too many room properties").bytes());
            }
            c.room->props = std::move(merged);
            // Goes to the sender as well, whose actor number and seq mark the change as its own.
            return Broadcast(*c.room, Writer(Msg::RoomProps).I32(c.actor).U32(seq).Tab(changes).bytes(), nullptr);
        }
        case Msg::SetPlayerProps: {
            const uint32_t seq = r.U32();
            const int target = r.I32();
            net::Table changes = r.Tab();
            if (!r.complete()) return malformed();
            if (!c.room) return;
            Client* t = c.room->Member(target);
            std::string refused;
            // Members write their own table freely; a write on another's goes through
            // RefuseForeignWrite with that player's current values. An empty refused also means
            // that t is not null, which the merge below relies on.
            if (!t) refused = "no player " + std::to_string(target) + " in the room";
            else if (t != &c) refused = RefuseForeignWrite(t->props, changes);
            net::Table merged;
            if (refused.empty()) {
                merged = t->props;
                merged.Merge(changes);
                if (static_cast<int>(merged.size()) > config_.maxKeysPerTable) refused = "too many player properties";
            }
            if (!refused.empty()) {
                ++stats_.rejected;
                Log("refused a write by actor " + std::to_string(c.actor) + " on actor " + std::to_string(target) +
                    "'s table in room " + c.room->id + ": " + refused);
                return Send(c, Writer(Msg::PropsRejected).U32(seq).Str(refused).bytes());
            }
            t->props = std::move(merged);
            return Broadcast(*c.room, Writer(Msg::PlayerProps).I32(c.actor).U32(seq).I32(target).Tab(changes).bytes(),
                             nullptr);
        }
        case Msg::RaiseEvent: {
            const uint8_t code = r.U8();
            const uint8_t receivers = r.U8();
            net::Values content = r.Vals();
            // receivers is 0 for the whole room or 1 for everyone but the sender. Nothing is
            // stored, so players who join later do not get the event.
            if (!r.complete() || receivers > 1) return malformed();
            if (!c.room) return;
            return Broadcast(*c.room, Writer(Msg::Event).I32(c.actor).U8(code).Vals(content).bytes(),
                             receivers == 1 ? &c : nullptr);
        }
        case Msg::Rpc: {
            const uint32_t view = r.U32();
            std::string method = r.Str(64);
            const uint8_t receivers = r.U8();
            net::Values args = r.Vals();
            if (!r.complete() || receivers > 1) return malformed();
            if (!c.room) return;
            const auto& objs = c.room->objects;
            if (std::none_of(objs.begin(), objs.end(), [&](const Room::Object& o) { return o.viewId == view; }))
                return;  // the object was removed while the call was on its way
            return Broadcast(*c.room, Writer(Msg::RpcCall).I32(c.actor).U32(view).Str(method).Vals(args).bytes(),
                             receivers == 1 ? &c : nullptr);
        }
        case Msg::Instantiate: {
            Room::Object o;
            o.viewId = r.U32();
            o.templateName = r.Str(64);
            o.position = r.Vec();
            o.rotation = r.Rot();
            if (!r.complete()) return malformed();
            if (!c.room) return;
            auto& objs = c.room->objects;
            std::string refused;
            // The upper 16 bits of a view id hold the creator's actor number and the lower 16 must
            // not be zero: actor 3 may use 196609 (3 * 65536 + 1) but not 196608. Players thus
            // cannot take each other's ids, and the search catches a repeat by the same player.
            if (static_cast<int>(o.viewId >> 16) != c.actor || (o.viewId & 0xFFFF) == 0 ||
                std::any_of(objs.begin(), objs.end(), [&](const Room::Object& x) { return x.viewId == o.viewId; }))
                refused = "bad view id";
            else if (std::count_if(objs.begin(), objs.end(), [&](const Room::Object& x) { return x.owner == c.actor; }) >=
                     config_.maxObjectsPerPlayer)
                refused = "too many networked objects";
            if (!refused.empty()) {
                ++stats_.rejected;
                return Send(c, Writer(Msg::ObjectRefused).U32(o.viewId).Str(refused).bytes());
            }
            o.owner = c.actor;
            // Kept so that Seat can replay the object to players who join later.
            objs.push_back(o);
            return Broadcast(*c.room,
                             Writer(Msg::Created).I32(o.owner).U32(o.viewId).Str(o.templateName).Vec(o.position)
                                 .Rot(o.rotation).bytes(),
                             &c);
        }
        case Msg::Destroy: {
            const uint32_t view = r.U32();
            if (!r.complete()) return malformed();
            if (!c.room) return;
            auto& objs = c.room->objects;
            auto it = std::find_if(objs.begin(), objs.end(), [&](const Room::Object& o) { return o.viewId == view; });
            // A client can remove its own objects alone; an unknown id is ignored.
            if (it == objs.end() || it->owner != c.actor) return;
            objs.erase(it);
            return Broadcast(*c.room, Writer(Msg::Destroyed).U32(view).bytes(), &c);
        }
        case Msg::SetScene: {
            std::string scene = r.Str(128);
            if (!r.complete()) return malformed();
            // The master alone sets the scene, which is stored because Joined tells it to later
            // players.
            if (!c.room || c.room->master != c.actor) return;
            c.room->scene = scene;
            return Broadcast(*c.room, Writer(Msg::Scene).Str(scene).bytes(), &c);
        }
        case Msg::SetNick: {
            std::string nick = r.Str(net::wire::kMaxNameBytes);
            if (!r.complete()) return malformed();
            c.nick = CleanName(nick);
            // Includes the sender, who learns the cleaned name that way; outside a room the actor
            // number is 0.
            if (c.room) return Broadcast(*c.room, Writer(Msg::NickChanged).I32(c.actor).Str(c.nick).bytes(), nullptr);
            return Send(c, Writer(Msg::NickChanged).I32(0).Str(c.nick).bytes());
        }
        default: return Drop(c, "unknown message kind " + std::to_string(kindValue));
    }
}

// Asks the directory for a seat in a room of the client's version. A room on this server is joined
// directly with the fresh ticket. For another server, the client gets the address, room id and
// ticket, which it has to present there in a JoinRoom before the ticket runs out.
void RoomServer::JoinRandom(Client& c) {
    std::optional<SeatClaim> claim = directory_->ClaimSeat(c.version);
    if (!claim) return Send(c, Writer(Msg::JoinRandomFailed).Str("no open room").bytes());
    if (claim->serverId == config_.serverId) return JoinRoomById(c, claim->roomId, claim->ticket);
    Log("sending " + c.nick + " to room " + claim->roomId + " on " + claim->host + ":" + std::to_string(claim->port));
    Send(c, Writer(Msg::Redirect).Str(claim->host).U16(static_cast<uint16_t>(claim->port)).Str(claim->roomId)
                .Str(claim->ticket).bytes());
}

void RoomServer::JoinRoomById(Client& c, const std::string& roomId, const std::string& ticket) {
    auto it = rooms_.find(roomId);
    std::string refused;
    // Arrive comes last because it uses up the ticket and counts the player as present: had it run
    // before a refusal for the version or a full room, the directory would count someone who is
    // not seated.
    if (it == rooms_.end()) refused = "the room is gone";
    else if (it->second->version != c.version) refused = "the room is for another game version";
    else if (static_cast<int>(it->second->members.size()) >= it->second->maxPlayers) refused = "the room is full";
    else if (!directory_->Arrive(roomId, ticket)) refused = "the seat's claim ran out";
    if (!refused.empty()) return Send(c, Writer(Msg::JoinRandomFailed).Str(refused).bytes());
    Seat(c, *it->second);
}

void RoomServer::CreateRoom(Client& c, int maxPlayers) {
    if (maxPlayers < 1 || maxPlayers > net::wire::kMaxRoomPlayers)
        return Send(c, Writer(Msg::CreateRoomFailed).Str("the player limit must be 1 to 16").bytes());
    if (static_cast<int>(rooms_.size()) >= config_.maxRooms)
        return Send(c, Writer(Msg::CreateRoomFailed).Str("the server is full").bytes());
    auto room = std::make_unique<Room>();
    // The server id in front keeps room ids apart between servers that share a directory.
    room->id = config_.serverId + "-" + std::to_string(nextRoom_++);
    room->version = c.version;
    room->maxPlayers = maxPlayers;
    Room& r = *room;
    rooms_[r.id] = std::move(room);
    stats_.rooms = static_cast<int>(rooms_.size());
    // Publish counts the creator as present, which is why Seat follows without an Arrive.
    directory_->Publish(r.id, r.version, maxPlayers);
    Log("room " + r.id + " opened (limit " + std::to_string(maxPlayers) + ", game version " + r.version + ")");
    Seat(c, r);
}

// Places the client in a room; the caller has already had the seat counted in the directory. The
// newcomer gets Joined and then a Created for each object, and reliable packets on one channel
// arrive in order, so the client knows the room before its objects.
void RoomServer::Seat(Client& c, Room& room) {
    c.room = &room;
    c.actor = room.nextActor++;
    c.props = {};
    room.members.push_back(&c);
    room.master = room.members.front()->actor;
    Writer joined(Msg::Joined);
    joined.Str(room.id).U8(static_cast<uint8_t>(room.maxPlayers)).I32(c.actor).I32(room.master).Str(room.scene)
        .Tab(room.props).U16(static_cast<uint16_t>(room.members.size()));
    // Includes the newcomer, who is already in members, to match the count written above.
    for (const Client* m : room.members) joined.I32(m->actor).Str(m->nick).Tab(m->props);
    Send(c, joined.bytes());
    for (const Room::Object& o : room.objects)
        Send(c, Writer(Msg::Created).I32(o.owner).U32(o.viewId).Str(o.templateName).Vec(o.position).Rot(o.rotation)
                    .bytes());
    Broadcast(room, Writer(Msg::PlayerEntered).I32(c.actor).Str(c.nick).Tab(c.props).bytes(), &c);
    Log("player " + c.nick + " joined room " + room.id + " as actor " + std::to_string(c.actor));
}

// Takes the client out of its room, or does nothing without one. It leaves members first, so the
// PlayerLeft broadcast skips it. Its objects go without Destroyed messages: PlayerLeft is what the
// others hear. c.actor is cleared late because the object removal, the log and the broadcast need
// it.
void RoomServer::Unseat(Client& c, bool tellClient) {
    Room* room = c.room;
    if (!room) return;
    std::erase(room->members, &c);
    std::erase_if(room->objects, [&](const Room::Object& o) { return o.owner == c.actor; });
    c.room = nullptr;
    const int oldMaster = room->master;
    // With actors 2, 5 and 6 seated and 2 leaving, 5 becomes master.
    room->master = room->members.empty() ? 0 : room->members.front()->actor;
    Log("player " + c.nick + " left room " + room->id + " (actor " + std::to_string(c.actor) + ")" +
        (oldMaster != room->master && room->master ? ", actor " + std::to_string(room->master) + " is master now" : ""));
    Broadcast(*room, Writer(Msg::PlayerLeft).I32(c.actor).I32(room->master).bytes(), nullptr);
    if (tellClient) Send(c, Writer(Msg::Left).bytes());
    c.actor = 0;
    // CloseRoom takes the room out of the directory, so no Depart is needed, and destroys it, so
    // room may not be used afterwards.
    if (room->members.empty()) return CloseRoom(*room);
    directory_->Depart(room->id);
}

void RoomServer::CloseRoom(Room& room) {
    directory_->Remove(room.id);
    Log("room " + room.id + " closed");
    rooms_.erase(room.id);
    stats_.rooms = static_cast<int>(rooms_.size());
}

void RoomServer::Send(Client& c, const std::vector<uint8_t>& bytes) {
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once a send succeeds; after a failed one it is still ours to free.
    if (enet_peer_send(c.peer, 0, p) != 0) enet_packet_destroy(p);
}

void RoomServer::Broadcast(Room& room, const std::vector<uint8_t>& bytes, const Client* except) {
    // One packet serves the whole room: ENet counts a reference for each peer that queues it and
    // frees it with the last. If none did, as in a room without other members, the count is 0 and
    // it is freed here.
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    for (Client* m : room.members)
        if (m != except) enet_peer_send(m->peer, 0, p);
    if (p->referenceCount == 0) enet_packet_destroy(p);
}

void RoomServer::Periodic() {
    const double now = Now();
    // The directory is refreshed about once a second, so livenessSeconds has to be longer than
    // that, or the server would seem dead between ticks.
    if (now - lastTick_ >= 1.0) {
        lastTick_ = now;
        std::vector<HostedRoom> hosted;
        hosted.reserve(rooms_.size());
        for (const auto& [id, room] : rooms_)
            hosted.push_back({id, room->version, room->maxPlayers, static_cast<int>(room->members.size())});
        directory_->Tick(hosted);
        peers_.Trim();
    }
    if (now - lastStatus_ >= config_.statusIntervalSeconds) Log(StatusLine());
}

// Reports messages and rejections since the previous line, then moves the marks for the next: 1500
// messages in 60 seconds give 25.0. Moving lastStatus_ is also what keeps Periodic from logging
// again on the next pass.
std::string RoomServer::StatusLine() {
    const double now = Now();
    const double seconds = std::max(1e-3, now - lastStatus_);
    const long long messages = stats_.messages.load(), rejected = stats_.rejected.load();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(messages - messagesAtStatus_) / seconds);
    std::string line = "status: rooms " + std::to_string(stats_.rooms.load()) + ", players " +
                       std::to_string(stats_.players.load()) + ", messages/s " + rate + ", rejected " +
                       std::to_string(rejected - rejectedAtStatus_);
    lastStatus_ = now;
    messagesAtStatus_ = messages;
    rejectedAtStatus_ = rejected;
    return line;
}

// Averages over the whole uptime and leaves StatusLine's marks alone, so asking for it does not
// disturb the log.
std::string RoomServer::StatusJson() const {
    std::ostringstream o;
    const double uptime = Now() - startTime_;
    o << "{\"server\":\"" << config_.serverId << "\",\"rooms\":" << stats_.rooms.load()
      << ",\"players\":" << stats_.players.load() << ",\"messages\":" << stats_.messages.load()
      << ",\"messagesPerSecond\":" << (uptime > 0 ? static_cast<double>(stats_.messages.load()) / uptime : 0.0)
      << ",\"rejected\":" << stats_.rejected.load() << ",\"uptimeSeconds\":" << static_cast<long long>(uptime)
      << "}";
    return o.str();
}

// Says goodbye to the clients, waits up to a second for them and cuts off the rest. It takes
// effect once, and Poll does nothing after it. Events are handled here without Dispatch, so no
// player is unseated or announced as leaving: the rooms all go together.
void RoomServer::Shutdown(const std::string& reason) {
    if (shutDown_ || !host_) return;
    shutDown_ = true;
    for (auto& [peer, c] : clients_) {
        Send(*c, Writer(Msg::Bye).Str(reason).bytes());
        c->closing = true;
        enet_peer_disconnect_later(peer, 0);
    }
    // Give the goodbyes a moment to leave; clients that do not answer are cut off.
    const double until = Now() + 1.0;
    ENetEvent ev;
    while (!clients_.empty() && Now() < until) {
        if (enet_host_service(host_, &ev, 10) <= 0) continue;
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
            ev.peer->data = nullptr;
            clients_.erase(ev.peer);
        }
        else if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    }
    // ENet raises no event for a peer cut off this way, so its pointer is cleared here, before the
    // Clients are destroyed.
    for (auto& [peer, c] : clients_) {
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, 0);
    }
    enet_host_flush(host_);
    clients_.clear();
    rooms_.clear();
    // Takes the place of a Remove for each room.
    if (directory_) directory_->Close();
    stats_.rooms = 0;
    stats_.players = 0;
    Log("shut down: " + reason);
}

// Starts the server on the caller's thread, so that a failure comes back through error, and hands
// it to a new thread once it listens. A server already running is stopped first. The thread uses
// this object, which must stay in place until Stop.
bool ServerThread::Start(ServerConfig config, std::string& error) {
    Stop();
    stop_ = false;
    server_ = std::make_unique<RoomServer>(std::move(config));
    if (!server_->Start(error)) {
        server_.reset();
        return false;
    }
    thread_ = std::make_unique<std::thread>([this] { server_->Run(stop_); });
    return true;
}

// Ends the loop and waits for it; Run has finished its Shutdown by then, so the server is
// destroyed with no loop using it. Without a running server it does nothing.
void ServerThread::Stop() {
    if (thread_) {
        stop_ = true;
        thread_->join();
        thread_.reset();
    }
    server_.reset();
}

}  // namespace duelserver
