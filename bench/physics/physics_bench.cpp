// A physics step of a world level: eight segments of tilemap composites, 60 moving triggers,
// 20 kinematic platforms and 5 dynamic crates, through the engine's physics world and through
// raw Box2D with the same bodies, the same moves and the same contacts found, each alone and
// then both in one run, with their ratio.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_build.h"
#include "platform/physics/tile_outline.h"

namespace {

// The same level is built twice, once from engine objects and once from bare Box2D bodies, and one
// step of each is timed. Both levels take positions and speeds from the shared functions below,
// which depend only on an index and a step number, so their scripted inputs stay equal step for
// step. Each constructor runs 50 steps before measuring starts. The box2d_us counter separates the
// library's own time from the total, and the remainder is the cost of the code around it.
constexpr int kSegments = 8;
constexpr int kSegmentHeight = 28;
constexpr int kTriggers = 60;
constexpr int kKinematic = 20;
constexpr int kDynamic = 5;

// A segment's cells: a floor, two walls and staggered platforms.
std::vector<eng::CellCoord> SegmentCells(int segment) {
  std::vector<eng::CellCoord> cells;
  for (int x = -10; x < 10; ++x) cells.push_back({x, 0});
  // Starts at 1 because the floor row already holds both bottom corners.
  for (int y = 1; y < kSegmentHeight; ++y) {
    cells.push_back({-10, y});
    cells.push_back({9, y});
  }
  for (int row = 0; row < 6; ++row) {
    const int y = 4 + row * 4;
    // Starts range from -8 to 3, so a six-cell platform ends at 8 at most and stays between the
    // walls at -10 and 9. Segment 1, row 2 gives (7 + 10) % 12 - 8 = -3, covering x -3 to 2 at
    // height 12.
    const int start = ((segment * 7 + row * 5) % 12) - 8;
    for (int x = start; x < start + 6; ++x) cells.push_back({x, y});
  }
  return cells;
}

eng::Vector2 TriggerBase(int i) {
  return {static_cast<float>((i * 37) % 16 - 8), static_cast<float>((i * 53) % (kSegments * kSegmentHeight - 4) + 2)};
}
eng::Vector2 TriggerAt(int i, int step) {
  const eng::Vector2 b = TriggerBase(i);
  return {b.x + 2.0f * std::sin(static_cast<float>(step) * 0.05f + static_cast<float>(i)), b.y};
}
eng::Vector2 PlatformAt(int i) {
  return {static_cast<float>((i * 5) % 14 - 7), static_cast<float>(i * 11 % (kSegments * kSegmentHeight - 6) + 3)};
}
eng::Vector2 CrateAt(int i) { return {static_cast<float>(i * 3 - 4), static_cast<float>(1 + i * kSegmentHeight + 2)}; }
float PlatformSpeed(int i, int step) { return ((step / 100 + i) % 2 ? 1.5f : -1.5f); }

// The engine must be declared before the physics world, which is constructed from it and destroyed
// first. The vectors hold borrowed pointers to what Step moves: objects placed by transform, and
// rigidbodies driven by velocity.
struct EngineLevel {
  eng::Engine engine;
  eng::PhysicsWorld physics{engine};
  std::vector<eng::SceneObject*> triggers;
  std::vector<eng::Rigidbody*> platforms;
  int step = 0;

  EngineLevel() {
    eng::RegisterPhysicsComponents();
    for (int s = 0; s < kSegments; ++s) {
      eng::SceneObject* seg = engine.CreateObject("Segment");
      seg->GetTransform().SetPosition({0, static_cast<float>(s * kSegmentHeight), 0});
      // Odd segments are mirrored by a negative x scale on the parent; RawLevel mirrors the
      // outline points instead.
      if (s % 2) seg->GetTransform().SetLocalScale({-1, 1, 1});
      eng::SceneObject* tiles = engine.CreateObject("Tiles", seg);
      tiles->AddComponent<eng::CompositeCollider>()->SetCells(SegmentCells(s), {1, 1});
    }
    for (int i = 0; i < kTriggers; ++i) {
      eng::SceneObject* o = engine.CreateObject("Trigger");
      o->GetTransform().SetPosition(TriggerAt(i, 0));
      o->AddComponent<eng::Rigidbody>()->bodyType = eng::BodyType::Kinematic;
      auto* box = o->AddComponent<eng::BoxCollider>();
      box->size = {0.8f, 0.8f};
      box->isTrigger = true;
      triggers.push_back(o);
    }
    for (int i = 0; i < kKinematic; ++i) {
      eng::SceneObject* o = engine.CreateObject("Platform");
      o->GetTransform().SetPosition(PlatformAt(i));
      auto* rb = o->AddComponent<eng::Rigidbody>();
      rb->bodyType = eng::BodyType::Kinematic;
      o->AddComponent<eng::BoxCollider>()->size = {3, 0.5f};
      platforms.push_back(rb);
    }
    for (int i = 0; i < kDynamic; ++i) {
      eng::SceneObject* o = engine.CreateObject("Crate");
      o->GetTransform().SetPosition(CrateAt(i));
      // A crate at rest could otherwise fall asleep and drop out of the work being measured.
      o->AddComponent<eng::Rigidbody>()->neverSleep = true;
      o->AddComponent<eng::BoxCollider>()->size = {1, 1};
    }
    for (int i = 0; i < 50; ++i) Step();  // settle the crates
  }

  // The moves come before the physics pass so that this step sees them, and the contact callbacks
  // run after it.
  void Step() {
    ++step;
    for (int i = 0; i < kTriggers; ++i) triggers[static_cast<size_t>(i)]->GetTransform().SetPosition(TriggerAt(i, step));
    for (int i = 0; i < kKinematic; ++i) platforms[static_cast<size_t>(i)]->SetVelocity({PlatformSpeed(i, step), 0});
    physics.OnPhysicsPass();
    physics.OnContactCallbacks();
  }
};

struct RawLevel {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> triggers;
  std::vector<b2Body*> platforms;
  int step = 0;

  RawLevel() {
    for (int s = 0; s < kSegments; ++s) {
      b2BodyDef def;
      def.position.Set(0, static_cast<float>(s * kSegmentHeight));
      b2Body* body = world.CreateBody(&def);
      for (auto& loop : eng::TraceCellOutlines(SegmentCells(s), {1, 1}, {0, 0})) {
        std::vector<b2Vec2> v;
        const float mirror = s % 2 ? -1.0f : 1.0f;
        for (auto p : loop) v.push_back({p.x * mirror, p.y});
        // Negating x turns a counterclockwise loop clockwise, so the points are reversed to give
        // mirrored segments the same winding as the others.
        if (s % 2) std::reverse(v.begin(), v.end());
        b2ChainShape chain;
        chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        body->CreateFixture(&chain, 0);
      }
    }
    auto box = [&](b2BodyType type, eng::Vector2 at, float w, float h, bool sensor) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(at.x, at.y);
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      // SetAsBox takes half extents: a 0.8 wide trigger is passed as 0.4.
      shape.SetAsBox(w * 0.5f, h * 0.5f);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.isSensor = sensor;
      fd.density = 1;
      fd.friction = 0.4f;
      body->CreateFixture(&fd);
      return body;
    };
    for (int i = 0; i < kTriggers; ++i) triggers.push_back(box(b2_kinematicBody, TriggerAt(i, 0), 0.8f, 0.8f, true));
    for (int i = 0; i < kKinematic; ++i) platforms.push_back(box(b2_kinematicBody, PlatformAt(i), 3, 0.5f, false));
    for (int i = 0; i < kDynamic; ++i) box(b2_dynamicBody, CrateAt(i), 1, 1, false)->SetSleepingAllowed(false);
    for (int i = 0; i < 50; ++i) Step();
  }

  // Box2D's own step alone: the same moves, its own contacts only.
  void StepBox2D() {
    ++step;
    for (int i = 0; i < kTriggers; ++i) {
      const eng::Vector2 p = TriggerAt(i, step);
      triggers[static_cast<size_t>(i)]->SetTransform({p.x, p.y}, 0);
    }
    for (int i = 0; i < kKinematic; ++i) platforms[static_cast<size_t>(i)]->SetLinearVelocity({PlatformSpeed(i, step), 0});
    world.Step(0.02f, 8, 3);
  }
  void Step() {
    StepBox2D();
    FindContacts();
  }

  // The contacts the game's pass reports, found as a program on raw Box2D has to find them
  // (triggers meet at the shapes' true size, eng::ExactOverlap being Box2D's distance alone):
  // Box2D's own touching contacts (a dynamic body in each), and for each kinematic body a
  // broadphase query after the step against the static and other kinematic shapes, which
  // Box2D never pairs with it (the moved triggers and platforms against the tiles). Counted
  // once per pair of bodies, as the game counts one per pair of colliders.
  std::vector<std::pair<const b2Body*, const b2Body*>> pairs;

  int Contacts() const { return static_cast<int>(pairs.size()); }
  int Box2DTouching() {
    int n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
  }

  class KinematicQuery {
   public:
    KinematicQuery(RawLevel& level, b2Fixture& fixture, const b2AABB& box) : level_(level), fixture_(fixture), box_(box) {}
    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(level_.world.GetContactManager().m_broadPhase.GetUserData(proxyId));
      const b2Fixture& other = *proxy->fixture;
      const b2Body* self = fixture_.GetBody();
      const b2Body* body = other.GetBody();
      if (body == self || body->GetType() == b2_dynamicBody) return true;  // Box2D's own
      if (body->GetType() == b2_kinematicBody && body < self) return true;  // met from the other side
      if (!b2TestOverlap(box_, proxy->aabb)) return true;
      const bool met = fixture_.IsSensor() || other.IsSensor() ? Overlap(other, proxy->childIndex) : Touch(other, proxy->childIndex);
      if (met) level_.Add(self, body);
      return true;
    }

   private:
    bool Overlap(const b2Fixture& other, int32 child) const {
      return eng::ExactOverlap(*fixture_.GetShape(), 0, fixture_.GetBody()->GetTransform(), *other.GetShape(), child,
                          other.GetBody()->GetTransform());
    }
    // A manifold with points, as Box2D decides a contact touches (the kinematic shapes here are boxes).
    bool Touch(const b2Fixture& other, int32 child) const {
      const auto* polygon = static_cast<const b2PolygonShape*>(fixture_.GetShape());
      const b2Transform& xf = fixture_.GetBody()->GetTransform();
      b2Manifold m;
      m.pointCount = 0;
      if (other.GetType() == b2Shape::e_chain) {
        b2EdgeShape edge;
        static_cast<const b2ChainShape*>(other.GetShape())->GetChildEdge(&edge, child);
        b2CollideEdgeAndPolygon(&m, &edge, other.GetBody()->GetTransform(), polygon, xf);
      } else if (other.GetType() == b2Shape::e_polygon) {
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(other.GetShape()), other.GetBody()->GetTransform(), polygon, xf);
      }
      return m.pointCount > 0;
    }

    RawLevel& level_;
    b2Fixture& fixture_;
    b2AABB box_;
  };

  void Add(const b2Body* a, const b2Body* b) { pairs.push_back(a < b ? std::pair{a, b} : std::pair{b, a}); }

  void FindContacts() {
    pairs.clear();
    // Box2D's contacts hold the manifolds from before its solver moved the bodies: evaluated
    // again where the bodies stand now, as the game's pass sees them.
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      b2Fixture* a = c->GetFixtureA();
      b2Fixture* b = c->GetFixtureB();
      const b2Transform& xa = a->GetBody()->GetTransform();
      const b2Transform& xb = b->GetBody()->GetTransform();
      bool met = false;
      if (a->IsSensor() || b->IsSensor()) {
        met = eng::ExactOverlap(*a->GetShape(), c->GetChildIndexA(), xa, *b->GetShape(), c->GetChildIndexB(), xb);
      } else {
        b2Manifold m;
        c->Evaluate(&m, xa, xb);
        met = m.pointCount > 0;
      }
      if (met) Add(a->GetBody(), b->GetBody());
    }
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() != b2_kinematicBody) continue;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
        KinematicQuery query(*this, *f, box);
        world.GetContactManager().m_broadPhase.Query(&query, box);
      }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  }
};

void BM_EnginePhysicsStep(benchmark::State& state) {
  eng::Log::SetQuiet(true);
  EngineLevel level;
  double box2d = 0;
  for (auto _ : state) {
    level.Step();
    box2d += level.physics.Box2D().GetProfile().step;
  }
  // Box2D's own profile of its step, in microseconds: 0 while its timers are switched off.
  state.counters["box2d_timer_us"] = benchmark::Counter(box2d * 1000, benchmark::Counter::kAvgIterations);
  state.counters["contacts"] = static_cast<double>(level.physics.ContactCount());
  state.counters["colliders"] = static_cast<double>(level.physics.ColliderCount());
}
BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DStep(benchmark::State& state) {
  RawLevel level;
  double box2d = 0;
  for (auto _ : state) {
    level.Step();
    box2d += level.world.GetProfile().step;
  }
  state.counters["box2d_timer_us"] = benchmark::Counter(box2d * 1000, benchmark::Counter::kAvgIterations);
  state.counters["contacts"] = level.Contacts();
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both levels stepped in turn, each step timed on this thread's CPU clock (a busy machine
// slows both alike and preemption counts for neither), so that the ratio comes from one run.
void BM_EngineOverRawBox2D(benchmark::State& state) {
  eng::Log::SetQuiet(true);
  EngineLevel ours;
  RawLevel raw;
  double oursSeconds = 0, rawSeconds = 0, box2dStepSeconds = 0;
  int apart = 0;  // steps after which the two sides held different numbers of contacts
  for (auto _ : state) {
    const double a = ThreadSeconds();
    ours.Step();
    const double b = ThreadSeconds();
    raw.StepBox2D();
    const double c = ThreadSeconds();
    raw.FindContacts();
    const double d = ThreadSeconds();
    oursSeconds += b - a;
    box2dStepSeconds += c - b;
    rawSeconds += d - b;
    apart += static_cast<int>(ours.physics.ContactCount()) != raw.Contacts() ? 1 : 0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_us"] = oursSeconds * 1e6 / n;
  state.counters["box2d_us"] = rawSeconds * 1e6 / n;
  // Box2D's step by itself, which pairs no kinematic body with a static one: not like for like.
  state.counters["box2d_step_us"] = box2dStepSeconds * 1e6 / n;
  state.counters["box2d_own_contacts"] = raw.Box2DTouching();
  state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0;
  state.counters["engine_contacts"] = static_cast<double>(ours.physics.ContactCount());
  state.counters["box2d_contacts"] = raw.Contacts();
  state.counters["steps_apart"] = apart;
}
BENCHMARK(BM_EngineOverRawBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
