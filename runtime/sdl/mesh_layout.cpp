/*
 * Turns a mesh into one array of interleaved vertices and can then shrink a faceted one.
 * Interleave builds the array in the mesh's own order, IsFaceted tests what ShareFacetedCorners
 * relies on, and that last step replaces both vertices and indices. The sharing works because flat
 * shading reads the normal and colour of a triangle's last corner, so its other two corners may
 * point at vertices that carry another face. Comparisons are bit for bit, so nearly equal corners
 * stay apart.
 */
#include "runtime/sdl/mesh_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine::gl {

namespace {

// Leaves out position and uv, which may differ between the corners of one face.
bool SameFace(const Vertex& a, const Vertex& b) {
    return std::memcmp(a.normal, b.normal, sizeof(a.normal)) == 0 && std::memcmp(a.color, b.color, sizeof(a.color)) == 0;
}

// Where a corner sits: its position and uv, compared bit for bit.
struct Place {
    // Five floats leave no padding, so comparing and hashing the raw bytes is sound. 0.0 and -0.0
    // count as different places, which costs an extra vertex but no error.
    float position[3];
    float uv[2];
    bool operator==(const Place& o) const { return std::memcmp(this, &o, sizeof(Place)) == 0; }
};

struct PlaceHash {
    // Hashes the same bits that operator== compares, so equal places get equal hashes.
    size_t operator()(const Place& p) const {
        uint32_t bits[5];
        std::memcpy(bits, &p, sizeof(bits));
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

// Clamped first so the cast cannot wrap; rounds to nearest, so 0.5 gives 127.5 and then 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

}  // namespace

std::vector<Vertex> Interleave(const Mesh& mesh) {
    std::vector<Vertex> out;
    out.reserve(mesh.vertices.size());
    // One vertex out per vertex in, in order, so the mesh's indices stay valid. An attribute array
    // that is too short is filled up with defaults from where it ends.
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {uv.x, uv.y}});
    }
    return out;
}

bool IsFaceted(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
    if (indices.empty()) return false;
    // Also catches a triangle that names the same vertex twice. Indices must be below
    // vertices.size().
    std::vector<bool> used(vertices.size(), false);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t i = indices[t + k];
            if (used[i]) return false;  // a shared corner: the mesh may rely on smooth interpolation
            used[i] = true;
        }
        if (!SameFace(vertices[indices[t]], vertices[indices[t + 1]]) || !SameFace(vertices[indices[t]], vertices[indices[t + 2]]))
            return false;
    }
    return true;
}

// Example: a flat quad as triangles A B C and A C D has six vertices in four places. The first
// triangle claims A for its face and is written B C A; the second finds A already carrying that
// face and is written C D A. Four vertices remain, with indices 1 2 0 2 3 0.
void ShareFacetedCorners(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
    struct Copy {
        uint32_t index;
        bool face;  // carries a face's normal and colour (it is some triangle's last corner)
    };
    std::vector<Vertex> out;
    out.reserve(indices.size() / 2);
    std::vector<Copy> copies;             // every place's copies, found through `first`
    std::vector<uint32_t> nextCopy;       // the next copy of the same place (or ~0)
    std::unordered_map<Place, uint32_t, PlaceHash> first;  // place -> its first copy in `copies`
    first.reserve(indices.size() / 2);
    constexpr uint32_t kNone = ~0u;

    auto placeOf = [&](const Vertex& v) {
        Place p;
        std::memcpy(p.position, v.position, sizeof(p.position));
        std::memcpy(p.uv, v.uv, sizeof(p.uv));
        return p;
    };
    // `after` must be the end of its place's chain, or the copies linked behind it would be lost.
    auto addCopy = [&](const Vertex& v, bool face, uint32_t after) {
        const auto c = static_cast<uint32_t>(copies.size());
        copies.push_back({static_cast<uint32_t>(out.size()), face});
        nextCopy.push_back(kNone);
        if (after != kNone) nextCopy[after] = c;
        out.push_back(v);
        return c;
    };
    std::vector<uint32_t> rewritten;
    rewritten.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Any corner would do, since IsFaceted found all three alike.
        const Vertex& face = vertices[indices[t]];
        uint32_t head[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices[indices[t + static_cast<size_t>(k)]];
            // The 0 is a placeholder, overwritten at once for a new place.
            auto [it, fresh] = first.try_emplace(placeOf(v), 0);
            if (fresh) it->second = addCopy(v, false, kNone);
            head[k] = it->second;
        }
        // The last corner: a copy that already carries this face, else one that carries none yet,
        // else a new copy of the first corner.
        int lead = -1;
        uint32_t leadCopy = kNone;
        // Tried first, so that neighbours in one plane share a corner instead of using up
        // unclaimed ones.
        for (int k = 0; k < 3 && lead < 0; ++k)
            for (uint32_t c = head[k]; c != kNone; c = nextCopy[c])
                if (copies[c].face && SameFace(out[copies[c].index], face)) {
                    lead = k, leadCopy = c;
                    break;
                }
        // If the quad above were bent along A C, A would already be taken, so the second triangle
        // would claim C and be written D A C.
        for (int k = 0; k < 3 && lead < 0; ++k)
            for (uint32_t c = head[k]; c != kNone; c = nextCopy[c])
                if (!copies[c].face) {
                    lead = k, leadCopy = c;
                    break;
                }
        if (lead < 0) {
            uint32_t last = head[0];
            while (nextCopy[last] != kNone) last = nextCopy[last];
            lead = 0;
            leadCopy = addCopy(vertices[indices[t]], true, last);
        }
        // Taken after addCopy, which may reallocate `copies` and leave an earlier reference
        // dangling.
        Copy& chosen = copies[leadCopy];
        // Overwriting in place cannot spoil earlier triangles: they use an unclaimed copy as a
        // corner other than the last. The flag keeps later faces from claiming it again.
        if (!chosen.face) {
            Vertex& v = out[chosen.index];
            std::memcpy(v.normal, face.normal, sizeof(v.normal));
            std::memcpy(v.color, face.color, sizeof(v.color));
            chosen.face = true;
        }
        // Turned so the chosen corner comes last: a rotation keeps the winding.
        for (int step = 1; step <= 3; ++step) {
            const int k = (lead + step) % 3;
            rewritten.push_back(k == lead ? chosen.index : copies[head[k]].index);
        }
    }
    // Replaced at the end because the loop still reads the old arrays.
    vertices = std::move(out);
    indices = std::move(rewritten);
}

}  // namespace engine::gl
