/*
 * Runs small scene components for a set stretch of game time and checks the position, rotation or
 * screen point they reach. Each test calls Load first, builds its objects in code, sets what the
 * component needs and then steps the harness, which is what makes the components move. Tolerances
 * allow for movement that comes in whole frames.
 */
#include "tests/kit/kit_fixture.h"

using namespace engine;
using namespace kit_tests;

namespace {

class Behaviours : public KitTest {};

TEST_F(Behaviours, APathMoverWalksItsWaypointsAndStopsAtTheEnd) {
    Load();
    auto* drone = GameObject::Create("Drone");
    drone->transform().localPosition = {0, 5, 0};
    auto* path = drone->AddComponent<fps::PathMover>();
    path->waypoints = {{0, 5, 0}, {10, 5, 0}, {10, 5, 10}};
    path->speed = 10;
    path->loop = false;
    h.StepSeconds(1.0);
    EXPECT_NEAR((drone->transform().position() - Vector3{10, 5, 0}).magnitude(), 0, 0.3f);
    // The second leg is 10 units at speed 10, so one second is enough and the rest shows that the
    // drone stays at the end. The last leg runs along +z, hence the forward check.
    h.StepSeconds(1.5);
    EXPECT_TRUE(path->finished());
    EXPECT_EQ(drone->transform().position(), (Vector3{10, 5, 10}));
    EXPECT_NEAR(drone->transform().forward().z, 1, 0.05f);
}

TEST_F(Behaviours, ARotorSpinsAboutItsAxisUntilSwitchedOff) {
    Load();
    auto* fan = GameObject::Create("Fan");
    auto* rotor = fan->AddComponent<fps::Rotor>();
    rotor->speed = 90;
    h.StepSeconds(0.5);
    // 90 degrees a second for half a second is 45; the margin of 3 is about a thirtieth of a
    // second's turn.
    EXPECT_NEAR(Quaternion::Angle(fan->transform().rotation(), Quaternion::identity()), 45, 3);
    rotor->SetEnabled(false);
    const Quaternion r = fan->transform().rotation();
    h.StepSeconds(0.5);
    EXPECT_EQ(fan->transform().rotation(), r);
}

TEST_F(Behaviours, ASmoothFollowCameraClosesInOnItsTarget) {
    Load();
    auto* target = GameObject::Create("Target");
    target->transform().localPosition = {0, 0, 50};
    auto* cam = GameObject::Create("Cam");
    auto* follow = cam->AddComponent<fps::SmoothFollow>();
    follow->target = target;
    h.StepSeconds(3);
    const Vector3 d = target->transform().position() - cam->transform().position();
    // Height is left out because the distance is kept on the ground plane. The dot product above
    // 0.99 then means the camera faces its target within about 8 degrees.
    EXPECT_NEAR((Vector3{d.x, 0, d.z}).magnitude(), follow->distance, 0.2f);
    EXPECT_GT(Vector3::Dot(cam->transform().forward(), d.normalized()), 0.99f);
}

TEST_F(Behaviours, ATargetIndicatorMarksItsTargetOnScreenOrAtTheEdge) {
    Load();
    auto* canvasObject = GameObject::Create("Indicators");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<fps::TargetIndicatorCanvas>();
    auto* ahead = GameObject::Create("Ahead");
    ahead->transform().localPosition = {0, 0.4f, 30};
    auto* front = ahead->AddComponent<fps::TargetIndicator>();
    auto* behind = GameObject::Create("Behind");
    behind->transform().localPosition = {0, 0.4f, -30};
    auto* back = behind->AddComponent<fps::TargetIndicator>();
    h.Step(2);
    ASSERT_NE(front->marker, nullptr);
    EXPECT_TRUE(front->onScreen());
    EXPECT_NEAR(front->screenPosition().x, Screen::width() / 2.f, 2);
    EXPECT_FALSE(back->onScreen());
    // A target behind the view has no point of its own on screen, so its marker is held at the
    // margin from the edge where y is 0.
    EXPECT_NEAR(back->screenPosition().y, back->edgeMargin, 1);
    front->SetEnabled(false);
    EXPECT_FALSE(front->marker->gameObject()->activeSelf());
}

}  // namespace
