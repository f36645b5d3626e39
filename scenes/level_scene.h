#pragma once
// The single-player level scene (build index 2): the roots of every level of both modes, built
// from content/levels/*.json, with the player, the HUD, the dialogs and the day and night settings.
// The level controller picks the stored level and shows its root.
#include <filesystem>

namespace quiver {

inline constexpr int kLevelBuildIndex = 2;
inline constexpr const char* kLevelSceneName = "Gameplay";

struct LevelSceneOptions {
    std::filesystem::path levelsDir;  // the level files
    std::filesystem::path bowsFile;   // the armory's bows, whose numbering the level's bows share
    // Where the level cards are, for a level started without the menu: when the store holds no
    // cards the scene copies the stored mode's as the menu would. Empty: nothing is copied.
    std::filesystem::path cardsDir;
};

// The game's own level files.
LevelSceneOptions DefaultLevelSceneOptions();

void BuildLevelScene(const LevelSceneOptions& options);

}  // namespace quiver
