// The peer workload: a world level's usual load, built the same way in a small project of the
// peer engine (bench/peer/godot) so that scripts/bench_peer.sh can set the two step times side
// by side. Eight tile segments of 28 x 20 units, a scripted character with a ground ray, 40
// bouncing gems, 30 pickup triggers, 20 patrolling kinematic enemies with a ray each and 200
// tweens, run for 3,000 steps at 50 Hz, headless.
//
// Every position that decides an event (a ray hit, a jump, a trigger enter) is a multiple of
// 1/128 and stays at least 1/32 away from the edge it is tested against, so that both engines
// count exactly the same events; the gems bounce freely and decide none. Keep the numbers here
// and in bench/peer/godot/workload.gd the same.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <box2d/b2_world.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

namespace {

using namespace eng;

constexpr int kSegments = 8;
constexpr int kSegmentWidth = 28;  // cells -14 .. 13
constexpr int kSegmentHeight = 20;
constexpr int kPlatformRows = 4;   // rows 4, 8, 12, 16
constexpr int kPlatformLength = 8;
constexpr int kGems = 40;
constexpr int kPickups = 30;
constexpr int kEnemies = 20;
constexpr int kTweens = 200;
constexpr int kSteps = 3000;

// The character walks to and fro along a segment's floor, one segment per lap, and tries to
// jump every kJumpEvery steps when its ground ray finds the floor.
constexpr int kLapSteps = 250;
constexpr float kWalkStart = -11.71875f;
constexpr float kWalkStep = 0.1875f;
constexpr int kJumpEvery = 25;
constexpr int kJumpSteps = 32;
constexpr float kJumpScale = 1.0f / 128;  // height k * (32 - k) / 128: 2 units at the top
constexpr Vector2 kCharacterSize{0.75f, 1.5f};
constexpr float kHover = 1.0f / 64;  // above the surface, so that nothing rests on a seam
constexpr float kGroundRay = 0.875f;

// An enemy walks over its platform and 1.5 units past each end, its ray looking down ahead of it.
constexpr float kEnemyStep = 0.125f;
constexpr int kEnemyLeg = 88;
constexpr float kEnemyRay = 1.0f;

constexpr float kGemRadius = 0.25f;
constexpr float kGemSpeed = 2.0f;
constexpr float kTweenRise = 1.0f;

enum Layer { kTiles = 8, kCharacter = 9, kPickup = 10, kEnemy = 11, kGem = 12 };

float SegmentBase(int s) { return static_cast<float>(s * kSegmentHeight); }
int PlatformStart(int s, int r) { return -10 + (s * 7 + r * 5) % 13; }
float PlatformTop(int s, int r) { return SegmentBase(s) + static_cast<float>(4 * (r + 1) + 1); }

std::vector<CellCoord> SegmentCells(int s) {
  std::vector<CellCoord> cells;
  for (int x = -kSegmentWidth / 2; x < kSegmentWidth / 2; ++x) cells.push_back({x, 0});
  for (int y = 1; y < kSegmentHeight; ++y) {
    cells.push_back({-kSegmentWidth / 2, y});
    cells.push_back({kSegmentWidth / 2 - 1, y});
  }
  for (int r = 0; r < kPlatformRows; ++r) {
    for (int x = PlatformStart(s, r); x < PlatformStart(s, r) + kPlatformLength; ++x) cells.push_back({x, 4 * (r + 1)});
  }
  return cells;
}

// A triangle wave 0 .. leg .. 0 over 2 * leg steps.
int Triangle(int step, int leg) {
  const int t = step % (2 * leg);
  return t <= leg ? t : 2 * leg - t;
}

struct Counts {
  int rayHits = 0;
  int jumps = 0;
  int triggerEnters = 0;
  bool operator==(const Counts&) const = default;
};

class Walker : public Component {
  FK_COMPONENT(Walker)
 public:
  Counts* counts = nullptr;
  void OnPhysicsStep() override {
    Transform& t = GetTransform();
    const Vector2 at = t.Position().XY();
    const bool grounded = static_cast<bool>(Physics::Raycast(at, {0, -1}, kGroundRay, 1u << kTiles));
    if (grounded) ++counts->rayHits;
    if (jump_ < 0 && step_ % kJumpEvery == 0 && grounded) {
      jump_ = 0;
      ++counts->jumps;
    }
    float rise = 0;
    if (jump_ >= 0) {
      ++jump_;
      rise = static_cast<float>(jump_ * (kJumpSteps - jump_)) * kJumpScale;
      if (jump_ >= kJumpSteps) jump_ = -1;
    }
    const int segment = (step_ / kLapSteps) % kSegments;
    const float x = kWalkStart + kWalkStep * static_cast<float>(Triangle(step_, kLapSteps / 2));
    const float y = SegmentBase(segment) + 1 + kCharacterSize.y / 2 + kHover + rise;
    t.SetPosition(Vector2{x, y});
    ++step_;
  }

 private:
  int step_ = 0;
  int jump_ = -1;
};
void Walker::Describe(ClassBuilder<Walker>&) {}

class Patrol : public Component {
  FK_COMPONENT(Patrol)
 public:
  Counts* counts = nullptr;
  float left = 0, y = 0;
  int phase = 0;
  void OnPhysicsStep() override {
    const int t = step_++ + phase;
    const float dir = t % (2 * kEnemyLeg) < kEnemyLeg ? 1.0f : -1.0f;
    const float x = left + kEnemyStep * static_cast<float>(Triangle(t, kEnemyLeg));
    if (Physics::Raycast({x + dir * 0.5f, y}, {0, -1}, kEnemyRay, 1u << kTiles)) ++counts->rayHits;
    GetTransform().SetPosition(Vector2{x, y});
  }

 private:
  int step_ = 0;
};
void Patrol::Describe(ClassBuilder<Patrol>&) {}

class Pickup : public Component {
  FK_COMPONENT(Pickup)
 public:
  Counts* counts = nullptr;
  void OnTriggerEnter(Collider&) override { ++counts->triggerEnters; }
};
void Pickup::Describe(ClassBuilder<Pickup>&) {}

// A decoration that bobs up and down for ever, one tween at a time.
class Bobber : public Component {
  FK_COMPONENT(Bobber)
 public:
  float low = 0, duration = 1;
  void OnStart() override { Rise(); }
  void Rise() { Tween::LocalMoveY(&Object(), low + kTweenRise, duration).SetEase(Ease::InOutSine).OnComplete(this, &Bobber::Fall); }
  void Fall() { Tween::LocalMoveY(&Object(), low, duration).SetEase(Ease::InOutSine).OnComplete(this, &Bobber::Rise); }
};
void Bobber::Describe(ClassBuilder<Bobber>&) {}

void SetLayerTable(PhysicsWorld& physics) {
  LayerTable layers;
  for (int a = 0; a < kLayerCount; ++a) {
    for (int b = 0; b < kLayerCount; ++b) layers.SetMeets(a, b, false);
  }
  for (auto [a, b] : {std::pair{kTiles, kCharacter}, {kCharacter, kPickup}, {kTiles, kGem}, {kGem, kGem},
                      {kTiles, kEnemy}, {kCharacter, kEnemy}}) {
    layers.SetMeets(a, b, true);
  }
  physics.SetLayers(layers);
}

SceneObject* Box(Engine& engine, const char* name, Layer layer, Vector2 at, Vector2 size, bool trigger) {
  SceneObject* o = engine.CreateObject(name);
  o->SetLayer(layer);
  o->GetTransform().SetPosition(at);
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

struct Workload {
  Engine engine;
  PhysicsWorld physics{engine};
  TweenModule tweens{engine};
  Counts counts;

  Workload() {
    RegisterPhysicsComponents();
    SetLayerTable(physics);
    for (int s = 0; s < kSegments; ++s) {
      SceneObject* segment = engine.CreateObject("Segment");
      segment->GetTransform().SetPosition(Vector2{0, SegmentBase(s)});
      SceneObject* tiles = engine.CreateObject("Tiles", segment);
      tiles->SetLayer(kTiles);
      tiles->AddComponent<CompositeCollider>()->SetCells(SegmentCells(s), {1, 1});
    }

    SceneObject* character = Box(engine, "Character", kCharacter, {kWalkStart, 1 + kCharacterSize.y / 2 + kHover},
                                 kCharacterSize, false);
    character->AddComponent<Rigidbody>()->bodyType = BodyType::Kinematic;
    character->AddComponent<Walker>()->counts = &counts;

    for (int i = 0; i < kEnemies; ++i) {
      const int s = i % kSegments, r = (i * 3 + i / kSegments) % kPlatformRows;
      auto* patrol = Box(engine, "Enemy", kEnemy, {}, {1, 1}, false)->AddComponent<Patrol>();
      patrol->Object().AddComponent<Rigidbody>()->bodyType = BodyType::Kinematic;
      patrol->counts = &counts;
      patrol->left = static_cast<float>(PlatformStart(s, r)) - 1.46875f;
      patrol->y = PlatformTop(s, r) + 0.5f + kHover;
      patrol->phase = i * 13;
      patrol->GetTransform().SetPosition(Vector2{patrol->left, patrol->y});
    }

    for (int i = 0; i < kPickups; ++i) {
      const int s = i % kSegments;
      const float x = -10.25f + static_cast<float>(i * 7 % 21);
      const float y = SegmentBase(s) + (i % 2 ? 3.5f : 1 + kCharacterSize.y / 2 + kHover);
      Box(engine, "Pickup", kPickup, {x, y}, {0.5f, 0.5f}, true)->AddComponent<Pickup>()->counts = &counts;
    }

    for (int i = 0; i < kGems; ++i) {
      const int s = i % kSegments;
      SceneObject* gem = engine.CreateObject("Gem");
      gem->SetLayer(kGem);
      gem->GetTransform().SetPosition(
          Vector2{-11.5f + static_cast<float>(i * 5 % 22), SegmentBase(s) + 10.5f + static_cast<float>(i % 3 * 2)});
      auto* rb = gem->AddComponent<Rigidbody>();
      rb->neverSleep = true;
      rb->SetVelocity({i % 2 ? kGemSpeed : -kGemSpeed, 0});
      auto* circle = gem->AddComponent<CircleCollider>();
      circle->radius = kGemRadius;
      circle->friction = 0;
      circle->bounciness = 1;
    }

    for (int i = 0; i < kTweens; ++i) {
      SceneObject* decoration = engine.CreateObject("Decoration");
      auto* bob = decoration->AddComponent<Bobber>();
      bob->low = SegmentBase(i % kSegments) + 2 + static_cast<float>(i % 15);
      bob->duration = 1;
      decoration->GetTransform().SetPosition(Vector2{static_cast<float>(i % 26 - 13), bob->low});
    }
  }
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One iteration is one whole run; its time is the 3,000 steps only, without the set-up.
void BM_PeerWorkload(benchmark::State& state) {
  Log::SetQuiet(true);
  Counts first;
  bool drifted = false;
  double stepSeconds = 0, stepCpuSeconds = 0, box2dTimer = 0;
  for (auto _ : state) {
    auto run = std::make_unique<Workload>();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    run->engine.RunFrames(kSteps);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stepCpuSeconds += (ThreadSeconds() - cpuStart) / kSteps;
    box2dTimer += run->physics.Box2D().GetProfile().step;
    state.SetIterationTime(seconds);
    stepSeconds += seconds / kSteps;
    if (state.iterations() == 0 || first == Counts{}) first = run->counts;
    drifted = drifted || !(run->counts == first);
    if (run->tweens.ActiveCount() != static_cast<size_t>(kTweens)) state.SkipWithError("tweens stopped");
  }
  if (drifted) state.SkipWithError("two runs counted different events");
  const double runs = static_cast<double>(state.iterations());
  state.counters["step_us"] = stepSeconds * 1e6 / runs;
  state.counters["step_cpu_us"] = stepCpuSeconds * 1e6 / runs;
  // Box2D's profile of its last step: 0 while its clock reads are switched off.
  state.counters["box2d_timer_us"] = box2dTimer * 1e3 / runs;
  state.counters["ray_hits"] = first.rayHits;
  state.counters["jumps"] = first.jumps;
  state.counters["trigger_enters"] = first.triggerEnters;
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_PeerWorkload)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
