// Primitive meshes and the mesh tools of platform/engine/shapes.h.
//
// Winding: a triangle (a, b, c) faces the side Cross(b - a, c - a) points to; with the engine's
// left-handed axes that is clockwise seen from the front, which the renderer culls by.
#include <algorithm>
#include <cmath>

#include "platform/engine/shapes.h"

namespace engine::Shapes {

namespace {

constexpr float kTau = 2 * Mathf::PI;

// The four lists grow in step, so one index names the same vertex in each. Push a triangle's
// corners before calling Tri, which reads their positions and normals.
void Push(Mesh& m, Vector3 p, Vector3 n, Vector2 uv, Color c) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    m.colors.push_back(c);
}

// Adds a triangle turned so that it faces along its vertices' normals.
void Tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    // A negative dot product means the face looks against its normals, and swapping two corners
    // reverses it. Callers may therefore list corners in either direction, as long as the normals
    // they pushed point outwards.
    if (Vector3::Dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must run round the edge, not criss-cross: the quad is split along the diagonal a-c,
// and Tri orients each half separately.
void Quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(m, a, b, c);
    Tri(m, a, c, d);
}

// The index the next pushed vertex will get, so read it before pushing.
uint32_t Next(const Mesh& m) { return static_cast<uint32_t>(m.vertices.size()); }

// Smooth keeps the normals the shape computed itself. Flat gives each triangle three vertices of
// its own, so call this only after the last triangle, caps included.
void Finish(Mesh& m, NormalMode normals) {
    if (normals == NormalMode::Flat) RecalculateNormals(m, NormalMode::Flat);
}

// A disc cap at height y facing up (+1) or down (-1).
void Cap(Mesh& m, float radius, float y, float facing, int segments, Color color) {
    const uint32_t centre = Next(m);
    Push(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f}, color);
    // The rim has segments + 1 points, the last repeating the first at a full turn, so the fan
    // needs no wrap-around. With 6 segments the last triangle uses centre + 6 and centre + 7.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float x = std::cos(a), z = std::sin(a);
        Push(m, {x * radius, y, z * radius}, {0, facing, 0}, {0.5f + x * 0.5f, 0.5f + z * 0.5f}, color);
    }
    for (int i = 0; i < segments; ++i)
        Tri(m, centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i));
}

// Latitude-longitude rings between two polar angles, the upper half raised by `lift` and the lower
// half lowered by it (a capsule; 0 gives a sphere).
void LatLong(Mesh& m, float radius, float lift, int segments, int rings, Color color) {
    // Indices start from here rather than 0, so the rings can be added to a mesh that already has
    // vertices.
    const uint32_t base = Next(m);
    // Rings split at the equator when lifting, so the capsule's middle is a straight cylinder.
    const int half = std::max(1, rings / 2);
    // Lifting needs one row more because the equator appears twice. An odd ring count is rounded
    // down: 5 rings give half = 2 and 5 rows, one of them the straight middle.
    const int rows = lift > 0 ? 2 * half + 1 : rings;
    for (int r = 0; r <= rows; ++r) {
        float polar;  // 0 at the top, PI at the bottom
        float offset = 0;
        if (lift > 0) {
            // With rings = 8, half is 4, and both r = 4 and r = 5 give k = 4: the same equator
            // ring, once at +lift and once at -lift. The row between them is the cylinder wall.
            const int k = r <= half ? r : r - 1;
            polar = Mathf::PI * static_cast<float>(k) / static_cast<float>(2 * half);
            offset = r <= half ? lift : -lift;
        } else {
            polar = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        }
        const float y = std::cos(polar), s = std::sin(polar);
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
            const Vector3 n{s * std::cos(a), y, s * std::sin(a)};
            // The normal is the direction from the sphere's centre, so moving the ring up or down
            // afterwards leaves it valid.
            Push(m, n * radius + Vector3{0, offset, 0}, n,
                 {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rows)}, color);
        }
    }
    // One more than the segments, because each ring repeats its first point at the end with u = 1
    // instead of 0.
    const uint32_t stride = static_cast<uint32_t>(segments) + 1;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(i);
            const uint32_t b = a + stride;
            // Skip the degenerate triangles at the poles.
            if (r != 0) Tri(m, a, a + 1, b + 1);
            if (r != rows - 1) Tri(m, a, b + 1, b);
        }
}

}  // namespace

Mesh Box(Vector3 size, Color color) {
    Mesh m;
    m.name = "box";
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    // Each face is its normal and the two axes that span it. The handedness of u and v does not
    // matter, since Tri settles the winding.
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    // Faces share no vertices, 24 in all, so each keeps its own normal and the edges stay hard.
    for (const Face& f : faces) {
        const uint32_t i = Next(m);
        const Vector3 c = Vector3::Scale(f.n, h);
        const Vector3 du = Vector3::Scale(f.u, h), dv = Vector3::Scale(f.v, h);
        Push(m, c - du - dv, f.n, {0, 0}, color);
        Push(m, c + du - dv, f.n, {1, 0}, color);
        Push(m, c + du + dv, f.n, {1, 1}, color);
        Push(m, c - du + dv, f.n, {0, 1}, color);
        Quad(m, i, i + 1, i + 2, i + 3);
    }
    m.version = 1;
    return m;
}

Mesh Plane(Vector2 size, Color color, Vector2 uvRepeat) {
    Mesh m;
    m.name = "plane";
    // size.y is the extent along z, as the plane lies flat at y = 0.
    const float x = size.x / 2, z = size.y / 2;
    const Vector3 up{0, 1, 0};
    Push(m, {-x, 0, -z}, up, {0, 0}, color);
    Push(m, {x, 0, -z}, up, {uvRepeat.x, 0}, color);
    Push(m, {x, 0, z}, up, {uvRepeat.x, uvRepeat.y}, color);
    Push(m, {-x, 0, z}, up, {0, uvRepeat.y}, color);
    Quad(m, 0, 1, 2, 3);
    m.version = 1;
    return m;
}

Mesh Cylinder(float radius, float height, int segments, Color color, NormalMode normals) {
    // Three is the fewest sides that enclose a volume, and the floor also keeps the divisions by
    // segments from dividing by zero.
    segments = std::max(3, segments);
    Mesh m;
    m.name = "cylinder";
    const float h = height / 2;
    const uint32_t base = Next(m);
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = kTau * t;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        Push(m, Vector3{n.x * radius, -h, n.z * radius}, n, {t, 0}, color);
        Push(m, Vector3{n.x * radius, h, n.z * radius}, n, {t, 1}, color);
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom and top vertices alternate, so column i starts at base + 2i. For i = 0 the quad
        // is 0, 2, 3, 1: along the bottom, up, and back along the top.
        const uint32_t a = base + 2 * static_cast<uint32_t>(i);
        Quad(m, a, a + 2, a + 3, a + 1);
    }
    Cap(m, radius, h, 1, segments, color);
    Cap(m, radius, -h, -1, segments, color);
    Finish(m, normals);
    m.version = 1;
    return m;
}

Mesh Cone(float radius, float height, int segments, Color color, NormalMode normals) {
    segments = std::max(3, segments);
    Mesh m;
    m.name = "cone";
    const float h = height / 2;
    // The upward part of the side's normal. For radius 1 and height 2 it is 0.5: the side runs
    // (-1, 2) towards the tip, and its dot product with (1, 0.5) is 0. The floor avoids dividing
    // by a zero height.
    const float slope = radius / std::max(height, 1e-6f);
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // The tip has no single normal, so each side gets a tip vertex of its own, with the normal
        // at the middle of its segment.
        const float am = kTau * (t0 + t1) / 2;
        const uint32_t k = Next(m);
        for (float t : {t0, t1}) {
            const float a = kTau * t;
            const Vector3 n = Vector3{std::cos(a), slope, std::sin(a)}.normalized();
            Push(m, {std::cos(a) * radius, -h, std::sin(a) * radius}, n, {t, 0}, color);
        }
        Push(m, {0, h, 0}, Vector3{std::cos(am), slope, std::sin(am)}.normalized(), {(t0 + t1) / 2, 1}, color);
        Tri(m, k, k + 1, k + 2);
    }
    Cap(m, radius, -h, -1, segments, color);
    Finish(m, normals);
    m.version = 1;
    return m;
}

Mesh Sphere(float radius, int segments, int rings, Color color, NormalMode normals) {
    Mesh m;
    m.name = "sphere";
    LatLong(m, radius, 0, std::max(3, segments), std::max(2, rings), color);
    Finish(m, normals);
    m.version = 1;
    return m;
}

Mesh Capsule(float radius, float height, int segments, Color color, NormalMode normals) {
    Mesh m;
    m.name = "capsule";
    // height counts the round ends: radius 0.5 and height 2 give lift 0.5, and the top reaches 0.5
    // + 0.5 = 1, half the height. A height below twice the radius gives no lift, and the result is
    // practically a sphere.
    const float lift = std::max(0.f, height / 2 - radius);
    // The tiny minimum keeps lift above 0, so LatLong takes its split-equator path even for a
    // capsule with no straight part.
    LatLong(m, radius, std::max(lift, 1e-5f), std::max(3, segments), std::max(4, segments / 2), color);
    Finish(m, normals);
    m.version = 1;
    return m;
}

}  // namespace engine::Shapes
