// A desktop game's first frame: without a touch screen the player is taken to hold a keyboard and
// mouse, so the on-screen controls never show before the mouse first moves.
#include "platform/engine/input.h"
#include "tests/render/window_fixture.h"

using namespace engine;

namespace {

class FirstDevice : public testing_support::WindowTest {};

TEST_F(FirstDevice, ADesktopWithoutATouchScreenStartsAsAKeyboardAndMousePlayer) {
    ASSERT_TRUE(Open(640, 360, Application::contentDirectory()));
    harness->Step();
    EXPECT_EQ(Input::lastDevice(), InputDevice::KeyboardMouse);
}

}  // namespace
