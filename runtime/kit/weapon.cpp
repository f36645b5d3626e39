/*
 * Runs the player's weapons: drawing, firing, reloading and choosing a slot. Holding fire on a
 * loaded weapon starts a draw, and letting go releases it as a flying arrow for a bow or as an
 * instant ray for other kinds. Either way one round is spent, unless the hooks grant unlimited
 * arrows, and the reload time starts. PlayerWeapons keeps the carried weapons in order and leaves
 * just the selected one's object active.
 */
#include <algorithm>

#include "platform/fpskit.h"

namespace fps {

using namespace engine;

// Rays and arrows pass the Enemy layer by default; FireShot finds enemies through the HitZone or
// EnemyDamage on whatever collider it does strike.
int Weapon::DefaultHitMask() {
    return LayerMask::Everything & ~(LayerMask::Of(kIgnoreRaycastLayer) | LayerMask::Of(layers::Enemy) |
                                     LayerMask::Of(layers::Player) | LayerMask::Of(layers::Arrow));
}

void Weapon::Start() {
    ammo = std::clamp(ammo, 0, std::max(0, maxAmmo));
    if (!player) player = gameObject()->GetComponentInParent<Player>();
    loaded_ = ammo > 0;
}

float Weapon::CurrentLaunchSpeed() const {
    // Held for half of maxHoldTime, the force lies midway between the two limits. Without a hold
    // time every shot has full force.
    const float t = maxHoldTime > 0 ? Mathf::Clamp01(holdTime_ / maxHoldTime) : 1.f;
    return Mathf::Lerp(minimumProjectileForce, projectileForce, t) * speedPerForce;
}

void Weapon::SetAimingDisplay(bool shown) {
    if (aimingDisplay && aimingDisplay->activeSelf() != shown) aimingDisplay->SetActive(shown);
}

void Weapon::BeginDraw() {
    drawing_ = true;
    holdTime_ = 0;
    SetAimingDisplay(true);
}

// Gives up the draw without spending ammo or starting a reload, unlike Release.
void Weapon::CancelDraw() {
    if (!drawing_) return;
    drawing_ = false;
    SetAimingDisplay(false);
}

void Weapon::Release() {
    if (!drawing_) return;
    // Cleared before firing, so a CancelDraw reached from the shot finds nothing to cancel.
    drawing_ = false;
    if (kind == WeaponKind::Bow)
        FireArrow();
    else
        FireShot();
    // After the shot, so whatever the display runs on closing sees the new count.
    SetAimingDisplay(false);
}

void Weapon::OnDisable() { CancelDraw(); }

void Weapon::Update() {
    const float dt = Time::deltaTime();
    if (ammo <= 0) loaded_ = false;
    if (!loaded_) {
        // Keeps counting with no ammo left, so a round picked up after the time has run out is
        // loaded at once.
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0 && ammo > 0) loaded_ = true;
    }
    const bool canAct = player && player->isActiveAndEnabled() && !player->paused && !player->dead();
    const bool fire = canAct && player->input && player->input->fireHold;
    if (drawing_) {
        holdTime_ += dt;
        // Pausing, dying or losing the player mid-draw must not fire, so this is tested before the
        // released button.
        if (!canAct)
            CancelDraw();
        else if (!fire)
            Release();
    } else if (fire && loaded_ && ammo > 0) {
        BeginDraw();
    }
    lastFire_ = fire;
    if (ammoDisplay) {
        // Splits the count into the loaded round and the rest: 5 rounds show as 1 and 4, and as 0
        // and 5 during the reload.
        ammoDisplay->ammoGui = loaded_ && ammo > 0 ? 1 : 0;
        ammoDisplay->ammoGui2 = std::max(0, ammo - ammoDisplay->ammoGui);
        ammoDisplay->showMags = true;
    }
}

namespace {
// The camera gives the line of aim when there is one, so shots follow the view and not the weapon
// model.
Transform& Aim(const Weapon& w, const Player* p) {
    if (p && p->cameraController) return p->cameraController->transform();
    return w.transform();
}
}  // namespace

void Weapon::FireArrow() {
    // Unlimited arrows spare only the count; the reload below still applies.
    if (!GameHooks().UnlimitedArrows()) ammo = std::max(0, ammo - 1);
    loaded_ = false;
    reloadLeft_ = reloadTime;
    GameHooks().ShotFired();
    Transform& aim = Aim(*this, player);
    const Vector3 dir = aim.forward();
    // Starts a little ahead of the eye, clear of the camera itself.
    const Vector3 origin = aim.position() + dir * 0.6f;
    GameObject* g = Instantiate(arrowTemplate.build ? arrowTemplate : Arrow::DefaultTemplate(), origin,
                                Quaternion::LookRotation(dir));
    if (auto* arrow = g->GetComponent<Arrow>()) {
        // The arrow gets its damage, mask and shooter before Launch sets it going.
        arrow->damage = damage;
        arrow->extraDamage = extraDamage;
        arrow->hitMask = hitMask;
        arrow->shooter = &aim;
        arrow->fromPlayer = true;
        arrow->Launch(dir * CurrentLaunchSpeed());
    }
}

void Weapon::FireShot() {
    if (!GameHooks().UnlimitedArrows()) ammo = std::max(0, ammo - 1);
    loaded_ = false;
    reloadLeft_ = reloadTime;
    GameHooks().ShotFired();
    Transform& aim = Aim(*this, player);
    const Vector3 dir = aim.forward();
    RaycastHit hit;
    // The round is already spent here, so a miss costs ammo and a reload too.
    if (!Physics::Raycast(aim.position(), dir, hit, range, hitMask, QueryTriggerInteraction::Ignore)) return;
    const float amount = damage + extraDamage;
    // A hit zone goes first and takes the hit alone; the enemy's own damage component is asked
    // only when the collider has no zone.
    if (auto* zone = hit.collider->GetComponent<HitZone>())
        zone->Hit(amount, dir, aim.position(), &aim, true, false, 2);
    else if (auto* enemy = hit.gameObject()->GetComponentInParent<EnemyDamage>())
        enemy->ApplyDamage(amount, dir, aim.position(), &aim, true, false, hit.rigidbody(), 2);
    if (Rigidbody* rb = hit.rigidbody(); rb && !rb->isKinematic) rb->AddForceAtPosition(dir * 2.f, hit.point, ForceMode::Impulse);
    ImpactEffects::Impact(hit, ImpactSource::Shot);
}

// ---- slots ------------------------------------------------------------------------------------

bool PlayerWeapons::Carries(int slot) const {
    return slot >= 0 && slot < static_cast<int>(weaponOrder.size()) && weaponOrder[static_cast<size_t>(slot)] &&
           weaponOrder[static_cast<size_t>(slot)]->haveWeapon;
}

Weapon* PlayerWeapons::weapon() const {
    return Carries(currentWeapon) ? weaponOrder[static_cast<size_t>(currentWeapon)] : nullptr;
}

void PlayerWeapons::SelectWeapon(int slot) {
    if (!Carries(slot)) return;
    currentWeapon = slot;
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (Weapon* w = weaponOrder[i]) w->gameObject()->SetActive(static_cast<int>(i) == slot);
}

void PlayerWeapons::Start() {
    // Inactive children are included, since weapons outside the chosen slot are switched off.
    if (weaponOrder.empty())
        for (Weapon* w : gameObject()->GetComponentsInChildren<Weapon>(true)) weaponOrder.push_back(w);
    int slot = StartingSlot(GameHooks().Mode());
    if (!Carries(slot)) slot = 0;
    if (Carries(slot)) {
        SelectWeapon(slot);
    } else {
        for (Weapon* w : weaponOrder)
            if (w) w->gameObject()->SetActive(false);
        // -1 means no weapon in hand, and weapon() then returns null.
        currentWeapon = -1;
    }
}

void PlayerWeapons::Update() {
    auto* p = GetComponent<Player>();
    PlayerInput* in = p ? p->input : GetComponent<PlayerInput>();
    if (!in || (p && p->paused)) return;
    const bool picks[10] = {in->selectWeap0Press, in->selectWeap1Press, in->selectWeap2Press, in->selectWeap3Press,
                            in->selectWeap4Press, in->selectWeap5Press, in->selectWeap6Press, in->selectWeap7Press,
                            in->selectWeap8Press, in->selectWeap9Press};
    // If several number keys go down in one frame, the highest carried slot ends up selected.
    for (int i = 0; i < 10; ++i)
        if (picks[i] && Carries(i) && i != currentWeapon) SelectWeapon(i);
    const int n = static_cast<int>(weaponOrder.size());
    if (n == 0 || !(in->selectNextPress || in->selectPrevPress)) return;
    const int step = in->selectNextPress ? 1 : -1;
    for (int k = 1; k < n; ++k) {
        // The second modulo brings negative results back into range: from slot 0 of 3, one step
        // back gives -1, then 2. Slots not carried are skipped.
        const int slot = ((currentWeapon + step * k) % n + n) % n;
        if (Carries(slot)) {
            SelectWeapon(slot);
            break;
        }
    }
}

}  // namespace fps
