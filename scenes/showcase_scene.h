#pragma once
// The renderer's test scene ("showcase", build index 100): terrain, trees, rocks, humanoid targets,
// target boards, a hovering drone, a scrolling ground marker and the player's bow, under a day or
// night sky, with a HUD row of every widget kind (texts, icons, horizontal and radial bars,
// buttons in their normal, pressed and disabled looks, a slider). Space or the sun/moon button
// switches between day and night.
namespace quiver {

inline constexpr int kShowcaseBuildIndex = 100;
inline constexpr const char* kShowcaseSceneName = "showcase";

struct ShowcaseOptions {
    bool night = false;
};

void BuildShowcaseScene(const ShowcaseOptions& options = {});

}  // namespace quiver
