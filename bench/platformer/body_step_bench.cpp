// One physics step of a character's body on a world-level-sized tilemap: 80 x 280 tiles
// (ten 28-high segments) with a floor, side walls and rows of platforms.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/platformer/body_controller.h"
#include "platform/platformer/character_core.h"
#include "platform/platformer/input_hub.h"
#include "platform/platformer/jump_ability.h"
#include "platform/platformer/platformer_components.h"
#include "platform/platformer/walk_ability.h"
#include "platform/platformer/wall_cling_ability.h"
#include "platform/platformer/wall_jump_ability.h"

namespace {

using namespace eng;

// A kinematic character is set on a large tilemap, and its movement code is timed at two depths:
// the whole character step with its abilities, and the body controller's move alone. Level does
// the shared setup and runs a few engine frames. The timed loops then call the character or the
// body directly, with no engine frame in between, so rendering the rest of the frame's work never
// enters the result.
constexpr int kWidth = 80, kHeight = 280;

// Physics is built from the engine, so their declaration order matters. The two pointers are
// filled in by the constructor and refer to components on the player object.
struct Level {
  Engine engine;
  PhysicsWorld physics{engine};
  CharacterCore* core = nullptr;
  BodyController* body = nullptr;

  Level() {
    RegisterPhysicsComponents();
    RegisterPlatformerComponents();
    std::vector<CellCoord> cells;
    for (int x = 0; x < kWidth; ++x) cells.push_back({x, 0});
    for (int y = 1; y < kHeight; ++y) {
      cells.push_back({0, y});
      cells.push_back({kWidth - 1, y});
    }
    for (int y = 4; y < kHeight; y += 4) {
      // The shift cycles through 7, 14 and 0 so that platforms in successive rows are staggered.
      // At y = 4 it is 7, putting nine-tile platforms at x = 10, 31, 52 and so on, 21 apart.
      const int shift = (y / 4) % 3 * 7;
      for (int x = 3 + shift; x < kWidth - 2; x += 21) {
        for (int k = 0; k < 9; ++k) cells.push_back({x + k, y});
      }
    }
    SceneObject* tiles = engine.CreateObject("Tiles");
    // Must agree with platformMask below, which has only bit 8 set; on another layer the tiles
    // would fall outside the mask.
    tiles->SetLayer(8);
    tiles->AddComponent<CompositeCollider>()->SetCells(cells, {1, 1});

    SceneObject* player = engine.CreateObject("Player");
    player->GetTransform().SetPosition(Vector2(40, 1));
    player->AddComponent<Rigidbody>()->bodyType = BodyType::Kinematic;
    auto* contact = player->AddComponent<BoxCollider>();
    contact->isTrigger = true;
    contact->size = {0.8f, 1.6f};
    body = player->AddComponent<BodyController>();
    body->size = {0.8f, 1.6f};
    // Half the height of 1.6, so the bottom of the box lies at the object's origin.
    body->center = {0, 0.8f};
    body->platformMask = 1 << 8;
    // The player's own trigger box is the one to ignore, since it overlaps the body wherever it
    // goes.
    body->ignoredCollider = contact;
    auto* hub = player->AddComponent<InputHub>();
    hub->modeOverride = InputModeOverride::Touch;  // the bench steers by SetMoveX
    hub->SetMoveX(1);
    core = player->AddComponent<CharacterCore>();
    player->AddComponent<WalkAbility>();
    player->AddComponent<JumpAbility>();
    player->AddComponent<WallClingAbility>();
    player->AddComponent<WallJumpAbility>();
    engine.RunFrames(5);
  }
};

// Walking to and fro along the floor and jumping onto the platforms.
void BM_CharacterStep(benchmark::State& state) {
  Level level;
  auto* jump = level.core->Object().GetComponent<JumpAbility>();
  auto* hub = level.core->Object().GetComponent<InputHub>();
  int step = 0;
  for (auto _ : state) {
    // A jump every 40 steps and a turn every 300 mix ground and air movement; the two fall on the
    // same step only every 600.
    if (++step % 40 == 0) jump->StartJump();
    if (step % 300 == 0) hub->SetMoveX(-hub->moveInput.x);
    level.core->Step();
  }
  benchmark::DoNotOptimize(level.body->groundContacts);
}
BENCHMARK(BM_CharacterStep);

// The body controller's move alone: a resting body's ground pass plus a sideways move.
void BM_BodyMove(benchmark::State& state) {
  Level level;
  float dir = 0.05f;
  for (auto _ : state) {
    Vector2 moved = level.body->Move({dir, -0.02f});
    // Turns back when blocked or outside x 10 to 70. From the start at 40, unblocked steps of 0.05
    // take about 600 passes to reach an edge.
    if (moved.x == 0 || level.body->GetTransform().Position().x > 70 || level.body->GetTransform().Position().x < 10) dir = -dir;
    benchmark::DoNotOptimize(moved);
  }
}
BENCHMARK(BM_BodyMove);

}  // namespace
