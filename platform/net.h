#pragma once
// The room-based networking service the duel plays over.
//
// A client connects to the room server with a game version and the local player's name, is
// matched into a room (or creates one), and meets the room's other clients there through:
//   - actor numbers (1, 2, 3 ... in the order players entered; never reused in a room) and the
//     master client, always the player with the lowest actor number in the room;
//   - property tables, one for the room and one per player, of typed values (platform/net/values.h);
//   - raised events: a numeric code and a list of values;
//   - remote calls by name through a networked object (NetworkView);
//   - networked objects, created from a registered template on every client of the room;
//   - the room's scene, for synchronised scene loading.
//
// Order. The server applies a room's messages in one total order and relays each to every client
// of the room in that order, the sender's own copy included where the message goes to all. The
// game hears of them one at a time, in that order, on the main thread, in the input stage of each
// frame (before Update): property changes, events, remote calls, object creations and players
// entering and leaving. A handler sees every property as it stood at that point of the stream,
// never a later change applied ahead of it, except that this client's own writes are visible to
// it at once (see SetCustomProperties). Everything one client sends reaches the others in the
// order it was sent, so a networked object exists on every client before any later call its
// creator makes, and a property written before a remote call is seen by the call's receivers.
//
// Every message is delivered reliably; nothing is dropped or reordered while connected.
//
// Handles. A Player* or Room* stays valid while the local client is in that room and, for a
// player, until that player leaves (OnPlayerLeftRoom is its last appearance). Keep actor numbers
// where a handle must outlive that.
//
// Without a networking backend (a test or build that installs none) every operation fails: the
// calls that ask the server for something return false and log why, the queries read as not
// connected and not in a room.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/net/values.h"

namespace net {

using engine::Quaternion;
using engine::Vector3;

class Player;
class Room;
class NetworkView;
class NetClient;  // the backend's connection (runtime)

// Who receives a raised event or a remote call. All includes the sender: its copy comes back
// through the server in the room's order, like everyone else's.
enum class ReceiverGroup { All, Others };
using RpcTarget = ReceiverGroup;

struct RoomOptions {
    int maxPlayers = 4;  // 1..16; the room takes no one else once it holds this many
};

struct RaiseEventOptions {
    ReceiverGroup receivers = ReceiverGroup::Others;
};

struct SendOptions {
    // Every message travels reliably and in order whatever this says; kept so that a call can
    // state what it relies on.
    bool reliable = true;
};

enum class ClientState {
    Disconnected,  // not connected (the start, after Disconnect, after a lost connection)
    Connecting,    // Connect asked for; OnConnectedToServer or OnDisconnected follows
    Connected,     // connected, in no room: ready for JoinRandomRoom and CreateRoom
    Joining,       // JoinRandomRoom or CreateRoom asked for (also while following a redirect)
    InRoom,        // in a room
    Leaving,       // LeaveRoom asked for; OnLeftRoom follows
};

// What the game hears from the service. Register a target with Network::AddCallbackTarget, or
// derive a component from NetworkBehaviour, which registers itself while enabled. Targets are
// called in the order they were added; a target added during a callback hears from the next
// message on, a target removed during one is not called again. Every callback runs on the main
// thread in the frame's input stage.
class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;

    // Connect has succeeded: the client may now join or create a room.
    virtual void OnConnectedToServer() {}
    // The connection is gone (lost, refused or ended by Disconnect), with the reason in words,
    // e.g. "server shutting down", "protocol version mismatch", "no answer from 127.0.0.1:5056".
    // If the client was in a room, OnLeftRoom is not called: the room is simply gone.
    virtual void OnDisconnected(const std::string& /*cause*/) {}

    // JoinRandomRoom found no open room of this game version (the caller may create one).
    virtual void OnJoinRandomFailed(const std::string& /*message*/) {}
    // CreateRoom could not make a room (server full, bad options).
    virtual void OnCreateRoomFailed(const std::string& /*message*/) {}
    // The local client has entered a room (created or joined). Network::CurrentRoom(),
    // LocalPlayer() and the room's players and properties are all in place. The room's networked
    // objects reach a joining client after this, as the room's later messages do.
    virtual void OnJoinedRoom() {}
    // LeaveRoom has completed. The room's networked objects have already been destroyed on this
    // client (also those kept across scene loads).
    virtual void OnLeftRoom() {}

    // Another player entered the room (its properties as it brought them).
    virtual void OnPlayerEnteredRoom(Player& /*newPlayer*/) {}
    // Another player left or lost its connection; its networked objects are already destroyed
    // and, if it was the master client, the master client has already passed on (so
    // Network::IsMasterClient() tells whether this client is the master from now on).
    // OnMasterClientSwitched follows in that case.
    virtual void OnPlayerLeftRoom(Player& /*otherPlayer*/) {}
    // The master client left and `newMasterClient` (the lowest actor number left) took over.
    virtual void OnMasterClientSwitched(Player& /*newMasterClient*/) {}

    // Room properties changed: only the keys written, with their new values.
    virtual void OnRoomPropertiesUpdate(const Table& /*changed*/) {}
    // A player's properties changed: only the keys written, with their new values.
    virtual void OnPlayerPropertiesUpdate(Player& /*target*/, const Table& /*changed*/) {}

    // A raised event arrived. `senderActor` is the actor number of the client that raised it.
    virtual void OnEvent(uint8_t /*eventCode*/, const Values& /*content*/, int /*senderActor*/) {}
};

// A component that hears the service while it is enabled. A derived OnEnable or OnDisable must
// call this class's own.
class NetworkBehaviour : public engine::Component, public NetworkCallbacks {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// A player in the current room, as this client sees it.
class Player {
public:
    int ActorNumber() const { return actorNumber_; }
    // The display name, as the server cleaned it (no control characters, at most 24 characters;
    // "Guest" when nothing is left).
    const std::string& NickName() const { return nickName_; }
    bool IsLocal() const { return isLocal_; }
    bool IsMasterClient() const;

    // The player's table as this client sees it now: every change that has reached this client
    // in the room's order, with this client's own writes laid over it at once.
    const Table& CustomProperties() const { return visible_; }

    // Writes the given keys into this player's table on every client of the room; other keys
    // stay. The writer sees its values at once; the others get OnPlayerPropertiesUpdate in the
    // room's order, and so does the writer when the server has applied the write (its echo never
    // undoes a later write of its own). Returns false (and sends nothing) when not in a room or
    // when `changes` is empty or too large.
    //
    // A client may write its own table freely. On another player's table the server accepts only
    // what the duel's own steps write there: "Active" as 0 or 1, "Score" as 0, and "RoundWins"
    // unchanged (its current value). Any other write to another player's table is refused as a
    // whole, the server logs why, and the writer's view of those keys goes back to what the
    // server holds (with OnPlayerPropertiesUpdate for them).
    bool SetCustomProperties(const Table& changes) const;

    // The next player in the room after this one by actor number, wrapping around to the lowest;
    // itself when alone.
    Player* GetNext() const;

private:
    friend struct PlayerAccess;
    NetClient* client_ = nullptr;
    int actorNumber_ = 0;
    std::string nickName_;
    bool isLocal_ = false;
    Table visible_;
};

// The room the local client is in.
class Room {
public:
    // The room's id, given by the server (rooms are created without a name).
    const std::string& Name() const { return name_; }
    int PlayerCount() const { return static_cast<int>(players_.size()); }
    int MaxPlayers() const { return maxPlayers_; }
    int MasterClientId() const { return masterClientId_; }
    // The players by actor number, lowest first.
    const std::vector<Player*>& Players() const { return players_; }
    Player* GetPlayer(int actorNumber) const;

    // The room's table, seen as a player's is (see Player::CustomProperties).
    const Table& CustomProperties() const { return visible_; }
    // Writes the given keys into the room's table on every client, as Player::SetCustomProperties
    // does for a player's; any client may write any room key.
    bool SetCustomProperties(const Table& changes) const;

private:
    friend struct RoomAccess;
    NetClient* client_ = nullptr;
    std::string name_;
    int maxPlayers_ = 0;
    int masterClientId_ = 0;
    std::vector<Player*> players_;
    Table visible_;
};

class Network {
public:
    // --- connection -------------------------------------------------------------------------
    // Connects to the configured room server (the player setting "duelServer", "host:port";
    // the loopback default 127.0.0.1:7770 when unset) with this game version and the current
    // NickName(). When the address is the loopback default and no server runs there, the game
    // starts one inside its own process first, so that two games on one machine meet with no
    // set-up. Returns false
    // when a connection is already made or under way. Then OnConnectedToServer, or
    // OnDisconnected with the reason (refused, no answer within a few seconds).
    static bool Connect(std::string_view gameVersion);
    // Ends the connection (leaving the room without OnLeftRoom); OnDisconnected follows.
    static void Disconnect();
    static ClientState State();
    // Connected to a server (also while in a room).
    static bool IsConnected();
    static bool InRoom();
    // The game version given to Connect.
    static std::string GameVersion();

    // The local player's display name, sent with Connect and, when changed while connected, to
    // the room server (the others see the new name). The server cleans it (see Player::NickName).
    static std::string NickName();
    static void SetNickName(std::string_view name);

    // The round-trip delay to the server in milliseconds (0 when not connected).
    static int GetPing();

    // --- matchmaking ------------------------------------------------------------------------
    // Enters a random open room of this game version on any of the linked servers (the client
    // follows a hand-over to another server without the game noticing). Then OnJoinedRoom, or
    // OnJoinRandomFailed when no room of this version has a free seat. False (nothing sent)
    // unless State() is Connected.
    static bool JoinRandomRoom();
    // Creates a room without a name and enters it as its first player (its master client).
    // Then OnJoinedRoom or OnCreateRoomFailed. False (nothing sent) unless State() is Connected.
    static bool CreateRoom(const RoomOptions& options = {});
    // Leaves the room; then OnLeftRoom. The other clients see OnPlayerLeftRoom and, when this
    // was the master client, the hand-over. False when not in a room.
    static bool LeaveRoom();

    static Room* CurrentRoom();      // nullptr outside a room
    static Player* LocalPlayer();    // nullptr outside a room
    static Player* MasterClient();   // nullptr outside a room
    static bool IsMasterClient();    // false outside a room
    // The room's players by actor number, and the others only.
    static std::vector<Player*> PlayerList();
    static std::vector<Player*> PlayerListOthers();

    // --- raised events ----------------------------------------------------------------------
    // Sends an event with a numeric code and content to the room's clients; receivers get
    // OnEvent in the room's order. False (nothing sent) when not in a room or the content is
    // too large.
    static bool RaiseEvent(uint8_t eventCode, const Values& content, const RaiseEventOptions& options = {},
                           const SendOptions& sendOptions = {});

    // --- networked objects ------------------------------------------------------------------
    // Registers a template that networked objects can be created from, under its name. Keep the
    // same templates registered on every client (a creation naming a template this client does
    // not know is logged and skipped, and so are remote calls to it). Registered until replaced
    // or removed; scene loads leave them.
    static void RegisterTemplate(const engine::Template& t);
    static void UnregisterTemplate(std::string_view templateName);

    // Creates an object from a registered template on every client of the room, owned by the
    // local player. Here it exists at once (returned); the other clients create it in the room's
    // order, and clients that join later find it there. Every copy carries a NetworkView (its
    // first component, in place before the template's own components wake, so Awake can ask
    // IsMine()) and the same name on every client: the template's name, a space and the view id,
    // e.g. "Arrow 65537". The object lives until its owner leaves the room, Network::Destroy
    // removes it, or the local client leaves the room; a scene load destroys the local copy
    // unless it is kept across loads. Returns nullptr (logged) when not in a room or the template
    // is not registered.
    static engine::GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation);
    // Removes a networked object owned by the local player on every client (and for later
    // joiners). Another player's object is only destroyed here, with a warning.
    static void Destroy(engine::GameObject* networkedObject);

    // --- scenes ------------------------------------------------------------------------------
    // With this on, a client follows the room's scene: a client entering a room whose master
    // has loaded a scene through LoadLevel loads it too, and everyone in the room follows the
    // master's later LoadLevel calls. While such a load is pending, the room's messages wait, so
    // that objects and calls arrive in the loaded scene. Off by default.
    static void SetAutomaticallySyncScene(bool on);
    static bool AutomaticallySyncScene();
    // Loads a scene by name or build index. The master client of a room (with synchronised
    // loading on) also makes it the room's scene for everyone; anywhere else it is a plain load.
    static void LoadLevel(std::string_view sceneName);
    static void LoadLevel(int buildIndex);

    // --- callbacks ---------------------------------------------------------------------------
    static void AddCallbackTarget(NetworkCallbacks* target);
    static void RemoveCallbackTarget(NetworkCallbacks* target);
};

// The networked identity of an object made by Network::Instantiate, and its remote calls.
class NetworkView : public engine::Component {
public:
    using RpcHandler = std::function<void(const Values& args)>;

    // The object's id, the same on every client.
    int ViewID() const { return viewId_; }
    int OwnerActorNr() const { return ownerActor_; }
    // The owner, nullptr once it has left.
    Player* Owner() const;
    // Created by the local player.
    bool IsMine() const { return isMine_; }
    const std::string& TemplateName() const { return templateName_; }

    // Names a method that remote calls through this object can reach on this client. Register in
    // Awake so no call finds the name missing; a second registration of a name replaces the
    // first. A call to a name not registered here is logged and dropped.
    void RegisterRpc(std::string methodName, RpcHandler handler);

    // Calls `methodName` with `args` on this object's copy on the target clients, in the room's
    // order (RpcTarget::All: the caller's own copy runs when its message comes back from the
    // server, not at once). Any client may call through any networked object. False (nothing
    // sent) when not in a room or the arguments are too large.
    bool RPC(std::string_view methodName, RpcTarget target, const Values& args = {}) const;

    // The view on an object, or nullptr when it is not networked.
    static NetworkView* Get(const engine::GameObject* obj);

private:
    friend struct ViewAccess;
    int viewId_ = 0;
    int ownerActor_ = 0;
    bool isMine_ = false;
    std::string templateName_;
    std::unordered_map<std::string, RpcHandler> rpcs_;
};

}  // namespace net
