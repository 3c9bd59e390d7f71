/*
 * Keeps a transform's local values and works out world values by walking up the parents at each
 * call, with no cache to invalidate. The setters refuse non-finite input, leaving the old value
 * and version in place, and otherwise stamp the transform with a new version. World setters first
 * convert into the parent's space and then go through the local setters, so the same checks apply.
 */
#include "platform/core/transform.h"

#include <atomic>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace eng {
namespace {
// One counter serves all transforms, so a new stamp is higher than every earlier one and raises
// the maximum taken in Version(). With separate counters, a parent going from 3 to 4 would go
// unnoticed below a child at 9.
uint64_t NextVersion() {
  static uint64_t counter = 1;
  return ++counter;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A NaN or infinite value would spread to every child and collider below: refuse it, say so.
bool Refuse(const SceneObject& owner, const char* what, Vector3 v) {
  if (Finite(v)) return false;
  Log::Error(std::string("\"") + owner.GetName() + "\": refused a " + what + " that is not a number: " + ToString(v));
  return true;
}
}  // namespace

void Transform::Touch() { version_ = NextVersion(); }

uint64_t Transform::Version() const {
  uint64_t v = version_;
  for (const SceneObject* p = owner_->Parent(); p; p = p->Parent()) v = std::max(v, p->GetTransform().version_);
  return v;
}

void Transform::SetLocalPosition(Vector3 p) {
  if (Refuse(*owner_, "position", p)) return;
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalEulerAngles(Vector3 d) {
  if (Refuse(*owner_, "rotation", d)) return;
  localEuler_ = {math::NormalizeAngle(d.x), math::NormalizeAngle(d.y), math::NormalizeAngle(d.z)};
  Touch();
}

void Transform::SetLocalScale(Vector3 s) {
  if (Refuse(*owner_, "scale", s)) return;
  localScale_ = s;
  Touch();
}

Matrix4x4 Transform::LocalToWorld() const {
  Matrix4x4 m = LocalMatrix();
  // Parents multiply from the left, so a point passes through the local matrix first and the
  // root's last.
  for (const SceneObject* p = owner_->Parent(); p; p = p->Parent()) m = p->GetTransform().LocalMatrix() * m;
  return m;
}

Vector3 Transform::Position() const {
  if (owner_->Parent() == nullptr) return localPosition_;
  return owner_->Parent()->GetTransform().TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
  if (owner_->Parent() == nullptr) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(owner_->Parent()->GetTransform().InverseTransformPoint(world));
}

Quaternion Transform::Rotation() const {
  Quaternion q = LocalRotation();
  for (const SceneObject* p = owner_->Parent(); p; p = p->Parent()) q = p->GetTransform().LocalRotation() * q;
  return q;
}

void Transform::SetRotation(Quaternion world) {
  Quaternion parent;
  if (owner_->Parent()) parent = owner_->Parent()->GetTransform().Rotation();
  // Removes the parent's turn from the wanted one: 120 degrees about z under a parent at 90 leaves
  // a local 30. The result is stored as Euler angles, so reading it back may give other angles for
  // the same rotation.
  SetLocalRotation(parent.Inverse() * world);
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  // A plain product per axis that ignores the rotations between levels: x scales of 2 and 3 give 6
  // even if the child is turned.
  for (const SceneObject* p = owner_->Parent(); p; p = p->Parent()) s = Vector3::Scale(p->GetTransform().localScale_, s);
  return s;
}

}  // namespace eng
