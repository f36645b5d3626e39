#pragma once
// A flat field with the kit's player rig standing at the origin looking along +z, the game's side
// of the kit recorded, and helpers to place enemies and aim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fpskit.h"
#include "tests/support/harness.h"

namespace kit_tests {

// Records every call from the kit.
struct RecordedHooks : fps::KitGameHooks {
    int mode = 0;
    bool unlimited = false;
    int remaining = -1;
    int lowHp = 0, died = 0, headShots = 0, shots = 0;
    std::vector<int> killed;
    std::vector<std::string> lastArrow;  // enemy names
    std::vector<std::string> metal;
    int Mode() override { return mode; }
    bool UnlimitedArrows() override { return unlimited; }
    int RemainingTargets() override { return remaining; }
    void PlayerDamagedToOneHp() override { ++lowHp; }
    void PlayerDied() override { ++died; }
    void EnemyKilled(int id) override { killed.push_back(id); }
    void HeadShot() override { ++headShots; }
    void ShotFired() override { ++shots; }
    void LastArrowLookAhead(fps::SmoothFollow&, engine::GameObject& enemy) override { lastArrow.push_back(enemy.name); }
    void MetalHit(engine::GameObject& g) override { metal.push_back(g.name); }
};

class KitTest : public testing::Test {
protected:
    void SetUp() override {
        fps::SetGameHooks(&hooks);
        h.RegisterScene(0, "field", [this] { BuildField(); });
    }
    void TearDown() override { fps::SetGameHooks(nullptr); }

    // Loads the field; call after setting hooks.mode and anything else the rig reads at start.
    void Load() {
        h.LoadScene(0);
        h.Step(2);
    }

    virtual void BuildField() {
        auto* ground = engine::GameObject::Create("Ground");
        ground->layer = fps::layers::Ground;
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        auto* rigObject = engine::GameObject::Create("FPS");
        rig = fps::BuildPlayerRig(*rigObject);
        input = rig.player->gameObject()->AddComponent<fps::PlayerInput>();
    }

    fps::EnemyParts Enemy(const char* name, engine::Vector3 at, int id, float hitPoints = 100) {
        auto* g = engine::GameObject::Create(name);
        g->transform().localPosition = at;
        g->transform().localRotation = engine::Quaternion::Euler(0, 180, 0);  // facing the player
        return fps::BuildEnemy(*g, id, hitPoints);
    }

    // Points the player's camera at a world point.
    void AimAt(engine::Vector3 point) {
        engine::Transform& cam = rig.camera->transform();
        const engine::Vector3 d = point - cam.position();
        const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
        rig.player->transform().localRotation = engine::Quaternion::Euler(0, yaw, 0);
        input->lookY = 0;
        // The controller applies the player's pitch every frame; feed it as one look step.
        input->lookY = (rig.player->pitch() - pitch) / rig.player->lookSensitivity;
        h.Step();
        input->lookY = 0;
    }

    // Holds fire for `seconds` of game time, then lets go.
    void Draw(double seconds) {
        input->fireHold = true;
        h.Step();
        h.StepSeconds(seconds);
        input->fireHold = false;
        h.Step();
    }

    RecordedHooks hooks;
    testing_support::Harness h;
    fps::PlayerRig rig;
    fps::PlayerInput* input = nullptr;
};

}  // namespace kit_tests
