#pragma once
// The levels of both modes as data: content/levels/*.json, one file per level, read and validated
// once per level-scene load. A missing or ill-typed field fails that file's load with the file, the
// JSON path and what was expected; the other levels still load.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/level_model.h"
#include "level/level_triggers.h"
#include "platform/engine.h"
#include "platform/engine/json_content.h"

namespace quiver::content {

// A level file that cannot be used: "file: path: expected ..." in what().
using ContentError = engine::JsonError;

// A flat sheet of water or ice: everything within half its width of a path (one point: a round
// lake, several: a river). Its surface lies at the lowest ground it covers; the ground under it
// is dug out to its depth and rises again in a bank.
struct WaterSpec {
    std::string kind;  // "water" (arrows sink, feet wade) or "ice" (solid to walk on)
    std::vector<engine::Vector2> path;
    float width = 8;
    float depth = 0.6f;
};

struct TerrainSpec {
    uint32_t seed = 1;
    float size = 160;       // metres along each side, centred on the origin
    float hills = 3;        // height of the rolling hills
    float wavelength = 40;  // metres between hill tops
    float clearing = 20;    // radius of the flatter play area around the origin
    std::string ground;     // "meadow", "forest", "dry", "rock", "snow"
    std::vector<WaterSpec> water;
};

struct ScenerySpec {
    uint32_t seed = 1;
    int pines = 0, broadleaf = 0, rocks = 0, bushes = 0;
};

struct PropSpec {
    std::string kind;  // "tent", "hut", "fence", "crate", "wall", "tower", "campfire", "logs", "barrel"
    engine::Vector2 position;
    float heading = 0;  // degrees about the vertical, 0 facing +z
    float scale = 1;
};

struct EnemySpec {
    int id = 0;
    engine::Vector2 position;
    float heading = 0;
    float hitPoints = 100;
    bool hunt = false;
    float alertRange = 0;
    std::vector<engine::Vector2> patrol;
    int group = -1;      // enemy-enabler group; -1: none
    bool late = false;   // appears with the level designer's enemies (after the drones)
    bool delayedHunter = false;  // in the level's delayed-hunt list
    std::string look;    // "bandit", "raider", "poacher", "guard", "commander"
};

struct DroneSpec {
    std::vector<engine::Vector3> path;  // x, height above ground, z
    float speed = 5;
};

struct TimerSpec {
    float seconds = 60;
    bool minutesSeconds = false;
};

struct EnablerSpec {
    float delay = 1;
    int groups = 1;
};

struct DestinationSpec {
    engine::Vector2 position;
    float radius = 2;
    bool disableJoystick = false;
};

struct ActionZoneSpec {
    engine::Vector2 position;
    float radius = 2;
    TypeOfTrigger type = TypeOfTrigger::Complete;
    std::string label;
};

struct HangingSpec {  // the knock-down log, the net trap
    engine::Vector2 position;
    float height = 4;
    float size = 5;
    float heading = 0;
};

struct EncounterSpec {
    engine::Vector2 position;
    float radius = 3;
};

struct GateSpec {
    engine::Vector2 position;
    float heading = 0;
    float width = 5;
};

struct LevelSpec {
    std::string file;
    int mode = 0, level = 0;
    std::string name;
    Weather weather = Weather::Day;
    // The level's sky: "day", "dusk", "night", "fog", "rain" or "snow". Only "night" is the
    // night weather; the others are days that the level's world tints, fogs or fills with falling rain or snow.
    std::string sky = "day";
    TerrainSpec terrain;
    ScenerySpec scenery;
    std::vector<PropSpec> props;
    engine::Vector2 playerPosition;
    float playerHeading = 0;
    float playerHealth = 100;
    int ammo = 10;
    int targets = 1;
    bool tutorial = false, progressive = false, hunting = false, delayedHunt = false, rating = false;
    bool unlimitedArrows = true;
    bool canFire = true, canRun = true, canWalk = true;
    bool showHint = false;
    std::string hint;
    std::vector<EnemySpec> enemies;
    std::vector<DroneSpec> drones;
    std::optional<TimerSpec> timer;
    std::optional<EnablerSpec> enabler;
    std::optional<DestinationSpec> destination;
    std::optional<ActionZoneSpec> actionZone;
    std::optional<HangingSpec> log;
    std::optional<HangingSpec> net;
    std::optional<EncounterSpec> encounter;
    std::optional<GateSpec> gate;
};

// Reads and checks one level file. Throws ContentError.
LevelSpec LoadLevelFile(const std::filesystem::path& file);

// Every *.json of a directory, placed by mode and level index. A mode's levels should run 0..n-1:
// a file that fails to load, a gap or a level given twice leaves an empty place and an error.
struct LevelSet {
    std::vector<std::optional<LevelSpec>> modes[2];  // by level index
    std::vector<std::string> errors;
};
LevelSet LoadLevelDirectory(const std::filesystem::path& directory);

// A mode's level cards and its level files go one to one: a card without its level, or a level
// without its card, is an error naming the card file ("" when they match).
std::string MatchCardsToLevels(const LevelSet& set, int mode, size_t cards, const std::string& cardsFile);

}  // namespace quiver::content
