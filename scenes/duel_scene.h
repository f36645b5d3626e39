#pragma once
// The duel scene (build index 3, "Duel"): an arena of terrain and forest with two spawn points
// facing one target, whose board and backstop stop every arrow; the match manager, the HUD canvas
// and the overview camera. The networked player, arrow and follow camera templates are registered
// with the room service when the scene is built.
namespace quiver {

inline constexpr int kDuelBuildIndex = 3;
inline constexpr const char* kDuelSceneName = "Duel";

void BuildDuelScene();

// Registers the duel's networked templates (the player, "ArrowCamera" and the arrow).
void RegisterDuelTemplates();

}  // namespace quiver
