/*
 * Float vector arithmetic passed by value, with helpers for distance, angle, stepping and rotation
 * built on it. Lengths, distances and angles count z as well, so points at different depths are
 * further apart than their x and y suggest. Angles are in degrees at the interface and turn to
 * radians only around the trigonometric calls.
 */
#pragma once
// Small vector maths for a 2D world kept in 3D coordinates (z is draw depth only).
#include <cmath>

namespace engine {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact, component by component: rounding differences make vectors unequal.
  constexpr bool operator==(const Vec3& o) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float m = Magnitude();
    // Too short to give a direction: zero comes back instead of a division by almost nothing.
    return m > 1e-5f ? *this / m : Vec3{};
  }
  static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
};

inline constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
inline float Angle(const Vec3& a, const Vec3& b) {
  // Doubles keep the product in range: two lengths of 1e10 give 1e40, past the float maximum.
  double denom = std::sqrt(double(a.SqrMagnitude()) * double(b.SqrMagnitude()));
  if (denom < 1e-15) return 0;
  double c = Dot(a, b) / denom;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  c = c < -1 ? -1 : (c > 1 ? 1 : c);
  return float(std::acos(c)) * kRad2Deg;
}

inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float m = d.Magnitude();
  // Returning target itself avoids overshoot and makes arrival exact. From (0,0) to (3,4) with
  // maxDelta 2, m is 5 and the result (1.2, 1.6). The zero test matters for a negative maxDelta,
  // which otherwise steps away from target.
  if (m <= maxDelta || m == 0) return target;
  return current + d / m * maxDelta;
}

inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  // Clamped, so t = 1.5 gives the end point, not one beyond it.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}

// Rotates (x, y) about z by degrees.
inline Vec3 RotateZ(const Vec3& v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  // Positive degrees turn x towards y: (1,0) by 90 gives about (0,1).
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace engine
