/*
 * Keeps the current game hooks and hands out built-in defaults when none are set or when the owner
 * named with them is gone.
 */
#include "platform/fpskit.h"

namespace fps {

namespace {
KitGameHooks g_defaults;
KitGameHooks* g_hooks = nullptr;
std::weak_ptr<void> g_owner;
bool g_owned = false;
}  // namespace

void SetGameHooks(KitGameHooks* hooks, const engine::Object* owner) {
    g_hooks = hooks;
    g_owned = hooks && owner;
    g_owner = owner ? owner->lifeToken() : std::weak_ptr<void>{};
}

KitGameHooks& GameHooks() {
    if (!g_hooks || (g_owned && g_owner.expired())) return g_defaults;
    return *g_hooks;
}

}  // namespace fps
