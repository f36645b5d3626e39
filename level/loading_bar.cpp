#include "level/loading_bar.h"

namespace quiver {

using namespace engine;

void LoadingBar::OnEnable() { shownAt_ = Time::time(); }

void LoadingBar::Update() {
    if (fill) fill->fillAmount = Mathf::Clamp01((Time::time() - shownAt_) / seconds);
}

}  // namespace quiver
