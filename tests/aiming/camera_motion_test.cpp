/*
 * Checks two visual effects frame by frame: a camera whose field of view widens from 30 degrees
 * and then swings between 55 and 60, and a texture that scrolls with game time. Activating the
 * camera's object restores normal time and restarts the zoom, so those tests switch the holder on
 * themselves and then read the field of view after stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "aiming/animate_fov.h"
#include "aiming/arrows_movement.h"
#include "aiming_fixture.h"

using namespace engine;
using namespace aiming_test;
using quiver::AnimateFOV;
using quiver::ArrowsMovement;

namespace {

struct CameraRig {
    CameraRig() {
        Boot(h, [this] {
            holder = GameObject::Create("IntroCamera");
            // Hidden before its components are added, so the effect waits for the test to activate
            // it.
            holder->SetActive(false);
            camera = holder->AddComponent<Camera>();
            fov = holder->AddComponent<AnimateFOV>();
        });
    }
    testing_support::Harness h;
    GameObject* holder = nullptr;
    Camera* camera = nullptr;
    AnimateFOV* fov = nullptr;
};

TEST(AnimateFOV, ActivationEndsSlowMotion) {
    CameraRig rig;
    Time::SetTimeScale(0.4f);
    Time::SetFixedDeltaTime(0.008f);
    rig.holder->SetActive(true);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(rig.fov->currentCamera, rig.camera);
    // Activation already takes one widening step, so the first reading is one step above 30.
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 30 + AnimateFOV::kWideningStep);
}

TEST(AnimateFOV, WidensFromTheCloseZoomThenSwingsBetweenTheWideAngles) {
    CameraRig rig;
    rig.holder->SetActive(true);
    const int widening = StepUntil(rig.h, [&] { return rig.camera->fieldOfView >= 60; });
    // From 30 to 60 degrees in about 500 frames is roughly 0.06 degrees a frame.
    EXPECT_NEAR(widening, 500, 2);

    float low = 1000, high = 0;
    int downFrames = 0, upFrames = 0;
    float last = rig.camera->fieldOfView;
    for (int frame = 0; frame < 3000; ++frame) {
        rig.h.Step();
        const float now = rig.camera->fieldOfView;
        low = std::min(low, now);
        high = std::max(high, now);
        downFrames += now < last;
        upFrames += now > last;
        last = now;
    }
    // The direction turns after a limit is crossed, so either end may be overshot by one step.
    EXPECT_GE(low, 55 - AnimateFOV::kSwingStep);
    EXPECT_LE(high, 60 + AnimateFOV::kWideningStep);
    // About 417 frames each way: over 3000 frames, roughly half narrowing and half widening.
    EXPECT_NEAR(downFrames, 1500, 420);
    EXPECT_NEAR(upFrames, 1500, 420);
    EXPECT_LT(low, 55.1f) << "the swing reaches its low end";
}

TEST(AnimateFOV, ReactivationStartsOverFromTheCloseZoom) {
    CameraRig rig;
    rig.holder->SetActive(true);
    rig.h.Step(200);
    ASSERT_GT(rig.camera->fieldOfView, 40);
    rig.holder->SetActive(false);
    rig.holder->SetActive(true);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 30 + AnimateFOV::kWideningStep);
    rig.h.Step(100);
    // One step from the activation plus 100 frames make 101.
    EXPECT_NEAR(rig.camera->fieldOfView, 30 + 101 * AnimateFOV::kWideningStep, 0.01f);
}

TEST(ArrowsMovement, ScrollsTheTextureWithGameTime) {
    testing_support::Harness h;
    ArrowsMovement* arrows = nullptr;
    auto material = std::make_shared<Material>();
    Boot(h, [&] {
        GameObject* marker = GameObject::Create("Marker");
        marker->AddComponent<MeshRenderer>()->material = material;
        arrows = marker->AddComponent<ArrowsMovement>();
        arrows->speed = 0.5f;
    });
    h.StepSeconds(2);
    EXPECT_EQ(arrows->rend, arrows->GetComponent<MeshRenderer>());
    EXPECT_FLOAT_EQ(material->mainTextureOffset.x, -0.5f * Time::time());
    // Rules out a match at time zero, where both sides above would be 0; two seconds at speed 0.5
    // scroll about one full texture width.
    EXPECT_LT(material->mainTextureOffset.x, -0.99f);
    EXPECT_EQ(material->mainTextureOffset.y, 0);
}

}  // namespace
