// quiver-duel-server as an operator runs it: flags, logs, the status port and the status line,
// and a clean stop on SIGTERM that tells every player.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "tests/support/child_process.h"
#include "net_fixture.h"

namespace {
using namespace nettest;

// Two of the three tests run the server binary as a child process and learn its ports, messages
// and exit code from outside; the third sets a short status interval on a TestServer. AskStatus
// sends one request over a plain loopback connection and collects the answer until the other side
// closes, so it relies on the server closing after each reply. A refused connection gives an empty
// string, which then fails the caller's search.
std::string AskStatus(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        (void)!write(fd, request.data(), request.size());
        char buf[512];
        // The answer may come in pieces. read gives 0 at the peer's close and -1 on an error, and
        // both end the loop.
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) reply.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return reply;
}

TEST(ServerExecutable, LogsRoomsAndPlayersAnswersStatusAndStopsCleanlyOnSigterm) {
    testing_support::ChildProcess server;
    // Port 0 lets the system pick free ports, so the real numbers have to be read from the
    // server's output.
    ASSERT_TRUE(server.Start({QUIVER_DUEL_SERVER_BINARY, "--port", "0", "--status-port", "0", "--max-rooms", "5"}));
    const std::string port = server.WaitFor("listening on 127\\.0\\.0\\.1:(\\d+)");
    const std::string statusPort = server.WaitFor("status on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty() || statusPort.empty()) << server.Output();

    TestClient a, b;
    ASSERT_TRUE(a.Connect(std::stoi(port), "1", "Ann"));
    ASSERT_TRUE(b.Connect(std::stoi(port), "1", "Bob"));
    ASSERT_TRUE(a.JoinOrCreate(2));
    ASSERT_TRUE(b.JoinOrCreate(2));
    const std::string room = a.RoomName();
    EXPECT_FALSE(server.WaitFor("room " + room + " opened \\(limit 2, game version 1\\)").empty()) << server.Output();
    EXPECT_FALSE(server.WaitFor("player Bob joined room " + room + " as actor 2").empty());

    const std::string status = AskStatus(std::stoi(statusPort), "status\n");
    // The comma after the number belongs to the search: without it, 1 would also match 10 or 12.
    EXPECT_NE(status.find("\"rooms\":1,"), std::string::npos) << status;
    EXPECT_NE(status.find("\"players\":2,"), std::string::npos) << status;
    EXPECT_NE(AskStatus(std::stoi(statusPort), "shutdown\n").find("unknown request"), std::string::npos);

    // b leaves its room but stays connected, so the stop below has to reach a player in a room and
    // one outside.
    ASSERT_TRUE(b.net.Leave());
    EXPECT_FALSE(server.WaitFor("player Bob left room " + room + " \\(actor 2\\)").empty()) << server.Output();

    // Players keep running their frames while the server goes.
    bool told = false;
    // Stop holds this thread until the server has exited, so another thread must keep the clients
    // running. Only that thread touches them and told until join, after which both can be read
    // without a lock.
    std::thread game([&] { told = a.WaitForKind(Kind::Disconnected) && b.WaitForKind(Kind::Disconnected); });
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    game.join();
    ASSERT_TRUE(told);
    EXPECT_EQ(a.Last(Kind::Disconnected)->text, "server shutting down");
    EXPECT_NE(server.Output().find("shut down: server shutting down"), std::string::npos);
}

TEST(ServerExecutable, WritesAStatusLineOnSchedule) {
    duelserver::ServerConfig config;
    config.statusIntervalSeconds = 0.2;
    TestServer server(config);
    TestClient a;
    ASSERT_TRUE(a.Connect(server.port()));
    ASSERT_TRUE(a.JoinOrCreate(2));
    ASSERT_TRUE(a.WaitFor([&] { return server.LogContains("status: rooms 1, players 1, messages/s "); }, 3))
        << server.Logs();
}

// The message is handed to WaitFor as a pattern, so characters special to regular expressions need
// escaping here.
struct FlagCase {
    std::vector<std::string> args;
    const char* message;
};
class BadFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(BadFlags, StopTheStartWithAClearMessage) {
    testing_support::ChildProcess server;
    std::vector<std::string> argv{QUIVER_DUEL_SERVER_BINARY};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    ASSERT_TRUE(server.Start(argv));
    EXPECT_FALSE(server.WaitFor(GetParam().message).empty()) << server.Output();
    // Signal 0 delivers nothing, so the exit code 2 is the program's own choice.
    EXPECT_EQ(server.Stop(0), 2);
}
// 70000 is a number but lies above the highest port, 65535, and gets the same message as a word.
// The last row ends after the flag, so no value follows it.
INSTANTIATE_TEST_SUITE_P(Flags, BadFlags,
                         testing::Values(FlagCase{{"--port", "seventy"}, "--port: \"seventy\" is not a valid number"},
                                         FlagCase{{"--port", "70000"}, "is not a valid number"},
                                         FlagCase{{"--max-rooms", "0"}, "--max-rooms: \"0\" is not a valid number"},
                                         FlagCase{{"--colour", "red"}, "unknown option --colour"},
                                         FlagCase{{"--bind"}, "--bind needs a value"}));

}  // namespace
