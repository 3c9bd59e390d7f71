#pragma once
// The physics world: an engine module over a Box2D world. Each physics step it syncs moved
// transforms into Box2D, steps the bodies by 0.02 s, writes simulated bodies back to their
// transforms, then finds contacts with its own pass over the broadphase (Box2D alone reports
// none between kinematic and static bodies). The contact callbacks run after the step, from
// OnContactCallbacks; exits caused by disabling, deactivating or destroying a collider run at
// that moment.
//
// One world per engine; it registers itself as the engine's PhysicsWorld service. Destroy it
// before the engine:
//
//   eng::Engine engine;
//   eng::PhysicsWorld physics(engine);

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/module.h"
#include "platform/physics/affine2.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/physics.h"

class b2World;
class b2Shape;
class b2Fixture;
struct b2Transform;

namespace eng {

class Engine;
class Rigidbody;

class PhysicsWorld final : public EngineModule {
 public:
  static constexpr int kModuleOrder = 100;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  // Loads the layer table from <assets>/physics/layers.json when that file exists.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, or null.
  static PhysicsWorld* Current();

  Engine& GetEngine() const { return engine_; }
  const LayerTable& Layers() const { return layers_; }
  // Replaces the layer table; existing contacts are filtered again.
  void SetLayers(const LayerTable& layers);
  void SetLayersMeet(int a, int b, bool meet);
  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);

  // ---- queries (see Physics for the game-facing forms) ----
  RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter);
  int RaycastAll(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter,
                 std::vector<RaycastHit>& hits);
  int OverlapPointAll(Vector2 point, const QueryFilter& filter, std::vector<Collider*>& out, bool firstOnly = false);
  int OverlapShapeAll(const b2Shape& shape, const b2Transform& xf, const QueryFilter& filter,
                      std::vector<Collider*>& out, bool firstOnly = false);
  // A shape moved by translation from xf; hits nearest first. `exclude` skips the colliders
  // of one body (a body's own cast).
  int CastShapeAll(const b2Shape& shape, const b2Transform& xf, Vector2 direction, float distance,
                   const QueryFilter& filter, std::vector<RaycastHit>& hits, const Rigidbody* exclude = nullptr,
                   bool firstOnly = false);

  // Brings moved transforms and changed shapes into Box2D now (each step does this itself).
  void SyncTransforms();

  // ---- frame hooks ----
  void OnPhysicsPass() override;
  void OnContactCallbacks() override;

  size_t ColliderCount() const { return colliders_.size(); }
  size_t BodyCount() const { return bodies_.size(); }
  size_t ContactCount() const { return pairs_.size(); }
  b2World& Box2D() { return *world_; }

  // ---- links from the components ----
  void AddCollider(Collider& collider);
  // quiet: no exit callbacks (the engine is tearing down).
  void RemoveCollider(Collider& collider, bool quiet);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void ApplyBodySettings(Rigidbody& body);

 private:
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct Pair {
    Collider* a = nullptr;  // the lower serial
    Collider* b = nullptr;
    bool trigger = false;
    bool delivered[2] = {false, false};  // each side got its enter: only those get an exit
    uint32_t stamp = 0;
    std::vector<ContactPoint> points;  // normals from a toward b
  };
  struct Event {
    uint64_t key;
    EventKind kind;
  };
  struct Exit {
    Ref<Collider> a, b;
    bool trigger = false;
    bool toA = false, toB = false;
  };
  struct MovingChild {
    float lo[2], hi[2];
    Collider* collider;
    b2Fixture* fixture;
    int child;
  };
  class StaticCollector;
  class RayQuery;
  // Reused by every ray cast, so that a cast allocates nothing once warm.
  struct RayScratch {
    std::vector<Collider*> inside;
    std::vector<std::pair<b2Fixture*, int>> fixtures;  // of each hit in cast order
  };

  void SyncCollider(Collider& collider);
  void SyncBody(Rigidbody& body);
  void RebuildFixtures(Collider& collider, const Affine2& relative, const Affine2& pose,
                       const detail::ColliderInputs& inputs);
  void DestroyFixtures(Collider& collider);
  void ResolveBodies();
  // Colliders enabled since the last sync are synced again before a query, so that code
  // which creates a collider and then sets its size sees it at once.
  void SyncPending();
  void WriteBack();
  void FindContacts();
  void TestPair(Collider& self, b2Fixture& fixture, int child, b2Fixture& otherFixture, int otherChild);
  void Touch(Collider& a, Collider& b, bool trigger, const std::vector<ContactPoint>* points, bool flip);
  Exit MakeExit(const Pair& pair) const;
  void DeliverExit(const Exit& exit);
  void DeliverTrigger(Collider& self, Collider& other, EventKind kind, bool checkLive);
  void DeliverCollision(Collider& self, Collider& other, EventKind kind, const std::vector<ContactPoint>* points,
                        bool flipNormals, bool checkLive);
  bool Accepts(const Collider& collider, const QueryFilter& filter) const;
  std::vector<SlotId>& Snapshot(SceneObject& object);
  detail::ColliderInputs InputsOf(const Collider& collider) const;

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<class LayerContactFilter> filter_;
  LayerTable layers_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Ref<Collider>> pending_;
  uint32_t nextSerial_ = 1;
  bool bodiesChanged_ = false;

  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<Event> events_;
  std::vector<Exit> exits_;
  uint32_t stamp_ = 0;
  uint64_t steps_ = 0;  // physics passes run
  uint64_t staticEpoch_ = 1;  // bumped whenever a static shape appears, moves or goes
  std::vector<MovingChild> moving_;
  std::vector<ContactPoint> scratchPoints_;
  Collision scratchCollision_;
  std::deque<std::vector<SlotId>> snapshots_;  // one per nesting depth; growing keeps the others in place
  int depth_ = 0;
  std::vector<RaycastHit> scratchHits_;
  RayScratch rayScratch_;
  std::vector<std::pair<Rigidbody*, Vector2>> movedBodies_;  // MovePosition: velocity to restore
};

}  // namespace eng
