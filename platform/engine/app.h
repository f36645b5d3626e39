#pragma once
// The app and the device: version, quitting, addresses, memory, vibration, the screen, and the log.
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    static std::string version();
    static void Quit();
    static bool quitRequested();
    // Opens a web or store address with the system's handler (http, https and store schemes only).
    static void OpenURL(std::string_view url);
    static bool isPaused();
    // Where the game's data files are (levels, cards, bows, bindings ...): share/quiver/content
    // under the install prefix for an installed game, content/ of the sources in a build tree.
    static std::string contentDirectory();
    // Where the files the build makes (the intro clip) are: the content directory itself once
    // installed, content/ of the build tree before.
    static std::string generatedContentDirectory();
};

class SystemInfo {
public:
    static int systemMemorySize();  // megabytes
};

class Handheld {
public:
    static void Vibrate();
};

// A size in screen points.
struct Resolution {
    int width = 0, height = 0;
    bool operator==(const Resolution&) const = default;
};

class Screen {
public:
    static int width();   // the frame the game draws, in pixels
    static int height();
    static void SetKeepAwake(bool keepAwake);  // keep the screen from sleeping

    // The desktop window: full screen or a window of a chosen size, and vertical sync. Every change
    // applies at once and is kept in the player's settings for the next start.
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);
    // The window's size while it is not full screen (kept while it is).
    static Resolution windowSize();
    // Leaves full screen. A size larger than the screen's usable area is made to fit it.
    static void SetWindowSize(Resolution size);
    // The usable area (without the desktop's panels) of the screen the window is on.
    static Resolution screenArea();
    static bool vSync();
    static void SetVSync(bool on);
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

}  // namespace engine
