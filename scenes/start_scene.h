#pragma once
// The start scene (build index 0): makes the objects that live for the whole run (the timekeeper,
// the sound manager and the service hub), plays the intro, and the hub moves on to the menu.
namespace quiver {

inline constexpr int kStartBuildIndex = 0;
inline constexpr const char* kStartSceneName = "Start";

void BuildStartScene();

}  // namespace quiver
