/*
 * Keeps the one registered link and answers with g_none when there is none.
 */
#include "aiming/level_link.h"

#include <memory>

namespace quiver {

namespace {
LevelLink g_none;
LevelLink* g_link = nullptr;
bool g_owned = false;
std::weak_ptr<void> g_owner;
}  // namespace

void SetLevelLink(LevelLink* link, const engine::Object* owner) {
    g_link = link;
    // Without an owner g_owner is empty and always reads as expired, so expiry counts only for
    // owned links.
    g_owned = link && owner;
    g_owner = owner ? owner->lifeToken() : std::weak_ptr<void>{};
}

LevelLink& CurrentLevelLink() {
    if (!g_link || (g_owned && g_owner.expired())) return g_none;
    return *g_link;
}

}  // namespace quiver
