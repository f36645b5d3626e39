#pragma once
// The duel bow on each player object: the press, the drag and the release of "Fire1" become the
// bow's aiming pose, the camera's zoom and direction, and the shot. Only the local player's bow,
// during its turn, does anything.
#include <array>
#include <string>

#include "platform/engine.h"

namespace quiver {

class PlayerManager;

class BowController : public engine::Component {
public:
    bool isActive = true;  // may aim and shoot; cleared at the release, set again by the player
    std::string arrowTemplate;              // the networked arrow made at each shot
    engine::Transform* bowTrans = nullptr;  // the bow model
    bool debugAim = false;                  // aim as if "Fire1" were held
    engine::Camera* playerCam = nullptr;    // the player's own camera; the arrow leaves from it
    engine::Vector3 startPos;               // the bow's local position at rest (taken at start)
    engine::Vector3 aimPos{0.08f, -0.12f, 0.45f};
    bool aiming = false;
    float normalFov = 60, aimFov = 40;  // degrees
    float timer = 0, shootTimer = 0;    // seconds "Fire1" has been held
    PlayerManager* player = nullptr;    // on this object, taken at start
    float smoothValue = 0;              // view smoothing rate per second; 0: none
    float x = 0, y = 0;                 // target yaw and pitch, degrees
    float speedH = 2, speedV = 2;       // degrees per unit of "Mouse X" / "Mouse Y"
    float smoothX = 0, smoothY = 0;     // applied yaw and pitch, degrees
    bool invertLook = false;            // the player's inverted look (mouse and touch), taken at start
    std::array<engine::GameObject*, 2> playerCams{};  // [0] own camera, [1] the watch camera

    // A hold must last longer than this to shoot; the pose starts moving after aimDelay.
    static constexpr float kShootHold = 0.8f;
    static constexpr float kAimDelay = 0.2f;
    static constexpr float kViewLimit = 6;  // degrees around the arena's forward direction

    void StartTurn();  // own camera on, watch camera off
    void EndTurn();    // watch camera on, own camera off

    void Start() override;
    void Update() override;

private:
    void Shooting();
    void Aiming();
    void View();
};

}  // namespace quiver
