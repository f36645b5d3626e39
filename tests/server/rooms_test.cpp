// Meeting in rooms, the master client, and the room's one order, against a real server.
#include <gtest/gtest.h>

#include "net_fixture.h"

namespace {
using namespace nettest;

// Each test builds its own TestServer, connects clients to its port and moves them through
// joining, sending and leaving. JoinOrCreate first asks for any open room and opens a new one when
// that fails, so the order of the calls decides who shares a room, who gets which actor number and
// who is master. News about other players arrives as messages, which a client collects in seen
// while it waits. A test therefore waits for the message that proves a step before it checks the
// state which that step changes.
TEST(Rooms, TwoClientsMeetInOneRoom) {
    TestServer server;
    TestClient a, b;
    ASSERT_TRUE(a.Connect(server.port(), "1", "Ann"));
    ASSERT_TRUE(b.Connect(server.port(), "1", "Bob"));
    ASSERT_TRUE(a.JoinOrCreate(2));
    EXPECT_EQ(a.Count(Kind::JoinRandomFailed), 1) << "no room existed, so the first player created one";
    ASSERT_TRUE(b.JoinOrCreate(2));
    EXPECT_EQ(b.Count(Kind::JoinRandomFailed), 0);
    EXPECT_EQ(a.RoomName(), b.RoomName());
    // b's finished join does not tell when a hears of it, so a waits for PlayerEntered before its
    // player count is read.
    ASSERT_TRUE(a.WaitForKind(Kind::PlayerEntered));
    EXPECT_EQ(a.net.room()->PlayerCount(), 2);
    EXPECT_EQ(b.net.room()->PlayerCount(), 2);
    EXPECT_EQ(a.net.local()->ActorNumber(), 1);
    EXPECT_EQ(b.net.local()->ActorNumber(), 2);
    EXPECT_TRUE(a.net.local()->IsMasterClient());
    EXPECT_FALSE(b.net.local()->IsMasterClient());
    EXPECT_EQ(b.net.player(1)->NickName(), "Ann");
    EXPECT_EQ(a.net.local()->GetNext()->NickName(), "Bob");
    EXPECT_EQ(b.net.local()->GetNext()->NickName(), "Ann") << "the next player wraps around";
    EXPECT_TRUE(server.LogContains("player Bob joined room " + a.RoomName() + " as actor 2"));
}

// One row holds the limit passed to JoinOrCreate and whether the third client should land with the
// first two. With a limit of 2 the room is full, so the third sits alone and counts 1; with 4
// there is space and it counts 3.
struct LimitCase {
    int maxPlayers;
    bool thirdJoinsTheFirstRoom;
};
class PlayerLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(PlayerLimit, DecidesWhereAThirdPlayerGoes) {
    TestServer server;
    TestClient c[3];
    // Each client finishes joining before the next one connects, so the third always meets a room
    // that already holds two.
    for (auto& x : c) {
        ASSERT_TRUE(x.Connect(server.port()));
        ASSERT_TRUE(x.JoinOrCreate(GetParam().maxPlayers));
    }
    EXPECT_EQ(c[0].RoomName(), c[1].RoomName());
    EXPECT_EQ(c[2].RoomName() == c[0].RoomName(), GetParam().thirdJoinsTheFirstRoom);
    EXPECT_EQ(c[2].net.room()->PlayerCount(), GetParam().thirdJoinsTheFirstRoom ? 3 : 1);
}
INSTANTIATE_TEST_SUITE_P(Limits, PlayerLimit, testing::Values(LimitCase{2, false}, LimitCase{4, true}));

// Both rooms would have a free place, so only the version strings "1" and "2" can keep the clients
// apart. The failed random join shows that the second client did ask for a room and was offered
// none.
TEST(Rooms, OnlyTheSameGameVersionMeets) {
    TestServer server;
    TestClient one, two;
    ASSERT_TRUE(one.Connect(server.port(), "1"));
    ASSERT_TRUE(two.Connect(server.port(), "2"));
    ASSERT_TRUE(one.JoinOrCreate(2));
    ASSERT_TRUE(two.JoinOrCreate(2));
    EXPECT_NE(one.RoomName(), two.RoomName());
    EXPECT_EQ(two.Count(Kind::JoinRandomFailed), 1);
}

// Join order gives actors 1, 2 and 3. Actor 1 leaves and 2 becomes master, then 2 drops its
// connection and 3 takes over, so the role passes to the lowest number still present.
TEST(Rooms, TheMasterHandsOverWhenItLeaves) {
    TestServer server;
    TestClient c[3];
    for (auto& x : c) {
        ASSERT_TRUE(x.Connect(server.port()));
        ASSERT_TRUE(x.JoinOrCreate(4));
    }
    ASSERT_TRUE(c[0].net.local()->IsMasterClient());
    ASSERT_TRUE(c[0].net.Leave());
    ASSERT_TRUE(c[0].WaitForKind(Kind::Left));
    // Leaving gives up the room but not the connection: room() turns null while the state goes
    // back to Connected.
    EXPECT_EQ(c[0].net.room(), nullptr);
    EXPECT_EQ(c[0].net.state(), net::ClientState::Connected);
    for (TestClient* x : {&c[1], &c[2]}) {
        ASSERT_TRUE(x->WaitForKind(Kind::PlayerLeft));
        const net::Incoming* left = x->Last(Kind::PlayerLeft);
        EXPECT_EQ(left->actor, 1);
        EXPECT_EQ(left->masterBefore, 1);
        EXPECT_EQ(left->masterAfter, 2);
        EXPECT_EQ(x->net.room()->MasterClientId(), 2);
        EXPECT_EQ(x->net.room()->PlayerCount(), 2);
    }
    EXPECT_TRUE(c[1].net.local()->IsMasterClient());
    EXPECT_FALSE(c[2].net.local()->IsMasterClient());
    // A lost connection hands over the same way.
    c[1].net.Disconnect();
    // The third client already holds one PlayerLeft from the first departure, so a wait for a
    // single one would end at once. The count of 2 marks the second departure.
    ASSERT_TRUE(c[2].WaitFor([&] { return c[2].Count(Kind::PlayerLeft) == 2; }));
    EXPECT_TRUE(c[2].net.local()->IsMasterClient());
}

// Everything one client sends reaches every client, itself included, in the order it was sent,
// and each message is applied before the next is seen.
TEST(Rooms, WritesEventsAndCallsArriveInSendOrderOnBothClients) {
    TestServer server;
    TestClient a, b;
    ASSERT_TRUE(a.Connect(server.port()));
    ASSERT_TRUE(b.Connect(server.port()));
    ASSERT_TRUE(a.JoinOrCreate(2));
    ASSERT_TRUE(b.JoinOrCreate(2));
    ASSERT_TRUE(a.WaitForKind(Kind::PlayerEntered));
    const uint32_t arrow = a.net.Instantiate("Arrow", {0, 1, 2}, {});
    ASSERT_NE(arrow, 0u);
    // Every turn sends four messages in a fixed order, so 20 turns put 80 messages into the stream
    // for the check below.
    for (int turn = 1; turn <= 20; ++turn) {
        ASSERT_TRUE(a.net.WriteRoom({{"Turns", turn}}));
        // Nothing is pumped between the write and this read, so the value comes from the local
        // copy and not from the server's echo.
        EXPECT_EQ(a.net.room()->CustomProperties().GetInt("Turns"), turn) << "a writer sees its own write at once";
        ASSERT_TRUE(a.net.Rpc(arrow, "ArrowRelease", net::ReceiverGroup::All, {"Arrow 1"}));
        ASSERT_TRUE(a.net.RaiseEvent(11, {turn}, net::ReceiverGroup::All));
        ASSERT_TRUE(a.net.WritePlayer(1, {{"Score", turn}}));
    }
    for (TestClient* x : {&a, &b}) {
        // PlayerProps closes each turn, so the twentieth one means the whole stream has arrived.
        ASSERT_TRUE(x->WaitForKind(Kind::PlayerProps, 20)) << "client " << (x == &a ? "a" : "b");
        // These two form a cursor: the turn the next message must belong to, and its place from 0
        // to 3 within that turn.
        int expectTurn = 1, step = 0;
        for (const auto& s : x->seen) {
            const Kind k = s.in.kind;
            // Messages about joining and about the arrow's creation lie outside the repeated
            // pattern and must not move the cursor.
            if (k != Kind::RoomProps && k != Kind::Rpc && k != Kind::Event && k != Kind::PlayerProps) continue;
            static constexpr Kind order[] = {Kind::RoomProps, Kind::Rpc, Kind::Event, Kind::PlayerProps};
            ASSERT_EQ(k, order[step]) << "message " << expectTurn << "." << step;
            // Only b's snapshots are compared. The sender has made all its writes before it reads
            // the echoes, so its own room may show 20 while the echo of turn 1 comes in.
            if (x == &b) {
                // A receiver sees the room as it stood at that point of the stream.
                EXPECT_EQ(s.room.GetInt("Turns"), expectTurn);
            }
            if (k == Kind::Event) {
                EXPECT_EQ(s.in.values.at(0).AsInt(), expectTurn);
            }
            if (k == Kind::Rpc) {
                EXPECT_EQ(s.in.text, "ArrowRelease");
            }
            if (++step == 4) {
                step = 0;
                ++expectTurn;
            }
        }
        // Twenty full rounds of four leave the cursor at 21; a lost message would have stopped it
        // earlier.
        EXPECT_EQ(expectTurn, 21);
    }
    EXPECT_EQ(b.Count(Kind::Created), 1);
    EXPECT_EQ(b.seen[0].in.kind, Kind::Connected);
}

TEST(Rooms, AnOwnEchoNeverUndoesANewerOwnWrite) {
    TestServer server;
    TestClient a, b;
    ASSERT_TRUE(a.Connect(server.port()));
    ASSERT_TRUE(b.Connect(server.port()));
    ASSERT_TRUE(a.JoinOrCreate(2));
    ASSERT_TRUE(b.JoinOrCreate(2));
    // Two writes go out with no pump between them, so the local score is 2 while the echo of 1 is
    // still on its way.
    ASSERT_TRUE(a.net.WritePlayer(1, {{"Score", 1}}));
    ASSERT_TRUE(a.net.WritePlayer(1, {{"Score", 2}}));
    // Take the first echo only: the newer local value must still show.
    ASSERT_TRUE(Until([&] { a.net.Pump(); }, [&] { return a.net.HasIncoming(); }));
    int echoes = 0;
    // One message is taken per pass, and the loop ends at the first PlayerProps. The second echo
    // is then still unread and cannot be what makes the score 2.
    while (echoes == 0) {
        a.net.Pump();
        auto in = a.net.Next();
        if (in && in->kind == Kind::PlayerProps) ++echoes;
    }
    EXPECT_EQ(a.net.local()->CustomProperties().GetInt("Score"), 2);
    ASSERT_TRUE(b.WaitFor([&] { return b.net.player(1)->CustomProperties().GetInt("Score") == 2; }));
}

TEST(Rooms, NetworkedObjectsReachALateJoinerAndLeaveWithTheirOwner) {
    TestServer server;
    TestClient a, b, late;
    ASSERT_TRUE(a.Connect(server.port()));
    ASSERT_TRUE(b.Connect(server.port()));
    ASSERT_TRUE(late.Connect(server.port()));
    ASSERT_TRUE(a.JoinOrCreate(4));
    ASSERT_TRUE(b.JoinOrCreate(4));
    const uint32_t player = a.net.Instantiate("DuelPlayer", {1, 0, 0}, {});
    const uint32_t camera = a.net.Instantiate("ArrowCamera", {0, 5, -10}, {0, 0, 0, 1});
    // b creates its object only after it has seen both of a's, which fixes the creation order as
    // player, camera, other for the check on the late joiner.
    ASSERT_TRUE(b.WaitForKind(Kind::Created, 2));
    const uint32_t other = b.net.Instantiate("DuelPlayer", {-1, 0, 0}, {});
    ASSERT_TRUE(a.WaitForKind(Kind::Created));
    const uint32_t gone = a.net.Instantiate("Arrow", {0, 0, 0}, {});
    ASSERT_TRUE(a.net.DestroyObject(gone));
    ASSERT_TRUE(b.WaitForKind(Kind::Destroyed));
    EXPECT_EQ(a.Count(Kind::Created), 1) << "the creator is not sent its own objects back";
    ASSERT_TRUE(late.JoinOrCreate(4));
    ASSERT_TRUE(late.WaitForKind(Kind::Created, 3));
    std::vector<uint32_t> ids;
    for (const auto& s : late.seen)
        if (s.in.kind == Kind::Created) ids.push_back(s.in.viewId);
    EXPECT_EQ(ids, (std::vector<uint32_t>{player, camera, other})) << "in creation order, without the removed one";
    const net::Incoming* cam = nullptr;
    for (const auto& s : late.seen)
        if (s.in.viewId == camera) cam = &s.in;
    EXPECT_EQ(cam->text, "ArrowCamera");
    EXPECT_EQ(cam->actor, 1);
    EXPECT_EQ(cam->position, (net::Vector3{0, 5, -10}));
    // Objects are removed with their owner: a player joining after the owner left never sees them.
    ASSERT_TRUE(a.net.Leave());
    // Once this client has been told of the departure, the server has dealt with it, so the next
    // joiner meets the room without the owner.
    ASSERT_TRUE(late.WaitForKind(Kind::PlayerLeft));
    TestClient later;
    ASSERT_TRUE(later.Connect(server.port()));
    ASSERT_TRUE(later.JoinOrCreate(4));
    ASSERT_EQ(later.RoomName(), b.RoomName());
    // The condition is never true, so the client pumps for its whole limit of 0.2. Objects sent by
    // mistake get time to arrive before they are counted.
    later.WaitFor([] { return false; }, 0.2);
    ASSERT_EQ(later.Count(Kind::Created), 1);
    EXPECT_EQ(later.Last(Kind::Created)->viewId, other);
}

TEST(Rooms, TheRoomsSceneReachesAJoiner) {
    TestServer server;
    TestClient a, b;
    ASSERT_TRUE(a.Connect(server.port()));
    ASSERT_TRUE(b.Connect(server.port()));
    ASSERT_TRUE(a.JoinOrCreate(2));
    ASSERT_TRUE(a.net.SetScene("Duel"));
    ASSERT_TRUE(a.net.WriteRoom({{"PlayerTurn", 0}}));
    // The echo shows that the server has taken the property, and the scene sent before it, before
    // b joins.
    ASSERT_TRUE(a.WaitForKind(Kind::RoomProps));
    ASSERT_TRUE(b.JoinOrCreate(2));
    EXPECT_EQ(b.net.roomScene(), "Duel");
    // The default of -1 tells a stored 0 apart from a property that never arrived.
    EXPECT_EQ(b.net.room()->CustomProperties().GetInt("PlayerTurn", -1), 0);
}

}  // namespace
