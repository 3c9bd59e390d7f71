/*
 * Builds boxes in a physics world without gravity and logs their contact callbacks for tests to
 * compare. Box gives the object it makes a ContactLog, whose callbacks go through Add into
 * entries. Whats and Count read those entries back once the engine has stepped.
 */
#include "physics_test_util.h"

#include <algorithm>

namespace eng::test {

void ContactLog::Describe(ClassBuilder<ContactLog>&) {}

void ContactLog::Add(const char* what, Collider& other, const std::vector<ContactPoint>& contacts) {
  entries.push_back({Engine::Current().PhysicsStepCount(), what, other.Object().GetName(), contacts});
  // The callback gets a reference into entries, so it must not append to or clear that vector
  // while it still uses the entry.
  if (onEvent) onEvent(*this, entries.back(), other);
}

std::vector<std::string> ContactLog::Whats() const {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.what + " " + e.other);
  return out;
}

int ContactLog::Count(const std::string& what) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.what == what; }));
}

const char* MotionName(Motion m) {
  switch (m) {
    case Motion::Static: return "static";
    case Motion::Kinematic: return "kinematic";
    case Motion::TransformMoved: return "transform-moved";
    case Motion::Dynamic: return "dynamic";
  }
  return "?";
}

TestWorld::TestWorld() {
  RegisterPhysicsComponents();
  RegisterComponent<ContactLog>();
  physics.SetGravity({0, 0});
}

SceneObject* TestWorld::Box(const std::string& name, Vector2 position, Vector2 size, Motion motion, bool trigger,
                            SceneObject* parent) {
  SceneObject* o = engine.CreateObject(name, parent);
  o->GetTransform().SetPosition(position);
  if (motion != Motion::Static) {
    auto* rb = o->AddComponent<Rigidbody>();
    // TransformMoved gets a kinematic body just like Kinematic; any difference has to come from
    // how the test moves the object.
    rb->bodyType = motion == Motion::Dynamic ? BodyType::Dynamic : BodyType::Kinematic;
    rb->gravityScale = 0;
  }
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  o->AddComponent<ContactLog>();
  return o;
}

}  // namespace eng::test
