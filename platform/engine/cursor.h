#pragma once
// The mouse cursor: locked while playing (hidden, and mouse motion turns the view without ever
// reaching the window's edge), free in menus. The game sets it; the mouse device applies it at
// the start of every frame.
namespace engine {

class Cursor {
public:
    static void SetLocked(bool locked) { state() = locked; }
    static bool locked() { return state(); }

private:
    static bool& state() {
        static bool locked = false;
        return locked;
    }
};

}  // namespace engine
