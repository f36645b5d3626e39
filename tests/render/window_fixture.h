#pragma once
// A real window on the harness's engine for the renderer's tests; skipped, saying why, where there
// is no X server or Xvfb.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/sdl/windowed_runtime.h"
#include "tests/support/harness.h"
#include "tests/support/x_server.h"

namespace testing_support {

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Get().available()) GTEST_SKIP() << XServer::Get().skipReason();
        harness = std::make_unique<Harness>();
        harness->app().memoryMB = 8192;  // enough for the level's shadows and dust
    }
    // Opens the window at this size; false (with the reason in the test's log) when it cannot.
    // With a content folder the player's devices open too, as in the game.
    bool Open(int width, int height, std::string contentDir = {}) {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.contentDir = std::move(contentDir);
        options.vsync = false;
        std::string error;
        window = engine::WindowedRuntime::Create(harness->engine(), options, error);
        EXPECT_TRUE(window) << error;
        return window != nullptr;
    }
    void TearDown() override {
        window.reset();
        harness.reset();
    }

    std::unique_ptr<Harness> harness;
    std::unique_ptr<engine::WindowedRuntime> window;
};

}  // namespace testing_support
