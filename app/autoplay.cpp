#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "aiming/breath.h"
#include "aiming/input_control.h"
#include "aiming/swipe_manager.h"
#include "app/check_time_limit.h"
#include "app/level_check.h"
#include "level/destination.h"
#include "level/drone.h"
#include "level/encounter_start_trigger.h"
#include "level/gameplay_script_handler.h"
#include "level/level_model.h"
#include "level/level_triggers.h"
#include "level/net_manager.h"
#include "level/objective.h"
#include "level/ragdoll_activator.h"
#include "level/time_script.h"
#include "platform/engine.h"
#include "platform/fpskit.h"
#include "progression/objective_wording.h"
#include "runtime/core/context.h"
#include "runtime/core/engine.h"
#include "runtime/core/input_state.h"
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
bool Within(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

const char* CategoryName(int c) {
    static const char* names[] = {"MissionClear", "Accuracy", "Headshot", "Time", "PlayerHP"};
    return c >= 0 && c < 5 ? names[c] : "unknown";
}

// Something to shoot at: where to aim and how big it is there.
struct Target {
    GameObject* object = nullptr;
    Vector3 point;
    float radius = 0.25f;
    bool scripted = false;  // a log or a net rope: one arrow ends the fight
    bool head = false;      // the point is the head
    bool threat = false;    // coming for the player
};

// A star objective as the level asks it.
struct Asked {
    int category = 0, amount = 0;
};

}  // namespace

struct Autoplay::Bot {
    Engine& engine;
    bool check;
    double limit;
    double levelStart = 0;  // the level's clock starts with the level scene, as the time objective's
    std::string limitWhy;   // what the limit is, for the reason of a give-up
    bool done = false, complete = false;
    std::string reason;
    nlohmann::ordered_json result;
    std::vector<std::string> problems, shortfalls;

    int coinsBefore = 0, goldBefore = 0;
    bool started = false, checked = false;
    Asked asked[3];
    bool hurry = false;      // a time objective: no dawdling
    int headshotsAsked = 0;  // what a head-shot objective wants

    // Aiming and shooting.
    Ref<GameObject> aimed;
    std::array<std::pair<double, Vector3>, 40> track{};  // the aimed target's last positions
    size_t trackNext = 0;
    Vector3 velocity;
    bool paceSteady = false;
    double movedAt = -1e9;  // when the aimed target was last seen on the move
    // Where walkers were seen to stop: the ends of their beats, as a player watching learns them.
    std::vector<std::pair<Ref<GameObject>, Vector3>> beatEnds;
    bool holding = false, drewThisHold = false;
    double holdingSince = 0;
    double busyUntil = 0;  // an arrow is on its way to the aimed target
    Ref<GameObject> busyWith;
    double notSeenSince = -1, coverSince = -1;
    Vector3 hiddenWas;
    double hiddenWasTime = -1;
    bool hiddenMoving = false;
    bool mousePulse = false;
    double letGoAt = -1e9;  // when the breath last let a draw go
    float lastLookYaw = 0, lastLookPitch = 0;
    long long lastLookFrame = -10;
    float turnYaw = 0, turnPitch = 0;  // the look input last added, in degrees
    long long turnFrame = -10;
    double lastStatus = 0;
    Vector3 stuckCheckAt;
    double stuckCheckTime = -1, sidestepUntil = 0;

    Bot(Engine& e, bool c, double l) : engine(e), check(c), limit(l) {}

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

    std::string LevelName() const {
        const int mode = Constants::Mode, level = Constants::GetCurrentLevelSelected();
        return std::string(mode == 1 ? "gun-" : "bow-") + std::to_string(level + 1) + " (mode " + std::to_string(mode) +
               ", level " + std::to_string(level) + ")";
    }

    // ---- the result ---------------------------------------------------------------------------

    // What the player reached towards an objective, counted as the level counts it.
    double Reached(int category, bool won) const {
        const Objective* o = Objective::instance.get();
        const LevelModel* m = LevelModel::instance.get();
        switch (static_cast<ObjectiveCategory>(category)) {
            case ObjectiveCategory::MissionClear: return won ? 1 : 0;
            case ObjectiveCategory::Accuracy: {
                if (!o) return 0;
                const int shots = o->bulletsFired == 0 ? o->enemiesKilled : o->bulletsFired;
                return shots == 0 ? 0 : 100.0 * o->enemiesKilled / shots;
            }
            case ObjectiveCategory::Headshot: return o ? o->headshotCount : 0;
            case ObjectiveCategory::Time:
                return o ? (won ? o->timeLevelStarted : Time::time() - o->timeLevelStarted) : Time::time();
            case ObjectiveCategory::PlayerHP:
                if (!m || !m->player || m->player->maximumHitPoints <= 0) return 0;
                return 100.0 * m->player->hitPoints / m->player->maximumHitPoints;
        }
        return 0;
    }

    void Finish(bool won, std::string why) {
        done = true;
        complete = won;
        reason = std::move(why);
        Idle();
        const int mode = Constants::Mode, level = Constants::GetCurrentLevelSelected();
        Objective* o = Objective::instance.get();
        LevelModel* m = LevelModel::instance.get();
        const std::string name = LevelName();
        if (!won) shortfalls.push_back(name + ": not won: " + reason);
        nlohmann::ordered_json objectives = nlohmann::ordered_json::array();
        for (int n = 0; n < 3; ++n) {
            const bool met = won && (mode == 1 ? Constants::GetLevelObjectiveNumberStatus2(level, n)
                                               : Constants::GetLevelObjectiveNumberStatus(level, n)) == 1;
            const double reached = std::round(Reached(asked[n].category, won) * 10) / 10;
            const std::string wording = ObjectiveWording(asked[n].amount, asked[n].category);
            objectives.push_back({{"objective", wording},
                                  {"category", CategoryName(asked[n].category)},
                                  {"asked", asked[n].amount},
                                  {"reached", reached},
                                  {"met", met}});
            if (won && !met) {
                char figure[64];
                std::snprintf(figure, sizeof figure, "%g", reached);
                shortfalls.push_back(name + ": objective " + std::to_string(n + 1) + " \"" + wording + "\" not met: asked " +
                                     std::to_string(asked[n].amount) + ", reached " + figure);
            }
        }
        for (const std::string& p : problems) shortfalls.push_back(name + ": " + p);

        result = nlohmann::ordered_json::object();
        result["outcome"] = won ? "complete" : "fail";
        result["reason"] = won ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(reason);
        result["stars"] = won && o ? o->earnedStarsCount : 0;
        result["objectives"] = objectives;
        // In 64 bits: a balance near the 32-bit limit must not wrap the difference.
        result["cash"] = won ? int64_t{Constants::GetCoins()} - coinsBefore : 0;
        result["gold"] = won ? int64_t{Constants::GetGold()} - goldBefore : 0;
        result["experience"] = won ? Constants::GetLevelCardUserLevel(level) : 0;
        result["time"] = std::round(Reached(static_cast<int>(ObjectiveCategory::Time), won) * 100) / 100;
        result["arrows_left"] = m && m->currentWeapon ? m->currentWeapon->ammo : 0;
        result["mode"] = mode;
        result["level"] = level;
        result["bow"] = Constants::GetCurrentWeapon();
        result["kills"] = o ? o->enemiesKilled : 0;
        result["shots"] = o ? o->bulletsFired : 0;
        result["headshots"] = o ? o->headshotCount : 0;
        result["problems"] = problems;
    }

    // ---- looking --------------------------------------------------------------------------------

    // Turns the camera towards a direction with look input, a part of the way each frame (the
    // player applies look input a frame later). Returns the angle still to go, in degrees.
    // A moving target is followed as a player follows it: the hand keeps pace with it (the turn
    // its direction made since the last frame) and corrects what is left.
    float LookAlong(const fps::Player& player, Vector3 dir, bool tracking = false) {
        const fps::CameraController* cc = player.cameraController;
        if (!cc || !cc->camera) return 180;
        const Vector3 now = AimForward(player);
        const float yawErr = Wrap(Yaw(dir) - Yaw(now));
        const float pitchErr = Pitch(dir) - Pitch(now);
        float sens = player.lookSensitivity;
        if (cc->normalFOV > 0) sens *= std::clamp(cc->camera->fieldOfView / cc->normalFOV, 0.1f, 1.f);
        constexpr float kGain = 0.45f;
        float yawPace = 0, pitchPace = 0;
        if (tracking && lastLookFrame == Time::frameCount() - 1) {
            yawPace = Wrap(Yaw(dir) - lastLookYaw);
            pitchPace = 0.5f * (Pitch(dir) - lastLookPitch);
        }
        lastLookYaw = Yaw(dir);
        lastLookPitch = Pitch(dir);
        lastLookFrame = tracking ? Time::frameCount() : -10;
        turnYaw = yawErr * kGain + yawPace;
        turnPitch = pitchErr * kGain + pitchPace;
        turnFrame = Time::frameCount();
        engine.input().AddAxis("Mouse X", turnYaw / sens);
        // A hand on an inverted look pushes the other way for the same turn.
        const float up = engine::Input::invertLook() ? -1.f : 1.f;
        engine.input().AddAxis("Mouse Y", -up * turnPitch / sens);
        return std::sqrt(yawErr * yawErr + pitchErr * pitchErr);
    }

    // Where a shot let go now leaves along: the bow lets go a frame after the finger, when the
    // last frame's turn has been made. The hand stays still meanwhile (a turn made while the view
    // widens out of the zoom would swing further than asked).
    Vector3 ReleaseForward(const fps::Player& player) const {
        const Vector3 f = AimForward(player);
        const bool turning = turnFrame == Time::frameCount() - 1;
        const float yaw = (Yaw(f) + (turning ? turnYaw : 0)) * Mathf::Deg2Rad;
        const float pitch = (Pitch(f) + (turning ? turnPitch : 0)) * Mathf::Deg2Rad;
        return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    }
    // The way to the target as it will be then: one frame further along.
    Vector3 NextFrameDirection(Vector3 dir) const {
        if (lastLookFrame != Time::frameCount() - 1) return dir;
        const float yaw = (2 * Yaw(dir) - lastLookYaw) * Mathf::Deg2Rad, pitch = (2 * Pitch(dir) - lastLookPitch) * Mathf::Deg2Rad;
        return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    }
    static float Between(Vector3 a, Vector3 b) {
        const float yaw = Wrap(Yaw(a) - Yaw(b)), pitch = Pitch(a) - Pitch(b);
        return std::sqrt(yaw * yaw + pitch * pitch);
    }

    // Where a shot goes: along the player's look. The zoomed view sways about it, but the sway
    // settles the moment the shot is let go.
    static Vector3 AimForward(const fps::Player& player) {
        const float yaw = Yaw(player.transform().forward()) * Mathf::Deg2Rad, pitch = player.pitch() * Mathf::Deg2Rad;
        return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    }

    // ---- targets --------------------------------------------------------------------------------

    static Vector3 Eye(const fps::Player& player) { return player.cameraController->transform().position(); }

    // Nothing solid between the eye and the point but the target itself.
    static bool Visible(Vector3 eye, Vector3 point, const GameObject* target, int mask) {
        RaycastHit hit;
        const Vector3 to = point - eye;
        if (!Physics::Raycast(eye, to, hit, to.magnitude(), mask, QueryTriggerInteraction::Ignore)) return true;
        return Within(hit.gameObject(), target);
    }

    std::vector<Target> Targets(const LevelModel& m, Vector3 eye, int mask) const {
        std::vector<Target> out;
        const bool bow = Constants::Mode == 0;
        auto add = [&](Target t) {
            if (Visible(eye, t.point, t.object, mask)) out.push_back(t);
        };
        if (bow) {
            // A net's rope or a hanging log takes every enemy down at once.
            for (NetManager* n : FindObjectsOfType<NetManager>())
                if (!n->once) add({n->gameObject(), n->transform().position(), 0.5f, true});
            for (RagdollActivator* r : FindObjectsOfType<RagdollActivator>())
                if (!r->once && r->gameObject()->name == "Knock-down Log")
                    add({r->gameObject(), r->transform().position(), 0.35f, true});
        }
        for (Drone* d : FindObjectsOfType<Drone>())
            if (!d->once) add({d->gameObject(), d->transform().position(), 0.9f});  // arrows fly into its volume
        if (m.Enemies && m.Enemies->activeInHierarchy())
            for (fps::EnemyDamage* e : m.Enemies->GetComponentsInChildren<fps::EnemyDamage>()) {
                if (!e->isActiveAndEnabled() || e->dead() || e->ragdolled()) continue;
                const fps::EnemyAI* ai = e->ai();
                const bool threat = ai && (ai->state() == fps::EnemyState::Hunt || ai->state() == fps::EnemyState::Attack);
                // The head when it shows: one arrow, a head shot; else the chest.
                for (fps::HitZone* z : e->gameObject()->GetComponentsInChildren<fps::HitZone>())
                    if (z->kind == fps::HitZoneKind::Head) {
                        const auto* s = z->GetComponent<SphereCollider>();
                        Target t{e->gameObject(), z->transform().position(), s ? s->radius : 0.15f, false, true, threat};
                        if (Visible(eye, t.point, t.object, mask)) {
                            out.push_back(t);
                            goto next;
                        }
                    }
                add({e->gameObject(), e->transform().position() + Vector3{0, 1.05f, 0}, 0.26f, false, false, threat});
            next:;
            }
        return out;
    }

    // Every target still standing, seen or not: the nearest of them to turn to.
    std::optional<Vector3> NearestHidden(const LevelModel& m, Vector3 me) const {
        std::optional<Vector3> best;
        float bestDist = 1e9f;
        auto consider = [&](Vector3 p) {
            const float d = Vector3::Distance(me, p);
            if (d < bestDist) {
                bestDist = d;
                best = p;
            }
        };
        for (Drone* d : FindObjectsOfType<Drone>())
            if (!d->once) consider(d->transform().position());
        if (m.Enemies && m.Enemies->activeInHierarchy())
            for (fps::EnemyDamage* e : m.Enemies->GetComponentsInChildren<fps::EnemyDamage>())
                if (e->isActiveAndEnabled() && !e->dead() && !e->ragdolled()) consider(e->transform().position() + Vector3{0, 1.2f, 0});
        return best;
    }

    // The one to shoot: a trap first, then whoever is coming, then the nearest; a body with its
    // head in cover only when it comes close or there is no time to wait.
    std::optional<Target> Choose(const std::vector<Target>& targets, Vector3 me) {
        const double now = Time::time();
        std::optional<Target> best;
        float bestScore = 1e9f;
        bool onlyBodies = true;
        for (const Target& t : targets) {
            // One arrow on its way is enough for the target it flies at.
            if (busyWith.get() == t.object && now < busyUntil) continue;
            const float dist = Vector3::Distance(me, t.point);
            if (!t.scripted && !t.head && t.object->GetComponent<fps::EnemyDamage>()) {
                const bool close = dist < 12;
                const double waited = coverSince < 0 ? 0 : now - coverSince;
                if (!close && !t.threat && waited < (hurry ? 1.5 : 6)) continue;
            } else {
                onlyBodies = false;
            }
            // A trap takes everyone down at once, but gives no head shots.
            const float trap = HeadshotsToGo() > 0 ? 1000 : -1000;
            float score = t.scripted ? trap : t.threat ? dist - 500 : dist;
            // A draw is finished on the target it was begun on.
            if (holding && t.object == aimed.get()) score -= 1e6f;
            if (score < bestScore) {
                bestScore = score;
                best = t;
            }
        }
        // Waiting for a head to come out of cover.
        if (!best && !targets.empty() && onlyBodies) {
            if (coverSince < 0) coverSince = now;
        } else if (best && best->head) {
            coverSince = -1;
        }
        return best;
    }

    // How fast the aimed target went over the last `seconds` (as far back as it was followed).
    Vector3 Pace(double seconds) const {
        const size_t n = std::min(trackNext, track.size());
        if (n < 2) return {};
        const auto& newest = track[(trackNext - 1) % track.size()];
        size_t back = 1;
        while (back + 1 < n && newest.first - track[(trackNext - 1 - back) % track.size()].first < seconds) ++back;
        const auto& oldest = track[(trackNext - 1 - back) % track.size()];
        const double dt = newest.first - oldest.first;
        return dt > 0 ? (newest.second - oldest.second) / static_cast<float>(dt) : Vector3{};
    }

    // The height of the ground under a point: the first solid thing below it that is not a body.
    static std::optional<float> GroundBelow(Vector3 at, int mask) {
        RaycastHit hit;
        const Vector3 from = at + Vector3{0, 3, 0};
        if (!Physics::Raycast(from, Vector3{0, -1, 0}, hit, 12, mask & ~LayerMask::Of(fps::layers::HitZone),
                              QueryTriggerInteraction::Ignore))
            return std::nullopt;
        return hit.point.y;
    }

    void RememberBeatEnd(GameObject* walker, Vector3 at) {
        for (const auto& [who, end] : beatEnds)
            if (who.get() == walker && Vector3::Distance(end, at) < 1) return;
        beatEnds.emplace_back(walker, at);
    }

    // A walker that reaches the end of its beat while the arrow flies stops short of the lead.
    bool StopsBeforeTheArrow(const GameObject* walker, Vector3 at, float flight) const {
        const Vector3 v{velocity.x, 0, velocity.z};
        const float speed = v.magnitude();
        if (speed < 1e-3f) return false;
        const Vector3 along = v / speed;
        for (const auto& [who, end] : beatEnds) {
            if (who.get() != walker) continue;
            const Vector3 to{end.x - at.x, 0, end.z - at.z};
            const float ahead = to.x * along.x + to.z * along.z;
            const Vector3 side = to - along * ahead;
            if (ahead > 0 && side.magnitude() < 1 && ahead < speed * (flight + 0.3f) + 0.3f) return true;
        }
        return false;
    }

    // The direction that brings the weapon's shot onto the target, leading a moving one.
    std::optional<Vector3> AimDirection(const fps::Player& player, const fps::Weapon& w, const Target& t) {
        const double now = Time::time();
        if (aimed.get() != t.object) {
            aimed = t.object;
            trackNext = 0;
            movedAt = -1e9;
        }
        // Led by where the target goes, not by the bob of a walking head; a walker's steps come
        // unevenly from frame to frame, so its pace is read over a few tenths of a second.
        const Vector3 at = t.object->transform().position();
        track[trackNext % track.size()] = {now, at};
        ++trackNext;
        velocity = Pace(0.3);
        // A walker that stops, starts or turns is not led until its pace settles; one that has just
        // stopped on its beat walks on in a moment, maybe while the arrow flies.
        const float flight = Vector3::Distance(Eye(player), t.point) / std::max(1.f, w.projectileForce * w.speedPerForce);
        const bool moving = velocity.magnitude() > 0.2f;
        if (!moving && now - movedAt < 0.2) RememberBeatEnd(t.object, at);
        if (moving) movedAt = now;
        const bool pausing = !moving && now - movedAt < 1.5;
        paceSteady = w.kind == fps::WeaponKind::Gun ||
                     ((Pace(0.15) - velocity).magnitude() * flight < t.radius * 0.8f && !(pausing && flight > 0.3f) &&
                      !(moving && StopsBeforeTheArrow(t.object, at, flight)));

        const Vector3 eye = Eye(player);
        if (w.kind == fps::WeaponKind::Gun) return (t.point - eye).normalized();

        const float speed = w.projectileForce * w.speedPerForce;
        const float g = std::abs(Physics::gravity.y);
        Vector3 dir = (t.point - eye).normalized();
        // One on its feet follows the ground: over a hill its head rises and falls with it.
        const bool walker = t.object->GetComponent<fps::EnemyDamage>() != nullptr;
        const std::optional<float> groundNow = walker ? GroundBelow(t.object->transform().position(), w.hitMask) : std::nullopt;
        Vector3 meet = t.point;
        for (int pass = 0; pass < 4; ++pass) {
            const Vector3 origin = eye + dir * 0.6f;
            const float there = Vector3::Distance(origin, meet) / speed;
            meet = t.point + velocity * there;
            if (groundNow) {
                const Vector3 feet = t.object->transform().position() + velocity * there;
                if (const std::optional<float> below = GroundBelow(feet, w.hitMask)) meet.y = t.point.y + (*below - *groundNow);
            }
            const Vector3 to = meet - origin;
            const float d = std::sqrt(to.x * to.x + to.z * to.z), h = to.y;
            const float v2 = speed * speed;
            const float root = v2 * v2 - g * (g * d * d + 2 * h * v2);
            if (root < 0 || d < 1e-3f) return std::nullopt;  // out of reach
            const float angle = std::atan((v2 - std::sqrt(root)) / (g * d));
            dir = Vector3{to.x / d * std::cos(angle), std::sin(angle), to.z / d * std::cos(angle)}.normalized();
        }
        return dir;
    }

    // Whether a shot along `dir` now would reach the target before anything else: the arrow's arc
    // (or the bullet's line) stepped through the world.
    bool PathClear(const fps::Player& player, const fps::Weapon& w, Vector3 dir, const Target& t) const {
        const Vector3 eye = Eye(player);
        RaycastHit hit;
        if (w.kind == fps::WeaponKind::Gun) {
            if (!Physics::Raycast(eye, dir, hit, w.range, w.hitMask, QueryTriggerInteraction::Ignore)) return false;
            return Within(hit.gameObject(), t.object);
        }
        Vector3 p = eye + dir * 0.6f, v = dir * (w.projectileForce * w.speedPerForce);
        const Vector3 flat{t.point.x - p.x, 0, t.point.z - p.z};
        const float reach = flat.magnitude() + 1.5f;
        const Vector3 start = p;
        const bool led = velocity.magnitude() > 0.2f;
        for (int step = 0; step < 400; ++step) {
            const float dt = 0.02f;
            const Vector3 next = p + v * dt + Physics::gravity * (0.5f * dt * dt);
            v = v + Physics::gravity * dt;
            const Vector3 seg = next - p;
            if (Physics::Raycast(p, seg, hit, seg.magnitude(), w.hitMask, QueryTriggerInteraction::Ignore))
                return Within(hit.gameObject(), t.object);
            p = next;
            const Vector3 gone{p.x - start.x, 0, p.z - start.z};
            // A moving target is led: the arrow meets it ahead of where it is now, so the path
            // counts as clear once it has come that far with nothing in the way.
            if (led && gone.magnitude() > flat.magnitude() - 0.5f) return true;
            if (gone.magnitude() > reach) return t.scripted || t.object->GetComponent<Drone>();  // their volume catches it
        }
        return false;
    }

    // ---- moving ---------------------------------------------------------------------------------

    // A spot the level needs the player at: a marked position, an encounter, an action zone that
    // wins the level.
    // An action zone ends the level: the head shots asked come first, while there is anyone
    // in sight to take them from.
    GameObject* Goal(bool shotsToTake) const {
        for (Destination* d : FindObjectsOfType<Destination>()) return d->gameObject();
        for (EncounterStartTrigger* e : FindObjectsOfType<EncounterStartTrigger>()) return e->gameObject();
        if (shotsToTake) return nullptr;
        for (LevelTriggers* z : FindObjectsOfType<LevelTriggers>())
            if (z->type == TypeOfTrigger::Complete) return z->gameObject();
        return nullptr;
    }

    int HeadshotsToGo() const {
        const Objective* o = Objective::instance.get();
        return std::max(0, headshotsAsked - (o ? o->headshotCount : 0));
    }

    // Straight there; a player who walks into a wall steps sideways for a moment.
    void WalkTowards(const fps::Player& player, Vector3 point, bool sprint) {
        const double now = Time::time();
        const Vector3 me = player.transform().position();
        Vector3 to = point - me;
        to.y = 0;
        const float err = LookAlong(player, to.normalized());
        const bool facing = err < 25;
        if (now - stuckCheckTime > 1) {
            if (facing && stuckCheckTime >= 0 && Vector3::Distance(me, stuckCheckAt) < 0.4f) sidestepUntil = now + 1.2;
            stuckCheckAt = me;
            stuckCheckTime = now;
        }
        Axis("Joystick Move X", now < sidestepUntil ? 1.f : 0.f);
        Axis("Joystick Move Y", facing ? 1.f : 0.f);
        Button("Sprint", facing && sprint);
    }

    // The zoom slider, as a player drags it: all the way in for far shots.
    static void Zoom(const fps::Weapon& w, float distance) {
        for (Slider* s : FindObjectsOfType<Slider>())
            if (s->gameObject()->name == "Zoom") {
                const float want = w.kind == fps::WeaponKind::Gun ? 1.f : std::clamp((distance - 15) / 30, 0.f, 1.f);
                if (std::abs(s->normalizedValue() - want) > 0.05f) s->SetNormalizedValue(want);
            }
    }

    // ---- the frame ------------------------------------------------------------------------------

    void Start() {
        started = true;
        coinsBefore = Constants::GetCoins();
        goldBefore = Constants::GetGold();
        const int level = Constants::GetCurrentLevelSelected();
        for (int n = 0; n < 3; ++n) {
            asked[n] = {Constants::GetLevelObjectiveNumberType(level, n), Constants::GetLevelObjectiveNumberAmount(level, n)};
            if (asked[n].category == static_cast<int>(ObjectiveCategory::Time)) hurry = true;
            if (asked[n].category == static_cast<int>(ObjectiveCategory::Headshot)) headshotsAsked = asked[n].amount;
        }
        const Objective* o = Objective::instance.get();
        levelStart = o ? o->timeLevelStarted : Time::time();
        limitWhy = "after " + std::to_string(static_cast<int>(limit)) + " s";
        if (check) LimitToTheLevelsOwnTime();
    }

    // A level checked for three stars is lost once its own time is spent.
    void LimitToTheLevelsOwnTime() {
        std::vector<StarObjective> objectives;
        for (const Asked& a : asked) objectives.push_back({a.category, a.amount});
        const LevelModel* m = LevelModel::instance.get();
        const TimeScript* countdown = m ? m->timerScript : nullptr;
        const CheckTimeLimit own = LevelsOwnTime(objectives, countdown ? std::optional<double>(countdown->TimerVal) : std::nullopt);
        if (own.seconds < limit) {
            limit = own.seconds;
            limitWhy = own.why;
        }
    }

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
        if (!started) Start();
        if (check && !checked && m->player && m->player->cameraController) {
            checked = true;
            problems = CheckBuiltLevel(Constants::Mode, Constants::GetCurrentLevelSelected(), m->currentWeapon);
        }
        if (g->levelCompleteFailEvent) {
            if (Active(g->level_complete)) return Finish(true, "");
            if (Active(g->level_fail)) return Finish(false, g->failureReasonText ? g->failureReasonText->text : "failed");
        }
        if (now - levelStart > limit) return Finish(false, "the level was not over " + limitWhy);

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

        const Vector3 eye = Eye(*player);
        const std::vector<Target> seen = Targets(*m, eye, weapon->hitMask);
        const bool headsInSight = HeadshotsToGo() > 0 && std::any_of(seen.begin(), seen.end(), [](const Target& t) { return t.head; });
        if (GameObject* goal = Goal(headsInSight)) {
            Button("Fire", false);
            holding = false;
            WalkTowards(*player, goal->transform().position(), true);
            if (auto* zone = goal->GetComponent<LevelTriggers>(); zone && Active(zone->BombPlantingBtn))
                if (auto* b = zone->BombPlantingBtn->GetComponent<engine::Button>()) b->Press();
            return;
        }
        Axis("Joystick Move X", 0);
        Button("Sprint", false);

        std::optional<Target> target = Choose(seen, eye);
        std::optional<Vector3> dir;
        if (target) {
            dir = AimDirection(*player, *weapon, *target);
            // In sight, but the shot would not get through (a corner of a hut, a rock): as good
            // as hidden.
            if (dir && !holding && !PathClear(*player, *weapon, *dir, *target)) target.reset();
        }
        if (!target) {
            Button("Fire", false);
            holding = false;
            const std::optional<Vector3> hidden = NearestHidden(*m, eye);
            if (hidden && now - lastStatus > 10) {
                lastStatus = now;
                const Vector3 me = player->transform().position();
                char line[200];
                std::snprintf(line, sizeof line, "autoplay: %.2f s: at (%.1f, %.1f), %zu in sight, nearest hidden at (%.1f, %.1f)", now, me.x, me.z,
                              seen.size(), hidden->x, hidden->z);
                Debug::Log(line);
            }
            if (!hidden) return Axis("Joystick Move Y", 0);
            // Nothing to shoot: face the nearest target. One that moves behind cover will come
            // out; one that stands hidden is gone looking for.
            if (hiddenWasTime < 0 || now - hiddenWasTime > 1) {
                hiddenMoving = hiddenWasTime >= 0 && Vector3::Distance(*hidden, hiddenWas) > 0.3f;
                hiddenWas = *hidden;
                hiddenWasTime = now;
            }
            if (notSeenSince < 0) notSeenSince = now;
            const double patience = hiddenMoving ? 8 : hurry ? 1 : 3;
            const bool headAwaited = !seen.empty() && coverSince >= 0 && now - coverSince < (hurry ? 1.5 : 6);
            if (!headAwaited && now - notSeenSince > patience) {
                WalkTowards(*player, *hidden, hurry);
            } else {
                Axis("Joystick Move Y", 0);
                LookAlong(*player, (*hidden - eye).normalized());
            }
            return;
        }
        notSeenSince = -1;
        Axis("Joystick Move Y", 0);

        if (!dir) {
            // Too far for the bow: close in.
            WalkTowards(*player, target->point, hurry);
            return;
        }
        const float err = Between(*dir, AimForward(*player));
        const float distance = Vector3::Distance(eye, target->point);
        const bool gun = weapon->kind == fps::WeaponKind::Gun;

        if (!holding) {
            LookAlong(*player, *dir, true);
            // A draw once begun must be let go: begin only a shot that can get through.
            // After the breath let a draw go the bow takes a new draw only a second later.
            if (weapon->loaded() && weapon->ammo > 0 && err < 4 && now - letGoAt > InputControl::kForcedReleaseSeconds) {
                Button("Fire", true);
                holding = true;
                holdingSince = now;
                drewThisHold = false;
            }
            return;
        }
        // A draw the breath ran out on was let go for the player; the next one needs a new press.
        // A bow that has not begun the draw yet (its input comes a frame or two late at a low
        // frame rate) is waited for: letting go as it begins would loose a weak arrow.
        if (weapon->drawing()) drewThisHold = true;
        if (!gun && !weapon->drawing() && (drewThisHold || now - holdingSince > 3)) {
            LookAlong(*player, *dir, true);
            letGoAt = now;
            Button("Fire", false);
            holding = false;
            return;
        }
        Button("Fire", true);
        Zoom(*weapon, distance);
        const bool drawn = gun ? now - holdingSince > 0.3 : weapon->drawing() && weapon->holdTime() >= weapon->maxHoldTime;
        // The crosshair well inside the mark, for the sway and the lead; with the breath nearly
        // gone the arrow leaves anyway: better now, near the mark, than a moment later wherever
        // the bow points.
        const Breath* breath = Breath::instance.get();
        const bool breathEnding = breath && breath->breathFiller && Active(breath->breathObject) &&
                                  breath->breathFiller->fillAmount < 0.15f;
        const float within = breathEnding ? 0.5f : 0.3f;
        const float tolerance = std::max(0.03f, std::atan(target->radius * within / std::max(1.f, distance)) * Mathf::Rad2Deg);
        const Vector3 leaves = ReleaseForward(*player);
        const float off = Between(NextFrameDirection(*dir), leaves);
        // The crosshair is on it; the shot goes only when nothing stands in its way.
        if (!drawn || off >= tolerance || !(paceSteady || breathEnding) || !PathClear(*player, *weapon, leaves, *target)) {
            LookAlong(*player, *dir, true);
            return;
        }
        char line[200];
        std::snprintf(line, sizeof line, "autoplay: %.2f s: shot at the %s of %s, %.0f m away, %.3f degrees off", now,
                      target->head ? "head" : "body", target->object->name.c_str(), distance, off);
        Debug::Log(line);
        Button("Fire", false);
        holding = false;
        busyWith = target->object;
        busyUntil = now + (gun ? 0.2 : distance / (weapon->projectileForce * weapon->speedPerForce) + 0.4);
    }
};

Autoplay::Autoplay(Engine& engine, bool check, double limitSeconds)
    : bot_(std::make_unique<Bot>(engine, check, limitSeconds)) {}
Autoplay::~Autoplay() {
    if (InputState* m = detail::context().input) m->Release(bot_.get());
}

void Autoplay::BeforeFrame() {
    if (!bot_->done) bot_->Frame();
}
bool Autoplay::finished() const { return bot_->done; }
void Autoplay::GiveUp(const std::string& why) {
    bot_->Finish(false, why);
    bot_->result["outcome"] = "unfinished";
}
bool Autoplay::won() const { return bot_->complete; }
bool Autoplay::passed() const { return bot_->done && bot_->shortfalls.empty(); }
std::string Autoplay::ResultJson() const { return bot_->result.dump(); }
std::string Autoplay::Shortfalls() const {
    std::string out;
    for (const std::string& s : bot_->shortfalls) out += s + "\n";
    return out;
}

}  // namespace quiver::app
