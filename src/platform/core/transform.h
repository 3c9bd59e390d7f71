#pragma once
// Local position, Euler angles (degrees) and scale, stored exactly as set; world values are
// derived from the parents on demand.

#include "platform/core/math.h"

namespace eng {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Quaternion LocalRotation() const { return Quaternion::Euler(localEuler_); }
  void SetLocalRotation(Quaternion q) { SetLocalEulerAngles(q.EulerAngles()); }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale as the product of the local scales up the hierarchy (sign kept).
  Vector3 LossyScale() const;

  void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + delta); }

  Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition_, LocalRotation(), localScale_); }
  Matrix4x4 LocalToWorld() const;
  Matrix4x4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint(world); }
  Vector3 TransformDirection(Vector3 local) const { return Rotation().Rotate(local); }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse().Rotate(world); }
  Vector3 TransformVector(Vector3 local) const { return LocalToWorld().MultiplyVector(local); }
  Vector3 Right() const { return TransformDirection({1, 0, 0}); }
  Vector3 Up() const { return TransformDirection({0, 1, 0}); }

  // Bumped on every change of this transform or of a parent chain; lets physics sync lazily.
  uint64_t Version() const;

  SceneObject& Object() const { return *owner_; }

 private:
  friend class SceneObject;
  friend class Engine;
  void Touch();

  SceneObject* owner_;
  Vector3 localPosition_{};
  Vector3 localEuler_{};
  Vector3 localScale_{1, 1, 1};
  uint64_t version_ = 1;
};

}  // namespace eng
