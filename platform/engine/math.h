/*
 * Plain arithmetic on small structs that are passed and returned by value, so most operations hand
 * back a new result and only the compound assignments on Vector3 change their operand. Quaternions
 * turn vectors through their product with a Vector3, and angles enter and leave in degrees. The
 * interpolation helpers clamp their fraction to 0..1, and the MoveTowards pair limits each step by
 * a distance instead. Equality is exact, field by field, with no tolerance.
 */
#pragma once
// Small value types of the engine: vectors, rotations, colours, rectangles.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Lengths up to 1e-6 give the zero vector instead of dividing by almost nothing, so the result
    // is not always of unit length.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-6f ? Vector2{x / m, y / m} : Vector2{}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Skips the square root; compare it with a squared distance.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { float m = magnitude(); return m > 1e-6f ? Vector3{x / m, y / m, z / m} : Vector3{}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(right(), up()) is (0, 0, 1), which is
    // forward(), and swapping them gives its negative.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxDelta) {
        Vector3 d = to - from;
        float m = d.magnitude();
        // Returning `to` itself on the last step lets repeated calls arrive exactly: from x = 0 to
        // 10 by 3 goes 3, 6, 9, 10. The second test prevents a division by zero when the points
        // coincide and maxDelta is negative.
        return (m <= maxDelta || m < 1e-6f) ? to : from + d / m * maxDelta;
    }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Z, then X, then Y, in degrees (the usual yaw-pitch-roll of a first-person camera).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Negating x, y and z inverts a rotation only at unit length, so normalize a drifted
    // quaternion first.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Angle(Quaternion a, Quaternion b);
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    // Order matters: (1,0,0,0) * (0,1,0,0) is (0,0,1,0), while the reverse gives (0,0,-1,0). The
    // product is not renormalized, so rounding errors add up over long chains.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Alpha blends like the other channels, so white() to clear() at 0.5 is grey at half alpha,
    // not white.
    static constexpr Color Lerp(Color p, Color q, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle: x, y is the lower-left corner (y grows upwards, as on screen in UI space).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The bounds may run downwards: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal bounds give 0
// rather than a division by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    return std::abs(target - cur) <= maxDelta ? target : cur + (target > cur ? maxDelta : -maxDelta);
}
// A critically damped spring step. `velocity` carries the motion between calls, so the caller
// keeps one variable per smoothed value.
inline float SmoothDamp(float cur, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime, x = omega * dt;
    // Approximates exp(-x) without calling it: at x = 1 it gives 1 / 2.715, about 0.368.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    // `temp` needs the old velocity, so it is computed before the update below. With cur 0, target
    // 10, velocity 0, smoothTime 1 and dt 0.5, change and temp are both -10; velocity becomes
    // about 7.37 and the result about 2.63.
    float change = cur - target, temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}
}  // namespace Mathf

}  // namespace engine
