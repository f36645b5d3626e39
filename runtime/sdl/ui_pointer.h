#pragma once
// Routes pointers (the mouse and each touch finger) to the UI model: a press on a button or slider
// holds it pressed; releasing over the same button clicks it; dragging moves a slider; releasing
// over a text field gives it the keyboard, and a press anywhere else takes it away. A press that
// began on a button or slider belongs to the UI until it ends (`Captured`), so devices can keep it
// from also counting as game input. Pure model code (no SDL), driven by the window.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace engine::ui {

class PointerRouter {
public:
    static constexpr int64_t kMouse = -1;  // the mouse's pointer id; touches use their finger ids

    // `screen` is the screen size, `point` the pointer in screen pixels (origin lower left).
    // Down returns true when the UI takes the press.
    bool Down(int64_t pointer, Vector2 screen, Vector2 point);
    void Move(int64_t pointer, Vector2 screen, Vector2 point);
    // Returns true when the release belonged to the UI.
    bool Up(int64_t pointer, Vector2 screen, Vector2 point);
    // Lets every press go without clicking (focus lost, scene change).
    void CancelAll();
    bool Captured(int64_t pointer) const;
    bool anyCaptured() const { return !presses_.empty(); }

private:
    struct Press {
        int64_t pointer;
        Ref<Selectable> target;
    };
    static void Drag(Slider& slider, Vector2 screen, Vector2 point);
    Press* Find(int64_t pointer);

    std::vector<Press> presses_;
};

}  // namespace engine::ui
