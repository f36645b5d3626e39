// The other player's arrow on this client: it flies, sticks where it hits and reports nothing.
#include "duel/arrow.h"
#include "duel/bullet_time_camera.h"
#include "tests/duel/duel_fixture.h"

namespace duel_tests {
namespace {

using namespace quiver;

TEST_F(DuelTest, TheOtherClientsArrowCopySticksAndReportsNothing) {
    EnterDuel();
    Peer peer;
    Join(peer, "Marian");
    StartAsJoiner(peer);
    ASSERT_TRUE(StepUntil([&] { return GameManager::Instance->matchStarted; }));
    int heard = 0;
    const int listener = Arrow::Subscribe([&](const std::string&) { ++heard; });

    // The peer's shot, as its client makes it: the arrow, the new "Turns", the release call.
    const uint32_t arrowView = peer.net.Instantiate(duel::kArrowTemplate, {1.5f, 1.6f, 0}, {});
    peer.net.WriteRoom({{duel::kTurns, 1}});
    const std::string arrowName = std::string(duel::kArrowTemplate) + " " + std::to_string(arrowView);
    peer.net.Rpc(peer.playerView, duel::kArrowRelease, net::ReceiverGroup::All, {arrowName});
    Arrow* copy = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        for (Arrow* a : engine::FindObjectsOfType<Arrow>()) copy = a;
        return copy && copy->hit;
    }));
    Arrow::Unsubscribe(listener);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(copy->rb->isKinematic);
    EXPECT_EQ(copy->rb->velocity, engine::Vector3::zero());
    EXPECT_GT(copy->transform().position().z, 15);  // down the lane, in the target or its backstop
    EXPECT_EQ(copy->gameObject()->name, "");         // the release took its name
    EXPECT_TRUE(BulletTimeCamera::Following());
    // Nothing was scored here for it.
    h->StepSeconds(2);
    EXPECT_EQ(Me()->CustomProperties().GetInt(duel::kScore), 0);
    EXPECT_EQ(Me()->CustomProperties().GetInt(duel::kPlayerTurns), 0);
}

}  // namespace
}  // namespace duel_tests
