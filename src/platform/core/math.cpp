/*
 * Builds and applies rotations and affine matrices, and formats the value types as text. Euler
 * composes three AngleAxis turns and EulerAngles undoes that same order, so the two must change
 * together. TRS turns a rotation into matrix columns through Rotate. Vectors are columns: in a
 * product of quaternions or matrices, the right-hand factor acts first.
 */
#include "platform/core/math.h"

#include <cstdio>

namespace eng {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  // The axis may have any length above the Normalized cutoff. It must be unit length here, or the
  // quaternion would not be.
  Vector3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // Applied z, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 Quaternion::Rotate(Vector3 v) const {
  Vector3 u{x, y, z};
  // Equals q * v * inverse(q) for a unit quaternion, with two cross products instead of two full
  // quaternion products.
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() for the y * x * z order.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near x = +90 or -90 the y and z turns share one axis and cannot be told apart. z is set to 0
  // and y takes the whole turn: Euler({90, 50, 20}) reads back as about (90, 30, 0).
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {math::NormalizeAngle(ex), math::NormalizeAngle(ey), math::NormalizeAngle(ez)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  Matrix4x4 r;
  // Each column is where a unit axis lands after scaling and then rotating; the position in the
  // last column is added after both.
  Vector3 cx = q.Rotate({1, 0, 0}) * s.x;
  Vector3 cy = q.Rotate({0, 1, 0}) * s.y;
  Vector3 cz = q.Rotate({0, 0, 1}) * s.z;
  r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
  r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
  r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
  r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z; r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int rr = 0; rr < 4; ++rr) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(rr, k) * o.At(k, c);
      r.At(rr, c) = sum;
    }
  }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
  const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
  const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
  const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Matrix4x4 r;
  // A matrix that flattens space has no inverse, so identity is returned. Very small scales count
  // too: a uniform 0.00005 gives a determinant of about 1.25e-13.
  if (std::fabs(det) < 1e-12f) return r;
  const float inv = 1.0f / det;
  // The 3x3 part is the transposed cofactor matrix divided by the determinant, so it also undoes
  // non-uniform scale.
  r.At(0, 0) = (e * i - f * h) * inv;
  r.At(0, 1) = (c * h - b * i) * inv;
  r.At(0, 2) = (b * f - c * e) * inv;
  r.At(1, 0) = (f * g - d * i) * inv;
  r.At(1, 1) = (a * i - c * g) * inv;
  r.At(1, 2) = (c * d - a * f) * inv;
  r.At(2, 0) = (d * h - e * g) * inv;
  r.At(2, 1) = (b * g - a * h) * inv;
  r.At(2, 2) = (a * e - b * d) * inv;
  const Vector3 t{At(0, 3), At(1, 3), At(2, 3)};
  for (int row = 0; row < 3; ++row) {
    // Undoing p' = A * p + t gives p = inv(A) * p' - inv(A) * t, so this needs the inverted 3x3
    // part filled in first.
    r.At(row, 3) = -(r.At(row, 0) * t.x + r.At(row, 1) * t.y + r.At(row, 2) * t.z);
  }
  return r;
}

std::string ToString(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g)", v.x, v.y);
  return buf;
}
std::string ToString(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}
std::string ToString(Color c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%g, %g, %g, %g)", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace eng
