/*
 * Turns a directory of JSON files into level specs and checks them on the way. LoadLevelDirectory
 * sorts the files and passes each to LoadLevelFile, which parses it and has ReadLevel read it
 * section by section through the small Read functions, then test how the sections fit together.
 * The first problem in a file throws; the directory loader catches it, notes the message and goes
 * on with the next file. MatchCardsToLevels later compares the finished set with the number of
 * menu cards.
 */
#include "scenes/level_content.h"

#include <algorithm>
#include <map>
#include <set>

namespace quiver::content {

using engine::JsonValue;

namespace {

// Passed to the point readers as the limit for positions, in the same units as the terrain size.
constexpr float kMap = 500;  // no level reaches further from its centre

// Fields without a Has test are required; the defaults in the spec structs apply only where an
// optional field is left out. The same holds for the other readers.
TerrainSpec ReadTerrain(const JsonValue& c) {
    TerrainSpec t;
    t.seed = static_cast<uint32_t>(c["seed"].Int(0, 1 << 30));
    t.size = c["size"].Float(40, 600);
    t.hills = c["hills"].Float(0, 40);
    t.wavelength = c["wavelength"].Float(5, 400);
    t.clearing = c["clearing"].Float(0, 200);
    t.ground = c["ground"].OneOf({"meadow", "forest", "dry", "rock", "snow"});
    if (c.Has("water"))
        for (const JsonValue& w : c["water"].Items()) {
            WaterSpec s;
            s.kind = w["kind"].OneOf({"water", "ice"});
            // At least one point: a single one makes a round lake, several a river.
            for (const JsonValue& point : w["path"].Items(1)) s.path.push_back(point.Point2(kMap));
            s.width = w["width"].Float(1, 200);
            s.depth = w["depth"].Float(0.1f, 10);
            w.OnlyFields({"kind", "path", "width", "depth"});
            t.water.push_back(std::move(s));
        }
    // Runs after the reads and rejects names outside the list. Without it a misspelt optional
    // field, such as "watr", would pass unnoticed and the level would load without its water. A
    // new field must be added here as well as read above.
    c.OnlyFields({"seed", "size", "hills", "wavelength", "clearing", "ground", "water"});
    return t;
}

ScenerySpec ReadScenery(const JsonValue& c) {
    ScenerySpec s;
    s.seed = static_cast<uint32_t>(c["seed"].Int(0, 1 << 30));
    s.pines = c["pines"].Int(0, 600);
    s.broadleaf = c["broadleaf"].Int(0, 600);
    s.rocks = c["rocks"].Int(0, 600);
    s.bushes = c["bushes"].Int(0, 600);
    c.OnlyFields({"seed", "pines", "broadleaf", "rocks", "bushes"});
    return s;
}

std::vector<PropSpec> ReadProps(const JsonValue& c) {
    std::vector<PropSpec> out;
    for (const JsonValue& p : c.Items()) {
        PropSpec s;
        s.kind = p["kind"].OneOf({"tent", "hut", "fence", "crate", "wall", "tower", "campfire", "logs", "barrel"});
        s.position = p["position"].Point2(kMap);
        s.heading = p["heading"].Float(-360, 360);
        // The only optional field of a prop; without it the prop keeps its natural size.
        s.scale = p.Has("scale") ? p["scale"].Float(0.2f, 10) : 1.f;
        p.OnlyFields({"kind", "position", "heading", "scale"});
        out.push_back(s);
    }
    return out;
}

EnemySpec ReadEnemy(const JsonValue& c) {
    EnemySpec e;
    e.id = c["id"].Int(0, 999);
    e.position = c["position"].Point2(kMap);
    e.heading = c["heading"].Float(-360, 360);
    e.hitPoints = c["hitPoints"].Float(1, 10000);
    e.look = c["look"].OneOf({"bandit", "raider", "poacher", "guard", "commander"});
    // From here on the optional fields overwrite the struct's defaults only when present, so a
    // plain enemy does not hunt, has no patrol and belongs to no group (-1).
    if (c.Has("hunt")) e.hunt = c["hunt"].Bool();
    if (c.Has("alertRange")) e.alertRange = c["alertRange"].Float(0, 200);
    if (c.Has("patrol")) {
        const JsonValue p = c["patrol"];
        for (const JsonValue& point : p.Items()) e.patrol.push_back(point.Point2(kMap));
    }
    if (c.Has("group")) e.group = c["group"].Int(0, 50);
    if (c.Has("late")) e.late = c["late"].Bool();
    if (c.Has("delayedHunter")) e.delayedHunter = c["delayedHunter"].Bool();
    c.OnlyFields({"id", "position", "heading", "hitPoints", "look", "hunt", "alertRange", "patrol", "group", "late", "delayedHunter"});
    return e;
}

DroneSpec ReadDrone(const JsonValue& c) {
    DroneSpec d;
    const JsonValue path = c["path"];
    // A path needs two points to have a direction. Here the middle coordinate is a height, kept
    // between 0 and 200.
    for (const JsonValue& point : path.Items(2)) d.path.push_back(point.Point3(kMap, 0, 200));
    d.speed = c["speed"].Float(0.5f, 40);
    c.OnlyFields({"path", "speed"});
    return d;
}

HangingSpec ReadHanging(const JsonValue& c) {
    HangingSpec h;
    h.position = c["position"].Point2(kMap);
    h.height = c["height"].Float(1, 30);
    h.size = c["size"].Float(1, 40);
    h.heading = c["heading"].Float(-360, 360);
    c.OnlyFields({"position", "height", "size", "heading"});
    return h;
}

// Reads the sections first and cross-checks them at the end, when the enemies, drones and optional
// parts are known. It stops at the first failure, so a file with several mistakes reports them one
// load at a time.
LevelSpec ReadLevel(const JsonValue& c, const std::string& file) {
    LevelSpec L;
    L.file = file;
    // The limit to 0 and 1 also keeps the later indexing of LevelSet::modes, which has two places,
    // in bounds.
    L.mode = c["mode"].Int(0, 1);
    L.level = c["level"].Int(0, 999);
    L.name = c["name"].NonEmptyText();
    L.sky = c["weather"].OneOf({"day", "dusk", "night", "fog", "rain", "snow"});
    L.weather = L.sky == "night" ? Weather::Night : Weather::Day;
    L.terrain = ReadTerrain(c["terrain"]);
    L.scenery = ReadScenery(c["scenery"]);
    L.props = ReadProps(c["props"]);
    {
        const JsonValue p = c["player"];
        L.playerPosition = p["position"].Point2(kMap);
        L.playerHeading = p["heading"].Float(-360, 360);
        L.playerHealth = p["health"].Float(1, 10000);
        p.OnlyFields({"position", "heading", "health"});
    }
    L.ammo = c["ammo"].Int(1, 999);
    L.targets = c["targets"].Int(1, 999);
    L.tutorial = c["tutorial"].Bool();
    L.progressive = c["progressive"].Bool();
    L.hunting = c["hunting"].Bool();
    L.delayedHunt = c["delayedHunt"].Bool();
    L.rating = c["rating"].Bool();
    L.unlimitedArrows = c["unlimitedArrows"].Bool();
    {
        const JsonValue k = c["controls"];
        L.canFire = k["fire"].Bool();
        L.canRun = k["run"].Bool();
        L.canWalk = k["walk"].Bool();
        k.OnlyFields({"fire", "run", "walk"});
    }
    {
        const JsonValue h = c["hint"];
        L.showHint = h["show"].Bool();
        L.hint = h["text"].Text();
        h.OnlyFields({"show", "text"});
    }
    for (const JsonValue& e : c["enemies"].Items()) L.enemies.push_back(ReadEnemy(e));
    if (c.Has("drones")) {
        const JsonValue d = c["drones"];
        const auto drones = d.Items();
        // Counted before any drone is read, so the message names the list and not one of its
        // entries.
        if (drones.size() > 2) d.Expected("at most two drones");
        for (const JsonValue& drone : drones) L.drones.push_back(ReadDrone(drone));
    }
    if (c.Has("timer")) {
        const JsonValue t = c["timer"];
        L.timer = TimerSpec{t["seconds"].Float(1, 3600), t["minutesSeconds"].Bool()};
        t.OnlyFields({"seconds", "minutesSeconds"});
    }
    if (c.Has("enabler")) {
        const JsonValue t = c["enabler"];
        L.enabler = EnablerSpec{t["delay"].Float(0, 60), t["groups"].Int(1, 50)};
        t.OnlyFields({"delay", "groups"});
    }
    if (c.Has("destination")) {
        const JsonValue t = c["destination"];
        L.destination = DestinationSpec{t["position"].Point2(kMap), t["radius"].Float(0.5f, 30), t["disableJoystick"].Bool()};
        t.OnlyFields({"position", "radius", "disableJoystick"});
    }
    if (c.Has("actionZone")) {
        const JsonValue t = c["actionZone"];
        ActionZoneSpec z;
        z.position = t["position"].Point2(kMap);
        z.radius = t["radius"].Float(0.5f, 30);
        const std::string type = t["type"].OneOf({"Complete", "Fail", "Stay"});
        // OneOf has already refused other words, so the last branch can only be "Stay".
        z.type = type == "Complete" ? TypeOfTrigger::Complete : type == "Fail" ? TypeOfTrigger::Fail : TypeOfTrigger::Stay;
        z.label = t["label"].NonEmptyText();
        t.OnlyFields({"position", "radius", "type", "label"});
        L.actionZone = z;
    }
    if (c.Has("log")) L.log = ReadHanging(c["log"]);
    if (c.Has("net")) L.net = ReadHanging(c["net"]);
    if (c.Has("encounter")) {
        const JsonValue t = c["encounter"];
        L.encounter = EncounterSpec{t["position"].Point2(kMap), t["radius"].Float(0.5f, 30)};
        t.OnlyFields({"position", "radius"});
    }
    if (c.Has("gate")) {
        const JsonValue t = c["gate"];
        L.gate = GateSpec{t["position"].Point2(kMap), t["heading"].Float(-360, 360), t["width"].Float(1, 30)};
        t.OnlyFields({"position", "heading", "width"});
    }
    c.OnlyFields({"mode", "level", "name", "weather", "terrain", "scenery", "props", "player", "ammo", "targets", "tutorial",
                  "progressive", "hunting", "delayedHunt", "rating", "unlimitedArrows", "controls", "hint", "enemies", "drones",
                  "timer", "enabler", "destination", "actionZone", "log", "net", "encounter", "gate"});

    // The pieces must fit together.
    std::set<int> ids;
    // The same list again as JSON, in the order the enemies were read, so that item i belongs to
    // enemy i and an error can name its path in the file.
    const auto items = c["enemies"].Items();
    for (size_t i = 0; i < L.enemies.size(); ++i) {
        const EnemySpec& e = L.enemies[i];
        const JsonValue& item = items[i];
        // insert reports false in its second member when the id is already in the set.
        if (!ids.insert(e.id).second) item["id"].Fail("expected an id no other enemy of the level has");
        // Groups count from 0: with an enabler of 3 groups, 0, 1 and 2 pass and 3 fails. The
        // default -1 skips the test, and a group without an enabler fails.
        if (e.group >= 0 && (!L.enabler || e.group >= L.enabler->groups))
            item["group"].Fail("expected a group of the level's enabler (0 to its groups - 1)");
        if (e.late && L.drones.empty()) item["late"].Fail("expected late enemies only in a level with drones");
    }
    // A drone counts as two targets in gun levels.
    const int expected = static_cast<int>(L.enemies.size()) + static_cast<int>(L.drones.size()) * (L.mode == 1 ? 2 : 1);
    // For example, 4 enemies and 1 drone make 4 + 2 = 6 targets in mode 1 and 4 + 1 = 5 in mode 0.
    // A level with an action zone, a log or a net may ask for fewer, since it is let past this
    // exact test.
    if (L.targets != expected && !L.actionZone && !L.log && !L.net)
        c["targets"].Fail("expected " + std::to_string(expected) + ": the enemies" +
                          (L.drones.empty() ? "" : L.mode == 1 ? " and two per drone" : " and the drones"));
    // Reached with a mismatch only by the levels excused above: they may ask for fewer targets
    // than the level holds, but not for more.
    if (L.targets > expected) c["targets"].Fail("expected at most " + std::to_string(expected) + " targets");
    if (L.progressive && L.drones.empty()) c["progressive"].Fail("expected drones in a progressive level");
    // The late enemies come when two targets are left: there must be exactly two of them, or the
    // level waits for ever.
    const auto late = std::count_if(L.enemies.begin(), L.enemies.end(), [](const EnemySpec& e) { return e.late; });
    // No late enemies at all is fine; one, or three and more, is not.
    if (late > 0 && late != 2)
        c["enemies"].Fail("expected exactly two late enemies (they come when two targets are left), found " + std::to_string(late));
    if (!L.drones.empty() && !L.destination)
        c["drones"].Fail("expected a destination: the drones come when the player reaches it");
    if (L.tutorial && !L.enabler) c["tutorial"].Fail("expected an enabler: it opens a tutorial's objective dialog");
    return L;
}

}  // namespace

// The file name goes along as text because the spec keeps it.
LevelSpec LoadLevelFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    const auto doc = engine::JsonDocument::Read(name);
    return ReadLevel(doc.Root(), name);
}

// Does not throw for a bad level file: problems are gathered in the set's errors beside the levels
// that did load, so the caller has to look at both.
LevelSet LoadLevelDirectory(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    LevelSet set;
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms do not throw. If the listing breaks off halfway, the loop ends, the
    // error is recorded below and the files found so far are still loaded.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) set.errors.push_back(directory.string() + ": cannot be listed (" + ec.message() + ")");
    // A directory is listed in no particular order. Sorting fixes the order of the errors and
    // decides which of two files for the same level wins: the one whose path sorts first.
    std::sort(files.begin(), files.end());

    std::map<std::pair<int, int>, std::string> placed;
    for (const fs::path& f : files) {
        // Inside the loop, so that a bad file costs only its own level.
        try {
            LevelSpec spec = LoadLevelFile(f);
            auto& list = set.modes[spec.mode];
            const auto key = std::make_pair(spec.mode, spec.level);
            if (auto it = placed.find(key); it != placed.end()) {
                set.errors.push_back(f.string() + ": level: mode " + std::to_string(spec.mode) + " level " +
                                     std::to_string(spec.level) + " is already given by " + it->second);
                continue;
            }
            // Recorded only after a successful load, so a broken file does not keep a good one
            // from taking the same place.
            placed[key] = f.string();
            // Files may arrive in any level order. If level 3 comes first, the list grows to 4
            // with places 0 to 2 empty, and later files fill them.
            if (list.size() <= static_cast<size_t>(spec.level)) list.resize(static_cast<size_t>(spec.level) + 1);
            list[static_cast<size_t>(spec.level)] = std::move(spec);
        } catch (const ContentError& e) {
            set.errors.push_back(e.what());
        }
    }
    // Runs after the loading, when a place still empty is a real gap. Each list ends at its
    // highest loaded level, so levels absent after that one are not noticed here; they show when
    // the cards are matched.
    for (int m = 0; m < 2; ++m)
        for (size_t i = 0; i < set.modes[m].size(); ++i)
            if (!set.modes[m][i])
                set.errors.push_back(directory.string() + ": mode " + std::to_string(m) + " has no usable level " +
                                     std::to_string(i));
    return set;
}

// The mode indexes the set directly and must be 0 or 1. Only the first mismatch is returned.
std::string MatchCardsToLevels(const LevelSet& set, int mode, size_t cards, const std::string& cardsFile) {
    const auto& levels = set.modes[mode];
    // With 5 cards and levels 0 to 3, card 4 is reported; a gap inside the list is reported in the
    // same way.
    for (size_t i = 0; i < cards; ++i)
        if (i >= levels.size() || !levels[i])
            return cardsFile + ": $.cards[" + std::to_string(i) + "]: expected a level file for mode " + std::to_string(mode) + " level " +
                   std::to_string(i) + " (the card has none)";
    // By now each card has its level, so a difference in length can only mean levels without
    // cards.
    if (levels.size() > cards)
        return cardsFile + ": $.cards: expected " + std::to_string(levels.size()) + " cards, one for each level of mode " +
               std::to_string(mode) + " in the level files (found " + std::to_string(cards) + ")";
    return {};
}

}  // namespace quiver::content
