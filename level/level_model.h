#pragma once
// One level of the level scene: its settings (weather, kind of level, controls, health, arrows,
// targets, hint) and the running tally of targets left. The level controller shows the selected
// level's root; the model then places the player, arms the weapon, sets the weather, counts the
// kills, offers more arrows when the quiver runs dry and plays the slow-motion kill shot.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fpskit.h"

namespace quiver {

class EnemyEnabler;
class TimeScript;

enum class Weather { Day = 0, Night = 1 };

class LevelModel : public engine::Component {
public:
    // The model of the level being played, set when the model is created.
    static inline engine::Ref<LevelModel> instance;

    // Scene values.
    Weather weather = Weather::Day;
    bool isTutorialLevel = false;
    bool isProgressiveLevel = false;  // the scripted part reacts when two targets are left
    bool isHint = false;
    bool isUnlimitedArrow = false;    // shots spend nothing until the objective dialog's OK
    bool playerCanFire = true, playerCanRun = true, playerCanWalk = true;
    bool isHuntingLevel = false;      // killing enemy 0 alerts the others
    std::string hintText;
    engine::GameObject* playerPos = nullptr;
    float playerHealth = 100;
    engine::GameObject* Enemies = nullptr;  // parent of the level's enemies; may carry the countdown
    int TotalNoEnemies = 0;
    int ammoCount = 0;
    EnemyEnabler* enemyEnabler = nullptr;
    bool isDelayedHunt = false;
    std::vector<fps::EnemyAI*> enemies;     // set hunting by a delayed hunt
    bool isRatingLevel = false;
    TimeScript* timerScript = nullptr;

    // Copied from the level controller when the model is created.
    fps::Player* player = nullptr;
    engine::GameObject* MainFPS = nullptr;
    fps::Weapon* currentWeapon = nullptr;

    // Running state.
    int RemainingNoEnemies = 0;
    int currentEnemyID = -1;  // id of the enemy that died last (set by the kit)

    void Awake() override;  // model creation
    void Start() override;  // level start

    void EnemiesKilled();
    void UpdateTargets();
    void CheckWeaponAmmo();
    void HandleLastArrow(fps::SmoothFollow& arrowCamera, engine::GameObject& enemyObj);

    static constexpr const char* kOutOfArrowsText = "You have 0 arrows left.\nWatch Video to get more arrows.";
    // The notice's text for the arrows the weapon holds, the one on the bow included, as the HUD
    // counts them: kOutOfArrowsText for none.
    static std::string OutOfArrowsText(int arrows);

private:
    engine::Routine WatchVideoOption();
    engine::Routine TimerScaler(engine::Ref<fps::SmoothFollow> arrowCamera, engine::Ref<engine::GameObject> enemyObj);
};

}  // namespace quiver
