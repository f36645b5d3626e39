#pragma once
// The duel bot: from the menu it opens the duel panel, gives its name, presses CONNECT and meets
// a player, then plays its turns through the inputs a player uses (turns the view onto the target
// with "Mouse X" / "Mouse Y", holds "Fire1" for longer than the shortest shot and lets go). A
// full-screen ad on screen it sits out and closes once its countdown has run. At each
// match result it prints one JSON line:
//
//   {"result":"won","set_wins":1,"opponent_set_wins":0,"cash_before":3000,"cash_after":7000,
//    "fee_refunded":false,"shots":4,"opponent":"Robin","rematch":false}
//
// With `rematch` it asks for one rematch and reports that match too. After its last result it
// waits for the opponent's result to be paid, then leaves. When no match starts it prints a line
// with "result":"none" and "fee_refunded" as the game says.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace quiver::app {

struct DuelBotOptions {
    std::string name = "Bot";
    bool rematch = false;
    std::vector<int> rolls;      // the points of its hits, in order (scripted runs); empty: random
    double meetSeconds = 120;    // real seconds to find an opponent and start
    double matchSeconds = 600;   // real seconds for the whole duel
};

class DuelBot {
public:
    DuelBot(engine::Engine& engine, DuelBotOptions options);
    ~DuelBot();

    // Reads the duel and sets this frame's inputs; call before every frame.
    void BeforeFrame();
    bool finished() const;
    // 0: every match was played to its result; 1: no match was played.
    int exitCode() const;
    // Result lines not printed yet.
    std::vector<std::string> TakeLines();

private:
    struct Bot;
    std::unique_ptr<Bot> bot_;
};

}  // namespace quiver::app
