#pragma once
// The game's scenes by build index and name, with the builders that fill them in. The app
// registers them with the engine.
#include <functional>
#include <string>
#include <vector>

namespace quiver {

struct SceneEntry {
    int buildIndex;
    std::string name;
    std::function<void()> build;
};

std::vector<SceneEntry> GameScenes();

}  // namespace quiver
