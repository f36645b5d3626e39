// The duel bow on its own: the hold that shoots, the aiming pose's delay and the view's limits.
#include <gtest/gtest.h>

#include "duel/bow_controller.h"
#include "duel/player_manager.h"
#include "tests/support/harness.h"

namespace duel_tests {
namespace {

using namespace engine;
using quiver::BowController;
using quiver::PlayerManager;

// Builds one archer with the camera below the root and the bow model below the camera, so the
// model's localPosition shows the aiming move alone, whichever way the view is turned.
class DuelBow : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::HarnessOptions o;
        // A power of two is exact in binary, so frame times add up without rounding and a frame
        // count stands for an exact hold: 12 frames are 0.1875 s.
        o.frameStep = 1.0 / 64;
        h.emplace(o);
        h->RegisterScene(0, "Bow", [this] {
            GameObject* root = GameObject::Create("Archer");
            GameObject* cam = GameObject::Create("Camera", root);
            GameObject* model = GameObject::Create("Bow", cam);
            model->transform().localPosition = {0.3f, -0.3f, 0.6f};
            bow = root->AddComponent<BowController>();
            bow->playerCam = cam->AddComponent<Camera>();
            bow->bowTrans = &model->transform();
            bow->normalFov = 60;
            bow->aimFov = 40;
            player = root->AddComponent<PlayerManager>();
            player->isTurn = true;
            bow->player = player;
        });
        h->LoadScene(0);
        h->Step();
    }
    // The extra step after letting go is needed for the bow to see the release.
    void Hold(int frames) {
        h->Hold("Fire1", true);
        h->Step(frames);
        h->Hold("Fire1", false);
        h->Step();
    }

    // Optional because the harness is built in SetUp, once its options are filled in.
    std::optional<testing_support::Harness> h;
    BowController* bow = nullptr;
    PlayerManager* player = nullptr;
};

struct HoldCase {
    const char* name;
    int frames;  // of 1/64 s
    bool shoots;
};

class DuelBowHold : public DuelBow, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(DuelBowHold, OnlyAHoldLongerThanEightTenthsOfASecondShoots) {
    Hold(GetParam().frames);
    // A shot clears isActive, so an inactive bow is the sign that it has shot.
    EXPECT_EQ(!bow->isActive, GetParam().shoots);
    if (!GetParam().shoots) {
        EXPECT_EQ(bow->shootTimer, 0);  // a short hold starts over
    }
}

// 51 frames are 0.797 s, just under the limit, and 58 are 0.906 s, clearly over it.
INSTANTIATE_TEST_SUITE_P(Duel, DuelBowHold,
                         ::testing::Values(HoldCase{"Tap", 2, false}, HoldCase{"EightTenths", 51, false}, HoldCase{"NineTenths", 58, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DuelBow, NothingShootsOrMovesOutsideTheTurn) {
    player->isTurn = false;
    // 1.25 s, long enough to shoot, so only the missing turn can hold the bow back.
    Hold(80);
    EXPECT_TRUE(bow->isActive);
    EXPECT_EQ(bow->playerCam->fieldOfView, 60);
}

TEST_F(DuelBow, TheFirstFifthOfASecondOfAHoldMovesNeitherBowNorZoom) {
    const Vector3 rest = bow->bowTrans->localPosition;
    h->Hold("Fire1", true);
    h->Step(12);  // 0.1875 s
    EXPECT_EQ(bow->bowTrans->localPosition, rest);
    EXPECT_EQ(bow->playerCam->fieldOfView, 60);
    h->Step(6);  // 0.28 s
    EXPECT_NE(bow->bowTrans->localPosition, rest);
    EXPECT_LT(bow->playerCam->fieldOfView, 60);
    EXPECT_GT(bow->playerCam->fieldOfView, 40);
    // With the button still held this makes 82 frames, about 1.28 s; pose and zoom have then
    // reached their targets exactly, so the checks need no tolerance.
    h->Step(64);
    EXPECT_EQ(bow->bowTrans->localPosition, bow->aimPos);
    EXPECT_EQ(bow->playerCam->fieldOfView, 40);
}

// Turns the 0 to 360 range of eulerAngles into a signed angle, so 354 becomes -6 and can be
// compared around zero.
float Yaw(const BowController& b) {
    float y = b.playerCam->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

TEST_F(DuelBow, WithoutSmoothingADragShowsForOneFrameThenTheViewHoldsAtSixDegrees) {
    h->input().BeginTouch(0, {800, 500});
    h->Step();
    h->input().MoveTouch(0, {900, 500});
    h->Step();
    EXPECT_NEAR(Yaw(*bow), 100, 0.01f);
    h->Step();
    EXPECT_NEAR(Yaw(*bow), 6, 0.01f);
    EXPECT_EQ(bow->x, 6);
    h->input().EndTouch(0, {900, 500});
    // Lifting the finger does not bring the view back to the middle.
    h->Step(10);
    EXPECT_NEAR(Yaw(*bow), 6, 0.01f);
}

TEST_F(DuelBow, WithSmoothingTheViewDriftsTowardsTheDragAndSettlesAtSixDegrees) {
    bow->smoothValue = 5;
    h->input().AddAxis("Mouse Y", 50);  // up: a pitch of -100 degrees wanted
    h->Step();
    EXPECT_LT(bow->smoothY, 0);
    EXPECT_GT(bow->smoothY, -100);
    // Four seconds, enough for the smoothed angle to come within 0.05 of the limit.
    h->Step(256);
    EXPECT_NEAR(bow->smoothY, -6, 0.05f);
    EXPECT_EQ(bow->y, -6);
}

TEST_F(DuelBow, TwoFingersDoNotTurnTheView) {
    h->input().BeginTouch(0, {800, 500});
    h->input().BeginTouch(1, {1000, 500});
    h->Step();
    h->input().MoveTouch(0, {900, 500});
    // Both fingers move 100 pixels sideways, so following either one alone would turn the view.
    h->input().MoveTouch(1, {1100, 600});
    h->Step(2);
    EXPECT_EQ(bow->smoothX, 0);
    EXPECT_EQ(bow->smoothY, 0);
}

}  // namespace
}  // namespace duel_tests
