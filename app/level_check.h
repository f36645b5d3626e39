#pragma once
// Checks a level as the level scene has built it, against the physics world: every enemy and
// drone stands on the terrain, no enemy stands inside a rock or a prop, every target that waits for
// the player can be seen from some point the player can reach, and no drone's flight path touches
// a solid collider (a drone blows up on such a contact without counting as a kill, and the level
// could not be won). Each problem is one sentence naming the thing and the figure.
#include <string>
#include <vector>

namespace fps {
class Weapon;
}

namespace quiver::app {

// Call once the level's world has grown (its root shown), before anything has moved.
std::vector<std::string> CheckBuiltLevel(int mode, int level, const fps::Weapon* weapon);

}  // namespace quiver::app
