#include "scenes/scene_registry.h"

#include "scenes/duel_scene.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/showcase_scene.h"
#include "scenes/start_scene.h"

namespace quiver {

std::vector<SceneEntry> GameScenes() {
    // The start (0), menu (1, "Main Menu Forest"), level (2) and duel (3) scenes join this list
    // as they are built.
    return {
        {kStartBuildIndex, kStartSceneName, [] { BuildStartScene(); }},
        {kMenuBuildIndex, kMenuSceneName, [] { BuildMenuScene(); }},
        {kLevelBuildIndex, kLevelSceneName, [] { BuildLevelScene(DefaultLevelSceneOptions()); }},
        {kDuelBuildIndex, kDuelSceneName, [] { BuildDuelScene(); }},
        {kShowcaseBuildIndex, kShowcaseSceneName, [] { BuildShowcaseScene(); }},
    };
}

}  // namespace quiver
