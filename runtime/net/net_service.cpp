/*
 * Drives one NetClient from the engine's input stage and turns its messages into game effects.
 * PollInput pumps the connection, then takes one message at a time from the client and gives it to
 * Dispatch, which calls the registered callback targets, runs remote calls, or makes and removes
 * networked objects. The views_ map ties each view id to its object and is what remote calls and
 * removals look up. A scene load begun by Follow sets hold_, and while that load is unfinished no
 * further message is taken. Templates, callback targets and the nickname come from the shared
 * registry, which outlives the service.
 */
#include "runtime/net/net_service.h"

#include "platform/engine/settings.h"
#include "runtime/core/log.h"
#include "runtime/net/registry.h"

namespace net {

// Fills the private fields of a NetworkView and reaches its handler table on behalf of the
// service. Init must run on a freshly added view before game code reads its id or owner.
struct ViewAccess {
    static void Init(NetworkView& v, uint32_t viewId, int owner, bool mine, std::string templateName) {
        v.viewId_ = static_cast<int>(viewId);
        v.ownerActor_ = owner;
        v.isMine_ = mine;
        v.templateName_ = std::move(templateName);
    }
    // Runs the handler registered under the method name. A name without a handler is logged and
    // the call dropped, so a handler has to be registered before the call arrives.
    static void Receive(NetworkView& v, const std::string& method, const Values& args) {
        auto it = v.rpcs_.find(method);
        if (it == v.rpcs_.end()) {
            engine::Debug::LogWarning("net: no remote call \"" + method + "\" on " + v.gameObject()->name);
            return;
        }
        it->second(args);
    }
};

namespace {

// The installed service, or null. The destructor clears it only if it still points to the instance
// being destroyed, so a later one stays installed.
NetService* gCurrent = nullptr;

void Warn(const std::string& line) { engine::Debug::LogWarning("net: " + line); }

wire::Rotation ToWire(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromWire(wire::Rotation r) { return {r.x, r.y, r.z, r.w}; }

// "host:port" (the port optional); false when the port is not a number from 1 to 65535.
bool SplitAddress(const std::string& address, std::string& host, int& port) {
    // The last colon separates the port. Without a colon, substr takes the whole string as the
    // host and the default port stands.
    const auto colon = address.rfind(':');
    host = address.substr(0, colon);
    port = kDefaultServerPort;
    if (colon == std::string::npos) return !host.empty();
    try {
        size_t used = 0;
        port = std::stoi(address.substr(colon + 1), &used);
        // stoi stops at the first character that is not a digit, so the count it used must cover
        // the whole rest: for "host:7770x" it uses 4 of 5 characters and the address is refused.
        return !host.empty() && used == address.size() - colon - 1 && port > 0 && port < 65536;
    } catch (...) {
        // stoi throws when there are no digits, as in "host:", or when the number does not fit an
        // int.
        return false;
    }
}

}  // namespace

NetService::NetService(engine::Engine& engine, NetServiceOptions options)
    : engine_(engine), options_(std::move(options)) {
    // Serviced between frames too, so that the ping is the network's, not the frame rate's.
    client_.StartServiceThread();
    gCurrent = this;
    engine_.AddSystem(this);
}

NetService::~NetService() {
    // Leaving the engine first means no PollInput follows, so the Disconnected message queued
    // below is not dispatched and no game callback runs during teardown.
    engine_.RemoveSystem(this);
    if (gCurrent == this) gCurrent = nullptr;
    client_.Disconnect("the game is closing");
    client_.Pump();
}

NetService* NetService::current() { return gCurrent; }

bool NetService::Connect(std::string_view gameVersion) {
    // Messages left from an earlier connection must be dispatched first. A Connect right after
    // Disconnect in the same frame is therefore refused, as the Disconnected message is still
    // waiting.
    if (client_.state() != ClientState::Disconnected || client_.HasIncoming()) return false;
    std::string address = options_.address;
    if (address.empty()) address = engine::PlayerSettings::GetString("duelServer").value_or("");
    // The fallback carries options_.defaultPort, whereas a given address without a port gets
    // kDefaultServerPort from SplitAddress. With defaultPort 9000, an empty address leads to port
    // 9000 but "myhost" to 7770.
    const std::string fallback = std::string(kDefaultServerHost) + ":" + std::to_string(options_.defaultPort);
    if (address.empty()) address = fallback;
    std::string host;
    int port = 0;
    if (!SplitAddress(address, host, port)) {
        engine::Debug::LogError("net: the duel server address \"" + address + "\" is not host:port");
        return false;
    }
    // The call to startLocalServer stands last because it has a side effect: it runs only once the
    // other conditions hold. The host is compared as text, so "localhost" does not count as the
    // default. When it returns false the flag stays unset and the next Connect asks again.
    if (options_.startLocalServer && !hostsLocalServer_ && host == kDefaultServerHost && port == options_.defaultPort &&
        options_.startLocalServer(port)) {
        hostsLocalServer_ = true;
        engine::Debug::Log("net: no duel server answered on " + fallback + "; this game hosts one now");
    }
    const std::string nick = detail::registry().nickName;
    if (!client_.Connect(host, port, gameVersion, nick, options_.connectTimeoutSeconds)) {
        engine::Debug::LogError("net: cannot connect to " + address);
        return false;
    }
    return true;
}

void NetService::PollInput(engine::InputState&) {
    // Pumping comes before the hold check, so the network is still read into the inbox while a
    // scene loads.
    client_.Pump();
    for (;;) {
        // Tested before each message, not once a frame, because the Dispatch below may start a
        // load. The rest of the inbox then stays queued, in order, for a later frame.
        if (hold_ && !hold_->isDone) return;
        hold_.reset();
        std::optional<Incoming> in = client_.Next();
        if (!in) return;
        Dispatch(*in);
    }
}

// Handles one message that Next has already applied to the room view, so callbacks that query the
// room see it as of this message.
void NetService::Dispatch(const Incoming& in) {
    using K = Incoming::Kind;
    using detail::ForEachTarget;
    switch (in.kind) {
        case K::Connected: ForEachTarget([](NetworkCallbacks& t) { t.OnConnectedToServer(); }); return;
        case K::Disconnected:
            // The views go before the callbacks, so views_ is already empty when the game hears of
            // the disconnect and may start anew.
            DestroyAllViews();
            ForEachTarget([&](NetworkCallbacks& t) { t.OnDisconnected(in.text); });
            return;
        case K::JoinRandomFailed:
            ForEachTarget([&](NetworkCallbacks& t) { t.OnJoinRandomFailed(in.text); });
            return;
        case K::CreateRoomFailed:
            ForEachTarget([&](NetworkCallbacks& t) { t.OnCreateRoomFailed(in.text); });
            return;
        case K::Joined:
            // The load is started first, but OnJoinedRoom still runs in this same dispatch; it is
            // the messages after Joined that wait for the scene.
            if (detail::registry().automaticallySyncScene && !client_.roomScene().empty()) Follow(client_.roomScene());
            ForEachTarget([](NetworkCallbacks& t) { t.OnJoinedRoom(); });
            return;
        case K::Left:
            DestroyAllViews();
            ForEachTarget([](NetworkCallbacks& t) { t.OnLeftRoom(); });
            return;
        case K::PlayerEntered:
            if (Player* p = client_.player(in.actor)) ForEachTarget([&](NetworkCallbacks& t) { t.OnPlayerEnteredRoom(*p); });
            return;
        case K::PlayerLeft: {
            // The leaver is no longer among the room's players, so the callback gets it from
            // departed(), which holds good until the next Next().
            DestroyViewsOf(in.actor);
            if (Player* p = client_.departed()) ForEachTarget([&](NetworkCallbacks& t) { t.OnPlayerLeftRoom(*p); });
            Player* master = client_.player(in.masterAfter);
            // A change from master 1 to 2 is announced; a departure that leaves master 1 in place
            // is not.
            if (master && in.masterAfter != in.masterBefore)
                ForEachTarget([&](NetworkCallbacks& t) { t.OnMasterClientSwitched(*master); });
            return;
        }
        case K::RoomProps:
            // A refusal still reaches the callbacks, with the rolled back keys in changed, so the
            // game can undo what it showed for its own early write.
            if (in.rejected) Warn("the server refused a room property write: " + in.text);
            ForEachTarget([&](NetworkCallbacks& t) { t.OnRoomPropertiesUpdate(in.changed); });
            return;
        case K::PlayerProps:
            if (in.rejected) Warn("the server refused a player property write: " + in.text);
            if (Player* p = client_.player(in.target))
                ForEachTarget([&](NetworkCallbacks& t) { t.OnPlayerPropertiesUpdate(*p, in.changed); });
            return;
        case K::Event:
            ForEachTarget([&](NetworkCallbacks& t) { t.OnEvent(in.code, in.values, in.actor); });
            return;
        case K::Rpc: {
            auto it = views_.find(in.viewId);
            // The entry may outlive its object, for instance one the game destroyed directly, so
            // both a missing entry and an empty reference are treated as not here.
            engine::GameObject* obj = it == views_.end() ? nullptr : it->second.get();
            NetworkView* view = obj ? NetworkView::Get(obj) : nullptr;
            if (!view) return Warn("remote call \"" + in.text + "\" for object " + std::to_string(in.viewId) + ", not here");
            ViewAccess::Receive(*view, in.text, in.values);
            return;
        }
        case K::Created:
            Create(in.text, in.viewId, in.actor, false, in.position, FromWire(in.rotation));
            return;
        case K::Destroyed: DestroyView(in.viewId); return;
        // Instantiate builds the object without waiting for the server's answer, so a refusal has
        // to take it away again.
        case K::ObjectRefused:
            engine::Debug::LogError("net: the server refused networked object " + std::to_string(in.viewId) + ": " + in.text);
            DestroyView(in.viewId);
            return;
        case K::Scene:
            if (detail::registry().automaticallySyncScene) Follow(in.text);
            return;
        case K::NickChanged: return;
    }
}

void NetService::Follow(const std::string& sceneName) {
    // No load means hold_ stays as it is, and the following messages are dispatched without a
    // wait.
    if (engine::SceneManager::GetActiveScene().name == sceneName) return;
    hold_ = engine::SceneManager::LoadSceneAsync(sceneName);
}

// The master client tells the server of the scene before loading it, and clients that sync scenes
// load it through Follow. Anyone else, or a master with syncing off, changes scene locally. The
// local load goes ahead whether or not SetScene could send.
void NetService::LoadLevel(const std::string& sceneName) {
    if (client_.state() == ClientState::InRoom && detail::registry().automaticallySyncScene &&
        client_.local() && client_.local()->IsMasterClient())
        client_.SetScene(sceneName);
    engine::SceneManager::LoadScene(sceneName);
}

void NetService::LoadLevel(int buildIndex) {
    // The index is turned into a name because the scene is sent to the server by name.
    for (const engine::Scene& scene : engine_.scenes())
        if (scene.buildIndex == buildIndex) return LoadLevel(scene.name);
    engine::SceneManager::LoadScene(buildIndex);  // not registered: the engine says so
}

engine::GameObject* NetService::Create(const std::string& templateName, uint32_t viewId, int owner, bool mine,
                                       Vector3 position, Quaternion rotation) {
    auto& templates = detail::registry().templates;
    auto t = templates.find(templateName);
    if (t == templates.end()) {
        Warn("no template \"" + templateName + "\" for networked object " + std::to_string(viewId));
        return nullptr;
    }
    const engine::Template& inner = t->second;
    // The builder captures this function's parameters by reference, so it has to run before Create
    // returns and must not be stored.
    engine::Template wrapped{templateName + " " + std::to_string(viewId), [&](engine::GameObject& root) {
                                 // The view is set up before the template's own build, which can
                                 // then read its id and owner and register remote calls on it.
                                 ViewAccess::Init(*root.AddComponent<NetworkView>(), viewId, owner, mine, templateName);
                                 if (inner.build) inner.build(root);
                             }};
    engine::GameObject* obj = engine::Instantiate(wrapped, position, rotation);
    views_[viewId] = obj;
    return obj;
}

engine::GameObject* NetService::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation) {
    const std::string name(templateName);
    if (client_.state() != ClientState::InRoom) {
        Warn("Instantiate(\"" + name + "\") outside a room");
        return nullptr;
    }
    // Checked before anything is sent, so that the server and the other clients do not hear of an
    // object this client cannot build.
    if (!detail::registry().templates.count(name)) {
        Warn("Instantiate(\"" + name + "\"): no such template is registered");
        return nullptr;
    }
    const uint32_t view = client_.Instantiate(name, position, ToWire(rotation));
    if (!view) {
        Warn("Instantiate(\"" + name + "\") could not be sent");
        return nullptr;
    }
    // The caller gets its object at once, marked as its own; copies announced by the server go
    // through Dispatch with mine false.
    return Create(name, view, client_.local() ? client_.local()->ActorNumber() : 0, true, position, rotation);
}

// Objects without a NetworkView go straight to the engine, and null does nothing. For a networked
// one, the owner also tells the server; the entry is erased here, so a later Destroyed message for
// the same id finds nothing.
void NetService::Destroy(engine::GameObject* obj) {
    NetworkView* view = obj ? NetworkView::Get(obj) : nullptr;
    if (!view) {
        if (obj) engine::Object::Destroy(obj);
        return;
    }
    if (view->IsMine()) client_.DestroyObject(static_cast<uint32_t>(view->ViewID()));
    else Warn("Destroy: " + obj->name + " belongs to another player; destroyed here only");
    views_.erase(static_cast<uint32_t>(view->ViewID()));
    engine::Object::Destroy(obj);
}

void NetService::DestroyView(uint32_t viewId) {
    auto it = views_.find(viewId);
    if (it == views_.end()) return;
    if (engine::GameObject* obj = it->second.get()) engine::Object::Destroy(obj);
    views_.erase(it);
}

void NetService::DestroyAllViews() {
    for (auto& [id, ref] : views_)
        if (engine::GameObject* obj = ref.get()) engine::Object::Destroy(obj);
    views_.clear();
}

void NetService::DestroyViewsOf(int owner) {
    for (auto it = views_.begin(); it != views_.end();) {
        // The upper 16 bits of a view id are its owner's actor number: id 0x00030005 shifted right
        // by 16 gives actor 3.
        if (static_cast<int>(it->first >> 16) == owner) {
            if (engine::GameObject* obj = it->second.get()) engine::Object::Destroy(obj);
            // erase returns the next entry; incrementing the erased iterator would be invalid.
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace net
