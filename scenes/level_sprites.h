#pragma once
// The few HUD pictures the shared icon set does not have, drawn by code.
#include <memory>

#include "platform/engine.h"

namespace quiver::level_scene {

std::shared_ptr<const engine::Sprite> TargetSprite();  // a crosshair ring: targets, the gun's fire button
std::shared_ptr<const engine::Sprite> BulletSprite();  // the gun levels' round count
std::shared_ptr<const engine::Sprite> RunSprite();     // double chevron of the run button
std::shared_ptr<const engine::Sprite> MarkerSprite();  // a downward pointer over a target

}  // namespace quiver::level_scene
