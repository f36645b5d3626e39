/*
 * Covers the player's body: damage and healing with the calls they make to the game, movement and
 * look from the input component, camera zoom and far clip, and how triggers see the player. Input
 * fields hold their value until changed, so the tests clear them between steps.
 */
#include "tests/kit/kit_fixture.h"

using namespace engine;
using namespace kit_tests;

namespace {

class PlayerBody : public KitTest {};

// The killing case expects both calls: 80 damage on 50 hit points stops at 0 and passes the low
// mark of one on the way.
TEST_F(PlayerBody, DamageCallsTheGameAtOneHitPointAndAtDeath) {
    Load();
    struct Case {
        const char* name;
        float hitPoints;
        bool invulnerable;
        int blockState;
        float damage;
        float left;
        int lowHp, died;
    };
    const Case cases[] = {
        {"wounded", 50, false, 0, 20, 30, 0, 0},
        {"left at one", 50, false, 0, 49, 1, 1, 0},
        {"killed", 50, false, 0, 80, 0, 1, 1},
        {"invulnerable", 50, true, 0, 80, 50, 0, 0},
        {"blocking", 50, false, 1, 80, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.lowHp = hooks.died = 0;
        // The case before may have left the player dead, and healing is what ends that state, so
        // it comes before the hit points are set.
        rig.player->Heal(1000);
        rig.player->hitPoints = c.hitPoints;
        rig.player->invulnerable = c.invulnerable;
        rig.player->blockState = c.blockState;
        rig.player->ApplyDamage(c.damage);
        EXPECT_FLOAT_EQ(rig.player->hitPoints, c.left);
        EXPECT_EQ(hooks.lowHp, c.lowHp);
        EXPECT_EQ(hooks.died, c.died);
    }
    // Dead stays dead, without further calls, until healed.
    rig.player->invulnerable = false;
    rig.player->blockState = 0;
    rig.player->Heal(1000);
    hooks.died = 0;
    // This kills straight after healing by 1000, so healing has to stop at a maximum of 150 or
    // less.
    rig.player->ApplyDamage(150);
    // A hit on a dead player must not report the death again.
    rig.player->ApplyDamage(5);
    EXPECT_EQ(hooks.died, 1);
    EXPECT_TRUE(rig.player->dead());
    rig.player->Heal(40);
    EXPECT_FALSE(rig.player->dead());
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 40);
}

TEST_F(PlayerBody, WalksRunsAndLooksFromTheInputAndStaysOnTheGround) {
    Load();
    input->moveY = 1;
    h.StepSeconds(1);
    const Vector3 walked = rig.player->transform().position();
    // One second of walking covers the walk speed in units; the tolerance leaves room for getting
    // under way.
    EXPECT_NEAR(walked.z, rig.player->walkSpeed, 0.3f);
    EXPECT_NEAR(walked.y, 0, 0.05f);
    input->sprintHold = true;
    h.StepSeconds(1);
    EXPECT_NEAR(rig.player->transform().position().z - walked.z, rig.player->runSpeed, 0.3f);
    input->moveY = 0;
    input->sprintHold = false;
    // Look input is multiplied by the sensitivity, so this gives a turn of 90 degrees in one step,
    // from facing +z to facing +x.
    input->lookX = 90 / rig.player->lookSensitivity;
    h.Step();
    input->lookX = 0;
    EXPECT_NEAR(rig.player->transform().forward().x, 1, 1e-3f);
    rig.player->paused = true;
    input->moveY = 1;
    const Vector3 before = rig.player->transform().position();
    h.StepSeconds(0.5);
    EXPECT_EQ(rig.player->transform().position(), before) << "paused";
}

TEST_F(PlayerBody, TheCameraZoomsToTheWeaponsFieldOfViewAndKeepsItsFarClip) {
    Load();
    rig.bow->zoomFOV = 15;
    rig.player->zoomed = true;
    h.StepSeconds(1);
    EXPECT_NEAR(rig.camera->fieldOfView, 15, 0.5f);
    rig.player->zoomed = false;
    h.StepSeconds(1);
    EXPECT_NEAR(rig.camera->fieldOfView, rig.cameraController->normalFOV, 0.5f);
    // The new distance has to reach both the camera's own clip plane and the value the controller
    // reports.
    FindObjectOfType<fps::CameraController>()->SetFarClipDistance(10);
    EXPECT_FLOAT_EQ(rig.camera->farClipPlane, 10);
    EXPECT_FLOAT_EQ(rig.cameraController->farClipDistance(), 10);
}

TEST_F(PlayerBody, TriggersSeeThePlayersBodyOnLayerElevenTaggedPlayer) {
    // Notes layer and tag at the moment of entry, which is what a trigger in the game has to tell
    // the player by.
    struct Seen : Component {
        std::vector<std::pair<int, std::string>> entries;
        void OnTriggerEnter(Collider& c) override { entries.emplace_back(c.gameObject()->layer, c.gameObject()->tag); }
    };
    Load();
    auto* spot = GameObject::Create("Spot");
    spot->transform().localPosition = {0, 1, 4};
    spot->AddComponent<BoxCollider>()->isTrigger = true;
    auto* seen = spot->AddComponent<Seen>();
    input->moveY = 1;
    h.StepSeconds(1.5);
    // Exactly one entry: a rig with several bodies touching the trigger would set it off more than
    // once.
    ASSERT_EQ(seen->entries.size(), 1u);
    EXPECT_EQ(seen->entries[0].first, 11);
    EXPECT_EQ(seen->entries[0].second, "Player");
}

}  // namespace
