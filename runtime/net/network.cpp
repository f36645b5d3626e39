// net::Network, NetworkBehaviour and NetworkView: the game's side of the service, answered by the
// installed NetService (runtime/net/net_service.h).
#include "platform/net.h"
#include "runtime/net/net_service.h"
#include "runtime/net/registry.h"

namespace net {
namespace detail {
// Built on the first call, so it can be used before a NetService exists and during static
// initialisation. Templates, callback targets, the nickname and the scene setting kept here carry
// over from one service to the next.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace detail

namespace {

// For requests that cannot work without a service: it warns with the operation's name and returns
// null, which the callers turn into false or null.
NetService* Service(const char* operation) {
    NetService* s = NetService::current();
    if (!s) engine::Debug::LogWarning(std::string("net: ") + operation + ": no networking service in this run");
    return s;
}
// The quiet counterpart of Service, for queries that have a sensible answer without one, such as
// Disconnected, 0 or an empty list.
NetClient* Client() {
    NetService* s = NetService::current();
    return s ? &s->client() : nullptr;
}

}  // namespace

// A behaviour receives callbacks only between its enabling and disabling. A subclass that
// overrides either method must call this one too, or it is not added to or removed from the list.
void NetworkBehaviour::OnEnable() { Network::AddCallbackTarget(this); }
void NetworkBehaviour::OnDisable() { Network::RemoveCallbackTarget(this); }

bool Network::Connect(std::string_view gameVersion) {
    NetService* s = Service("Connect");
    return s && s->Connect(gameVersion);
}
void Network::Disconnect() {
    if (NetClient* c = Client()) c->Disconnect();
}
ClientState Network::State() {
    NetClient* c = Client();
    return c ? c->state() : ClientState::Disconnected;
}
bool Network::IsConnected() {
    NetClient* c = Client();
    return c && c->connected();
}
// Goes by the presence of the room object, so a true result means CurrentRoom is not null at that
// moment.
bool Network::InRoom() {
    NetClient* c = Client();
    return c && c->room() != nullptr;
}
std::string Network::GameVersion() {
    NetClient* c = Client();
    return c ? c->gameVersion() : std::string();
}
std::string Network::NickName() {
    NetClient* c = Client();
    // While connected the client's own nick counts; otherwise the stored one, which the next
    // Connect will send.
    return c && c->connected() ? c->nick() : detail::registry().nickName;
}
void Network::SetNickName(std::string_view name) {
    // Stored even without a service or connection, since NetService::Connect reads the nickname
    // from the registry.
    detail::registry().nickName = std::string(name);
    if (NetClient* c = Client()) c->SetNick(name);
}
int Network::GetPing() {
    NetClient* c = Client();
    return c ? c->Ping() : 0;
}

bool Network::JoinRandomRoom() {
    NetService* s = Service("JoinRandomRoom");
    return s && s->client().JoinRandom();
}
bool Network::CreateRoom(const RoomOptions& options) {
    NetService* s = Service("CreateRoom");
    return s && s->client().CreateRoom(options.maxPlayers);
}
bool Network::LeaveRoom() {
    NetService* s = Service("LeaveRoom");
    return s && s->client().Leave();
}
Room* Network::CurrentRoom() {
    NetClient* c = Client();
    return c ? c->room() : nullptr;
}
Player* Network::LocalPlayer() {
    NetClient* c = Client();
    return c ? c->local() : nullptr;
}
Player* Network::MasterClient() {
    Room* r = CurrentRoom();
    // Null outside a room, and also when the master's actor number matches no player in it.
    return r ? r->GetPlayer(r->MasterClientId()) : nullptr;
}
bool Network::IsMasterClient() {
    Player* p = LocalPlayer();
    return p && p->IsMasterClient();
}
// The list is a copy, but the players belong to the client. A pointer kept after its player has
// left does not stay valid, so hold the actor number instead.
std::vector<Player*> Network::PlayerList() {
    Room* r = CurrentRoom();
    return r ? r->Players() : std::vector<Player*>{};
}
std::vector<Player*> Network::PlayerListOthers() {
    std::vector<Player*> out;
    for (Player* p : PlayerList())
        if (!p->IsLocal()) out.push_back(p);
    return out;
}

bool Network::RaiseEvent(uint8_t eventCode, const Values& content, const RaiseEventOptions& options, const SendOptions&) {
    NetService* s = Service("RaiseEvent");
    return s && s->client().RaiseEvent(eventCode, content, options.receivers);
}

// Keeps a copy under the template's name; registering the same name again replaces it for objects
// made from then on. Clients must use the same names, as only the name travels with a networked
// object.
void Network::RegisterTemplate(const engine::Template& t) { detail::registry().templates[t.name] = t; }
void Network::UnregisterTemplate(std::string_view templateName) {
    auto& templates = detail::registry().templates;
    // Objects already made from the template stay; later creations under this name fail with a
    // warning.
    if (auto it = templates.find(templateName); it != templates.end()) templates.erase(it);
}
engine::GameObject* Network::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation) {
    NetService* s = Service("Instantiate");
    return s ? s->Instantiate(templateName, position, rotation) : nullptr;
}
void Network::Destroy(engine::GameObject* networkedObject) {
    // Without a service the object is still destroyed, so game code can use the same call when
    // playing offline.
    if (NetService* s = NetService::current()) s->Destroy(networkedObject);
    else if (networkedObject) engine::Object::Destroy(networkedObject);
}

void Network::SetAutomaticallySyncScene(bool on) { detail::registry().automaticallySyncScene = on; }
bool Network::AutomaticallySyncScene() { return detail::registry().automaticallySyncScene; }
void Network::LoadLevel(std::string_view sceneName) {
    // With no service this is a plain scene load, without a warning.
    if (NetService* s = NetService::current()) s->LoadLevel(std::string(sceneName));
    else engine::SceneManager::LoadScene(sceneName);
}
void Network::LoadLevel(int buildIndex) {
    if (NetService* s = NetService::current()) s->LoadLevel(buildIndex);
    else engine::SceneManager::LoadScene(buildIndex);
}

void Network::AddCallbackTarget(NetworkCallbacks* target) {
    auto& list = detail::registry().callbacks;
    // Null is ignored and a target is listed once, so adding it twice does not make it hear each
    // message twice. Targets are stored as bare pointers and must be removed before they are
    // destroyed.
    if (target && std::find(list.begin(), list.end(), target) == list.end()) list.push_back(target);
}
void Network::RemoveCallbackTarget(NetworkCallbacks* target) { std::erase(detail::registry().callbacks, target); }

Player* NetworkView::Owner() const {
    NetClient* c = Client();
    // Looked up anew on each call, so the result becomes null once the owner has left the room.
    return c ? c->player(ownerActor_) : nullptr;
}

// A second handler under the same name replaces the first. The name must match the one the sender
// passes to RPC, as ViewAccess::Receive looks it up exactly.
void NetworkView::RegisterRpc(std::string methodName, RpcHandler handler) { rpcs_[std::move(methodName)] = std::move(handler); }

bool NetworkView::RPC(std::string_view methodName, RpcTarget target, const Values& args) const {
    NetClient* c = Client();
    // The id is held as an int; the cast restores the same 32 bits, even where an actor number
    // above 32767 makes it negative.
    return c && c->Rpc(static_cast<uint32_t>(viewId_), methodName, target, args);
}

NetworkView* NetworkView::Get(const engine::GameObject* obj) { return obj ? obj->GetComponent<NetworkView>() : nullptr; }

}  // namespace net
