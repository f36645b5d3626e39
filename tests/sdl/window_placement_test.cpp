// The player's window under X: never larger than the screen, placed where it was left, sized and
// switched by Screen at once, and what the player changed kept for the next start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/settings.h"
#include "runtime/sdl/windowed_runtime.h"
#include "tests/support/harness.h"
#include "tests/support/x_server.h"

using namespace engine;
using testing_support::XServer;

namespace {

class WindowPlacement : public testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Get().available()) GTEST_SKIP() << XServer::Get().skipReason();
    }
    bool Open(WindowOptions options) {
        options.vsync = false;
        std::string error;
        window = WindowedRuntime::Create(h.engine(), options, error);
        EXPECT_TRUE(window) << error;
        return window != nullptr;
    }
    static SDL_Point Position() {
        SDL_Point p{};
        SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &p.x, &p.y);
        return p;
    }
    static std::optional<double> Member(const char* name) { return PlayerSettings::GetNumber(name); }
    // The player's own window: 640x480 at (20, 20), its placement kept in the settings.
    static WindowOptions PlayersWindow() {
        WindowOptions o;
        o.width = 640;
        o.height = 480;
        o.position = window_settings::Position{20, 20};
        o.keepPlacement = true;
        return o;
    }

    testing_support::Harness h;
    std::unique_ptr<WindowedRuntime> window;
};

TEST_F(WindowPlacement, AWindowLargerThanTheScreenOpensToFitIt) {
    WindowOptions o;
    o.width = 5000;
    o.height = 4000;
    ASSERT_TRUE(Open(o));
    const Resolution area = Screen::screenArea();
    ASSERT_GT(area.width, 0);
    EXPECT_EQ(Screen::windowSize(), area);
    h.Step();
    EXPECT_LE(window->drawableSize().x, static_cast<float>(area.width) * 2) << "HiDPI at most doubles the pixels";
    // Asked for while open: the same.
    Screen::SetWindowSize({9000, 9000});
    EXPECT_EQ(Screen::windowSize(), area);
}

TEST_F(WindowPlacement, TheWindowOpensWhereItWasLeftOrCentredWhenThatIsOffEveryScreen) {
    WindowOptions o;
    o.width = 640;
    o.height = 480;
    o.position = window_settings::Position{60, 40};
    ASSERT_TRUE(Open(o));
    EXPECT_EQ(Position().x, 60);
    EXPECT_EQ(Position().y, 40);
    window.reset();

    o.position = window_settings::Position{30000, 30000};  // a screen unplugged since
    ASSERT_TRUE(Open(o));
    const Resolution area = Screen::screenArea();
    EXPECT_EQ(Position().x, (area.width - 640) / 2);
    EXPECT_EQ(Position().y, (area.height - 480) / 2);
}

TEST_F(WindowPlacement, ScreenChangesTheWindowAtOnceAndThePlayersWindowKeepsItsPlacement) {
    ASSERT_TRUE(Open(PlayersWindow()));
    Screen::SetWindowSize({800, 600});
    h.Step(2);
    EXPECT_EQ(Screen::windowSize(), (Resolution{800, 600}));
    EXPECT_EQ(window->drawableSize(), (Vector2{800, 600}));
    EXPECT_EQ(h.engine().screenSize(), (Vector2{800, 600})) << "the game lays out for the new size";
    EXPECT_EQ(Member("windowWidth"), 800);
    // Full screen covers the screen and keeps the windowed size for the way back.
    Screen::SetFullScreen(true);
    h.Step(2);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::windowSize(), (Resolution{800, 600}));
    EXPECT_EQ(window->drawableSize(), (Vector2{static_cast<float>(Screen::screenArea().width), static_cast<float>(Screen::screenArea().height)}));
    EXPECT_EQ(PlayerSettings::GetBool("fullscreen"), true);
    Screen::SetFullScreen(false);
    h.Step(2);
    EXPECT_EQ(window->drawableSize(), (Vector2{800, 600}));
    EXPECT_EQ(PlayerSettings::GetBool("fullscreen"), false);
    // Xvfb's software driver may refuse vsync: what is kept is what the driver did.
    Screen::SetVSync(true);
    EXPECT_EQ(PlayerSettings::GetBool("vsync"), Screen::vSync());
    Screen::SetVSync(false);
    EXPECT_FALSE(Screen::vSync());
    EXPECT_EQ(PlayerSettings::GetBool("vsync"), false);

    // Moved by the player: kept when the window closes.
    SDL_SetWindowPosition(SDL_GL_GetCurrentWindow(), 100, 50);
    h.Step(2);
    window.reset();
    EXPECT_EQ(Member("windowX"), 100);
    EXPECT_EQ(Member("windowY"), 50);
    EXPECT_EQ(Member("windowHeight"), 600);
}

TEST_F(WindowPlacement, AMovedOrResizedWindowIsKeptOnceItRestsBeforeTheGameCloses) {
    ASSERT_TRUE(Open(PlayersWindow()));
    h.Step(2);
    SDL_SetWindowPosition(SDL_GL_GetCurrentWindow(), 120, 70);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 700, 500);
    // Kept while the game runs on, as a game that is killed later never gets to close.
    for (int i = 0; i < 150 && !Member("windowY"); ++i) {
        h.Step();
        SDL_Delay(20);
    }
    EXPECT_EQ(Member("windowX"), 120);
    EXPECT_EQ(Member("windowY"), 70);
    EXPECT_EQ(Member("windowWidth"), 700);
    EXPECT_EQ(Member("windowHeight"), 500);
}

TEST_F(WindowPlacement, AWindowThatKeepsNothingWritesNothing) {
    WindowOptions o;
    o.width = 640;
    o.height = 480;
    ASSERT_TRUE(Open(o));
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 700, 500);
    h.Step(2);
    window.reset();
    EXPECT_FALSE(Member("windowWidth"));
    EXPECT_FALSE(Member("windowX"));
}

}  // namespace
