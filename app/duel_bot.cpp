/*
 * Plays a duel as a state machine stepped once per frame, from the menu through the meeting and
 * the turns to leaving, with failures able to jump straight to the end. Each stage looks up the
 * live game objects afresh and acts through buttons and input axes. Stage and overall timeouts run
 * on the real clock, while the hold on the bow runs on game time. Result lines gather in the bot
 * until the caller takes them, and the exit code stays 1 until a match has been played to its
 * result.
 */
#include "app/duel_bot.h"
#include "app/full_screen_ad.h"

#include <chrono>
#include <cmath>
#include <deque>

#include <nlohmann/json.hpp>

#include "duel/bow_controller.h"
#include "duel/bullet_time_camera.h"
#include "duel/duel_entry.h"
#include "duel/duel_protocol.h"
#include "duel/game_manager.h"
#include "duel/launcher.h"
#include "duel/player_manager.h"
#include "duel/player_name_input.h"
#include "duel/player_ui.h"
#include "platform/engine.h"
#include "platform/net.h"
#include "progression/economy_manager.h"
#include "progression/menu.h"
#include "runtime/core/engine.h"
#include "scenes/duel_scene_parts.h"
#include "store/constants.h"

namespace quiver::app {

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }
// False when nothing is found at the path or it has no Button, so callers can probe for a screen
// that may not be there.
bool PressAt(std::string_view path) {
    GameObject* g = GameObject::Find(path);
    auto* b = g ? g->GetComponent<Button>() : nullptr;
    return b && b->Press();
}
bool Press(Button* b) { return b && b->Press(); }

}  // namespace

struct DuelBot::Bot {
    enum class Stage { Menu, Meeting, Duel, Leaving, Done };

    Engine& engine;
    DuelBotOptions options;
    Stage stage = Stage::Menu;
    Clock::time_point started = Clock::now(), stageSince = Clock::now();
    std::vector<std::string> lines;
    int exitCode = 1;

    // -1 until the first frame of a started match. It is read once, so a rematch reports the same
    // starting cash, and a report made before any match shows -1.
    int cashBefore = -1;
    int shots = 0;
    // Matches already behind the current one: still 0 while the first is reported, so a value
    // above 0 marks a report as the rematch's.
    int matches = 0;
    bool rematchAsked = false;
    bool resultTaken = false;  // the result of the match under way has been reported
    bool holding = false;
    bool released = false;  // let go last frame: the shot counts when the bow went quiet
    double holdSince = 0;
    // The default lies in the past, so leaving before a match has started does not wait.
    Clock::time_point leaveAt{};
    std::deque<int> rolls;

    // The hook is static and captures this Bot, so it must be cleared before the Bot is destroyed.
    // Without scripted rolls it is not installed.
    Bot(Engine& e, DuelBotOptions o) : engine(e), options(std::move(o)), rolls(options.rolls.begin(), options.rolls.end()) {
        if (!rolls.empty())
            PlayerManager::scoreRoll = [this] {
                // Once the scripted points are used up, later hits score at random.
                if (rolls.empty()) return Random::Range(1, 6);
                const int r = rolls.front();
                rolls.pop_front();
                return r;
            };
    }

    double Seconds(Clock::time_point since) const { return std::chrono::duration<double>(Clock::now() - since).count(); }
    // Restarts the stage clock, so the time limits inside a stage count from its latest entry.
    void Enter(Stage s) {
        stage = s;
        stageSince = Clock::now();
    }
    void Fire(bool held) { engine.input().SetButton(this, "Fire1", held); }

    // Cash is read at the moment of the report; anything paid later does not show in the line.
    void Report(const char* result, int mine, int theirs, const std::string& opponent) {
        nlohmann::ordered_json j;
        j["result"] = result;
        j["set_wins"] = mine;
        j["opponent_set_wins"] = theirs;
        j["cash_before"] = cashBefore;
        j["cash_after"] = Constants::GetCoins();
        j["fee_refunded"] = DuelEntry::refunds() > 0;
        j["shots"] = shots;
        j["opponent"] = opponent;
        j["rematch"] = matches > 0;
        j["name"] = options.name;
        lines.push_back(j.dump());
    }

    void NoMatch() {
        Fire(false);
        Report("none", 0, 0, "");
        exitCode = 1;
        Enter(Stage::Done);
    }

    void Step() {
        // Checked before everything else, so neither an ad nor a stuck stage can outlast the
        // limit. After a counted match, that match's line is already stored and no further one is
        // added.
        if (Seconds(started) > options.matchSeconds && stage != Stage::Done) {
            Debug::LogWarning("duel bot: the duel took too long; leaving");
            if (matches == 0) return NoMatch();
            Enter(Stage::Done);
            return;
        }
        // An ad on screen covers the game: the bot sits it out and closes it, as a player does.
        if (FullScreenAdShowing(/*closeWhenWatched=*/true)) {
            // Drops the draw without setting `released`, so this let-go is not counted as a shot.
            // The aim starts over after the ad.
            if (holding) Fire(false);
            holding = false;
            return;
        }
        switch (stage) {
            case Stage::Menu: return InMenu();
            case Stage::Meeting: return Meeting();
            case Stage::Duel: return InDuel();
            case Stage::Leaving: return Leaving();
            case Stage::Done: return;
        }
    }

    void InMenu() {
        // A first start asks for consent before the menu: the bot answers as a player would.
        if (PressAt("ConsentCanvas/Dialog/Card/No")) return;
        if (!Menu::instance || !EconomyManager::instance) {
            if (Seconds(stageSince) > 30) NoMatch();
            return;
        }
        if (!Shown(Menu::instance->PVPMenu)) {
            // The menu's own button comes first and the direct call is the fallback. The panel
            // must be showing straight afterwards, or the run ends with no match; connecting waits
            // for the next frame.
            if (!PressAt("MenuCanvas/MainMenu/Duel")) Menu::instance->OpenPVPMenu();
            if (!Shown(Menu::instance->PVPMenu)) {
                Debug::LogError("duel bot: the duel panel does not open (too little cash?)");
                NoMatch();
            }
            return;
        }
        auto* name = FindObjectOfType<PlayerNameInput>();
        auto* launcher = FindObjectOfType<Launcher>();
        if (!name || !launcher) return;
        // The name goes in before CONNECT is pressed, and both are repeated each frame until the
        // press is accepted.
        name->SetPlayerName(options.name);
        if (!Press(launcher->connectButton)) return;
        Enter(Stage::Meeting);
    }

    void Meeting() {
        if (GameManager::Instance) return Enter(Stage::Duel);
        auto* launcher = FindObjectOfType<Launcher>();
        // An idle launcher outside a room means failure, but only after half a second, which gives
        // the press time to take effect.
        if (launcher && !launcher->meeting() && !net::Network::InRoom() && Seconds(stageSince) > 0.5) {
            Debug::LogWarning("duel bot: the meeting failed");
            return NoMatch();
        }
        if (Seconds(stageSince) > options.meetSeconds) {
            if (launcher) launcher->Back();
            NoMatch();
        }
    }

    void InDuel() {
        GameManager* gm = GameManager::Instance.get();
        if (!gm) {
            // Back in the menu: the room is gone.
            if (matches > 0) {
                exitCode = 0;
                Enter(Stage::Done);
            } else {
                NoMatch();
            }
            return;
        }
        PlayerManager* me = PlayerManager::localPlayerInstance.get();
        if (!me || !me->UI) return;
        if (!gm->matchStarted) {
            // Counted from entering this stage, so waiting for the start has its own allowance
            // beside the one spent on meeting.
            if (Seconds(stageSince) > options.meetSeconds) {
                Press(me->UI->LeaveBtn);
                Enter(Stage::Leaving);
            }
            return;
        }
        if (cashBefore < 0) cashBefore = Constants::GetCoins();
        // Looks one frame after the release, when the bow has had the input: only a bow gone
        // inactive counts as a shot. This comes before the end panel check so that the last shot
        // of a match is included.
        if (released) {
            released = false;
            if (me->bow && !me->bow->isActive) ++shots;
        }

        if (Shown(me->UI->endGamePanel)) {
            Fire(false);
            holding = false;
            if (!resultTaken) TakeResult(*me);
            return;
        }
        if (resultTaken) {
            // The rematch has reset this client: a new match is under way.
            resultTaken = false;
            shots = 0;
            ++matches;
        }
        Play(*me);
    }

    // Returns without marking the result as taken while either player is unavailable, so the next
    // frame tries again.
    void TakeResult(PlayerManager& me) {
        net::Player* local = net::Network::LocalPlayer();
        net::Player* other = local ? local->GetNext() : nullptr;
        if (!local || !other || other == local) return;
        const int mine = local->CustomProperties().GetInt(duel::kRoundWins);
        const int theirs = other->CustomProperties().GetInt(duel::kRoundWins);
        Report(mine > theirs ? "won" : mine == theirs ? "draw" : "lost", mine, theirs, other->NickName());
        resultTaken = true;
        // Asked once at most. The bot stays in the duel stage until the end panel goes, and the
        // second result then falls through to leaving.
        if (options.rematch && !rematchAsked) {
            rematchAsked = true;
            Press(me.UI->remathBtn);
            return;
        }
        ++matches;
        exitCode = 0;
        // The opponent's result is paid in its own time; give it that before the room goes.
        leaveAt = Clock::now() + std::chrono::seconds(5);
        Enter(Stage::Leaving);
    }

    void Leaving() {
        if (!GameManager::Instance) return Enter(Stage::Done);
        PlayerManager* me = PlayerManager::localPlayerInstance.get();
        if (Clock::now() < leaveAt) return;
        // Presses the leave button until the loading screen shows. Without a UI, or after 30 s in
        // this stage, it leaves the room directly.
        if (me && me->UI && Seconds(stageSince) < 30) {
            if (!Shown(me->UI->loadingScreen)) Press(me->UI->LeaveBtn);
        } else {
            net::Network::LeaveRoom();
        }
    }

    // ---- a turn ---------------------------------------------------------------------------------

    void Play(PlayerManager& me) {
        BowController* bow = me.bow;
        GameObject* target = GameObject::Find("Target");
        // Losing any of these conditions in mid-draw abandons the hold, and the shot is not
        // counted.
        if (!bow || !bow->playerCam || !target || !me.isTurn || !bow->isActive || BulletTimeCamera::Following()) {
            if (holding) Fire(false);
            holding = false;
            return;
        }
        // Where to look: at the board's centre, lifted against the arrow's drop.
        const Vector3 eye = bow->playerCam->transform().position();
        const Vector3 to = target->transform().position() - eye;
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        const float flight = flat / duel_scene::kArrowSpeed;
        // Fall during the flight, from half g t squared: a flight of 0.5 s gives 0.5 * 9.81 *
        // 0.25, about 1.23 units to aim above the centre.
        const float drop = 0.5f * 9.81f * flight * flight;
        const float yaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
        // Negated because looking up is a negative pitch here.
        const float pitch = -std::atan2(to.y + drop, flat) * Mathf::Rad2Deg;
        const float yawError = yaw - bow->smoothX, pitchError = pitch - bow->smoothY;
        // Each frame asks for half of the remaining turn, so the view closes in without
        // overshooting: 10 degrees left becomes 5, divided by the look speed to give axis units.
        // The vertical sign follows invertLook.
        engine.input().AddAxis("Mouse X", (yaw - bow->x) / bow->speedH * 0.5f);
        engine.input().AddAxis("Mouse Y", -(bow->invertLook ? -1.f : 1.f) * (pitch - bow->y) / bow->speedV * 0.5f);
        const double now = Time::time();
        if (!holding) {
            // The draw begins only when smoothX and smoothY are both within 0.3 degrees of the
            // aim. Steering goes on during the hold.
            if (std::abs(yawError) < 0.3f && std::abs(pitchError) < 0.3f) {
                holding = true;
                holdSince = now;
                Fire(true);
            }
            return;
        }
        // Held for longer than the shortest shot: let go.
        if (now - holdSince > BowController::kShootHold + 0.25) {
            Fire(false);
            holding = false;
            released = true;
        }
    }
};

DuelBot::DuelBot(Engine& engine, DuelBotOptions options) : bot_(std::make_unique<Bot>(engine, std::move(options))) {}
// Runs before bot_ is destroyed, so the hook never outlives the Bot it points to.
DuelBot::~DuelBot() { PlayerManager::scoreRoll = nullptr; }
void DuelBot::BeforeFrame() { bot_->Step(); }
bool DuelBot::finished() const { return bot_->stage == Bot::Stage::Done; }
int DuelBot::exitCode() const { return bot_->exitCode; }
// Hands the lines over and leaves the list empty, so each is delivered once.
std::vector<std::string> DuelBot::TakeLines() { return std::exchange(bot_->lines, {}); }

}  // namespace quiver::app
