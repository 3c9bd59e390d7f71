#pragma once
// A 2D affine map (the xy part of a transform matrix): how a collider's local shape lands in
// its Box2D body's frame. A negative determinant is a mirror.

#include <cmath>

#include "platform/core/math.h"

namespace eng {

struct Affine2 {
  // x' = a x + c y + tx,  y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 FromMatrix(const Matrix4x4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }
  static Affine2 Rigid(Vector2 position, float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, position.x, position.y};
  }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // The larger stretch of the two axes (what a circle's radius scales by).
  float MaxAxisScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }

  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Inverse of a rigid map (rotation and translation only).
  Affine2 InverseRigid() const {
    return {a, c, b, d, -(a * tx + b * ty), -(c * tx + d * ty)};
  }
  bool NearlyEquals(const Affine2& o, float eps = 1e-5f) const {
    return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
           std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
  }
  bool IsFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
  }
};

}  // namespace eng
