// Several room servers share one room directory in Redis.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>

#include "redis_fixture.h"

namespace {
using namespace nettest;

// The host's room lives on server b while the guest asks server a, so only the shared directory
// can bring them together.
TEST(SharedDirectory, APlayerOnOneServerIsSentIntoARoomOnAnother) {
    RedisServer redis;
    QUIVER_START_REDIS(redis);
    TestServer a(OnRedis(redis.address(), "server-a")), b(OnRedis(redis.address(), "server-b"));
    TestClient host, guest;
    ASSERT_TRUE(host.Connect(b.port(), "1", "Host"));
    ASSERT_TRUE(host.JoinOrCreate(2));
    ASSERT_TRUE(guest.Connect(a.port(), "1", "Guest"));
    ASSERT_TRUE(guest.JoinOrCreate(2));
    EXPECT_EQ(guest.RoomName(), host.RoomName());
    // JoinOrCreate makes a room when the random join fails, so a count of 0 proves that the guest
    // was seated by the join itself.
    EXPECT_EQ(guest.Count(Kind::JoinRandomFailed), 0);
    EXPECT_EQ(guest.net.serverAddress(), "127.0.0.1:" + std::to_string(b.port())) << "followed to the room's server";
    EXPECT_EQ(guest.Count(Kind::Connected), 1) << "the hand-over is not seen as a new connection";
    EXPECT_EQ(guest.Count(Kind::Disconnected), 0);
    ASSERT_TRUE(host.WaitForKind(Kind::PlayerEntered));
    EXPECT_EQ(guest.net.local()->ActorNumber(), 2);
    EXPECT_TRUE(a.LogContains("sending Guest to room " + host.RoomName()));
    // The room is full now: the next player finds nothing open and makes a room of its own.
    TestClient third;
    ASSERT_TRUE(third.Connect(a.port()));
    ASSERT_TRUE(third.JoinOrCreate(2));
    EXPECT_NE(third.RoomName(), host.RoomName());
}

// Both the rooms and the racing players are spread over the two servers, so seats are claimed
// through the directory from both sides at once.
TEST(SharedDirectory, FiftyPlayersRacingForSeatsNeverOverfillARoom) {
    RedisServer redis;
    QUIVER_START_REDIS(redis);
    TestServer a(OnRedis(redis.address(), "server-a")), b(OnRedis(redis.address(), "server-b"));
    // Five rooms of four, three seats free in each: fifteen seats for fifty players.
    std::vector<std::unique_ptr<TestClient>> hosts, racers;
    for (int i = 0; i < 5; ++i) {
        auto& h = hosts.emplace_back(std::make_unique<TestClient>());
        // Even numbers go to b and odd ones to a: three of the hosts are on b and two on a.
        ASSERT_TRUE(h->Connect(i % 2 ? a.port() : b.port()));
        // JoinOrCreate would not do here, because it would seat later hosts in the first host's
        // room.
        ASSERT_TRUE(h->net.CreateRoom(4));
        ASSERT_TRUE(h->WaitForKind(Kind::Joined));
    }
    for (int i = 0; i < 50; ++i) {
        auto& r = racers.emplace_back(std::make_unique<TestClient>());
        ASSERT_TRUE(r->Connect(i % 2 ? a.port() : b.port()));
    }
    // All fifty requests go out before any answer is read, so they compete for the same seats.
    for (auto& r : racers) ASSERT_TRUE(r->net.JoinRandom());
    // A racer is done once it was either seated or refused. Racers do not make rooms of their own,
    // so the only rooms are the five from above.
    const auto settled = [&] {
        for (auto& r : racers)
            if (r->Count(Kind::Joined) + r->Count(Kind::JoinRandomFailed) == 0) return false;
        return true;
    };
    // The hosts are pumped as well, since they have to take in the arrivals in their rooms during
    // the race.
    ASSERT_TRUE(Until([&] { for (auto& r : racers) r->Pump(); for (auto& h : hosts) h->Pump(); }, settled, 20));
    std::map<std::string, int> seated;
    int joined = 0;
    for (auto& r : racers)
        if (r->Count(Kind::Joined)) {
            ++joined;
            ++seated[r->RoomName()];
            EXPECT_LE(r->net.room()->PlayerCount(), 4);
        }
    // Five rooms with three free seats each give 15, and the other 35 players are refused.
    EXPECT_EQ(joined, 15) << "every free seat taken once, no seat twice";
    for (auto& h : hosts) {
        EXPECT_EQ(seated[h->RoomName()], 3) << h->RoomName();
        ASSERT_TRUE(h->WaitFor([&] { return h->net.room()->PlayerCount() == 4; }));
    }
}

TEST(SharedDirectory, AKilledServersRoomsLeaveTheDirectory) {
    RedisServer redis;
    QUIVER_START_REDIS(redis);
    TestServer a(OnRedis(redis.address(), "server-a"));
    // This server runs as a process of its own because it is to be killed without any cleanup,
    // which cannot be done to a thread of the test.
    testing_support::ChildProcess b;
    ASSERT_TRUE(b.Start({QUIVER_DUEL_SERVER_BINARY, "--port", "0", "--status-port", "off", "--redis", redis.address(),
                         "--server-id", "server-b"}));
    // The server was started with port 0, so its real port is read from the line it prints.
    const std::string port = b.WaitFor("listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty()) << b.Output();
    TestClient host;
    ASSERT_TRUE(host.Connect(std::stoi(port)));
    ASSERT_TRUE(host.net.CreateRoom(2));
    ASSERT_TRUE(host.WaitForKind(Kind::Joined));

    // A further connection to the directory that hosts no room and is used only to count the
    // listed ones.
    auto observer = duelserver::MakeRedisDirectory(redis.address(), 10, 3, [](const std::string&) {});
    std::string error;
    ASSERT_TRUE(observer->Open("observer", "127.0.0.1", 1, error)) << error;
    EXPECT_EQ(observer->ListedRooms(), 1);
    b.Stop(SIGKILL);  // no goodbye, no unlisting
    // There is nothing to pump: each pass asks Redis again until the count reaches 0.
    ASSERT_TRUE(Until([] {}, [&] { return observer->ListedRooms() == 0; }, 10)) << "within seconds";
    // Server A swept them (its log line follows the sweep's answer from Redis).
    EXPECT_TRUE(Until([] {}, [&] { return a.LogContains("dropped 1 rooms of servers that stopped answering"); }, 2));
    TestClient late;
    ASSERT_TRUE(late.Connect(a.port()));
    ASSERT_TRUE(late.JoinOrCreate(2));
    // Exactly one failed join, after which JoinOrCreate made a new room on server a.
    EXPECT_EQ(late.Count(Kind::JoinRandomFailed), 1) << "never sent to the dead server";
    observer->Close();
}

TEST(SharedDirectory, AServerThatStopsCleanlyUnlistsItsRoomsAtOnce) {
    RedisServer redis;
    QUIVER_START_REDIS(redis);
    auto b = std::make_unique<TestServer>(OnRedis(redis.address(), "server-b"));
    TestClient host;
    ASSERT_TRUE(host.Connect(b->port()));
    ASSERT_TRUE(host.JoinOrCreate(2));
    auto observer = duelserver::MakeRedisDirectory(redis.address(), 10, 3, [](const std::string&) {});
    std::string error;
    ASSERT_TRUE(observer->Open("observer", "127.0.0.1", 1, error)) << error;
    EXPECT_EQ(observer->ListedRooms(), 1);
    // The player's game keeps running its frames while the server goes.
    bool told = false;
    // Stop blocks this thread, so the host is pumped on another one. `told` is a plain bool and
    // `host` is not locked: neither may be touched here until join has returned.
    std::thread game([&] { told = host.WaitForKind(Kind::Disconnected); });
    b->Stop();
    game.join();
    // Checked without waiting, because the rooms have to be unlisted by the time Stop returns.
    EXPECT_EQ(observer->ListedRooms(), 0);
    ASSERT_TRUE(told);
    EXPECT_EQ(host.Last(Kind::Disconnected)->text, "server shutting down");
    observer->Close();
}

TEST(SharedDirectory, ServersWhoseRedisCameBackEmptyListTheirRoomsAgain) {
    RedisServer redis;
    QUIVER_START_REDIS(redis);
    TestServer a(OnRedis(redis.address(), "server-a")), b(OnRedis(redis.address(), "server-b"));
    TestClient host;
    ASSERT_TRUE(host.Connect(b.port(), "1", "Host"));
    ASSERT_TRUE(host.JoinOrCreate(2));
    redis.Kill();
    // Redis is restarted only after b has noticed the loss, so that the restart is met by a server
    // that knows it has to list its rooms again.
    ASSERT_TRUE(Until([] {}, [&] { return b.LogContains("Redis connection lost"); }, 5)) << b.Logs();
    ASSERT_TRUE(redis.Restart()) << redis.Output();
    // Server a has no rooms of its own, so the awaited text stops before the number. The count of
    // 1 is checked for b alone.
    for (TestServer* s : {&a, &b})
        ASSERT_TRUE(Until([] {}, [&] { return s->LogContains("listed this server's"); }, 5)) << s->Logs();
    EXPECT_TRUE(b.LogContains("listed this server's 1 rooms again")) << b.Logs();
    // The host's room, made before Redis went, is open to players on the other server again.
    TestClient guest;
    ASSERT_TRUE(guest.Connect(a.port(), "1", "Guest"));
    ASSERT_TRUE(guest.JoinOrCreate(2));
    EXPECT_EQ(guest.RoomName(), host.RoomName());
    // The guest was seated by its first request, so the room made before the restart is listed
    // again and not merely still running.
    EXPECT_EQ(guest.Count(Kind::JoinRandomFailed), 0);
    ASSERT_TRUE(host.WaitForKind(Kind::PlayerEntered));
}

TEST(SharedDirectory, AnUnreachableRedisIsAClearStartError) {
    duelserver::ServerConfig c = OnRedis("127.0.0.1:" + std::to_string(FreeTcpPort()), "lonely");
    c.port = 0;
    // RoomServer is used directly because TestServer's constructor expects the start to succeed.
    duelserver::RoomServer server(c);
    std::string error;
    EXPECT_FALSE(server.Start(error));
    // The text is compared only up to the port, which differs from run to run.
    EXPECT_NE(error.find("cannot reach Redis at 127.0.0.1:"), std::string::npos) << error;
}

}  // namespace
