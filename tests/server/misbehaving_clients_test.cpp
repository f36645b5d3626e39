// Nothing a client sends can crash the server or touch another room: a client that breaks the
// protocol is dropped with a reason while other rooms play on.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "net_fixture.h"
#include "runtime/net/wire.h"

namespace {
using namespace nettest;
using net::wire::Msg;
using net::wire::Writer;

// Two players in a room of their own, who check that their room still works.
struct QuietRoom {
    TestClient a, b;
    // Both seats are filled here, so a client that later joins at random has to end up in a
    // different room. The checks are EXPECT because gtest's fatal assertions cannot be used in a
    // constructor.
    explicit QuietRoom(int port) {
        EXPECT_TRUE(a.Connect(port));
        EXPECT_TRUE(b.Connect(port));
        EXPECT_TRUE(a.JoinOrCreate(2));
        EXPECT_TRUE(b.JoinOrCreate(2));
    }
    // Give each call on the same room a new `round`: the wait looks at b's newest event, so a
    // repeated number would be satisfied by the event of the call before.
    void ExpectUndisturbed(int round) {
        ASSERT_TRUE(a.net.RaiseEvent(11, {round}, net::ReceiverGroup::Others));
        ASSERT_TRUE(b.WaitFor([&] {
            const net::Incoming* e = b.Last(Kind::Event);
            return e && e->values.at(0).AsInt() == round;
        })) << "round " << round;
        EXPECT_EQ(a.Count(Kind::Disconnected) + b.Count(Kind::Disconnected), 0);
        EXPECT_EQ(b.net.room()->PlayerCount(), 2);
    }
};

// `n` must be at least 1, because byte 0 is overwritten. The same seed gives the same bytes on
// every run, so a failing message can be reproduced.
std::vector<uint8_t> Garbage(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& x : bytes) x = static_cast<uint8_t>(rng());
    bytes[0] = net::wire::kProtocolVersion;  // past the version check, into the parser
    return bytes;
}

// `send` runs on a client that already sits in a room. `reason` is searched for as part of both
// the client's disconnect text and the server's log. `name` becomes the end of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct BadCase {
    const char* name;
    std::function<void(net::NetClient&)> send;
    const char* reason;
};

class BadClient : public testing::TestWithParam<BadCase> {};

// The quiet room is filled first, so the bad client and its victim meet in a second room.
TEST_P(BadClient, IsDroppedWithAReasonWhileAnotherRoomPlaysOn) {
    TestServer server;
    QuietRoom quiet(server.port());
    TestClient bad, victim;
    ASSERT_TRUE(bad.Connect(server.port()));
    ASSERT_TRUE(victim.Connect(server.port()));
    ASSERT_TRUE(bad.JoinOrCreate(2));
    ASSERT_TRUE(victim.JoinOrCreate(2));
    // The checks below rest on this seating: only a room-mate can hear PlayerLeft, and the quiet
    // room proves isolation only if it is a different one.
    ASSERT_EQ(bad.RoomName(), victim.RoomName());
    ASSERT_NE(bad.RoomName(), quiet.a.RoomName());

    GetParam().send(bad.net);
    // This must hold before the next lines run, since Last returns null when no such message was
    // seen.
    ASSERT_TRUE(bad.WaitForKind(Kind::Disconnected));
    EXPECT_NE(bad.Last(Kind::Disconnected)->text.find(GetParam().reason), std::string::npos)
        << bad.Last(Kind::Disconnected)->text;
    EXPECT_TRUE(server.LogContains(GetParam().reason)) << server.Logs();
    // Its room-mate hears it left; the other room notices nothing.
    ASSERT_TRUE(victim.WaitForKind(Kind::PlayerLeft));
    quiet.ExpectUndisturbed(1);
    EXPECT_GE(server.server().stats().rejected.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Abuse, BadClient,
    testing::Values(
        BadCase{"WrongProtocolVersion",
                [](net::NetClient& c) {
                    // The message is well formed except for byte 0, so the version alone has to be
                    // what gets it refused.
                    std::vector<uint8_t> m = Writer(Msg::JoinRandom).bytes();
                    m[0] = net::wire::kProtocolVersion + 1;
                    c.SendRaw(m);
                },
                "protocol version mismatch"},
        BadCase{"OversizedMessage",
                [](net::NetClient& c) {
                    // The text alone brings the message past 6000 bytes.
                    Writer w(Msg::RaiseEvent);
                    w.U8(11).U8(0).Vals({std::string(6000, 'x')});
                    c.SendRaw(w.bytes());
                },
                "message too large"},
        BadCase{"GarbageBytes",
                [](net::NetClient& c) {
                    // Byte 1 is the message kind. A known kind replaces the random one so that the
                    // parser reaches the random fields instead of stopping at "unknown message
                    // kind".
                    std::vector<uint8_t> m = Garbage(300, 7);
                    m[1] = static_cast<uint8_t>(Msg::SetPlayerProps);
                    c.SendRaw(m);
                }, "malformed message"},
        BadCase{"TruncatedTable",
                [](net::NetClient& c) {
                    // The message ends after a single key that has no value, in the middle of its
                    // table.
                    std::vector<uint8_t> m = Writer(Msg::SetRoomProps).U32(1).U16(40).Str("Turns").bytes();
                    c.SendRaw(m);
                },
                "malformed message"},
        BadCase{"UnknownKind", [](net::NetClient& c) { c.SendRaw({net::wire::kProtocolVersion, 200}); },
                "unknown message kind"},
        BadCase{"MessageFlood",
                [](net::NetClient& c) {
                    // Each write is valid by itself. They go out in one loop without a pump
                    // between them, so only their rate can be at fault.
                    for (int i = 0; i < 2000; ++i) c.WriteRoom({{"Turns", i}});
                },
                "message rate limit exceeded"}),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST(BadClients, RandomMessagesNeverCrashTheServer) {
    TestServer server;
    QuietRoom quiet(server.port());
    for (unsigned seed = 1; seed <= 40; ++seed) {
        TestClient fuzz;
        ASSERT_TRUE(fuzz.Connect(server.port()));
        // Every kind of message, with random fields after a valid header.
        std::vector<uint8_t> m = Garbage(1 + seed * 7 % 120, seed);
        // The kinds run from 1 to 14: seed 13 gives 14 and seed 14 gives 1 again. Byte 1 exists
        // for all 40 seeds, because seed * 7 is not a multiple of 120 for any of them, which makes
        // the shortest message longer than one byte.
        m[1] = static_cast<uint8_t>(seed % 14 + 1);
        fuzz.net.SendRaw(m);
        // The result is ignored on purpose: random fields may happen to form a message the server
        // accepts. The wait only gives the server time to answer, at most 0.3 s for each client
        // and so 12 s in all.
        fuzz.WaitFor([&] { return fuzz.Count(Kind::Disconnected) > 0; }, 0.3);
    }
    quiet.ExpectUndisturbed(2);
}

TEST(BadClients, StrayDatagramsAreIgnored) {
    TestServer server;
    QuietRoom quiet(server.port());
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(server.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (unsigned seed = 0; seed < 200; ++seed) {
        // Seeds 0 to 199 give each length from 1 to 200 bytes once.
        std::vector<uint8_t> d = Garbage(1 + seed % 200, seed);
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    close(fd);
    quiet.ExpectUndisturbed(3);
}

TEST(BadClients, AClientMustSayHelloFirst) {
    TestServer server;
    TestClient c;
    // Connect sends a hello of its own and returns true only in the Connected state, so the raw
    // hello below is the second one.
    ASSERT_TRUE(c.Connect(server.port()));
    // A second hello is as wrong as none.
    c.net.SendRaw(Writer(Msg::Hello).Str("1").Str("again").bytes());
    ASSERT_TRUE(c.WaitForKind(Kind::Disconnected));
    EXPECT_EQ(c.Last(Kind::Disconnected)->text, "second hello");
}

}  // namespace
