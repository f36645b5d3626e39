// The service as the game sees it (platform/net.h) in the real engine, against a real server and
// an opponent client: callbacks in order, networked objects from templates, remote calls by name,
// the room's scene, and the loopback server the game hosts itself.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "platform/net.h"
#include "runtime/net/net_service.h"
#include "tests/support/harness.h"

namespace {
using namespace nettest;
using net::Network;

// Records what the game hears, with the room's "Turns" as it stood at each callback.
struct Listener : net::NetworkCallbacks {
    // Entries stay for the whole test unless it clears them, so a wait for a text that was already
    // heard ends at once.
    std::vector<std::string> heard;
    // With "Turns" at 2 a note reads "room props 2 @2". Without a room, or without "Turns" in its
    // table, there is no suffix.
    void Note(const std::string& what) {
        const net::Room* r = Network::CurrentRoom();
        heard.push_back(what + (r && r->CustomProperties().Has("Turns")
                                    ? " @" + std::to_string(r->CustomProperties().GetInt("Turns"))
                                    : ""));
    }
    void OnConnectedToServer() override { Note("connected"); }
    void OnDisconnected(const std::string& cause) override { Note("disconnected: " + cause); }
    void OnJoinRandomFailed(const std::string&) override { Note("join failed"); }
    void OnJoinedRoom() override { Note("joined"); }
    void OnLeftRoom() override { Note("left"); }
    void OnPlayerEnteredRoom(net::Player& p) override { Note("entered " + p.NickName()); }
    // Asking for the master inside the callback records whether the game already holds that role
    // when it hears of the departure.
    void OnPlayerLeftRoom(net::Player& p) override {
        Note("left room " + std::to_string(p.ActorNumber()) + (Network::IsMasterClient() ? " (now master)" : ""));
    }
    void OnMasterClientSwitched(net::Player& p) override { Note("master " + std::to_string(p.ActorNumber())); }
    // The number comes from the changed entries and the suffix from the room's table, so "room
    // props 1 @2" would reveal a callback that ran against a later state.
    void OnRoomPropertiesUpdate(const net::Table& changed) override {
        Note("room props " + std::to_string(changed.GetInt("Turns")));
    }
    void OnEvent(uint8_t code, const net::Values&, int sender) override {
        Note("event " + std::to_string(code) + " from " + std::to_string(sender));
    }
    // Matches the whole note, suffix included.
    bool Heard(const std::string& what) const { return std::find(heard.begin(), heard.end(), what) != heard.end(); }
};

// A player template whose components ask their view in Awake, and take one remote call.
struct PlayerProbe : engine::Component {
    bool mineAtAwake = false;
    std::vector<std::string> calls;
    // The view has to be on the object before this component wakes. Registering here means the
    // handler is in place before a remote call can be delivered to the object.
    void Awake() override {
        net::NetworkView* view = net::NetworkView::Get(gameObject());
        mineAtAwake = view && view->IsMine();
        // Needs a current room and at least one argument. "Arrow 9" arriving while "Turns" is 4 is
        // kept as "Arrow 9 @4".
        view->RegisterRpc("ArrowRelease", [this](const net::Values& args) {
            const net::Room* r = Network::CurrentRoom();
            calls.push_back(args.at(0).AsString() + " @" + std::to_string(r->CustomProperties().GetInt("Turns")));
        });
    }
};

net::NetServiceOptions At(int port) {
    net::NetServiceOptions o;
    o.address = "127.0.0.1:" + std::to_string(port);
    return o;
}

// Each test makes its NetService as a local variable, after SetUp has filled the static Network
// settings. The service is therefore gone before TearDown runs and before the harness whose engine
// it was given.
class GameClient : public testing::Test {
protected:
    void SetUp() override {
        h.RegisterScene(0, "Menu", [] {});
        h.RegisterScene(1, "Duel", [] { engine::GameObject::Create("Arena"); });
        ASSERT_TRUE(h.LoadScene(0));
        Network::AddCallbackTarget(&listener);
        Network::RegisterTemplate({"DuelPlayer", [](engine::GameObject& root) { root.AddComponent<PlayerProbe>(); }});
        Network::SetNickName("Robin");
    }
    // Network's settings are static and would carry over into the next test. The listener must be
    // taken out here because it is a member of the fixture and dies right after.
    void TearDown() override {
        Network::RemoveCallbackTarget(&listener);
        Network::UnregisterTemplate("DuelPlayer");
        Network::SetAutomaticallySyncScene(false);
    }
    // Runs the game's frames (and the opponent's) until `done`.
    bool Play(const std::function<bool()>& done, double seconds = 5) {
        // Each pass runs one frame of the game and then one pump of the opponent, so neither side
        // stalls while the test waits for the other.
        return Until([&] { h.Step(); opponent.Pump(); }, done, seconds);
    }
    // A true result from Connect is not yet a connection, which is why the callback is awaited and
    // the state checked afterwards. A "connected" left over from an earlier service would end the
    // wait too early.
    bool ConnectGame(net::NetService& service) {
        return Network::Connect("1") && Play([&] { return listener.Heard("connected"); }) &&
               service.client().state() == net::ClientState::Connected;
    }

    // Members are destroyed in reverse order: the opponent goes before the server it talks to, and
    // the harness goes last.
    testing_support::Harness h;
    Listener listener;
    TestServer server;
    TestClient opponent;
};

TEST_F(GameClient, MeetsAnOpponentAndHearsTheRoomInItsOrder) {
    net::NetService service(h.engine(), At(server.port()));
    ASSERT_TRUE(ConnectGame(service));
    // The server has no rooms yet, so the random join is accepted as a request and then answered
    // with a failure.
    ASSERT_TRUE(Network::JoinRandomRoom());
    ASSERT_TRUE(Play([&] { return listener.Heard("join failed"); }));
    // Making the room gives the game actor number 1 and the master's role. The opponent becomes
    // actor 2, the number in the notes below.
    ASSERT_TRUE(Network::CreateRoom({2}));
    ASSERT_TRUE(Play([&] { return listener.Heard("joined"); }));
    EXPECT_TRUE(Network::IsMasterClient());
    EXPECT_EQ(Network::LocalPlayer()->NickName(), "Robin");

    ASSERT_TRUE(opponent.Connect(server.port(), "1", "Marian"));
    ASSERT_TRUE(opponent.JoinOrCreate(2));
    ASSERT_TRUE(Play([&] { return listener.Heard("entered Marian"); }));
    EXPECT_EQ(Network::PlayerListOthers().at(0)->NickName(), "Marian");

    // The opponent writes, raises, writes: each callback sees the room as it stood then.
    ASSERT_TRUE(opponent.net.WriteRoom({{"Turns", 1}}));
    ASSERT_TRUE(opponent.net.RaiseEvent(11, {}, net::ReceiverGroup::All));
    ASSERT_TRUE(opponent.net.WriteRoom({{"Turns", 2}}));
    // Waiting for the last of the three messages is enough: as they are heard in order, the two
    // earlier notes must be there by now.
    ASSERT_TRUE(Play([&] { return listener.Heard("room props 2 @2"); }));
    EXPECT_TRUE(listener.Heard("room props 1 @1"));
    // "Turns" was already sent as 2 when this event was awaited, yet the event must still see 1.
    EXPECT_TRUE(listener.Heard("event 11 from 2 @1"));
    // The game's own write shows at once, before any frame.
    ASSERT_TRUE(Network::CurrentRoom()->SetCustomProperties({{"Turns", 3}}));
    EXPECT_EQ(Network::CurrentRoom()->CustomProperties().GetInt("Turns"), 3);

    // The opponent leaves: the game is master (it was already) and hears it.
    ASSERT_TRUE(opponent.net.Leave());
    ASSERT_TRUE(Play([&] { return listener.Heard("left room 2 (now master) @3"); }));
    ASSERT_TRUE(Network::LeaveRoom());
    // The note must be exactly "left". "Turns" was 3 a moment ago, so a missing suffix shows that
    // the room is already gone when the callback runs.
    ASSERT_TRUE(Play([&] { return listener.Heard("left"); }));
    EXPECT_FALSE(Network::InRoom());
    EXPECT_EQ(Network::State(), net::ClientState::Connected);
}

// The roles are swapped here: the opponent makes the room and is actor 1 and master, while the
// game joins as actor 2.
TEST_F(GameClient, NetworkedObjectsAndRemoteCallsReachTheGameInOrder) {
    net::NetService service(h.engine(), At(server.port()));
    ASSERT_TRUE(opponent.Connect(server.port()));
    ASSERT_TRUE(opponent.JoinOrCreate(2));
    ASSERT_TRUE(ConnectGame(service));
    ASSERT_TRUE(Network::JoinRandomRoom());
    ASSERT_TRUE(Play([&] { return listener.Heard("joined"); }));
    EXPECT_FALSE(Network::IsMasterClient());

    // The game's own object: there at once, its own, and named the same for the opponent.
    engine::GameObject* mine = Network::Instantiate("DuelPlayer", {1, 0, 0}, {});
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->GetComponent<PlayerProbe>()->mineAtAwake);
    // This order is what lets PlayerProbe find its view in Awake.
    EXPECT_EQ(mine->components().front().get(), net::NetworkView::Get(mine)) << "the view comes first";
    ASSERT_TRUE(opponent.WaitForKind(Kind::Created));
    const net::Incoming* created = opponent.Last(Kind::Created);
    // An object is named after its template and view id, which is how the opponent's copy is found
    // further down.
    EXPECT_EQ(mine->name, "DuelPlayer " + std::to_string(created->viewId));
    EXPECT_EQ(created->position, (net::Vector3{1, 0, 0}));

    // The opponent's object, then a property, then a call through the object.
    const uint32_t theirs = opponent.net.Instantiate("DuelPlayer", {-1, 0, 0}, {});
    ASSERT_TRUE(opponent.net.WriteRoom({{"Turns", 4}}));
    // Sent after the write, so the handler has to read 4.
    ASSERT_TRUE(opponent.net.Rpc(theirs, "ArrowRelease", net::ReceiverGroup::All, {"Arrow 9"}));
    // No handler is registered under this name. The call must neither end the connection nor add
    // to the recorded calls.
    ASSERT_TRUE(opponent.net.Rpc(theirs, "NoSuchCall", net::ReceiverGroup::All, {}));
    engine::GameObject* copy = nullptr;
    // The copy is looked up anew on each pass because it does not exist until the opponent's
    // message has been applied.
    ASSERT_TRUE(Play([&] {
        copy = engine::GameObject::Find("DuelPlayer " + std::to_string(theirs));
        return copy && !copy->GetComponent<PlayerProbe>()->calls.empty();
    }));
    EXPECT_FALSE(copy->GetComponent<PlayerProbe>()->mineAtAwake);
    EXPECT_EQ(net::NetworkView::Get(copy)->OwnerActorNr(), 1);
    EXPECT_EQ(net::NetworkView::Get(copy)->Owner()->ActorNumber(), 1);
    EXPECT_EQ(copy->GetComponent<PlayerProbe>()->calls, (std::vector<std::string>{"Arrow 9 @4"}));
    EXPECT_EQ(copy->transform().position(), (engine::Vector3{-1, 0, 0}));

    // A call the game sends to all comes back to its own copy through the server.
    ASSERT_TRUE(net::NetworkView::Get(mine)->RPC("ArrowRelease", net::RpcTarget::All, {"Arrow 1"}));
    // A call to all takes the way through the server even for the sender, so its handler does not
    // run inside RPC.
    EXPECT_TRUE(mine->GetComponent<PlayerProbe>()->calls.empty()) << "not at once";
    ASSERT_TRUE(Play([&] { return !mine->GetComponent<PlayerProbe>()->calls.empty(); }));
    ASSERT_TRUE(opponent.WaitForKind(Kind::Rpc));

    // Objects leave with their owner.
    const engine::Ref<engine::GameObject> copyRef(copy);
    ASSERT_TRUE(opponent.net.Leave());
    ASSERT_TRUE(Play([&] { return !copyRef; }));
    EXPECT_NE(engine::GameObject::Find(mine->name), nullptr);
}

TEST_F(GameClient, AJoinerLoadsTheRoomsSceneBeforeItsObjectsArrive) {
    Network::SetAutomaticallySyncScene(true);
    net::NetService service(h.engine(), At(server.port()));
    ASSERT_TRUE(opponent.Connect(server.port()));
    ASSERT_TRUE(opponent.JoinOrCreate(2));
    // The scene and the object are both set before the game joins, so it learns of both on joining
    // and has to load the scene first. An object made before the load would be destroyed with the
    // old scene.
    ASSERT_TRUE(opponent.net.SetScene("Duel"));
    const uint32_t theirs = opponent.net.Instantiate("DuelPlayer", {-1, 0, 0}, {});
    ASSERT_TRUE(ConnectGame(service));
    ASSERT_TRUE(Network::JoinRandomRoom());
    ASSERT_TRUE(Play([&] { return engine::GameObject::Find("DuelPlayer " + std::to_string(theirs)) != nullptr; }));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Duel");
    EXPECT_NE(engine::GameObject::Find("Arena"), nullptr);
    // Extra frames give a late scene load the chance to destroy the object, which the next line
    // would notice.
    h.Step(3);
    EXPECT_NE(engine::GameObject::Find("DuelPlayer " + std::to_string(theirs)), nullptr) << "not lost to the load";

    // Leaving removes the room's objects, even those kept across loads.
    engine::GameObject* mine = Network::Instantiate("DuelPlayer", {1, 0, 0}, {});
    // A scene load would now spare this object, so its disappearance can only come from leaving
    // the room.
    engine::Object::DontDestroyOnLoad(mine);
    const engine::Ref<engine::GameObject> mineRef(mine);
    ASSERT_TRUE(Network::LeaveRoom());
    ASSERT_TRUE(Play([&] { return listener.Heard("left"); }));
    h.Step();
    EXPECT_FALSE(mineRef);
    // Outside a room LoadLevel still loads the scene for the game itself.
    Network::LoadLevel("Menu");
    h.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(GameClient, TheMastersLoadLevelTakesTheRoomAlong) {
    Network::SetAutomaticallySyncScene(true);
    net::NetService service(h.engine(), At(server.port()));
    ASSERT_TRUE(ConnectGame(service));
    ASSERT_TRUE(Network::CreateRoom({2}));
    ASSERT_TRUE(Play([&] { return listener.Heard("joined"); }));
    // The scene is given by its index here, yet the opponent below reads it by its registered
    // name, "Duel".
    Network::LoadLevel(1);
    ASSERT_TRUE(Play([&] { return engine::SceneManager::GetActiveScene().name == "Duel"; }));
    // The opponent joins only after the load, so it has to get the scene from the room's state and
    // not from a message sent at the time.
    ASSERT_TRUE(opponent.Connect(server.port()));
    ASSERT_TRUE(opponent.JoinOrCreate(2));
    EXPECT_EQ(opponent.net.roomScene(), "Duel");
}

TEST_F(GameClient, HostsTheLoopbackServerWhenNoneRunsAndUsesOneThatDoes) {
    // Declared ahead of the services because the start callback refers to it. It also keeps
    // running when the first service ends, until Stop is called.
    duelserver::ServerThread hosted;
    net::NetServiceOptions options;
    // The port was closed again after it was picked, so nobody answers there and the service has
    // to start a server.
    options.defaultPort = FreeUdpPort();
    options.startLocalServer = [&](int port) {
        duelserver::ServerConfig c;
        c.port = port;
        c.log = [](const std::string&) {};
        std::string error;
        return hosted.Start(c, error);
    };
    {
        net::NetService service(h.engine(), options);
        ASSERT_TRUE(ConnectGame(service));
        EXPECT_TRUE(service.hostsLocalServer());
        ASSERT_TRUE(opponent.Connect(options.defaultPort)) << "another game on this machine finds it";
    }
    // Without this stop, the final check that `hosted` is not running would see the server of the
    // first half.
    hosted.Stop();
    // ConnectGame waits for "connected", and the note from the first service would satisfy it at
    // once.
    listener.heard.clear();
    // Something already answers on the default port: the game uses it and hosts nothing.
    options.defaultPort = server.port();
    net::NetService service(h.engine(), options);
    ASSERT_TRUE(ConnectGame(service));
    EXPECT_FALSE(service.hostsLocalServer());
    EXPECT_FALSE(hosted.running());
}

TEST_F(GameClient, NoAnswerIsReportedAsALostConnection) {
    net::NetServiceOptions options;
    options.address = "127.0.0.1:" + std::to_string(FreeUdpPort());
    // Well below the 5 seconds Play waits, so the timeout is reported before the test gives up.
    options.connectTimeoutSeconds = 0.5;
    net::NetService service(h.engine(), options);
    ASSERT_TRUE(Network::Connect("1"));
    ASSERT_TRUE(Play([&] { return !listener.heard.empty(); }));
    // Being the first note, it also shows that the game was never told it had connected.
    EXPECT_EQ(listener.heard.front(), "disconnected: no answer from " + options.address);
    EXPECT_EQ(Network::State(), net::ClientState::Disconnected);
}

TEST_F(GameClient, ThePingIsTheNetworksNotTheFrameRates) {
    net::NetService service(h.engine(), At(server.port()));
    ASSERT_TRUE(ConnectGame(service));
    // Slow frames, 100 ms apart: ENet's pings and the server's acknowledgements come and go
    // between them. Each second of them gives the round-trip estimate a few samples.
    int worst = 0;
    // Thirty frames of 100 ms take about 3 seconds. The first ten are left out of the maximum so
    // that the estimate can settle.
    for (int frame = 0; frame < 30; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        h.Step();
        if (frame >= 10) worst = std::max(worst, Network::GetPing());
    }
    EXPECT_GT(Network::GetPing(), 0);
    // The limit lies far below the 100 ms between frames. A ping that counted the wait for the
    // next frame would come out near the frame time and fail here.
    EXPECT_LT(worst, 25) << "loopback with a server that answers within its 1 ms pass";
}

// No NetService is made in this test, so each call has to answer with its empty result: false,
// null or 0.
TEST(NoService, EveryOperationFailsQuietly) {
    testing_support::Harness h;
    EXPECT_FALSE(Network::Connect("1"));
    EXPECT_FALSE(Network::IsConnected());
    EXPECT_FALSE(Network::JoinRandomRoom());
    EXPECT_EQ(Network::CurrentRoom(), nullptr);
    EXPECT_EQ(Network::Instantiate("DuelPlayer", {}, {}), nullptr);
    EXPECT_EQ(Network::GetPing(), 0);
}

}  // namespace
