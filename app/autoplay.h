#pragma once
// The autoplay bot: plays the level the level scene has started through the inputs a player uses.
// It dismisses the objective dialog, walks to marked spots and action zones, turns with look input
// to the nearest target it can see (leading moving ones, lifting bow shots against the drop),
// draws, holds and releases, and, when the level ends, reports the result as one JSON line:
//
//   {"outcome":"complete","reason":null,"stars":3,"objectives":[true,true,false],"cash":300,
//    "gold":1,"experience":30,"time":41.5,"arrows_left":4,"mode":0,"level":0,"kills":4,...}
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace quiver::app {

class Autoplay {
public:
    // Gives up, as a lost level, after this many seconds of game time.
    explicit Autoplay(engine::Engine& engine, double limitSeconds = 900);
    ~Autoplay();

    // Reads the level and sets this frame's inputs; call before every frame.
    void BeforeFrame();
    bool finished() const;
    bool won() const;
    std::string ResultJson() const;

private:
    struct Bot;
    std::unique_ptr<Bot> bot_;
};

}  // namespace quiver::app
