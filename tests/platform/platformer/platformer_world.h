#pragma once
// A headless world for the platformer framework: a physics world, input driven by the test,
// a fixture level from tests/fixtures/platformer and a character with the game's set of parts.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/platformer/body_controller.h"
#include "platform/platformer/character_core.h"
#include "platform/platformer/input_hub.h"
#include "platform/platformer/jump_ability.h"
#include "platform/platformer/walk_ability.h"
#include "platform/platformer/wall_cling_ability.h"
#include "platform/platformer/wall_jump_ability.h"
#include "platform/physics/box_collider.h"

namespace test {

inline constexpr int kGroundLayer = 8;
inline constexpr int kOneWayLayer = 9;

// The gamepad as the test holds it.
class StickBackend : public eng::InputBackend {
 public:
  void Sample(int64_t, eng::RawInputFrame& out) override { out.axes = axes; }
  std::array<float, eng::kAxisCount> axes{};
};

// Loads a level grid; fails the test (and returns false) on a bad file.
bool LoadLevel(eng::Engine& engine, const std::string& name, std::string* error);

struct Character {
  eng::SceneObject* object = nullptr;
  eng::BodyController* body = nullptr;
  eng::CharacterCore* core = nullptr;
  eng::InputHub* hub = nullptr;
  eng::WalkAbility* walk = nullptr;
  eng::JumpAbility* jump = nullptr;
  eng::WallClingAbility* cling = nullptr;
  eng::WallJumpAbility* wallJump = nullptr;
  eng::BoxCollider* contact = nullptr;  // the trigger the rays ignore

  eng::Vector2 Position() const { return object->GetTransform().Position().XY(); }
  void Place(eng::Vector2 feet) { object->GetTransform().SetPosition(feet); }
};

class PlatformerWorld {
 public:
  static constexpr float kBodyWidth = 0.8f;
  static constexpr float kBodyHeight = 1.6f;

  PlatformerWorld();
  ~PlatformerWorld();

  // The level of tests/fixtures/platformer/<name>.txt; a bad file fails the test.
  void Level(const std::string& name);
  // A character standing with its feet at `feet` (the object's position), named "Player".
  Character& Spawn(eng::Vector2 feet, const std::string& name = "Player");

  void Stick(float x, int axis = 0) { stick.axes[static_cast<size_t>(axis)] = x; }
  void Step(int frames = 1) { engine.RunFrames(frames); }
  // Runs frames until `done` holds or `limit` frames passed; returns the frames run.
  template <class F>
  int StepUntil(F done, int limit = 500) {
    int n = 0;
    while (n < limit && !done()) {
      engine.RunFrame();
      ++n;
    }
    return n;
  }

  eng::Engine engine;
  eng::PhysicsWorld physics{engine};
  eng::InputSystem input{engine};
  StickBackend stick;
  Character character;
};

}  // namespace test
