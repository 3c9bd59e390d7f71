/*
 * Builds the small worlds the platformer tests run in. A text grid becomes ground and one-way
 * colliders, and a character is put together from a kinematic body, a trigger box, the body
 * controller, the input hub and the abilities. A test constructs the world, loads a level, spawns
 * the character and then steps frames. The layers given to the tiles are the ones the character's
 * masks select, so the two must change together.
 */
#include "platform/platformer/platformer_world.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/physics/composite_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/platformer/platformer_components.h"

namespace test {

using namespace eng;

// The whole file is read and checked before the first object is created, so a bad file leaves the
// engine as it was.
bool LoadLevel(Engine& engine, const std::string& name, std::string* error) {
  const std::string path = std::string(FK_TEST_FIXTURES) + "/platformer/" + name + ".txt";
  std::ifstream file(path);
  if (!file) {
    *error = path + ": cannot be read";
    return false;
  }
  std::vector<std::string> rows;
  float cell = 1.0f;
  std::string line;
  int lineNumber = 0;
  while (std::getline(file, line)) {
    ++lineNumber;
    if (lineNumber == 1 && line.rfind("cell ", 0) == 0) {
      std::istringstream(line.substr(5)) >> cell;
      // Text that is not a number leaves 0 in the cell size, so this test catches it along with
      // zero and negative sizes.
      if (!(cell > 0)) {
        *error = path + ":1: bad cell size";
        return false;
      }
      continue;
    }
    // An empty line passes this check and counts as a row of air, which lifts the rows above it by
    // one cell.
    if (line.find_first_not_of("#=.") != std::string::npos) {
      *error = path + ":" + std::to_string(lineNumber) + ": unknown tile character";
      return false;
    }
    rows.push_back(line);
  }
  std::vector<CellCoord> solid;
  SceneObject* level = engine.CreateObject(name);
  const int height = static_cast<int>(rows.size());
  for (int r = 0; r < height; ++r) {
    // The file's last row is y = 0: with four rows, row 0 lands at y = 3 and row 3 at y = 0.
    const int y = height - 1 - r;
    for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++x) {
      char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
      if (c == '#') solid.push_back({x, y});
      if (c == '=') {
        SceneObject* platform = engine.CreateObject("OneWay", level);
        platform->SetLayer(kOneWayLayer);
        // The object sits at the cell's centre: column 3 with cell size 1 gives x = 3.5, and the
        // box covers 3 to 4.
        platform->GetTransform().SetPosition(Vector2((static_cast<float>(x) + 0.5f) * cell, (static_cast<float>(y) + 0.5f) * cell));
        platform->AddComponent<BoxCollider>()->size = {cell, cell};
      }
    }
  }
  SceneObject* tiles = engine.CreateObject("Tiles", level);
  tiles->SetLayer(kGroundLayer);
  tiles->AddComponent<CompositeCollider>()->SetCells(solid, {cell, cell});
  Physics::SyncTransforms();
  return true;
}

PlatformerWorld::PlatformerWorld() {
  RegisterPhysicsComponents();
  RegisterPlatformerComponents();
  // Characters fall through the framework's own movement, so the physics world adds no gravity.
  physics.SetGravity({0, 0});
  input.SetBackend(&stick);
}

// The stick is declared after the input system and so is destroyed before it; detaching it here
// keeps the input system from holding a dead pointer.
PlatformerWorld::~PlatformerWorld() { input.SetBackend(nullptr); }

void PlatformerWorld::Level(const std::string& name) {
  std::string error;
  // The failure is not fatal: the test body goes on, without the level.
  if (!LoadLevel(engine, name, &error)) ADD_FAILURE() << error;
}

// There is one character slot per world. A second call overwrites its pointers, also for
// references returned earlier, while the first object stays in the scene.
Character& PlatformerWorld::Spawn(Vector2 feet, const std::string& name) {
  Character& c = character;
  c.object = engine.CreateObject(name);
  c.object->GetTransform().SetPosition(feet);
  auto* rb = c.object->AddComponent<Rigidbody>();
  rb->bodyType = BodyType::Kinematic;
  c.contact = c.object->AddComponent<BoxCollider>();
  c.contact->isTrigger = true;
  c.contact->size = {kBodyWidth, kBodyHeight};
  // The object's position is the feet, so the box is raised by half its height, 0.8, and spans 0
  // to 1.6 above them.
  c.contact->offset = {0, kBodyHeight / 2};
  c.body = c.object->AddComponent<BodyController>();
  c.body->size = {kBodyWidth, kBodyHeight};
  c.body->center = {0, kBodyHeight / 2};
  c.body->platformMask = 1 << kGroundLayer;
  c.body->oneWayMask = 1 << kOneWayLayer;
  c.body->ignoredCollider = c.contact;
  c.hub = c.object->AddComponent<InputHub>();
  c.core = c.object->AddComponent<CharacterCore>();
  c.walk = c.object->AddComponent<WalkAbility>();
  c.jump = c.object->AddComponent<JumpAbility>();
  c.cling = c.object->AddComponent<WallClingAbility>();
  c.wallJump = c.object->AddComponent<WallJumpAbility>();
  Physics::SyncTransforms();
  return c;
}

}  // namespace test
