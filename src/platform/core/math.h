/*
 * Defines the plain value types that carry positions, colours, rotations and transforms, with the
 * short operations inline and the longer ones in math.cpp. Angles are degrees at the interface and
 * become radians only inside the trigonometry. Default values are meaningful: vectors are zero, a
 * colour is opaque white, and a quaternion or matrix is the identity. The == operators compare
 * floats exactly; math::Approximately is the tolerant comparison for single floats.
 */
#pragma once
// Small value types of the engine: vectors, colours, rotations and affine matrices.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float ax, float ay) : x(ax), y(ay) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // Vectors of length 1e-6 or less give zero instead of a division by almost nothing, so callers
  // can't count on a unit result.
  Vector2 Normalized() const { float l = Length(); return l > 1e-6f ? Vector2{x / l, y / l} : Vector2{}; }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // t is not clamped: 0 gives a, 1 gives about b, and 1.5 goes half the distance beyond b. The
  // other Lerp functions here behave the same way.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
  // The conversion from Vector2 is implicit and sets z to 0, while the way back must be written
  // out because it loses z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: as the 2D game expects
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector2 XY() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float l = Length();
    return l > 1e-6f ? Vector3{x / l, y / l, z / l} : Vector3{};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Right-handed component formula: Cross({1, 0, 0}, {0, 1, 0}) is {0, 0, 1}. Swapping the
  // arguments flips the sign.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// RGBA, each channel in [0, 1]. Renderers clamp when they store a colour.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float ar, float ag, float ab, float aa = 1) : r(ar), g(ag), b(ab), a(aa) {}
  constexpr bool operator==(const Color&) const = default;
  Color Clamped() const {
    // NaN is tested first because std::clamp would pass it through: its comparisons with both
    // bounds are false.
    auto c = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
    return {c(r), c(g), c(b), c(a)};
  }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  // Rotation by Euler angles in degrees: z first, then x, then y.
  static Quaternion Euler(Vector3 degrees);
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Vector3 EulerAngles() const;  // each in [0, 360)
  Quaternion operator*(const Quaternion& o) const;
  Vector3 Rotate(Vector3 v) const;
  // This is the conjugate, which is the inverse only for a unit quaternion; the length is not
  // divided out.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

// Column-major affine 4x4 matrix; only what transforms and cameras need.
struct Matrix4x4 {
  // The initial value is the identity. TRS overwrites all 16 entries, but InverseAffine relies on
  // it for the bottom row and for its singular result.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // Columns lie one after another, so the translation At(0..2, 3) is m[12], m[13] and m[14].
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 InverseAffine() const;  // identity-like result for a singular matrix
  bool operator==(const Matrix4x4&) const = default;
};

namespace math {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself stops overshoot and lands exactly. From 3 towards 10 with maxDelta 4,
  // the first call gives 7 and the second gives 10. maxDelta should not be negative, as that steps
  // away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// An angle in degrees brought into [0, 360); whole numbers stay exact.
inline float NormalizeAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  // fmod keeps the sign of its input: -450 gives -90, which the next step turns into 270.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added, which would break the
  // half-open range.
  if (a >= 360.0f) a = 0.0f;
  return a;
}
// Signed shortest difference b - a in (-180, 180].
inline float DeltaAngle(float a, float b) {
  // Wrapping first picks the short way round: from 350 to 10 the raw -340 becomes 20, and from 10
  // to 350 the raw 340 becomes -20.
  float d = NormalizeAngle(b - a);
  return d > 180.0f ? d - 360.0f : d;
}
// Zero counts as positive, so the result is never 0.
inline int Sign(float v) { return v < 0 ? -1 : 1; }
// The tolerance is absolute. From 128 up, neighbouring floats are more than 1e-5 apart, so the
// default eps then accepts only equal values; pass a larger one for big numbers.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
}  // namespace math

std::string ToString(Vector2 v);
std::string ToString(Vector3 v);
std::string ToString(Color c);

}  // namespace eng
