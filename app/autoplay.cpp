#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "aiming/swipe_manager.h"
#include "level/destination.h"
#include "level/drone.h"
#include "level/encounter_start_trigger.h"
#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "level/level_triggers.h"
#include "level/net_manager.h"
#include "level/objective.h"
#include "level/ragdoll_activator.h"
#include "platform/engine.h"
#include "platform/fpskit.h"
#include "runtime/core/context.h"
#include "runtime/core/input_state.h"
#include "runtime/core/engine.h"
#include "store/constants.h"

namespace quiver::app {

using namespace engine;

namespace {

float Yaw(Vector3 d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }
// Positive looking down, as the kit's pitch is.
float Pitch(Vector3 d) { return -std::asin(std::clamp(d.normalized().y, -1.f, 1.f)) * Mathf::Rad2Deg; }
float Wrap(float deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}
bool Active(const GameObject* g) { return g && g->activeInHierarchy(); }

// Something to shoot at: where to aim and how big it is there.
struct Target {
    GameObject* object = nullptr;
    Vector3 point;
    float radius = 0.25f;
    bool scripted = false;  // a log or a net rope: one arrow ends the fight
};

}  // namespace

struct Autoplay::Bot {
    Engine& engine;
    double limit;
    bool done = false, complete = false;
    std::string reason;
    nlohmann::ordered_json result;

    int coinsBefore = 0, goldBefore = 0;
    bool started = false;

    // Aiming and shooting.
    Ref<GameObject> aimed;
    Vector3 lastPoint, velocity;
    double lastPointTime = -1;
    bool holding = false;
    double holdingSince = 0;
    double busyUntil = 0;  // an arrow is on its way to the aimed target
    Ref<GameObject> busyWith;
    double notSeenSince = -1;
    bool mousePulse = false;

    Bot(Engine& e, double l) : engine(e), limit(l) {}

    InputState* Input() { return detail::context().input; }
    void Button(const char* name, bool held) {
        if (InputState* m = Input())
            m->SetButton(this, name, held);
        else
            engine.input().SetButton(name, held);
    }
    void Axis(const char* name, float v) {
        if (InputState* m = Input())
            m->SetAxis(this, name, v);
        else
            engine.input().SetAxis(name, v);
    }
    void Idle() {
        Button("Fire", false);
        Button("Sprint", false);
        Axis("Joystick Move X", 0);
        Axis("Joystick Move Y", 0);
        holding = false;
    }
    static bool Press(GameObject* dialog, const char* child) {
        GameObject* g = dialog ? dialog->FindChild(child) : nullptr;
        auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
        return b && b->Press();
    }

    void Finish(bool won, std::string why) {
        done = true;
        complete = won;
        reason = std::move(why);
        Idle();
        const int mode = Constants::Mode, level = Constants::GetCurrentLevelSelected();
        Objective* o = Objective::instance.get();
        LevelModel* m = LevelModel::instance.get();
        auto met = [&](int n) {
            if (!won) return false;
            return (mode == 1 ? Constants::GetLevelObjectiveNumberStatus2(level, n) : Constants::GetLevelObjectiveNumberStatus(level, n)) == 1;
        };
        result = nlohmann::ordered_json::object();
        result["outcome"] = won ? "complete" : "fail";
        result["reason"] = won ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(reason);
        result["stars"] = won && o ? o->earnedStarsCount : 0;
        result["objectives"] = {met(0), met(1), met(2)};
        result["cash"] = won ? Constants::GetCoins() - coinsBefore : 0;
        result["gold"] = won ? Constants::GetGold() - goldBefore : 0;
        result["experience"] = won ? Constants::GetLevelCardUserLevel(level) : 0;
        const double taken = o ? (won ? o->timeLevelStarted : Time::time() - o->timeLevelStarted) : Time::time();
        result["time"] = std::round(taken * 100) / 100;
        result["arrows_left"] = m && m->currentWeapon ? m->currentWeapon->ammo : 0;
        result["mode"] = mode;
        result["level"] = level;
        result["kills"] = o ? o->enemiesKilled : 0;
        result["shots"] = o ? o->bulletsFired : 0;
        result["headshots"] = o ? o->headshotCount : 0;
    }

    // ---- looking --------------------------------------------------------------------------------

    // Turns the camera towards a direction with look input, a part of the way each frame (the
    // player applies look input a frame later). Returns the angle still to go, in degrees.
    float LookAlong(const fps::Player& player, Vector3 dir) {
        const fps::CameraController* cc = player.cameraController;
        if (!cc || !cc->camera) return 180;
        const Vector3 now = cc->transform().forward();
        const float yawErr = Wrap(Yaw(dir) - Yaw(now));
        const float pitchErr = Pitch(dir) - Pitch(now);
        float sens = player.lookSensitivity;
        if (cc->normalFOV > 0) sens *= std::clamp(cc->camera->fieldOfView / cc->normalFOV, 0.1f, 1.f);
        constexpr float kGain = 0.45f;
        engine.input().AddAxis("Mouse X", yawErr / sens * kGain);
        engine.input().AddAxis("Mouse Y", -pitchErr / sens * kGain);
        return std::sqrt(yawErr * yawErr + pitchErr * pitchErr);
    }

    // ---- targets --------------------------------------------------------------------------------

    bool Visible(const fps::Player& player, const Target& t, int mask) const {
        const Vector3 eye = player.cameraController->transform().position();
        RaycastHit hit;
        const Vector3 to = t.point - eye;
        if (!Physics::Raycast(eye, to, hit, to.magnitude() + 0.5f, mask, QueryTriggerInteraction::Ignore)) return true;
        for (GameObject* g = hit.gameObject(); g; g = g->parent())
            if (g == t.object) return true;
        return hit.distance > to.magnitude() - t.radius;
    }

    std::vector<Target> Targets(const LevelModel& m) const {
        std::vector<Target> out;
        const bool bow = Constants::Mode == 0;
        if (bow) {
            // A net's rope or a hanging log takes every enemy down at once.
            for (NetManager* n : FindObjectsOfType<NetManager>())
                if (!n->once) out.push_back({n->gameObject(), n->transform().position(), 0.5f, true});
            for (RagdollActivator* r : FindObjectsOfType<RagdollActivator>())
                if (!r->once && r->gameObject()->name == "Knock-down Log")
                    out.push_back({r->gameObject(), r->transform().position(), 0.35f, true});
        }
        for (Drone* d : FindObjectsOfType<Drone>())
            if (!d->once) out.push_back({d->gameObject(), d->transform().position(), 0.45f, false});
        if (m.Enemies && m.Enemies->activeInHierarchy())
            for (fps::EnemyDamage* e : m.Enemies->GetComponentsInChildren<fps::EnemyDamage>())
                if (e->isActiveAndEnabled() && !e->dead() && !e->ragdolled())
                    out.push_back({e->gameObject(), e->transform().position() + Vector3{0, 1.05f, 0}, 0.26f, false});
        return out;
    }

    std::optional<Target> Choose(const fps::Player& player, const LevelModel& m, int mask, Target* nearestHidden) {
        const Vector3 me = player.transform().position();
        std::optional<Target> best;
        float bestScore = 1e9f, hiddenDist = 1e9f;
        const double now = Time::time();
        for (const Target& t : Targets(m)) {
            const float dist = Vector3::Distance(me, t.point);
            // One arrow on its way is enough for the target it flies at.
            if (busyWith.get() == t.object && now < busyUntil) continue;
            if (!Visible(player, t, mask)) {
                if (dist < hiddenDist) {
                    hiddenDist = dist;
                    *nearestHidden = t;
                }
                continue;
            }
            const float score = t.scripted ? -1 : dist;
            if (score < bestScore) {
                bestScore = score;
                best = t;
            }
        }
        return best;
    }

    // The direction that brings the weapon's shot onto the target, leading a moving one.
    std::optional<Vector3> AimDirection(const fps::Player& player, const fps::Weapon& w, const Target& t) {
        const double now = Time::time();
        if (aimed.get() != t.object) {
            aimed = t.object;
            velocity = {};
            lastPointTime = -1;
        }
        if (lastPointTime >= 0 && now > lastPointTime) {
            const Vector3 v = (t.point - lastPoint) / static_cast<float>(now - lastPointTime);
            velocity = velocity * 0.8f + v * 0.2f;
        }
        lastPoint = t.point;
        lastPointTime = now;

        const Vector3 eye = player.cameraController->transform().position();
        if (w.kind == fps::WeaponKind::Gun) return (t.point - eye).normalized();

        const float speed = w.projectileForce * w.speedPerForce;
        const float g = std::abs(Physics::gravity.y);
        Vector3 dir = (t.point - eye).normalized();
        for (int pass = 0; pass < 4; ++pass) {
            const Vector3 origin = eye + dir * 0.6f;
            const float flight = Vector3::Distance(origin, t.point) / speed;
            const Vector3 to = t.point + velocity * flight - origin;
            const float d = std::sqrt(to.x * to.x + to.z * to.z), h = to.y;
            const float v2 = speed * speed;
            const float root = v2 * v2 - g * (g * d * d + 2 * h * v2);
            if (root < 0 || d < 1e-3f) return std::nullopt;  // out of reach
            const float angle = std::atan((v2 - std::sqrt(root)) / (g * d));
            dir = Vector3{to.x / d * std::cos(angle), std::sin(angle), to.z / d * std::cos(angle)}.normalized();
        }
        return dir;
    }

    // ---- moving ---------------------------------------------------------------------------------

    // A spot the level needs the player at: a marked position, an encounter, an action zone that
    // wins the level.
    GameObject* Goal() const {
        for (Destination* d : FindObjectsOfType<Destination>()) return d->gameObject();
        for (EncounterStartTrigger* e : FindObjectsOfType<EncounterStartTrigger>()) return e->gameObject();
        for (LevelTriggers* z : FindObjectsOfType<LevelTriggers>())
            if (z->type == TypeOfTrigger::Complete) return z->gameObject();
        return nullptr;
    }

    void WalkTowards(const fps::Player& player, Vector3 point, bool sprint) {
        Vector3 to = point - player.transform().position();
        to.y = 0;
        const float err = LookAlong(player, to.normalized());
        const bool facing = err < 25;
        Axis("Joystick Move X", 0);
        Axis("Joystick Move Y", facing ? 1.f : 0.f);
        Button("Sprint", facing && sprint);
    }

    // ---- the frame ------------------------------------------------------------------------------

    void Frame() {
        const double now = Time::time();
        if (mousePulse) {
            engine.input().SetMouseButton(0, false);
            mousePulse = false;
        }
        Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
        LevelModel* m = LevelModel::instance.get();
        if (!g || !m) {
            if (now > 3) Finish(false, "mode " + std::to_string(Constants::Mode) + " has no level " +
                                           std::to_string(Constants::GetCurrentLevelSelected()) + " to play");
            return;
        }
        if (!started) {
            started = true;
            coinsBefore = Constants::GetCoins();
            goldBefore = Constants::GetGold();
        }
        if (g->levelCompleteFailEvent) {
            if (Active(g->level_complete)) return Finish(true, "");
            if (Active(g->level_fail)) return Finish(false, g->failureReasonText ? g->failureReasonText->text : "failed");
        }
        if (now > limit) return Finish(false, "the level was not over after " + std::to_string(static_cast<int>(limit)) + " s");

        // Dialogs first, as a player would.
        if (Active(g->loadingScreenObject)) return Idle();
        if (Active(g->objective_dailoug)) {
            Idle();
            Press(g->objective_dailoug, "OK");
            return;
        }
        if (Active(g->NoticeDialog)) {
            Idle();
            Press(g->NoticeDialog, "Continue");
            return;
        }
        if (Active(g->pause_dailoug)) {
            Idle();
            Press(g->pause_dailoug, "Resume");
            return;
        }
        fps::Player* player = m->player;
        fps::Weapon* weapon = m->currentWeapon;
        if (!player || !weapon || !player->cameraController || !g->allowMouseInput || player->paused) return Idle();

        // The tutorial asks for a swipe once the player has reached its marker.
        if (SwipeManager* tutorial = SwipeManager::instance.get(); tutorial && tutorial->integer == 1 && tutorial->should) {
            engine.input().SetMouseButton(0, true);
            mousePulse = true;
        }

        Target hidden;
        const std::optional<Target> target = Choose(*player, *m, weapon->hitMask, &hidden);
        if (GameObject* goal = Goal()) {
            Button("Fire", false);
            holding = false;
            WalkTowards(*player, goal->transform().position(), true);
            if (auto* zone = goal->GetComponent<LevelTriggers>(); zone && Active(zone->BombPlantingBtn))
                if (auto* b = zone->BombPlantingBtn->GetComponent<engine::Button>()) b->Press();
            return;
        }
        Axis("Joystick Move X", 0);
        Button("Sprint", false);
        if (!target) {
            Button("Fire", false);
            holding = false;
            if (!hidden.object) return Axis("Joystick Move Y", 0);
            // Nothing in sight: face the nearest target, and after a while go looking for it.
            if (notSeenSince < 0) notSeenSince = now;
            if (now - notSeenSince > 3)
                WalkTowards(*player, hidden.point, false);
            else {
                Axis("Joystick Move Y", 0);
                Vector3 to = hidden.point - player->cameraController->transform().position();
                LookAlong(*player, to.normalized());
            }
            return;
        }
        notSeenSince = -1;
        Axis("Joystick Move Y", 0);

        const std::optional<Vector3> dir = AimDirection(*player, *weapon, *target);
        if (!dir) {
            // Too far for the bow: close in.
            WalkTowards(*player, target->point, false);
            return;
        }
        const float err = LookAlong(*player, *dir);
        const float distance = Vector3::Distance(player->transform().position(), target->point);
        const float tolerance = std::max(0.08f, std::atan(target->radius * 0.55f / std::max(1.f, distance)) * Mathf::Rad2Deg);
        const bool gun = weapon->kind == fps::WeaponKind::Gun;

        if (!holding) {
            if (weapon->loaded() && weapon->ammo > 0 && err < 4) {
                Button("Fire", true);
                holding = true;
                holdingSince = now;
            }
            return;
        }
        Button("Fire", true);
        const bool drawn = gun ? now - holdingSince > 0.3 : weapon->drawing() && weapon->holdTime() >= weapon->maxHoldTime;
        // The breath runs out a little after the full draw: let go before it does.
        const bool lastChance = !gun && now - holdingSince > weapon->maxHoldTime + 1.6;
        if (drawn && (err < tolerance || lastChance)) {
            char line[160];
            std::snprintf(line, sizeof line, "autoplay: %.2f s: shot at %s, %.0f m away, %.2f degrees off", now,
                          target->object->name.c_str(), distance, err);
            Debug::Log(line);
            Button("Fire", false);
            holding = false;
            busyWith = target->object;
            busyUntil = now + (gun ? 0.2 : distance / (weapon->projectileForce * weapon->speedPerForce) + 0.4);
        }
    }
};

Autoplay::Autoplay(Engine& engine, double limitSeconds) : bot_(std::make_unique<Bot>(engine, limitSeconds)) {}
Autoplay::~Autoplay() {
    if (InputState* m = detail::context().input) m->Release(bot_.get());
}

void Autoplay::BeforeFrame() {
    if (!bot_->done) bot_->Frame();
}
bool Autoplay::finished() const { return bot_->done; }
bool Autoplay::won() const { return bot_->complete; }
std::string Autoplay::ResultJson() const { return bot_->result.dump(); }

}  // namespace quiver::app
