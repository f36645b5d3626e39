#include "scenes/level_content.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace quiver::content {

using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

namespace {

// A position in a level file: the value, its JSON path and the keys read so far, so that a wrong
// or unknown field can be named exactly.
class Cursor {
public:
    Cursor(const json& value, std::string path, const std::string& file) : v_(value), path_(std::move(path)), file_(file) {}

    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(file_ + ": " + path_ + ": " + what); }

    bool Has(const char* key) const { return v_.is_object() && v_.contains(key); }

    Cursor At(const char* key) {
        if (!v_.is_object()) Fail("expected an object");
        seen_.insert(key);
        auto it = v_.find(key);
        if (it == v_.end()) Cursor(json(), Join(key), file_).Fail("missing; expected a value here");
        return Cursor(*it, Join(key), file_);
    }
    Cursor Item(size_t i) const { return Cursor(v_[i], path_ + "[" + std::to_string(i) + "]", file_); }
    size_t Size(const char* what) const {
        if (!v_.is_array()) Fail(std::string("expected an array of ") + what);
        return v_.size();
    }

    int Int(int min, int max) const {
        if (!v_.is_number_integer()) Fail("expected a whole number");
        const auto n = v_.get<long long>();
        if (n < min || n > max) Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return static_cast<int>(n);
    }
    float Float(float min, float max) const {
        if (!v_.is_number()) Fail("expected a number");
        const double d = v_.get<double>();
        if (d < min || d > max) Fail("expected a number from " + Number(min) + " to " + Number(max));
        return static_cast<float>(d);
    }
    bool Bool() const {
        if (!v_.is_boolean()) Fail("expected true or false");
        return v_.get<bool>();
    }
    std::string String(bool allowEmpty = true) const {
        if (!v_.is_string()) Fail("expected a text");
        std::string s = v_.get<std::string>();
        if (!allowEmpty && s.empty()) Fail("expected a text that is not empty");
        return s;
    }
    std::string OneOf(std::initializer_list<const char*> choices) const {
        std::string list;
        for (const char* c : choices) list += std::string(list.empty() ? "" : ", ") + "\"" + c + "\"";
        if (!v_.is_string()) Fail("expected one of " + list);
        const std::string s = v_.get<std::string>();
        for (const char* c : choices)
            if (s == c) return s;
        Fail("expected one of " + list + ", not \"" + s + "\"");
    }
    // [x, z] on the ground.
    Vector2 Point(float limit) const {
        if (!v_.is_array() || v_.size() != 2) Fail("expected a point [x, z]");
        return {Item(0).Float(-limit, limit), Item(1).Float(-limit, limit)};
    }
    // [x, height, z].
    Vector3 Point3(float limit) const {
        if (!v_.is_array() || v_.size() != 3) Fail("expected a point [x, height, z]");
        return {Item(0).Float(-limit, limit), Item(1).Float(0, 200), Item(2).Float(-limit, limit)};
    }

    // Every key of the object was read: a misspelt key is an error, not a silent default.
    void Done() const {
        if (!v_.is_object()) return;
        for (auto it = v_.begin(); it != v_.end(); ++it)
            if (!seen_.count(it.key())) Cursor(json(), Join(it.key()), file_).Fail("unknown field");
    }

private:
    std::string Join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    static std::string Number(float f) {
        std::string s = std::to_string(f);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const json& v_;
    std::string path_;
    const std::string& file_;
    std::set<std::string> seen_;
};

constexpr float kMap = 500;  // no level reaches further from its centre

TerrainSpec ReadTerrain(Cursor c) {
    TerrainSpec t;
    t.seed = static_cast<uint32_t>(c.At("seed").Int(0, 1 << 30));
    t.size = c.At("size").Float(40, 600);
    t.hills = c.At("hills").Float(0, 40);
    t.wavelength = c.At("wavelength").Float(5, 400);
    t.clearing = c.At("clearing").Float(0, 200);
    t.ground = c.At("ground").OneOf({"meadow", "forest", "dry", "rock"});
    c.Done();
    return t;
}

ScenerySpec ReadScenery(Cursor c) {
    ScenerySpec s;
    s.seed = static_cast<uint32_t>(c.At("seed").Int(0, 1 << 30));
    s.pines = c.At("pines").Int(0, 600);
    s.broadleaf = c.At("broadleaf").Int(0, 600);
    s.rocks = c.At("rocks").Int(0, 600);
    s.bushes = c.At("bushes").Int(0, 600);
    c.Done();
    return s;
}

std::vector<PropSpec> ReadProps(Cursor c) {
    std::vector<PropSpec> out;
    for (size_t i = 0, n = c.Size("props"); i < n; ++i) {
        Cursor p = c.Item(i);
        PropSpec s;
        s.kind = p.At("kind").OneOf({"tent", "hut", "fence", "crate", "wall", "tower", "campfire", "logs", "barrel"});
        s.position = p.At("position").Point(kMap);
        s.heading = p.At("heading").Float(-360, 360);
        s.scale = p.Has("scale") ? p.At("scale").Float(0.2f, 10) : 1.f;
        p.Done();
        out.push_back(s);
    }
    return out;
}

EnemySpec ReadEnemy(Cursor c) {
    EnemySpec e;
    e.id = c.At("id").Int(0, 999);
    e.position = c.At("position").Point(kMap);
    e.heading = c.At("heading").Float(-360, 360);
    e.hitPoints = c.At("hitPoints").Float(1, 10000);
    e.look = c.At("look").OneOf({"bandit", "raider", "poacher", "guard", "commander"});
    if (c.Has("hunt")) e.hunt = c.At("hunt").Bool();
    if (c.Has("alertRange")) e.alertRange = c.At("alertRange").Float(0, 200);
    if (c.Has("patrol")) {
        Cursor p = c.At("patrol");
        for (size_t i = 0, n = p.Size("points [x, z]"); i < n; ++i) e.patrol.push_back(p.Item(i).Point(kMap));
    }
    if (c.Has("group")) e.group = c.At("group").Int(0, 50);
    if (c.Has("late")) e.late = c.At("late").Bool();
    if (c.Has("delayedHunter")) e.delayedHunter = c.At("delayedHunter").Bool();
    c.Done();
    return e;
}

DroneSpec ReadDrone(Cursor c) {
    DroneSpec d;
    Cursor path = c.At("path");
    const size_t n = path.Size("points [x, height, z]");
    if (n < 2) path.Fail("expected at least two points");
    for (size_t i = 0; i < n; ++i) d.path.push_back(path.Item(i).Point3(kMap));
    d.speed = c.At("speed").Float(0.5f, 40);
    c.Done();
    return d;
}

HangingSpec ReadHanging(Cursor c) {
    HangingSpec h;
    h.position = c.At("position").Point(kMap);
    h.height = c.At("height").Float(1, 30);
    h.size = c.At("size").Float(1, 40);
    h.heading = c.At("heading").Float(-360, 360);
    c.Done();
    return h;
}

LevelSpec ReadLevel(Cursor c, const std::string& file) {
    LevelSpec L;
    L.file = file;
    L.mode = c.At("mode").Int(0, 1);
    L.level = c.At("level").Int(0, 999);
    L.name = c.At("name").String(false);
    L.weather = c.At("weather").OneOf({"day", "night"}) == "day" ? Weather::Day : Weather::Night;
    L.terrain = ReadTerrain(c.At("terrain"));
    L.scenery = ReadScenery(c.At("scenery"));
    L.props = ReadProps(c.At("props"));
    {
        Cursor p = c.At("player");
        L.playerPosition = p.At("position").Point(kMap);
        L.playerHeading = p.At("heading").Float(-360, 360);
        L.playerHealth = p.At("health").Float(1, 10000);
        p.Done();
    }
    L.ammo = c.At("ammo").Int(1, 999);
    L.targets = c.At("targets").Int(1, 999);
    L.tutorial = c.At("tutorial").Bool();
    L.progressive = c.At("progressive").Bool();
    L.hunting = c.At("hunting").Bool();
    L.delayedHunt = c.At("delayedHunt").Bool();
    L.rating = c.At("rating").Bool();
    L.unlimitedArrows = c.At("unlimitedArrows").Bool();
    {
        Cursor k = c.At("controls");
        L.canFire = k.At("fire").Bool();
        L.canRun = k.At("run").Bool();
        L.canWalk = k.At("walk").Bool();
        k.Done();
    }
    {
        Cursor h = c.At("hint");
        L.showHint = h.At("show").Bool();
        L.hint = h.At("text").String();
        h.Done();
    }
    {
        Cursor e = c.At("enemies");
        for (size_t i = 0, n = e.Size("enemies"); i < n; ++i) L.enemies.push_back(ReadEnemy(e.Item(i)));
    }
    if (c.Has("drones")) {
        Cursor d = c.At("drones");
        const size_t n = d.Size("drones");
        if (n > 2) d.Fail("expected at most two drones");
        for (size_t i = 0; i < n; ++i) L.drones.push_back(ReadDrone(d.Item(i)));
    }
    if (c.Has("timer")) {
        Cursor t = c.At("timer");
        L.timer = TimerSpec{t.At("seconds").Float(1, 3600), t.At("minutesSeconds").Bool()};
        t.Done();
    }
    if (c.Has("enabler")) {
        Cursor t = c.At("enabler");
        L.enabler = EnablerSpec{t.At("delay").Float(0, 60), t.At("groups").Int(1, 50)};
        t.Done();
    }
    if (c.Has("destination")) {
        Cursor t = c.At("destination");
        L.destination = DestinationSpec{t.At("position").Point(kMap), t.At("radius").Float(0.5f, 30), t.At("disableJoystick").Bool()};
        t.Done();
    }
    if (c.Has("actionZone")) {
        Cursor t = c.At("actionZone");
        ActionZoneSpec z;
        z.position = t.At("position").Point(kMap);
        z.radius = t.At("radius").Float(0.5f, 30);
        const std::string type = t.At("type").OneOf({"Complete", "Fail", "Stay"});
        z.type = type == "Complete" ? TypeOfTrigger::Complete : type == "Fail" ? TypeOfTrigger::Fail : TypeOfTrigger::Stay;
        z.label = t.At("label").String(false);
        t.Done();
        L.actionZone = z;
    }
    if (c.Has("log")) L.log = ReadHanging(c.At("log"));
    if (c.Has("net")) L.net = ReadHanging(c.At("net"));
    if (c.Has("encounter")) {
        Cursor t = c.At("encounter");
        L.encounter = EncounterSpec{t.At("position").Point(kMap), t.At("radius").Float(0.5f, 30)};
        t.Done();
    }
    if (c.Has("gate")) {
        Cursor t = c.At("gate");
        L.gate = GateSpec{t.At("position").Point(kMap), t.At("heading").Float(-360, 360), t.At("width").Float(1, 30)};
        t.Done();
    }
    c.Done();

    // The pieces must fit together.
    std::set<int> ids;
    for (size_t i = 0; i < L.enemies.size(); ++i) {
        const EnemySpec& e = L.enemies[i];
        Cursor item = c.At("enemies").Item(i);
        if (!ids.insert(e.id).second) item.At("id").Fail("expected an id no other enemy of the level has");
        if (e.group >= 0 && (!L.enabler || e.group >= L.enabler->groups))
            item.At("group").Fail("expected a group of the level's enabler (0 to its groups - 1)");
        if (e.late && L.drones.empty()) item.At("late").Fail("expected late enemies only in a level with drones");
    }
    // A drone counts as two targets in gun levels.
    const int expected = static_cast<int>(L.enemies.size()) + static_cast<int>(L.drones.size()) * (L.mode == 1 ? 2 : 1);
    if (L.targets != expected && !L.actionZone && !L.log && !L.net)
        c.At("targets").Fail("expected " + std::to_string(expected) + ": the enemies" +
                             (L.drones.empty() ? "" : L.mode == 1 ? " and two per drone" : " and the drones"));
    if (L.targets > expected) c.At("targets").Fail("expected at most " + std::to_string(expected) + " targets");
    if (L.progressive && L.drones.empty()) c.At("progressive").Fail("expected drones in a progressive level");
    if (!L.drones.empty() && !L.destination)
        c.At("drones").Fail("expected a destination: the drones come when the player reaches it");
    if (L.tutorial && !L.enabler) c.At("tutorial").Fail("expected an enabler: it opens a tutorial's objective dialog");
    return L;
}

}  // namespace

LevelSpec LoadLevelFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file);
    if (!in) throw ContentError(name + ": cannot be read");
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::parse_error& e) {
        throw ContentError(name + ": not valid JSON (" + e.what() + ")");
    }
    return ReadLevel(Cursor(doc, "", name), name);
}

LevelSet LoadLevelDirectory(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    LevelSet set;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) set.errors.push_back(directory.string() + ": cannot be listed (" + ec.message() + ")");
    std::sort(files.begin(), files.end());

    std::map<std::pair<int, int>, std::string> placed;
    for (const fs::path& f : files) {
        try {
            LevelSpec spec = LoadLevelFile(f);
            auto& list = set.modes[spec.mode];
            const auto key = std::make_pair(spec.mode, spec.level);
            if (auto it = placed.find(key); it != placed.end()) {
                set.errors.push_back(f.string() + ": level: mode " + std::to_string(spec.mode) + " level " +
                                     std::to_string(spec.level) + " is already given by " + it->second);
                continue;
            }
            placed[key] = f.string();
            if (list.size() <= static_cast<size_t>(spec.level)) list.resize(static_cast<size_t>(spec.level) + 1);
            list[static_cast<size_t>(spec.level)] = std::move(spec);
        } catch (const ContentError& e) {
            set.errors.push_back(e.what());
        }
    }
    for (int m = 0; m < 2; ++m)
        for (size_t i = 0; i < set.modes[m].size(); ++i)
            if (!set.modes[m][i])
                set.errors.push_back(directory.string() + ": mode " + std::to_string(m) + " has no usable level " +
                                     std::to_string(i));
    return set;
}

}  // namespace quiver::content
