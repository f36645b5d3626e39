#pragma once
// The autoplay bot: plays the level the level scene has started through the inputs a player uses,
// as a skilled player would. It reads the level's star objectives, dismisses the objective
// dialog, walks to marked spots and action zones (sprinting when the clock matters), picks the
// target that threatens most among those it can see, aims for the head, leads moving targets,
// lifts bow shots against the drop, draws, zooms and holds its breath, and lets go only when the
// shot's path is clear and the crosshair sits on the target. A target in cover is waited out.
// When the level ends it reports the result as one JSON line:
//
//   {"outcome":"complete","reason":null,"stars":3,"objectives":[{"objective":"HIT ACCURACY ABOVE 60%",
//    "category":"Accuracy","asked":60,"reached":100,"met":true},...],"cash":300,"gold":1,
//    "experience":30,"time":41.5,"arrows_left":4,"mode":0,"level":0,"kills":4,...,"problems":[]}
//
// With `check` set it also checks the level's content as built (see level_check.h) and reports
// every shortfall on stderr: a lost level, an objective not met (asked and reached), a problem.
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace quiver::app {

class Autoplay {
public:
    // Gives up, as a lost level, after `limitSeconds` of the level's game time. With `check` set,
    // as soon as the level's own time is spent: its time objective's seconds (no third star after
    // them), its countdown's, or as long as the longest time objective any level asks.
    explicit Autoplay(engine::Engine& engine, bool check = false, double limitSeconds = 900);
    ~Autoplay();

    // Reads the level and sets this frame's inputs; call before every frame.
    void BeforeFrame();
    bool finished() const;
    // Ends the bot's run before the level ended, with the outcome "unfinished" and the reason.
    void GiveUp(const std::string& why);
    bool won() const;
    // Won with every star and, when checking, content without problems.
    bool passed() const;
    std::string ResultJson() const;
    // One line per shortfall, naming the level (empty when passed).
    std::string Shortfalls() const;

private:
    struct Bot;
    std::unique_ptr<Bot> bot_;
};

}  // namespace quiver::app
