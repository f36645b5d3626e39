/*
 * Builds Bullet collision shapes from collider descriptions, with the object's scale baked into
 * the geometry. MakeShape returns the shape together with the local offset at which it must be
 * placed. Triangle meshes and height fields refer to data kept outside the shape, so the caller
 * receives that data too and must keep it as long as the shape. SameShape compares two
 * descriptions, field by field.
 */
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "runtime/physics/convert.h"
#include "runtime/physics/physics_world.h"

namespace engine::physics {

namespace {
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

std::unique_ptr<btCollisionShape> CapsuleShape(float radius, float height, int direction) {
    // Bullet's capsule height leaves out the two round caps: height 2 with radius 0.5 gives a
    // cylinder of 1. A height below twice the radius gives 0, which is a sphere.
    const float cylinder = std::max(0.f, height - 2 * radius);
    switch (direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}
}  // namespace

// Meshes are compared by pointer, not by content, so vertices edited in place go unnoticed unless
// version changes as well.
bool SameShape(const Collider::ShapeDesc& a, const Collider::ShapeDesc& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.direction == b.direction &&
           a.mesh == b.mesh && a.convex == b.convex && a.version == b.version;
}

// Returns null when the description cannot give a usable shape, such as an empty mesh or a sample
// count that does not match the grid, so callers must check the result.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Collider::ShapeDesc& d, Vector3 scale,
                                            bool forDynamicBody, std::unique_ptr<btTriangleMesh>& triangles,
                                            std::vector<float>& heightData, btTransform& offset) {
    using Kind = Collider::ShapeDesc::Kind;
    const Vector3 s = Abs(scale);
    offset = btTransform::getIdentity();
    // The centre uses the signed scale, so a mirrored object moves its shape to the other side,
    // while primitive sizes use the absolute scale because they cannot be negative.
    offset.setOrigin(ToBt(Vector3::Scale(d.center, scale)));
    // Frees the buffers of the previous build. A shape made earlier from these same arguments must
    // no longer be in use at this point.
    triangles.reset();
    heightData.clear();
    switch (d.kind) {
        case Kind::Box: {
            const Vector3 half = Vector3::Scale(Abs(d.size), s) * 0.5f;
            return std::make_unique<btBoxShape>(btVector3(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f),
                                                          std::max(half.z, 1e-4f)));
        }
        case Kind::Sphere:
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1,3,2)
            // becomes 1.5.
            return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(d.size.x) * std::max({s.x, s.y, s.z})));
        case Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            // Height follows the capsule's own axis and radius the larger of the other two.
            // Upright at scale (2,3,1), radius 0.5 and height 2 become 1 and 6, leaving a cylinder
            // of 4.
            const float across = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
            return CapsuleShape(std::max(1e-4f, std::abs(d.size.x) * across), std::abs(d.size.y) * along, axis);
        }
        case Kind::Mesh: {
            if (!d.mesh || d.mesh->vertices.empty()) return nullptr;
            const auto& m = *d.mesh;
            // Bullet's BVH triangle mesh is meant for static geometry, so a dynamic body gets the
            // convex hull even when convex is off; hollows in the mesh are filled.
            if (d.convex || forDynamicBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds update for each point; recalcLocalAabb then
                // does it once for all of them.
                for (const Vector3& v : m.vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
                hull->recalcLocalAabb();
                return hull;
            }
            if (m.indices.size() < 3) return nullptr;
            triangles = std::make_unique<btTriangleMesh>();
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const uint32_t a = m.indices[i], b = m.indices[i + 1], e = m.indices[i + 2];
                // A triangle with an index out of range is skipped and the rest are kept.
                if (a >= m.vertices.size() || b >= m.vertices.size() || e >= m.vertices.size()) continue;
                triangles->addTriangle(ToBt(Vector3::Scale(m.vertices[a], scale)), ToBt(Vector3::Scale(m.vertices[b], scale)),
                                       ToBt(Vector3::Scale(m.vertices[e], scale)));
            }
            if (triangles->getNumTriangles() == 0) return nullptr;
            return std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        }
        case Kind::HeightField: {
            const auto* hf = dynamic_cast<const HeightFieldCollider*>(&c);
            if (!hf || hf->samplesX < 2 || hf->samplesZ < 2 ||
                hf->heights.size() != static_cast<size_t>(hf->samplesX) * static_cast<size_t>(hf->samplesZ))
                return nullptr;
            // Bullet keeps a pointer to these samples, so the vector must not be resized or freed
            // while the shape lives.
            heightData = hf->heights;
            const auto [lo, hi] = std::minmax_element(heightData.begin(), heightData.end());
            float minH = *lo, maxH = *hi;
            // A flat field would have bounds of zero height, so the range is widened slightly.
            if (maxH - minH < 1e-3f) maxH = minH + 1e-3f;
            // Bullet centres the grid on its bounds; the collider's grid starts at the object's origin.
            auto shape = std::make_unique<btHeightfieldTerrainShape>(hf->samplesX, hf->samplesZ, heightData.data(), 1.f,
                                                                    minH, maxH, 1, PHY_FLOAT, false);
            const float cellX = hf->size.x / static_cast<float>(hf->samplesX - 1);
            const float cellZ = hf->size.z / static_cast<float>(hf->samplesZ - 1);
            shape->setLocalScaling(btVector3(cellX * s.x, s.y, cellZ * s.z));
            // Moves the centred grid back: size 100 by 100 with heights 0 to 10 at scale 1 gives
            // (50, 5, 50). This replaces the offset made from d.center.
            offset.setOrigin(btVector3(hf->size.x * 0.5f * s.x, (minH + maxH) * 0.5f * s.y, hf->size.z * 0.5f * s.z));
            return shape;
        }
    }
    return nullptr;
}

}  // namespace engine::physics
