#pragma once
// The first-person kit: the player's body, its bow and gun, arrows, enemies and their damage, timed
// explosives, impact effects, cameras, and the small scene behaviours the scenes use (path movers,
// rotors, show-alongs, smooth-follow cameras, target indicators, and a few decorations).
//
// The kit knows nothing of the game. It reads the player's input from a PlayerInput component (the
// game's input reader derives from it), writes arrow counts into an AmmoDisplay (the game's count
// display derives from it), and calls into the game only through KitGameHooks.
//
// Layers: the player's body is on layer 11 with the tag "Player"; enemies' bodies on 9, their hit
// zones on 10 (what arrows, shots and the arrow's look-ahead hit), arrows on 12.
//
// Arrows fly as Continuous kinematic bodies: what an arrow strikes gets OnCollisionEnter with the
// arrow's collider, and triggers it passes through get OnTriggerEnter.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics.h"

namespace fps {

using engine::Collider;
using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace layers {
inline constexpr int Ground = 8;
inline constexpr int Enemy = 9;
inline constexpr int HitZone = 10;
inline constexpr int Player = 11;
inline constexpr int Arrow = 12;
inline constexpr int Target = 13;
inline constexpr int Water = 14;  // stops arrows and shots; bodies wade through it
}  // namespace layers
inline constexpr const char* kPlayerTag = "Player";

class SmoothFollow;
class Player;
class Weapon;

// ---- the game's side --------------------------------------------------------------------------

// Everything the kit asks of the game or tells it. The defaults do nothing; the game registers its
// own with SetGameHooks while a level runs.
class KitGameHooks {
public:
    virtual ~KitGameHooks() = default;

    // Asked.
    virtual int Mode() { return 0; }                  // 0 bow levels, 1 gun levels
    virtual bool UnlimitedArrows() { return false; }  // shots spend no ammunition while true
    virtual int RemainingTargets() { return -1; }     // targets still alive; -1 when unknown

    // Told.
    virtual void PlayerDamagedToOneHp() {}   // a hit left the player at 1 hit point or less
    virtual void PlayerDied() {}             // hit points reached 0 (once per life)
    virtual void EnemyKilled(int /*enemyId*/) {}
    virtual void HeadShot() {}               // a killing, non-explosive hit through a head zone
    virtual void ShotFired() {}              // each arrow released or gun shot fired
    // An arrow's look-ahead met the last target, which the arrow will kill. Called once per arrow;
    // `enemy` is the object that carries the target's EnemyDamage.
    virtual void LastArrowLookAhead(SmoothFollow& /*arrowCamera*/, GameObject& /*enemy*/) {}
    // A gun shot hit a surface of kind "Metal"; `hitObject` carries the surface.
    virtual void MetalHit(GameObject& /*hitObject*/) {}
};

// Registers the game's hooks (null: the defaults). The kit does not own them; given an owner, the
// hooks fall back to the defaults once that object is destroyed.
void SetGameHooks(KitGameHooks* hooks, const engine::Object* owner = nullptr);
KitGameHooks& GameHooks();

// The flat input state the kit's player, camera and weapons read, rewritten every frame by the
// game's input reader (which derives from this). A plain PlayerInput works too: set its fields.
class PlayerInput : public Component {
public:
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0, moveYButton = 0;
    Vector2 moveInput, lookInput;
    float moveX = 0, moveY = 0;  // -1..1
    float lookX = 0, lookY = 0;  // per frame
    bool fireHold = false, zoomHold = false;
    float mouseWheel = 0;
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false, xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false, xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
    bool firePress = false, reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false, crouchHold = false, proneHold = false, sprintHold = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false, meleePress = false, flashlightPress = false, holsterPress = false, dropPress = false;
    bool bulletTimePress = false, deadzonePress = false, helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false,
         selectWeap5Press = false, selectWeap6Press = false, selectWeap7Press = false, selectWeap8Press = false,
         selectWeap9Press = false, selectWeap0Press = false;
    bool zoomPress = false, moveHold = false, movePress = false, throwHold = false;  // never set by the game
};

// Where a weapon writes its counts every frame: loaded (1 while an arrow is nocked) and reserve.
class AmmoDisplay : public Component {
public:
    int ammoGui = 0;
    int ammoGui2 = 0;
    bool showMags = true;
};

// ---- player -----------------------------------------------------------------------------------

class CameraController;

// The player's body: hit points, damage and healing, walking, running and looking. Needs a
// CharacterController on its object (it moves the transform directly without one).
class Player : public Component {
public:
    float hitPoints = 100;
    float maximumHitPoints = 100;
    bool invulnerable = false;
    bool paused = false;   // no movement, looking or shooting
    int blockState = 0;    // not 0: blocking, and enemy attacks do no damage
    bool zoomed = false;   // the aim zoom (the camera narrows to the weapon's zoomed field of view)
    float swayDirection = 1;  // sign of the aim sway

    float walkSpeed = 3.5f;
    float runSpeed = 6.5f;
    float jumpSpeed = 0;  // 0: no jumping
    float lookSensitivity = 4;  // degrees per unit of look input
    float minPitch = -80, maxPitch = 80;

    PlayerInput* input = nullptr;                  // taken from this object at start when unset
    CameraController* cameraController = nullptr;  // taken from the children at start when unset

    // Damage from enemies and explosions: ignored while invulnerable, blocking or dead.
    void ApplyDamage(float amount);
    void Heal(float amount);  // up to the maximum
    bool dead() const { return dead_; }
    float pitch() const { return pitch_; }
    float verticalSpeed() const { return verticalSpeed_; }

    void Start() override;
    void Update() override;

private:
    bool dead_ = false;
    float pitch_ = 0;
    float verticalSpeed_ = 0;
};

// The player's camera: look pitch, the zoom's field of view, aim sway and the far clip distance.
class CameraController : public Component {
public:
    engine::Camera* camera = nullptr;  // on this object when unset
    Player* player = nullptr;          // in the parents when unset
    float normalFOV = 60;
    float zoomSpeed = 10;        // how fast the field of view follows, per second
    float swayAmount = 0.25f;    // degrees of aim sway while zoomed
    float swaySpeed = 1.2f;      // cycles per second

    void SetFarClipDistance(float distance);
    float farClipDistance() const;
    // The field of view the camera moves towards: the weapon's zoomed one while the player zooms.
    float TargetFOV() const;

    void Start() override;
    void LateUpdate() override;

private:
    float swayPhase_ = 0;
};

// ---- weapons ----------------------------------------------------------------------------------

enum class WeaponKind { Bow, Gun };

// A bow (draws while fire is held, looses an arrow when let go) or a gun (aims while held, one
// hit-scan shot when let go). Lives below the player's camera.
class Weapon : public Component {
public:
    WeaponKind kind = WeaponKind::Bow;
    bool haveWeapon = true;  // the player carries it
    int ammo = 999;          // shots left; clamped into 0..maxAmmo when the weapon starts
    int maxAmmo = 999;
    float zoomFOV = 20;                  // degrees while zoomed
    float maxHoldTime = 2;               // a draw this long gives the full projectile force
    float minimumProjectileForce = 1.5f;
    float projectileForce = 8;
    float speedPerForce = 8;             // arrow launch speed (m/s) per unit of force
    float damage = 35;                   // arrow or bullet base damage
    float extraDamage = 0;               // added by the arrow kind
    float range = 400;                   // gun reach
    float reloadTime = 0.5f;             // until the next arrow is nocked or round chambered
    bool once = false;                   // set by the game when a tutorial shows its targets
    int hitMask = DefaultHitMask();

    GameObject* aimingDisplay = nullptr;  // shown exactly while a shot is drawn or held
    AmmoDisplay* ammoDisplay = nullptr;   // counts written every frame
    engine::Template arrowTemplate;       // empty: the kit's own arrow
    Player* player = nullptr;             // in the parents when unset

    static int DefaultHitMask();

    bool drawing() const { return drawing_; }
    float holdTime() const { return holdTime_; }
    bool loaded() const { return loaded_; }
    // The launch speed a release would give now.
    float CurrentLaunchSpeed() const;
    // Releases now as if fire were let go (nothing when not drawing).
    void Release();
    // Drops a draw without shooting (the aiming display hides).
    void CancelDraw();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void BeginDraw();
    void FireArrow();
    void FireShot();
    void SetAimingDisplay(bool shown);
    bool drawing_ = false, loaded_ = true, lastFire_ = false;
    float holdTime_ = 0, reloadLeft_ = 0;
};

// The player's weapons by slot. At start it selects slot 8 in bow levels, slot 5 in gun levels,
// and slot 0 when the player does not carry that weapon.
class PlayerWeapons : public Component {
public:
    std::vector<Weapon*> weaponOrder;  // slots; null entries are empty
    int currentWeapon = -1;            // slot in use

    static int StartingSlot(int mode) { return mode == 0 ? 8 : mode == 1 ? 5 : 0; }
    bool Carries(int slot) const;
    void SelectWeapon(int slot);  // shows that weapon's object, hides the others
    Weapon* weapon() const;

    void Start() override;
    void Update() override;
};

// ---- arrows -----------------------------------------------------------------------------------

// An arrow in flight: gravity, a ray along each step's motion, sticking where it hits, damage to
// the hit zone, and the look-ahead for the last target. Carries its own (hidden) follow camera.
class Arrow : public Component {
public:
    float damage = 35;
    float extraDamage = 0;
    Vector3 velocity;
    float gravityScale = 1;
    float lookAheadDistance = 50;
    int lookAheadMask = engine::LayerMask::Of(layers::HitZone);
    int hitMask = Weapon::DefaultHitMask();
    float penetration = 0.12f;     // how deep the tip sinks in
    float maxFlightTime = 12;      // then it is removed
    float stuckLifetime = 30;      // removed this long after sticking (0: kept)
    bool fromPlayer = true;
    Transform* shooter = nullptr;  // the attacker reported to damage (the player's camera)
    SmoothFollow* arrowCamera = nullptr;  // its follow camera

    void Launch(Vector3 launchVelocity);
    bool flying() const { return flying_; }
    bool stuck() const { return stuck_; }
    Collider* stuckTo() const { return stuckTo_.get(); }
    bool lastArrowCalled() const { return lastArrowCalled_; }

    // The kit's arrow: a thin shaft on the arrow layer, a kinematic Continuous body with a small
    // trigger-free collider at the tip, and a hidden child camera following it.
    static engine::Template DefaultTemplate();

    void FixedUpdate() override;
    void Update() override;

private:
    void Stick(const engine::RaycastHit& hit);
    void ReportHit(GameObject& target, const engine::RaycastHit& hit);
    bool flying_ = false, stuck_ = false, lastArrowCalled_ = false, colliderOff_ = false;
    float flightTime_ = 0;
    Ref<Collider> stuckTo_;
};

// ---- enemies ----------------------------------------------------------------------------------

class EnemyAI;

// An enemy's hit points. Death: the id goes to the game (EnemyKilled), the AI stops, the body
// topples, and this component disables itself (a dead enemy is no longer "active").
class EnemyDamage : public Component {
public:
    float hitPoints = 100;
    bool ragdollOnDeath = true;
    float removeBodyAfter = 0;  // seconds after death; 0 keeps the body

    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker, bool isPlayer,
                     bool isExplosion, Rigidbody* hitBody = nullptr, float bodyForce = 0);
    // The body topples with physics and the AI stops; hit points are left as they are.
    void EnableRagdoll(Vector3 push = {});
    bool dead() const { return dead_; }
    bool ragdolled() const { return ragdolled_; }
    EnemyAI* ai() const;
    int enemyId() const;

private:
    void Die(Vector3 attackDir, float bodyForce);
    bool dead_ = false, ragdolled_ = false;
};

enum class HitZoneKind { Body, Head, Limb };

// A collider of an enemy that arrows and shots hit. A head zone counts one head shot for the first
// killing, non-explosive hit through it.
class HitZone : public Component {
public:
    HitZoneKind kind = HitZoneKind::Body;
    float damageMultiplier = 1;
    EnemyDamage* owner = nullptr;  // in the parents when unset

    // Damage through this zone; true when it killed the enemy.
    bool Hit(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker, bool isPlayer,
             bool isExplosion, float bodyForce = 0);
    bool headshotCounted() const { return headshotCounted_; }

private:
    bool headshotCounted_ = false;
};

enum class EnemyState { Idle, Patrol, Hunt, Attack, Dead };

// Idle or patrol until set hunting (or shot, or the player comes within `alertRange`), then run
// at the player and hit it every `attackInterval` while within `attackRange`. Needs a
// CharacterController on its object (walks the transform directly without one).
class EnemyAI : public Component {
public:
    int id = 0;
    bool huntPlayer = false;
    bool spawned = true;  // placed and allowed to act; stands still while false
    float walkSpeed = 1.5f;
    float runSpeed = 4.5f;
    float attackRange = 1.8f;
    float attackDamage = 10;
    float attackInterval = 1;
    float alertRange = 0;  // 0: only hunting when told or hurt
    float turnSpeed = 360;  // degrees per second
    std::vector<Vector3> patrolPoints;  // world positions, walked in a loop
    float patrolPause = 1;
    Player* target = nullptr;  // the object tagged "Player" at start when unset

    EnemyState state() const { return state_; }
    void Start() override;
    void Update() override;

private:
    friend class EnemyDamage;
    void MoveTowards(Vector3 point, float speed, float dt);
    void Fall(float dt);
    EnemyState state_ = EnemyState::Idle;
    int patrolIndex_ = 0;
    float pauseLeft_ = 0, attackCooldown_ = 0, verticalSpeed_ = 0;
};

// ---- explosives and impacts -------------------------------------------------------------------

// Goes off `fuseTime` seconds (game time) after it is enabled: damages enemies (as an explosion,
// so no head shots) and, when set, the player within `radius`, and pushes bodies away.
class Explosive : public Component {
public:
    float fuseTime = 1.5f;
    float radius = 6;
    float damage = 150;
    float force = 10;          // m/s given to bodies at the centre
    bool damagePlayer = false;
    float playerDamage = 30;
    bool fromPlayer = true;
    bool hideOnBlast = false;  // hides this object after the blast

    void Detonate();  // now, once
    bool exploded() const { return exploded_; }

    void OnEnable() override;

private:
    engine::Routine Fuse();
    bool exploded_ = false;
};

// The kind of surface an object is made of ("Metal", "Wood", "Dirt", "Flesh" ...).
class Surface : public Component {
public:
    std::string kind = "Default";
    float sink = 0;  // how much further than its tip an arrow goes in (water swallows it)
};

enum class ImpactSource { Arrow, Shot };

// Short-lived marks where arrows and shots hit, by surface kind. Optional: one in the scene sets
// the looks; without one impacts are still reported.
class ImpactEffects : public Component {
public:
    struct Style {
        std::string kind;
        engine::Color color = engine::Color::white();
        float size = 0.08f;
        float lifetime = 1;
    };
    std::vector<Style> styles;

    // The surface kind at a hit (from the nearest Surface in the parents; "Default" without one).
    static std::string KindAt(const engine::RaycastHit& hit);
    // Marks the hit and reports gun shots on "Metal" to the game. Returns the surface kind.
    static std::string Impact(const engine::RaycastHit& hit, ImpactSource source);
    static int impactCount();  // since the kit was loaded, for tests and tools
};

// ---- small scene behaviours -------------------------------------------------------------------

// Moves its object along waypoints at a steady speed, turning to face the way it goes.
class PathMover : public Component {
public:
    std::vector<Vector3> waypoints;  // world positions
    float speed = 5;
    bool loop = true;
    bool faceDirection = true;
    int currentWaypoint = 0;
    bool finished() const { return finished_; }
    void Update() override;

private:
    bool finished_ = false;
};

// Spins its object about a local axis (a drone's rotors, a weapon on display).
class Rotor : public Component {
public:
    Vector3 axis{0, 1, 0};
    float speed = 1440;  // degrees per second; negative turns the other way
    void Update() override;
};

// Shows `target` whenever this object becomes active and, with `hidesWith`, hides it when this
// object goes: a camera that comes with its scene piece, a 3D display that follows its panel.
class ShowsWith : public Component {
public:
    GameObject* target = nullptr;
    bool hidesWith = true;
    void OnEnable() override;
    void OnDisable() override;
};

// Runs `build` on its object once, when the object first wakes: a scene piece that costs nothing
// until it is first shown.
class BuildOnWake : public Component {
public:
    std::function<void(GameObject&)> build;
    void Awake() override;
};

// Bobs its object up and down about where it started (local position).
class Hover : public Component {
public:
    float amplitude = 0.25f;  // metres
    float speed = 1.6f;       // radians per second of game time
    void Start() override;
    void Update() override;

private:
    Vector3 base_;
};

// Scrolls a material's main texture along u (a ground marker's chevrons running forward).
class ScrollingTexture : public Component {
public:
    std::shared_ptr<engine::Material> material;  // shared with the renderers that draw it
    float speed = 0.8f;                          // texture widths per second of game time
    void Update() override;
};

// Flickers a light's intensity about `base` (a campfire).
class LightFlicker : public Component {
public:
    engine::Light* light = nullptr;
    float base = 1.6f;
    void Update() override;
};

// Lets its children drift slowly about where they started (motes of dust in the light).
class DriftingMotes : public Component {
public:
    void Start() override;
    void Update() override;

private:
    std::vector<Vector3> bases_;
};

// Keeps its object at a target's world position, after everything has moved (LateUpdate).
class FollowPosition : public Component {
public:
    Transform* target = nullptr;
    void LateUpdate() override;
};

// Day or night for a whole scene: sky, ambient light, night fog, and which of two lights shines.
// Space switches; `label` shows "DAY" or "NIGHT".
class DayNightSwitch : public Component {
public:
    GameObject* sun = nullptr;
    GameObject* moon = nullptr;
    engine::Text* label = nullptr;
    bool night = false;
    engine::Color dayAmbient{0.42f, 0.46f, 0.55f};
    engine::Color nightAmbient{0.17f, 0.19f, 0.32f};
    engine::Color nightFogColor{0.07f, 0.09f, 0.17f};
    float nightFogDensity = 0.022f;

    void Awake() override;
    void Update() override;
    void Toggle();
    void Apply();
};

// A camera that follows a target smoothly, keeping `distance` from it and looking at it. Disabling
// it leaves the camera where it is (or riding on its parent).
class SmoothFollow : public Component {
public:
    Ref<GameObject> target;
    float distance = 2;
    float height = 0.4f;
    float positionDamping = 4;  // per second
    float rotationDamping = 6;

    void LateUpdate() override;
};

// Marks the canvas that holds target markers.
class TargetIndicatorCanvas : public Component {};

// An on-screen marker pointing at this object: inside the screen over it, else at the nearest edge.
// Makes its marker under the first active TargetIndicatorCanvas when none is given.
class TargetIndicator : public Component {
public:
    engine::RectTransform* marker = nullptr;
    float edgeMargin = 60;  // pixels
    Vector3 offset{0, 1.2f, 0};

    bool onScreen() const { return onScreen_; }
    Vector2 screenPosition() const { return screen_; }  // pixels, origin lower left

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool onScreen_ = false;
    Vector2 screen_;
};

// World point → screen pixels (origin lower left) for a camera; false when behind it.
bool WorldToScreen(const engine::Camera& camera, Vector3 world, Vector2 screenSize, Vector2& out);

// ---- builders for scenes ----------------------------------------------------------------------

struct PlayerRig {
    Player* player = nullptr;
    engine::CharacterController* body = nullptr;
    CameraController* cameraController = nullptr;
    engine::Camera* camera = nullptr;
    PlayerWeapons* weapons = nullptr;
    Weapon* bow = nullptr;  // slot 8
    Weapon* gun = nullptr;  // slot 5
};
// Fills `rig` (the first-person rig object): a "Player" child (layer 11, tag "Player", body,
// Player), its "Main Camera" (tag "MainCamera"), and the bow and gun under the camera.
PlayerRig BuildPlayerRig(GameObject& rig);

struct EnemyParts {
    EnemyAI* ai = nullptr;
    EnemyDamage* damage = nullptr;
    engine::CharacterController* body = nullptr;
    HitZone* head = nullptr;
    HitZone* torso = nullptr;
};
// Fills `root` with a standing enemy of the given id: body on layer 9, "Head" and "Torso" zones on
// layer 10.
EnemyParts BuildEnemy(GameObject& root, int id, float hitPoints = 100);

}  // namespace fps
