/*
 * Keeps the layer names and the matrix of layer pairs that ignore each other. Both are
 * process-wide tables indexed by layer number, and lookups check the number first. Sweeps and the
 * broadphase filter read the matrix through LayerCollisionIgnored, which treats a layer out of
 * range as not ignored.
 */
#include "runtime/physics/layers.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/physics.h"

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount>& Names() {
    // Built on the first call, so other static initialisers may use it; slots not named here stay
    // empty.
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Ground";
        n[9] = "Enemy";
        n[10] = "Hit Zone";
        n[11] = "Player";
        n[12] = "Arrow";
        n[13] = "Target";
        return n;
    }();
    return names;
}
// Bit b of row a: layers a and b never touch.
std::array<uint32_t, LayerMask::kLayerCount> g_ignored{};
bool Valid(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }
}  // namespace

std::string LayerMask::LayerToName(int layer) { return Valid(layer) ? Names()[static_cast<size_t>(layer)] : std::string(); }

int LayerMask::NameToLayer(std::string_view name) {
    // The lowest layer wins when two share a name. An empty name is refused, or it would match the
    // first unnamed slot, 3.
    for (int i = 0; i < kLayerCount; ++i)
        if (!name.empty() && Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) mask |= Of(NameToLayer(n));
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (Valid(layer)) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) return;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        // Both rows are written so that the lookup gives the same answer in either order: ignoring
        // 8 and 11 sets bit 11 of row 8 and bit 8 of row 11.
        g_ignored[ua] |= 1u << ub;
        g_ignored[ub] |= 1u << ua;
    } else {
        g_ignored[ua] &= ~(1u << ub);
        g_ignored[ub] &= ~(1u << ua);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return physics::LayerCollisionIgnored(a, b); }

namespace physics {
bool LayerCollisionIgnored(int a, int b) {
    return Valid(a) && Valid(b) && (g_ignored[static_cast<size_t>(a)] & (1u << static_cast<unsigned>(b))) != 0;
}
}  // namespace physics

}  // namespace engine
