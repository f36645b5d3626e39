/*
 * Client end of an ENet connection: it does the handshake, keeps a local copy of the room and
 * sends the caller's requests. Pump, and an optional thread, collect network events under
 * enetMutex_; Pump then handles connection matters itself and queues the rest undecoded. Next
 * decodes one queued message at a time and only then changes the room, so the caller sees state
 * and news in step. Property writes show locally at once and stay pending until the server
 * confirms or rejects them. Call Pump regularly, then Next until it returns nothing.
 */
#include "runtime/net/client.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

#include "runtime/core/log.h"
#include "runtime/net/enet_setup.h"

namespace net {

using wire::Msg;
using wire::Reader;
using wire::Writer;

namespace {

// The steady clock never jumps when the system time is changed, so deadlines hold.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

NetClient::NetClient() { InitEnet(); }

NetClient::~NetClient() {
    // The thread uses host_, so it must have ended before the host is destroyed below. Its wait of
    // at most 50 ms bounds the join.
    stopService_ = true;
    if (service_.joinable()) service_.join();
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    if (host_) {
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
}

void NetClient::StartServiceThread() {
    // Remembered because there may be no host yet; Connect calls this again once it has made one.
    // The joinable test keeps a second thread from starting.
    serviceWanted_ = true;
    if (host_ && !service_.joinable()) service_ = std::thread([this] { ServiceLoop(); });
}

int NetClient::SocketHandle() {
    std::lock_guard lock(enetMutex_);
    return host_ ? static_cast<int>(host_->socket) : -1;
}

// True means only that the attempt has begun. Success or failure arrives later through Next as
// Connected or Disconnected.
bool NetClient::Connect(const std::string& host, int port, std::string_view gameVersion, std::string_view nick,
                        double timeoutSeconds) {
    if (state_ != ClientState::Disconnected) return false;
    {
        std::lock_guard lock(enetMutex_);
        // The host is kept for later connections and has a single peer slot, so an old peer must
        // be gone before a new one is opened.
        if (!host_) host_ = enet_host_create(nullptr, 1, 1, 0, 0);
        if (!host_) return false;
        host_->maximumPacketSize = 64 * 1024;
    }
    if (serviceWanted_) StartServiceThread();
    ENetAddress a{};
    // A trial lookup before any state changes: an unknown host name returns false and leaves the
    // client Disconnected with its inbox untouched.
    if (enet_address_set_host(&a, host.c_str()) != 0) return false;
    gameVersion_ = std::string(gameVersion);
    nick_ = std::string(nick);
    timeoutSeconds_ = timeoutSeconds;
    inbox_.clear();
    redirect_.reset();
    state_ = ClientState::Connecting;
    OpenPeer(host, port);
    return peer_ != nullptr;
}

void NetClient::OpenPeer(const std::string& host, int port) {
    ENetAddress a{};
    enet_address_set_host(&a, host.c_str());
    a.port = static_cast<enet_uint16>(port);
    address_ = host + ":" + std::to_string(port);
    std::lock_guard lock(enetMutex_);
    // Each connection gets a new number, and events tagged with an older one are thrown away.
    ++connection_;
    peer_ = enet_host_connect(host_, &a, 1, 0);
    if (!peer_) {
        state_ = ClientState::Disconnected;
        return;
    }
    // ENet drops the peer when reliable data stays unacknowledged: after 2 seconds at the earliest
    // and 5 at the latest.
    enet_peer_timeout(peer_, 8, 2000, 5000);
    handshaking_ = true;
    // The deadline runs until the server's Welcome, not just until ENet connects, and starts
    // afresh for the server a redirect leads to.
    connectDeadline_ = Now() + timeoutSeconds_;
}

// Ends the connection without telling the caller or touching state_. Whoever calls it must follow
// with Fail or OpenPeer.
void NetClient::ClosePeer() {
    std::lock_guard lock(enetMutex_);
    ++connection_;
    if (peer_) {
        // This call raises no disconnect event of its own, which is why callers report the end
        // themselves.
        enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
        peer_ = nullptr;
    }
}

void NetClient::Disconnect(const std::string& why) {
    if (state_ == ClientState::Disconnected) return;
    ClosePeer();
    Fail(why);
}

// The connection is gone: the caller hears it after whatever arrived before.
void NetClient::Fail(const std::string& why) {
    {
        std::lock_guard lock(enetMutex_);
        // Pump may still hold later events from the same batch; the new number makes it skip them.
        ++connection_;
        peer_ = nullptr;
    }
    handshaking_ = false;
    redirect_.reset();
    Incoming in;
    in.kind = Incoming::Kind::Disconnected;
    in.text = why;
    Queue(std::move(in));
    // Until the caller takes the news, nothing more may be sent.
    state_ = ClientState::Disconnected;
}

// News made up locally shares the queue with raw messages, which keeps both in order of arrival.
void NetClient::Queue(Incoming in) { inbox_.push_back(Entry{std::move(in), {}}); }

int NetClient::Ping() const {
    std::lock_guard lock(enetMutex_);
    return peer_ && connected() ? static_cast<int>(peer_->roundTripTime) : 0;
}

// Both the thread and Pump call this, and both must hold enetMutex_. The zero timeout means it
// never waits under the lock.
void NetClient::Service() {
    ENetEvent ev;
    while (host_ && enet_host_service(host_, &ev, 0) > 0) {
        Arrival a;
        a.type = ev.type;
        // A connection already given up (the one before a redirect) is not heard.
        a.connection = ev.peer == peer_ ? connection_ : 0;
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            // The bytes are copied because the packet is destroyed right after.
            a.bytes.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
            enet_packet_destroy(ev.packet);
        }
        // Number 0 marks an event from a peer already given up.
        if (a.connection) arrivals_.push_back(std::move(a));
    }
    if (host_) enet_host_flush(host_);
}

void NetClient::ServiceLoop() {
    while (!stopService_) {
        ENetSocket socket;
        {
            std::lock_guard lock(enetMutex_);
            Service();
            // Read under the lock, then waited on without it, so sends from the caller's thread
            // are not held up. host_ exists here because the thread starts only after it is made.
            socket = host_->socket;
        }
        // Wakes as soon as a datagram is there; ENet's own timers (resends, pings) need far less.
        enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
        enet_socket_wait(socket, &wait, 50);
    }
}

void NetClient::Pump() {
    std::vector<Arrival> arrived;
    {
        std::lock_guard lock(enetMutex_);
        if (!host_) return;
        Service();
        // Taken out in one swap so the handlers below run without this lock; Send, ClosePeer and
        // Fail take it themselves.
        arrived.swap(arrivals_);
    }
    for (Arrival& a : arrived) {
        if (a.connection != connection_) continue;  // arrived for a peer given up since
        switch (a.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // ENet's connect is only half the handshake: the client introduces itself here and
                // counts as connected once Welcome comes back.
                Writer w(Msg::Hello);
                w.Str(gameVersion_).Str(nick_);
                Send(w);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: OnPacket(a.bytes.data(), a.bytes.size()); break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // An end during the handshake means the server was never properly reached, so the
                // caller gets a different text than for a lost connection.
                if (handshaking_) Fail("no answer from " + address_);
                else Fail("connection lost");
                break;
            default: break;
        }
    }
    bool gaveUp = false;
    {
        std::lock_guard lock(enetMutex_);
        if (peer_ && handshaking_ && Now() > connectDeadline_) {
            // A reset drops the peer without sending anything, which suits a server that has not
            // answered.
            enet_peer_reset(peer_);
            peer_ = nullptr;
            gaveUp = true;
        }
        if (host_) enet_host_flush(host_);
    }
    // Reported after the block because Fail takes the same lock.
    if (gaveUp) Fail("no answer from " + address_);
}

// Deals at once with what concerns the connection itself: Welcome, Bye and Redirect. Other
// messages are only checked for a sound header and queued for Next.
void NetClient::OnPacket(const uint8_t* data, size_t size) {
    Reader r(data, size);
    Msg kind{};
    if (!r.Header(kind)) {
        engine::Log::Write(engine::LogLevel::Error, "net: a damaged message from the server; disconnecting");
        ClosePeer();
        return Fail(r.versionMismatch() ? "the server speaks another protocol version" : "bad message from the server");
    }
    switch (kind) {
        case Msg::Welcome: {
            r.Str(64);
            std::string nick = r.Str(wire::kMaxNameBytes);
            if (r.failed()) break;
            // The server's version of the name replaces the requested one.
            nick_ = nick;
            handshaking_ = false;
            // After a redirect the Welcome comes from the room's server, so the client goes
            // straight on to join with its ticket. No Connected is queued, as the caller already
            // had one from the first server.
            if (redirect_) {
                Writer w(Msg::JoinRoom);
                w.Str(redirect_->roomId).Str(redirect_->ticket);
                redirect_.reset();
                Send(w);
            } else {
                state_ = ClientState::Connected;
                Queue(Incoming{});  // Connected
            }
            return;
        }
        case Msg::Bye: {
            // The server is done with this client: no need to wait for the connection to wind down.
            std::string reason = r.Str();
            ClosePeer();
            return Fail(reason.empty() ? "disconnected by the server" : reason);
        }
        case Msg::Redirect: {
            std::string host = r.Str(255);
            const int port = r.U16();
            // Braces evaluate left to right, unlike function arguments, so the two strings are
            // read in the order they were sent.
            Redirect to{r.Str(64), r.Str(64)};
            if (r.failed()) break;
            // Off to the room's own server; the caller only hears the join's outcome.
            ClosePeer();
            // Kept until the new server's Welcome. The old peer is closed first because the host
            // has just one slot.
            redirect_ = std::move(to);
            OpenPeer(host, port);
            if (!peer_) Fail("cannot reach " + host + ":" + std::to_string(port));
            return;
        }
        default:
            // Copied and stored undecoded, so the room does not change until the caller takes the
            // message.
            inbox_.push_back(Entry{std::nullopt, std::vector<uint8_t>(data, data + size)});
            return;
    }
    ClosePeer();
    Fail("bad message from the server");
}

// Returns the next piece of news, or nothing when the queue is empty. Room and Player objects that
// the previous call retired are destroyed here, so pointers to them last only until this call.
std::optional<Incoming> NetClient::Next() {
    oldRoom_.reset();
    departed_.clear();
    while (!inbox_.empty()) {
        Entry e = std::move(inbox_.front());
        inbox_.pop_front();
        if (e.synthetic) {
            // The room is cleared only when the caller takes this news; messages queued before it
            // are still applied to the full room.
            if (e.synthetic->kind == Incoming::Kind::Disconnected) ResetRoom();
            return e.synthetic;
        }
        Incoming in;
        if (Apply(e.bytes, in)) return in;
        if (state_ == ClientState::Disconnected) continue;  // a damaged message ended the connection
    }
    return std::nullopt;
}

// Decodes one message, applies it to the local room and fills in what the caller should hear.
// False means nothing to report, either because the message no longer matters or because it was
// damaged.
bool NetClient::Apply(const std::vector<uint8_t>& bytes, Incoming& in) {
    using K = Incoming::Kind;
    Reader r(bytes.data(), bytes.size());
    Msg kind{};
    // The result needs no test, as OnPacket queued only messages whose header it could read.
    r.Header(kind);
    const auto bad = [&] {
        engine::Log::Write(engine::LogLevel::Error, "net: a damaged message from the server; disconnecting");
        ClosePeer();
        // Whatever followed the damaged message is dropped, so the Disconnected queued by Fail is
        // the next thing the caller hears.
        inbox_.clear();
        Fail("bad message from the server");
        return false;
    };
    switch (kind) {
        case Msg::JoinRandomFailed:
        case Msg::CreateRoomFailed:
            in.kind = kind == Msg::JoinRandomFailed ? K::JoinRandomFailed : K::CreateRoomFailed;
            in.text = r.Str();
            if (r.failed()) return bad();
            if (state_ == ClientState::Joining) state_ = ClientState::Connected;
            return true;
        case Msg::Joined:
            ApplyJoined(r);
            // ApplyJoined has no return value; a failed read shows only on the reader.
            if (r.failed()) return bad();
            in.kind = K::Joined;
            return true;
        case Msg::Left:
            if (!room_) return false;
            ResetRoom();
            state_ = ClientState::Connected;
            in.kind = K::Left;
            return true;
        default: break;
    }
    if (!room_) return false;  // the rest of a room we have left
    switch (kind) {
        case Msg::PlayerEntered: {
            const int actor = r.I32();
            std::string nick = r.Str(wire::kMaxNameBytes);
            Table props = r.Tab();
            if (r.failed()) return bad();
            auto p = std::make_unique<Player>();
            PlayerAccess::Init(*p, this, actor, std::move(nick), false);
            players_[actor] = std::move(p);
            // Confirmed values go in first, then Refresh builds the visible ones from them, and
            // the list is rebuilt last so it includes the newcomer.
            confirmed_[actor] = std::move(props);
            Refresh(actor);
            RebuildPlayerList();
            in.kind = K::PlayerEntered;
            in.actor = actor;
            return true;
        }
        case Msg::PlayerLeft: {
            const int actor = r.I32();
            const int master = r.I32();
            if (r.failed()) return bad();
            in.kind = K::PlayerLeft;
            in.actor = actor;
            in.masterBefore = room_->MasterClientId();
            in.masterAfter = master;
            RoomAccess::SetMaster(*room_, master);
            if (auto it = players_.find(actor); it != players_.end()) {
                // Moved aside, not destroyed, so the caller can still look at the player while
                // handling this message.
                departed_.push_back(std::move(it->second));
                players_.erase(it);
            }
            confirmed_.erase(actor);
            pending_.erase(actor);
            RebuildPlayerList();
            return true;
        }
        case Msg::RoomProps:
        // Room and player changes share one path: target 0 stands for the room, other values for
        // an actor number.
        case Msg::PlayerProps: {
            in.kind = kind == Msg::RoomProps ? K::RoomProps : K::PlayerProps;
            in.actor = r.I32();
            const uint32_t seq = r.U32();
            const int target = kind == Msg::PlayerProps ? r.I32() : 0;
            Table changes = r.Tab();
            if (r.failed()) return bad();
            Table* confirmed = Confirmed(target);
            if (!confirmed) return false;  // a player who has left
            confirmed->Merge(changes);
            if (in.actor == localActor_) {
                in.own = true;
                // The server has confirmed this write, so its pending copy goes. Only own messages
                // qualify, because the sequence numbers are this client's.
                std::erase_if(pending_[target], [&](const Pending& p) { return p.seq == seq; });
            }
            Refresh(target);
            in.target = target;
            // Reports what is visible now, not what was sent. If seq 5 set a score to 1 and seq 6
            // set it to 2, the confirmation of 5 still reports 2 while 6 is pending.
            in.changed = VisibleValues(target, changes);
            return true;
        }
        case Msg::PropsRejected: {
            const uint32_t seq = r.U32();
            std::string reason = r.Str();
            if (r.failed()) return bad();
            // The rejection names only the sequence number, so the tables are searched for it; one
            // counter serves room and player writes, so at most one matches.
            for (auto& [table, list] : pending_) {
                auto it = std::find_if(list.begin(), list.end(), [&](const Pending& p) { return p.seq == seq; });
                if (it == list.end()) continue;
                Table keys = std::move(it->changes);
                list.erase(it);
                // With the pending write gone, the visible table falls back to the confirmed
                // values and any other writes still waiting.
                Refresh(table);
                in.kind = table == 0 ? K::RoomProps : K::PlayerProps;
                in.actor = localActor_;
                in.target = table;
                in.own = in.rejected = true;
                in.text = std::move(reason);
                in.changed = VisibleValues(table, keys);
                return true;
            }
            // Nothing is pending under that number, for example because the player it concerned
            // has left.
            return false;
        }
        case Msg::Event:
            in.kind = K::Event;
            in.actor = r.I32();
            in.code = r.U8();
            in.values = r.Vals();
            if (r.failed()) return bad();
            return true;
        case Msg::RpcCall:
            in.kind = K::Rpc;
            in.actor = r.I32();
            in.viewId = r.U32();
            in.text = r.Str(64);
            in.values = r.Vals();
            if (r.failed()) return bad();
            return true;
        case Msg::Created:
            in.kind = K::Created;
            in.actor = r.I32();
            in.viewId = r.U32();
            in.text = r.Str(64);
            in.position = r.Vec();
            in.rotation = r.Rot();
            if (r.failed()) return bad();
            return true;
        case Msg::Destroyed:
            in.kind = K::Destroyed;
            in.viewId = r.U32();
            if (r.failed()) return bad();
            return true;
        case Msg::ObjectRefused:
            in.kind = K::ObjectRefused;
            in.viewId = r.U32();
            in.text = r.Str();
            if (r.failed()) return bad();
            return true;
        case Msg::Scene:
            in.kind = K::Scene;
            in.text = r.Str(128);
            if (r.failed()) return bad();
            // Stored before the caller is told, so the room's scene is already right when the news
            // is handled.
            roomScene_ = in.text;
            return true;
        case Msg::NickChanged: {
            in.kind = K::NickChanged;
            in.actor = r.I32();
            in.text = r.Str(wire::kMaxNameBytes);
            if (r.failed()) return bad();
            // Actor 0 counts as this client, just like its own number.
            if (in.actor == 0 || in.actor == localActor_) nick_ = in.text;
            if (Player* p = player(in.actor)) PlayerAccess::SetNick(*p, in.text);
            return true;
        }
        default: return bad();
    }
}

// Builds the new room from the server's snapshot. The caller must check r.failed() afterwards,
// because failure is reported nowhere else.
void NetClient::ApplyJoined(Reader& r) {
    std::string id = r.Str(64);
    const int maxPlayers = r.U8();
    const int self = r.I32();
    const int master = r.I32();
    std::string scene = r.Str(128);
    Table roomProps = r.Tab();
    const int count = r.U16();
    // Nothing has been touched so far, so a message cut short here leaves the previous room in
    // place.
    if (r.failed()) return;
    ResetRoom();
    room_ = std::make_unique<Room>();
    RoomAccess::Init(*room_, this, std::move(id), maxPlayers);
    RoomAccess::SetMaster(*room_, master);
    // Has to come after ResetRoom, which sets the actor number back to 0.
    localActor_ = self;
    roomScene_ = std::move(scene);
    confirmed_[0] = std::move(roomProps);
    for (int i = 0; i < count && !r.failed(); ++i) {
        const int actor = r.I32();
        std::string nick = r.Str(wire::kMaxNameBytes);
        Table props = r.Tab();
        auto p = std::make_unique<Player>();
        PlayerAccess::Init(*p, this, actor, std::move(nick), actor == self);
        players_[actor] = std::move(p);
        confirmed_[actor] = std::move(props);
    }
    if (r.failed()) {
        // A player list cut short must not leave a half-filled room behind.
        ResetRoom();
        return;
    }
    // Fills the visible tables of the room, key 0, and of the players in one pass.
    for (auto& [t, _] : confirmed_) Refresh(t);
    RebuildPlayerList();
    // Object numbers restart with each room joined.
    nextObject_ = 1;
    state_ = ClientState::InRoom;
}

void NetClient::ResetRoom() {
    // Retired, not destroyed, so the caller's pointers hold until the next call of Next. Without
    // the test, an empty room_ would overwrite a room already set aside.
    if (room_) oldRoom_ = std::move(room_);
    for (auto& [a, p] : players_) departed_.push_back(std::move(p));
    players_.clear();
    confirmed_.clear();
    pending_.clear();
    roomScene_.clear();
    localActor_ = 0;
}

// Needs a room. The list holds plain pointers into players_, so it must be rebuilt after each
// change there.
void NetClient::RebuildPlayerList() {
    auto& list = RoomAccess::Players(*room_);
    list.clear();
    for (auto& [a, p] : players_) list.push_back(p.get());
}

// Null only for a player not in the room. Otherwise the table is returned, created empty if it
// does not exist yet.
Table* NetClient::Confirmed(int table) {
    if (table != 0 && !players_.count(table)) return nullptr;
    return &confirmed_[table];
}

Table* NetClient::Visible(int table) {
    if (table == 0) return room_ ? &RoomAccess::Visible(*room_) : nullptr;
    auto it = players_.find(table);
    return it == players_.end() ? nullptr : &PlayerAccess::Visible(*it->second);
}

// Recomputes what the caller sees: the confirmed values with pending writes laid over them in the
// order sent, so the latest write wins.
void NetClient::Refresh(int table) {
    Table* visible = Visible(table);
    if (!visible) return;
    *visible = confirmed_[table];
    for (const Pending& p : pending_[table]) visible->Merge(p.changes);
}

// Uses only the keys of the given table and looks up their current values. Keys no longer present
// are left out.
Table NetClient::VisibleValues(int table, const Table& keys) {
    Table out;
    const Table* visible = Visible(table);
    if (!visible) return out;
    for (const auto& [k, v] : keys)
        if (const Value* now = visible->Find(k)) out.Set(k, *now);
    return out;
}

Player* NetClient::local() { return player(localActor_); }

Player* NetClient::player(int actor) {
    auto it = players_.find(actor);
    return it == players_.end() ? nullptr : it->second.get();
}

bool NetClient::Send(const Writer& w) {
    // A message over the size limit is refused here, before any caller records it as pending.
    if (!peer_ || w.size() > wire::kMaxMessageBytes) return false;
    return SendRaw(w.bytes());
}

// Sent at once rather than at the next Pump: a frame's wait would be the larger part of a turn's
// hand-over on loopback.
bool NetClient::SendRaw(const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(enetMutex_);
    // Tested again under the lock, as SendRaw can be called without Send's check.
    if (!peer_) return false;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once the send succeeds; after a failure it must be freed here.
    if (enet_peer_send(peer_, 0, p) != 0) {
        enet_packet_destroy(p);
        return false;
    }
    enet_host_flush(host_);
    return true;
}

bool NetClient::JoinRandom() {
    if (state_ != ClientState::Connected || !Send(Writer(Msg::JoinRandom))) return false;
    // Set only after the message is on its way. Joined or a failure answer moves the state on, and
    // until then a second request is refused.
    state_ = ClientState::Joining;
    return true;
}

bool NetClient::CreateRoom(int maxPlayers) {
    // The range is checked before the cast below, so the number cannot wrap.
    if (state_ != ClientState::Connected || maxPlayers < 1 || maxPlayers > wire::kMaxRoomPlayers) return false;
    Writer w(Msg::CreateRoom);
    w.U8(static_cast<uint8_t>(maxPlayers));
    if (!Send(w)) return false;
    state_ = ClientState::Joining;
    return true;
}

bool NetClient::Leave() {
    if (state_ != ClientState::InRoom || !Send(Writer(Msg::LeaveRoom))) return false;
    // Stops further writes at once, but the room remains readable until Next delivers Left.
    state_ = ClientState::Leaving;
    return true;
}

bool NetClient::WriteRoom(const Table& changes) {
    if (state_ != ClientState::InRoom || changes.empty()) return false;
    Writer w(Msg::SetRoomProps);
    w.U32(nextSeq_).Tab(changes);
    if (!Send(w)) return false;
    // The number is used up only when the send succeeded. Recording the write and refreshing lets
    // the caller read its own value at once; PropsRejected takes it back.
    pending_[0].push_back(Pending{nextSeq_++, changes});
    Refresh(0);
    return true;
}

bool NetClient::WritePlayer(int actor, const Table& changes) {
    // An unknown actor is refused, so no pending writes build up for someone not in the room.
    if (state_ != ClientState::InRoom || changes.empty() || !players_.count(actor)) return false;
    Writer w(Msg::SetPlayerProps);
    w.U32(nextSeq_).I32(actor).Tab(changes);
    if (!Send(w)) return false;
    pending_[actor].push_back(Pending{nextSeq_++, changes});
    Refresh(actor);
    return true;
}

bool NetClient::RaiseEvent(uint8_t code, const Values& content, ReceiverGroup receivers) {
    if (state_ != ClientState::InRoom) return false;
    Writer w(Msg::RaiseEvent);
    // The receiver group travels as 0 for everyone and 1 for any other choice; Rpc uses the same
    // code.
    w.U8(code).U8(receivers == ReceiverGroup::All ? 0 : 1).Vals(content);
    return Send(w);
}

bool NetClient::Rpc(uint32_t viewId, std::string_view method, ReceiverGroup receivers, const Values& args) {
    // The same 64 bytes that Apply accepts when it reads a method name.
    if (state_ != ClientState::InRoom || method.size() > 64) return false;
    Writer w(Msg::Rpc);
    w.U32(viewId).Str(method).U8(receivers == ReceiverGroup::All ? 0 : 1).Vals(args);
    return Send(w);
}

uint32_t NetClient::Instantiate(std::string_view templateName, Vector3 position, wire::Rotation rotation) {
    // Returns 0 for failure, which no real id equals because object numbers start at 1. The number
    // must fit 16 bits, so one stay in a room allows 65535 objects.
    if (state_ != ClientState::InRoom || nextObject_ > 0xFFFF || templateName.size() > 64) return 0;
    // The actor number fills the upper half, so clients cannot pick the same id: actor 3 with
    // object 1 gives 196609.
    const uint32_t view = (static_cast<uint32_t>(localActor_) << 16) | nextObject_;
    Writer w(Msg::Instantiate);
    w.U32(view).Str(templateName).Vec(position).Rot(rotation);
    if (!Send(w)) return 0;
    // Counted only after a successful send, so a failed call does not use up a number.
    ++nextObject_;
    return view;
}

bool NetClient::DestroyObject(uint32_t viewId) {
    if (state_ != ClientState::InRoom) return false;
    Writer w(Msg::Destroy);
    w.U32(viewId);
    return Send(w);
}

bool NetClient::SetScene(std::string_view sceneName) {
    if (state_ != ClientState::InRoom) return false;
    Writer w(Msg::SetScene);
    w.Str(sceneName.substr(0, 128));
    if (!Send(w)) return false;
    // Takes effect here without waiting for the server, cut to the 128 bytes that are sent.
    roomScene_ = std::string(sceneName.substr(0, 128));
    return true;
}

void NetClient::SetNick(std::string_view nick) {
    nick_ = std::string(nick.substr(0, wire::kMaxNameBytes));
    // Without a connection the name is only stored.
    if (connected()) {
        Writer w(Msg::SetNick);
        w.Str(nick_);
        Send(w);
    }
}

}  // namespace net
