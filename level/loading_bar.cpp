/*
 * The fill is the game time since OnEnable over seconds: 2 of 5 gives 0.4.
 */
#include "level/loading_bar.h"

#include "platform/engine/ui_null_safe.h"

namespace quiver {

using namespace engine;

void LoadingBar::OnEnable() { shownAt_ = Time::time(); }

void LoadingBar::Update() {
    SetFill(fill, Mathf::Clamp01((Time::time() - shownAt_) / seconds));
}

}  // namespace quiver
