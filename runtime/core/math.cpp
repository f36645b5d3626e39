/*
 * Builds, blends and takes apart rotations held as quaternions, with angles in degrees at the
 * interface and in radians inside. Euler and eulerAngles are inverses and must keep the same axis
 * order. Input without a usable direction or length gives the default quaternion.
 */
#include <cmath>

#include "platform/engine/math.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 a = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about the y axis gives h = 45 degrees and the
    // result (0, 0.707, 0, 0.707).
    const float h = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first: z, then x, then y.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Quaternion{};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    // A shorter form of q * v * conjugate(q). It holds for unit quaternions only.
    const Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return {};
    Vector3 r = Vector3::Cross(up, f);
    // With up parallel to f the cross product vanishes, so another axis stands in, chosen so that
    // f is not close to it.
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(std::abs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large, because s is four times that
    // component and divides the others. The identity matrix has trace 3, so s = 4 and w = 1; half
    // a turn about y has trace -1 and takes the m11 branch, where y = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near zero angle sin(th) would divide by almost nothing, so a normalized linear blend is
    // used.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float th = std::acos(d), s = std::sin(th);
    const float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding above 1 from making
    // acos return NaN.
    const float d = std::min(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.f);
    return 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation Y * X * Z; angles in 0..360.
    const Quaternion q = normalized();
    const float sinX = 2.f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // With x at plus or minus 90 degrees, y and z turn about the same line, so z is set to 0 and y
    // takes the whole turn.
    if (std::abs(sinX) >= 0.9999f) {
        ex = std::copysign(90.f, sinX);
        ey = 2.f * std::atan2(q.y, q.w) * Mathf::Rad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.f * (q.w * q.y + q.x * q.z), 1.f - 2.f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
    }
    auto wrap = [](float a) { return a < 0 ? a + 360.f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
