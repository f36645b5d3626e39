// Mesh tools: transforming, normals, tinting and composing meshes.
#include <algorithm>

#include "platform/engine/shapes.h"

namespace engine::Shapes {

namespace {
// Vertex colours in full, white where the list is short.
void FillColors(Mesh& m) {
    // Only grows the list: colours already there are kept.
    if (m.colors.size() < m.vertices.size()) m.colors.resize(m.vertices.size(), Color::white());
}
// Afterwards each list is at least as long as the vertices, so the code below can index them all
// by vertex.
void FillAttributes(Mesh& m) {
    FillColors(m);
    if (m.uv.size() < m.vertices.size()) m.uv.resize(m.vertices.size());
    if (m.normals.size() < m.vertices.size()) m.normals.resize(m.vertices.size(), Vector3::up());
}
}  // namespace

Mesh Transformed(const Mesh& mesh, Vector3 position, Quaternion rotation, Vector3 scale) {
    Mesh out = mesh;
    FillAttributes(out);
    // Normals take the inverse-transpose of the scale, so squashed spheres keep true normals.
    const Vector3 inv{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
    // Scale first, then rotate, then move: the scale acts along the part's own axes, and the
    // position is neither scaled nor turned.
    for (Vector3& v : out.vertices) v = rotation * Vector3::Scale(v, scale) + position;
    // Under scale (2, 1, 1) the normal (1, 1, 0) becomes the direction (1, 2, 0), still at right
    // angles to the slope (1, -1, 0), which is now (2, -1, 0).
    for (Vector3& n : out.normals) n = (rotation * Vector3::Scale(n, inv)).normalized();
    // A mirroring scale turns faces inside out; swap the winding back.
    if (scale.x * scale.y * scale.z < 0)
        for (size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    ++out.version;
    return out;
}

void RecalculateNormals(Mesh& mesh, NormalMode mode) {
    FillAttributes(mesh);
    if (mode == NormalMode::Flat) {
        // Only the name and version are carried over. Sub-meshes are dropped, so a caller that
        // needs them must save and restore them, as Terrain does.
        Mesh flat;
        flat.name = mesh.name;
        flat.version = mesh.version;
        flat.vertices.reserve(mesh.indices.size());
        flat.normals.reserve(mesh.indices.size());
        flat.colors.reserve(mesh.indices.size());
        flat.uv.reserve(mesh.indices.size());
        flat.indices.reserve(mesh.indices.size());
        // Triangles keep their order and a trailing incomplete one is dropped. A quad of 4
        // vertices and 6 indices comes out with 6 vertices, indexed 0 to 5.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t k[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
            // The normal follows the winding, so corners must already be in the right order.
            const Vector3 n = Vector3::Cross(mesh.vertices[k[1]] - mesh.vertices[k[0]],
                                             mesh.vertices[k[2]] - mesh.vertices[k[0]]).normalized();
            for (uint32_t v : k) {
                flat.indices.push_back(static_cast<uint32_t>(flat.vertices.size()));
                flat.vertices.push_back(mesh.vertices[v]);
                flat.normals.push_back(n);
                flat.colors.push_back(mesh.colors[v]);
                flat.uv.push_back(mesh.uv[v]);
            }
        }
        mesh = std::move(flat);
    } else {
        // The faces' contributions are summed, so the old normals have to be cleared first.
        std::fill(mesh.normals.begin(), mesh.normals.end(), Vector3{});
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // Unnormalised: larger faces weigh more.
            const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            mesh.normals[a] += n;
            mesh.normals[b] += n;
            mesh.normals[c] += n;
        }
        // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise
        // and gets up.
        for (Vector3& n : mesh.normals) n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3::up();
    }
    ++mesh.version;
}

void Tint(Mesh& mesh, Color color) {
    // Filled with white first, so vertices without a colour end up with the tint itself.
    FillColors(mesh);
    for (Color& c : mesh.colors) c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
    ++mesh.version;
}

std::shared_ptr<const Mesh> Share(Mesh mesh) {
    // Gives a mesh that was never numbered a non-zero version; others keep theirs.
    if (mesh.version == 0) mesh.version = 1;
    return std::make_shared<const Mesh>(std::move(mesh));
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, Vector3 position, Quaternion rotation, Vector3 scale) {
    const Mesh placed = Transformed(part, position, rotation, scale);
    // Taken before the part's vertices go in, since its indices count from 0: after a box of 24
    // vertices, index 0 becomes 24.
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    mesh_.vertices.insert(mesh_.vertices.end(), placed.vertices.begin(), placed.vertices.end());
    mesh_.normals.insert(mesh_.normals.end(), placed.normals.begin(), placed.normals.end());
    mesh_.colors.insert(mesh_.colors.end(), placed.colors.begin(), placed.colors.end());
    mesh_.uv.insert(mesh_.uv.end(), placed.uv.begin(), placed.uv.end());
    for (uint32_t i : placed.indices) mesh_.indices.push_back(base + i);
    return *this;
}

Mesh MeshBuilder::Build() const {
    // A copy, so more parts can be added and Build called again.
    Mesh m = mesh_;
    m.name = name_;
    m.version = 1;
    return m;
}

}  // namespace engine::Shapes
