#pragma once
// The pieces of the duel scene builder.
#include "platform/engine.h"

namespace quiver::duel_scene {

// Where things stand in the arena: the players at z = 0 face +z, the target down the lane.
inline constexpr engine::Vector3 kSpawnA{-1.5f, 0, 0};
inline constexpr engine::Vector3 kSpawnB{1.5f, 0, 0};
inline constexpr engine::Vector3 kTarget{0, 1.7f, 22};
inline constexpr float kEyeHeight = 1.6f;
inline constexpr float kArrowSpeed = 40;  // launch speed, m/s: the lane is a fast shot with little drop

// Terrain height under a point of the arena.
float ArenaHeight(float x, float z);

// The arena: terrain, forest, lights, the target and its backstop.
void BuildArena();

engine::Template PlayerTemplate();
engine::Template ArrowCameraTemplate();
engine::Template ArrowTemplate();
engine::Template HudTemplate();

}  // namespace quiver::duel_scene
