// The walked part of the server's peer table: it follows the slots in use, and a burst of
// connections larger than its spare band still all gets in.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <memory>

#include "net_fixture.h"
#include "runtime/net/enet_setup.h"
#include "server/peer_window.h"

namespace {
using namespace nettest;
using duelserver::PeerWindow;
constexpr size_t kSpare = PeerWindow::kSpare;

TEST(PeerWindow, FollowsTheHighestBusySlotWithASpareBandAbove) {
    net::InitEnet();
    ENetHost* host = enet_host_create(nullptr, 1000, 1, 0, 0);
    ASSERT_NE(host, nullptr);
    const auto busy = [&](size_t slot, bool on) {
        host->peers[slot].state = on ? ENET_PEER_STATE_CONNECTED : ENET_PEER_STATE_DISCONNECTED;
    };
    PeerWindow window;
    window.Attach(host);
    EXPECT_EQ(window.walked(), kSpare);
    window.Grow();
    EXPECT_EQ(window.walked(), kSpare) << "nothing in use yet";
    busy(0, true);
    window.Grow();
    EXPECT_EQ(window.walked(), 2 * kSpare) << "the band's first slot was taken";
    for (size_t s = 1; s < kSpare + 10; ++s) busy(s, true);
    window.Grow();
    EXPECT_EQ(window.walked(), 3 * kSpare);
    for (size_t s = 0; s < kSpare + 10; ++s) busy(s, s == 40);
    window.Trim();
    EXPECT_EQ(window.walked(), 41 + kSpare) << "down to the highest busy slot and the band";
    for (size_t s = 0; s < 1000; ++s) {
        busy(s, true);
        window.Grow();
    }
    EXPECT_EQ(window.walked(), 1000u) << "never past the table's end";
    window.Trim();
    EXPECT_EQ(window.walked(), 1000u);
    for (size_t s = 0; s < 1000; ++s) busy(s, false);
    window.Trim();
    EXPECT_EQ(window.walked(), kSpare);
    window.Release();
    EXPECT_EQ(host->peerCount, 1000u);
    enet_host_destroy(host);
}

// More clients at once than one read of the socket takes: the walked range grows under them, and
// every opening ENet reports is handled (one left over at the end of a pass used to be lost, and
// its client connected to ENet but never heard back).
TEST(PeerWindow, ABurstOfConnectionsLargerThanTheSpareBandAllGetIn) {
    TestServer server;
    ASSERT_TRUE(server.started());
    constexpr int kClients = static_cast<int>(kSpare) + 100;
    std::vector<std::unique_ptr<net::NetClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<net::NetClient>());
        ASSERT_TRUE(clients.back()->Connect("127.0.0.1", server.port(), "1", "P" + std::to_string(i), 20));
    }
    std::vector<std::string> lost;
    int connected = 0;
    const bool settled = Until(
        [&] {
            connected = 0;
            for (auto& c : clients) {
                c->Pump();
                while (auto in = c->Next())
                    if (in->kind == Kind::Disconnected) lost.push_back(in->text);
                connected += c->state() == net::ClientState::Connected;
            }
        },
        [&] { return connected + static_cast<int>(lost.size()) == kClients; }, 20);
    EXPECT_TRUE(settled);
    EXPECT_EQ(connected, kClients) << (lost.empty() ? "" : "first lost: " + lost.front());
    EXPECT_EQ(server.server().stats().players.load(), kClients);
}

}  // namespace
