#pragma once
// A small headless world for the physics tests: an engine, its physics world without gravity,
// and objects with a box and a contact log.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"

namespace eng::test {

// Records every contact callback its object receives as "<kind> <other object>" with the step.
class ContactLog : public Component {
  FK_COMPONENT(ContactLog)
 public:
  struct Entry {
    int64_t step;
    std::string what;   // "trigger enter", "collision stay", ...
    std::string other;  // the other collider's object name
    std::vector<ContactPoint> contacts;
  };
  std::vector<Entry> entries;
  // Runs after each entry is recorded (tests disable colliders from here).
  std::function<void(ContactLog&, const Entry&, Collider&)> onEvent;

  void OnTriggerEnter(Collider& other) override { Add("trigger enter", other, {}); }
  void OnTriggerStay(Collider& other) override { Add("trigger stay", other, {}); }
  void OnTriggerExit(Collider& other) override { Add("trigger exit", other, {}); }
  void OnCollisionEnter(const Collision& c) override { Add("collision enter", *c.collider, c.contacts); }
  void OnCollisionStay(const Collision& c) override { Add("collision stay", *c.collider, c.contacts); }
  void OnCollisionExit(const Collision& c) override { Add("collision exit", *c.collider, c.contacts); }

  std::vector<std::string> Whats() const;
  int Count(const std::string& what) const;

 private:
  void Add(const char* what, Collider& other, const std::vector<ContactPoint>& contacts);
};

enum class Motion { Static, Kinematic, TransformMoved, Dynamic };
const char* MotionName(Motion m);

struct TestWorld {
  Engine engine;
  PhysicsWorld physics{engine};
  TestWorld();
  // A box at `position`; a body unless static (no gravity on it).
  SceneObject* Box(const std::string& name, Vector2 position, Vector2 size, Motion motion, bool trigger,
                   SceneObject* parent = nullptr);
  void Step(int count = 1) { engine.RunFrames(count); }
};

}  // namespace eng::test
