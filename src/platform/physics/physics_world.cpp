/*
 * Keeps a Box2D world in step with the scene's rigidbodies and colliders, and finds and reports
 * contacts with a pass of its own. A physics pass pushes changed transforms and settings into
 * Box2D, steps it, writes moved bodies back and then compares the current overlaps with the stored
 * pairs. That comparison only queues enter, stay and exit events; OnContactCallbacks delivers them
 * afterwards, so game code does not run in the middle of the search. Queries read the same
 * broadphase, after syncing colliders that joined since the last full sync. Fixtures carry raw
 * collider pointers, so a collider must leave the world before it dies.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_build.h"

// Box2D's step reads the clock about a dozen times for a profile that the game never reads.
// These stand in for its timer in every program that links the physics world (the library
// calls them through its symbol table), so the step makes no clock reads; its profile reads 0.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace eng {

namespace {

constexpr float kDefaultGravityY = -9.81f;
// Unlimited queries run this far, then the hit is measured again from close by.
constexpr float kLongQuery = 10000.0f;
// Upper limit for one pair in one step. Several children of the same two colliders add their
// points to one pair, so the count could otherwise grow with the number of shapes.
constexpr size_t kMaxContactPoints = 16;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// RebuildFixtures stores this pointer in each fixture it makes. It is not checked for null here,
// so a fixture made elsewhere in this world would have to carry it too.
Collider* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// The lower serial goes in the high half, so the key is the same whichever collider comes first:
// serials 7 and 3 give 3 in the upper 32 bits and 7 in the lower ones, in either order. A collider
// gets a new serial each time it joins, so a new membership does not match an old pair.
uint64_t PairKey(const Collider& a, const Collider& b) {
  const uint32_t x = a.State().serial, y = b.State().serial;
  return x < y ? (static_cast<uint64_t>(x) << 32) | y : (static_cast<uint64_t>(y) << 32) | x;
}

// Handed to ApplyMass, because the fixtures themselves are created with density 0. A density that
// is negative or not finite counts as 0.
float FixtureDensity(const b2Fixture& f) {
  const float d = ColliderOf(&f)->density;
  return std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
}

// A static body counts the same as no body. FindContacts starts its tests from the colliders for
// which this is false, so two static colliders are not tested against each other.
bool IsStaticCollider(const Collider& c) {
  const Rigidbody* rb = c.State().rigidbody;
  return rb == nullptr || rb->bodyType == BodyType::Static;
}

bool Live(const Collider& c, const PhysicsWorld* world) {
  return c.State().world == world && c.IsActiveAndEnabled() && !c.IsDestroyed();
}

// Where a transform lands in the world: its 2D affine map and its rigid pose (position and
// the rotation about z). Worked out in 2D when the chain turns only about z, as the game's
// objects do; otherwise from the full matrices.
struct Placement {
  Affine2 world;
  Vector2 position;
  float angle = 0;  // radians
  Affine2 Pose() const { return Affine2::Rigid(position, angle); }
};

// Climbs from the object to the root, putting each parent's map in front of what is gathered so
// far. A child at (2, 0) under a parent at (1, 1) turned by 90 degrees lands at (1, 3) with an
// angle of 90. Scale, mirroring included, goes into the world map but not into the angle, so it
// later shows up in a collider's map relative to its body.
Placement PlacementOf(const Transform& t) {
  Placement out;
  Affine2 m;
  float degrees = 0;
  bool planar = true;
  for (const SceneObject* o = &t.Object(); o; o = o->Parent()) {
    const Transform& tr = o->GetTransform();
    const Vector3 e = tr.LocalEulerAngles();
    if (e.x != 0 || e.y != 0) {
      // A tilt about x or y anywhere in the chain discards the partial sums; the full matrices are
      // used below instead.
      planar = false;
      break;
    }
    const Vector3 sc = tr.LocalScale();
    const Vector3 p = tr.LocalPosition();
    Affine2 local{sc.x, 0, 0, sc.y, p.x, p.y};
    if (e.z != 0) {
      const float r = e.z * kDegToRad, cs = std::cos(r), sn = std::sin(r);
      local = {cs * sc.x, sn * sc.x, -sn * sc.y, cs * sc.y, p.x, p.y};
    }
    m = local * m;
    degrees += e.z;
  }
  if (planar) {
    out.world = m;
    out.position = {m.tx, m.ty};
    out.angle = math::NormalizeAngle(degrees) * kDegToRad;
  } else {
    out.world = Affine2::FromMatrix(t.LocalToWorld());
    out.position = t.Position().XY();
    out.angle = t.Rotation().EulerAngles().z * kDegToRad;
  }
  return out;
}

// Turns a transform to a world angle about z. Where every angle up the chain is about z alone
// (the game's objects), the world angle is the sum of the local ones and no quaternion is needed.
void SetWorldAngle(Transform& t, float radians) {
  const float degrees = radians * kRadToDeg;
  const Vector3 own = t.LocalEulerAngles();
  float above = 0;
  bool planar = own.x == 0 && own.y == 0;
  for (const SceneObject* p = t.Object().Parent(); p && planar; p = p->Parent()) {
    const Vector3 e = p->GetTransform().LocalEulerAngles();
    planar = e.x == 0 && e.y == 0;
    above += e.z;
  }
  if (planar) {
    // For a world angle of 90 degrees under parents whose angles add up to 30, the local angle
    // becomes 60.
    t.SetLocalEulerAngles({0, 0, degrees - above});
  } else {
    const Vector3 e = t.EulerAngles();
    t.SetRotation(Quaternion::Euler({e.x, e.y, degrees}));
  }
}

// A chain's child as a two-sided segment: queries see outlines from both sides.
bool RayCastChild(const b2Fixture& fixture, int32 child, const b2RayCastInput& input, b2RayCastOutput& output) {
  const b2Shape* shape = fixture.GetShape();
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  if (shape->GetType() == b2Shape::e_chain) {
    b2EdgeShape edge;
    static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, child);
    // GetChildEdge yields a one-sided edge, and such an edge ignores a ray that comes from behind
    // its normal. The edge is a single shape, so its child index below is 0 and not the chain's.
    edge.m_oneSided = false;
    return edge.RayCast(&output, input, xf, 0);
  }
  return shape->RayCast(&output, input, xf, child);
}

// Solid contact points between two children (edge < polygon < circle decides who is "A" for
// Box2D's functions). Normals point from the first shape toward the second.
int Rank(b2Shape::Type t) {
  // A chain ranks with an edge because CollideChildren takes the wanted child out of the chain as
  // an edge.
  switch (t) {
    case b2Shape::e_edge:
    case b2Shape::e_chain: return 0;
    case b2Shape::e_polygon: return 1;
    default: return 2;
  }
}

// Box2D has a collide function for one order of shape types only, so the shapes are swapped into
// that order first. With a circle as the first fixture and a polygon as the second, the polygon
// goes first and the resulting normal is negated, so the caller still gets it from its first
// fixture toward its second. On false, the world manifold has not been filled.
bool CollideChildren(const b2Fixture& fa, int32 ca, const b2Fixture& fb, int32 cb, b2WorldManifold& world,
                     int& count) {
  const b2Shape* sa = fa.GetShape();
  const b2Shape* sb = fb.GetShape();
  const b2Transform& xa = fa.GetBody()->GetTransform();
  const b2Transform& xb = fb.GetBody()->GetTransform();
  const bool swap = Rank(sa->GetType()) > Rank(sb->GetType());
  const b2Shape* s1 = swap ? sb : sa;
  const b2Shape* s2 = swap ? sa : sb;
  const b2Transform& x1 = swap ? xb : xa;
  const b2Transform& x2 = swap ? xa : xb;
  // Only the first shape's child index is needed: polygons and circles have one child, and two
  // outlines are not collided at all.
  const int32 c1 = swap ? cb : ca;
  b2Manifold m;
  // Must be zero beforehand, since for two outlines no collide function runs and the count is read
  // all the same.
  m.pointCount = 0;
  b2EdgeShape edge;
  const b2EdgeShape* e1 = nullptr;
  if (s1->GetType() == b2Shape::e_chain) {
    static_cast<const b2ChainShape*>(s1)->GetChildEdge(&edge, c1);
    e1 = &edge;
  } else if (s1->GetType() == b2Shape::e_edge) {
    e1 = static_cast<const b2EdgeShape*>(s1);
  }
  const b2Shape::Type t2 = s2->GetType();
  if (e1) {
    if (t2 == b2Shape::e_polygon) b2CollideEdgeAndPolygon(&m, e1, x1, static_cast<const b2PolygonShape*>(s2), x2);
    else if (t2 == b2Shape::e_circle) b2CollideEdgeAndCircle(&m, e1, x1, static_cast<const b2CircleShape*>(s2), x2);
    // Two outlines never meet as solids (nor do they in Box2D).
  } else if (s1->GetType() == b2Shape::e_polygon) {
    if (t2 == b2Shape::e_polygon) {
      b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(s1), x1, static_cast<const b2PolygonShape*>(s2), x2);
    } else {
      b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(s1), x1, static_cast<const b2CircleShape*>(s2), x2);
    }
  } else {
    b2CollideCircles(&m, static_cast<const b2CircleShape*>(s1), x1, static_cast<const b2CircleShape*>(s2), x2);
  }
  count = m.pointCount;
  if (count == 0) return false;
  world.Initialize(&m, x1, s1->m_radius, x2, s2->m_radius);
  // Points and separations read the same from both sides; only the normal depends on the order.
  if (swap) world.normal = -world.normal;
  return true;
}

}  // namespace

// ---- Box2D's own pair filter: the layer table ---------------------------------------------

class LayerContactFilter final : public b2ContactFilter {
 public:
  // Holds a reference to the world's table, so a table assigned later by SetLayers is seen without
  // making a new filter. The override replaces Box2D's default rule, so the category and mask bits
  // of fixtures play no part.
  explicit LayerContactFilter(const LayerTable& layers) : layers_(layers) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    return layers_.Meets(ca->Object().GetLayer(), cb->Object().GetLayer());
  }

 private:
  const LayerTable& layers_;
};

// ---- the world -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0, kDefaultGravityY))) {
  filter_ = std::make_unique<LayerContactFilter>(layers_);
  // Box2D keeps only the raw pointer, so filter_ has to own the filter for as long as the world
  // may step.
  world_->SetContactFilter(filter_.get());
  const std::string path = engine.Config().assetsDir + "/physics/layers.json";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (std::string error = layers_.LoadFile(path); !error.empty()) Log::Error("physics: " + error);
  }
  engine_.AddModule(this, kModuleOrder);
  engine_.SetService<PhysicsWorld>(this);
  // Components that were enabled before the world existed join it now.
  for (Rigidbody* rb : engine_.FindObjectsOfType<Rigidbody>()) {
    if (rb->IsActiveAndEnabled()) AddBody(*rb);
  }
  // Colliders follow the bodies because AddCollider drops a rigidbody that has not joined this
  // world yet. In the other order their fixtures would first be built on static bodies and then
  // rebuilt.
  for (Collider* c : engine_.FindObjectsOfType<Collider>()) {
    if (c->IsActiveAndEnabled()) AddCollider(*c);
  }
}

// Colliders and bodies can outlive the world, so their states are reset to leave no pointers into
// the Box2D world that is about to go. No exits are delivered for the pairs that end here.
PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    auto& st = c->State();
    st = detail::ColliderState();
  }
  for (Rigidbody* rb : bodies_) rb->State() = detail::BodyState();
  colliders_.clear();
  bodies_.clear();
  pairs_.clear();
  engine_.RemoveModule(this);
  // Another world may have taken over the service meanwhile; it is cleared only if it still names
  // this one.
  if (engine_.GetService<PhysicsWorld>() == this) engine_.SetService<PhysicsWorld>(nullptr);
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetLayers(const LayerTable& layers) {
  layers_ = layers;
  // Box2D keeps contacts that passed the former table until they are flagged for filtering again.
  // The contact pass of this class needs no such step, as it reads the table at every test.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  }
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
  LayerTable next = layers_;
  next.SetMeets(a, b, meet);
  SetLayers(next);
}

Vector2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) {
  if (!Finite(gravity)) {
    Log::Error("physics: gravity " + ToString(gravity) + " is not a number; kept");
    return;
  }
  world_->SetGravity(ToB2(gravity));
}

// ---- membership ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  auto& st = collider.State();
  // A collider that is already in this world keeps its serial, its fixtures and its contacts.
  if (st.world == this) return;
  st = detail::ColliderState();
  st.world = this;
  st.serial = nextSerial_++;
  st.joinedStep = steps_;
  st.index = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
  st.rigidbody = collider.Object().GetComponentInParent<Rigidbody>();
  // A rigidbody that has not joined is left out for now. When it joins, AddBody raises
  // bodiesChanged_, and ResolveBodies then ties the collider to it.
  if (st.rigidbody && st.rigidbody->State().world != this) st.rigidbody = nullptr;
  // Built at once so that queries see a new collider before the next step.
  SyncCollider(collider);
  // Queued as well, because code often sets the size or position just after adding. The queue
  // holds a Ref, so a collider destroyed before the next query is skipped.
  pending_.push_back(Ref<Collider>(&collider));
}

void PhysicsWorld::SyncPending() {
  // The queue is not emptied here: a collider may be changed again between two queries, so it is
  // checked at each one until SyncTransforms covers all colliders. Colliders whose inputs and
  // transform are as before cost little, since SyncCollider returns early.
  if (pending_.empty()) return;
  if (bodiesChanged_) ResolveBodies();
  for (const Ref<Collider>& ref : pending_) {
    Collider* c = ref.Get();
    if (!c || c->State().world != this) continue;
    if (Rigidbody* rb = c->State().rigidbody) SyncBody(*rb);
    SyncCollider(*c);
  }
}

// Takes the collider out and, unless quiet, reports the end of its contacts at once instead of at
// the next step.
void PhysicsWorld::RemoveCollider(Collider& collider, bool quiet) {
  auto& st = collider.State();
  if (st.world != this) return;
  DestroyFixtures(collider);
  if (st.ownsBody && st.body) world_->DestroyBody(st.body);
  const int index = st.index;
  // The last collider fills the gap, so removal costs no shifting. Taking index 1 out of four
  // moves the collider at index 3 to 1 and updates its stored index. When the removed one is last,
  // it is assigned to itself and then popped. The order of colliders_ therefore means nothing.
  colliders_[static_cast<size_t>(index)] = colliders_.back();
  colliders_[static_cast<size_t>(index)]->State().index = index;
  colliders_.pop_back();

  // The exits are gathered first and delivered after the loop, because a callback can disable
  // another collider and erase pairs, which could invalidate the iterator.
  std::vector<Exit> ended;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.a == &collider || it->second.b == &collider) {
      if (!quiet) ended.push_back(MakeExit(it->second));
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Still linked while the exits run, so the callbacks can read the collider; not live.
  st.body = nullptr;
  st.ownsBody = false;
  st.rigidbody = nullptr;
  for (const Exit& exit : ended) DeliverExit(exit);
  // Cleared only after the exits, since resetting the world pointer is what lets the collider join
  // again.
  collider.State() = detail::ColliderState();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  auto& st = rb.State();
  if (st.world == this) return;
  st.world = this;
  st.index = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  const Transform& t = rb.GetTransform();
  const Placement placed = PlacementOf(t);
  b2BodyDef def;
  def.position = ToB2(placed.position);
  def.angle = placed.angle;
  // A position or angle that is not finite is replaced by zero, so that Box2D does not receive it
  // when the body is created.
  if (!def.position.IsValid() || !std::isfinite(def.angle)) {
    def.position.SetZero();
    def.angle = 0;
  }
  // The body starts out dynamic; ApplyBodySettings below compares this with the wanted type and
  // switches it, which also applies the mass and marks the static shapes as changed.
  def.type = b2_dynamicBody;
  st.body = world_->CreateBody(&def);
  st.appliedType = BodyType::Dynamic;
  st.version = t.Version();
  // SyncBody and WriteBack compare against these values to tell a change made by the game from one
  // made by the step.
  st.syncedPosition = {def.position.x, def.position.y};
  st.syncedAngle = def.angle;
  ApplyBodySettings(rb);
  // A velocity kept while there was no body takes effect now. RemoveBody stores the linear
  // velocity this way, so disabling and enabling a body again does not stop it.
  if (Finite(st.pendingVelocity)) st.body->SetLinearVelocity(ToB2(st.pendingVelocity));
  st.body->SetAngularVelocity(st.pendingAngularVelocity);
  bodiesChanged_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  auto& st = rb.State();
  if (st.world != this) return;
  // The fixtures go before the body, because DestroyBody would free them and leave dangling
  // pointers in the colliders' lists. With built cleared, the next sync makes new fixtures on
  // another body or on a static one.
  for (Collider* c : colliders_) {
    if (c->State().rigidbody == &rb) {
      DestroyFixtures(*c);
      c->State().rigidbody = nullptr;
      c->State().body = nullptr;
      c->State().built = false;
    }
  }
  const Vector2 velocity = FromB2(st.body->GetLinearVelocity());
  world_->DestroyBody(st.body);
  const int index = st.index;
  bodies_[static_cast<size_t>(index)] = bodies_.back();
  bodies_[static_cast<size_t>(index)]->State().index = index;
  bodies_.pop_back();
  st = detail::BodyState();
  // Set after the reset, which would wipe it.
  st.pendingVelocity = velocity;
  bodiesChanged_ = true;
}

// Runs at every sync and compares each setting before writing it, so that unchanged bodies do not
// have their mass worked out again.
void PhysicsWorld::ApplyBodySettings(Rigidbody& rb) {
  auto& st = rb.State();
  b2Body* body = st.body;
  if (!body) return;
  const b2BodyType type = rb.bodyType == BodyType::Dynamic     ? b2_dynamicBody
                          : rb.bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                               : b2_staticBody;
  if (body->GetType() != type) {
    body->SetType(type);
    // SetType recomputes the mass from the fixtures, whose density is 0, so the real mass has to
    // be applied again. The same holds for SetFixedRotation below.
    ApplyMass(*body, &FixtureDensity);
    // A body that becomes static, or stops being so, changes which shapes belong in the cached
    // lists of nearby statics.
    ++staticEpoch_;
    bodiesChanged_ = true;  // the static rule of its colliders' contacts changed
  }
  st.appliedType = rb.bodyType;
  if (std::isfinite(rb.gravityScale) && body->GetGravityScale() != rb.gravityScale) body->SetGravityScale(rb.gravityScale);
  if (std::isfinite(rb.linearDrag) && body->GetLinearDamping() != rb.linearDrag) body->SetLinearDamping(std::max(0.0f, rb.linearDrag));
  if (std::isfinite(rb.angularDrag) && body->GetAngularDamping() != rb.angularDrag) body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
  if (body->IsFixedRotation() != rb.freezeRotation) {
    body->SetFixedRotation(rb.freezeRotation);
    ApplyMass(*body, &FixtureDensity);
  }
  // The two flags have opposite meanings, so equal values are the mismatch: sleeping is still
  // allowed although the body should never sleep, or the reverse.
  if (body->IsSleepingAllowed() == rb.neverSleep) {
    body->SetSleepingAllowed(!rb.neverSleep);
    if (rb.neverSleep) body->SetAwake(true);
  }
}

// ---- sync --------------------------------------------------------------------------------

detail::ColliderInputs PhysicsWorld::InputsOf(const Collider& c) const {
  detail::ColliderInputs in;
  in.isTrigger = c.isTrigger;
  in.layer = c.Object().GetLayer();
  const float values[5] = {c.offset.x, c.offset.y, c.density, c.friction, c.bounciness};
  // Compared as bits, so a value that is not a number equals itself. Compared as floats it would
  // differ at every sync and the fixtures would be rebuilt each time.
  for (size_t i = 0; i < 5; ++i) in.bits[i] = std::bit_cast<uint32_t>(values[i]);
  ShapeHasher h;
  c.HashShape(h);
  in.shape = h.Value();
  return in;
}

void PhysicsWorld::ResolveBodies() {
  bodiesChanged_ = false;
  for (Collider* c : colliders_) {
    auto& st = c->State();
    Rigidbody* rb = c->Object().GetComponentInParent<Rigidbody>();
    if (rb && rb->State().world != this) rb = nullptr;
    if (rb != st.rigidbody) {
      // The fixtures sit on the former body and have to go while st.body still points to it.
      DestroyFixtures(*c);
      // A rigidbody's body belongs to that rigidbody, so only the pointer is dropped. A static
      // body of the collider's own is kept for RebuildFixtures, which either reuses or destroys
      // it.
      if (!st.ownsBody) st.body = nullptr;
      st.rigidbody = rb;
      st.built = false;
    }
  }
}

void PhysicsWorld::SyncTransforms() {
  // Every collider is synced below, so the queue has nothing left to do.
  pending_.clear();
  // The order matters. Settings come first because a change of type raises bodiesChanged_; the
  // links are then settled; bodies are placed before colliders, since SyncCollider relies on the
  // body to carry a collider that only moved.
  for (Rigidbody* rb : bodies_) ApplyBodySettings(*rb);
  if (bodiesChanged_) ResolveBodies();
  for (Rigidbody* rb : bodies_) SyncBody(*rb);
  for (Collider* c : colliders_) SyncCollider(*c);
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
  auto& st = rb.State();
  const Transform& t = rb.GetTransform();
  const uint64_t v = t.Version();
  if (v == st.version) return;
  // Stored before the checks, so a bad position is logged once per change of the transform and not
  // at every step.
  st.version = v;
  const Placement placed = PlacementOf(t);
  const Vector2 pos = placed.position;
  const float angle = placed.angle;
  // Its shapes may be about to move, so the cached lists of nearby statics must be fetched again.
  if (rb.bodyType == BodyType::Static) ++staticEpoch_;
  if (!Finite(pos) || !std::isfinite(angle)) {
    Log::Error("physics: the body of \"" + rb.Object().GetName() + "\" has a position that is not a number; not moved");
    return;
  }
  // A new version with the same pose, as after a change of scale, leaves the body alone. The
  // colliders pick up such a change themselves.
  if (pos == st.syncedPosition && angle == st.syncedAngle) return;
  st.body->SetTransform(ToB2(pos), angle);
  // Box2D needs a moved kinematic body awake only where it pushes dynamic bodies (our own
  // pass finds the contacts); waking every moved trigger would cost an island each.
  if (rb.bodyType == BodyType::Dynamic || (rb.bodyType == BodyType::Kinematic && st.body->GetContactList())) {
    st.body->SetAwake(true);
  }
  st.syncedPosition = pos;
  st.syncedAngle = angle;
}

// Works from cheap to costly: nothing changed, only the body moved, the static body needs moving,
// or the fixtures need rebuilding. The stored version, scale, angles and relative map decide which
// of these applies.
void PhysicsWorld::SyncCollider(Collider& c) {
  auto& st = c.State();
  const Transform& t = c.GetTransform();
  const uint64_t version = t.Version();
  const detail::ColliderInputs inputs = InputsOf(c);
  if (st.built && version == st.version && inputs == st.inputs) return;
  // A collider on its body's own object that only moved (its scale, its angles and everything
  // above it as they were) is carried by the body, which SyncBody has placed.
  Rigidbody* rb = st.rigidbody;
  const SceneObject* parent = c.Object().Parent();
  const uint64_t above = parent ? parent->GetTransform().Version() : 0;
  const bool own = rb && &rb->Object() == &c.Object();
  if (own && st.built && inputs == st.inputs && above == st.aboveVersion && t.LocalScale() == st.ownScale &&
      t.LocalEulerAngles() == st.ownAngles) {
    st.version = version;
    return;
  }
  // False for a collider that is not built yet, so a first placement does not count as a move.
  const bool moved = st.built && version != st.version;
  st.version = version;
  st.aboveVersion = above;
  st.ownScale = t.LocalScale();
  st.ownAngles = t.LocalEulerAngles();

  const Placement placed = PlacementOf(t);
  const Affine2& world = placed.world;
  // Fixtures live in the space of the body that holds them: that of a rigidbody further up, or
  // else the collider's own pose. For a body at (5, 0) without rotation and a child collider at
  // (7, 0), the relative map is a shift by (2, 0). For a collider on the body's own object only
  // the scale is left.
  const Affine2 pose = rb && !own ? PlacementOf(rb->GetTransform()).Pose() : placed.Pose();
  const Affine2 relative = pose.InverseRigid() * world;

  // A change of scale or mirror reshapes static geometry in place; a move loses contacts.
  const bool reshaped = std::fabs(world.Determinant() - st.placed.Determinant()) > 1e-5f;
  // Placing a collider before the first step after it joined is normal setup and stays silent.
  // Later moves are logged once for as long as the collider stays in the world.
  if (!rb && moved && st.joinedStep < steps_ && !st.movedLogged && !reshaped && !world.NearlyEquals(st.placed)) {
    st.movedLogged = true;
    Log::Warning("physics: collider of \"" + c.Object().GetName() +
                 "\" moved without a body; static colliders never meet, give it a kinematic body");
  }
  st.placed = world;
  // A static collider that only moves keeps its relative map, so its fixtures stay and just the
  // body is shifted in the branch below.
  const bool rebuild = !st.built || !(inputs == st.inputs) || !relative.NearlyEquals(st.relative);
  if (rebuild) {
    RebuildFixtures(c, relative, pose, inputs);
  } else if (!rb && st.body && pose.IsFinite()) {
    st.body->SetTransform({pose.tx, pose.ty}, std::atan2(pose.b, pose.a));
    ++staticEpoch_;
  }
  st.built = true;
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
  auto& st = c.State();
  // The cached lists of nearby statics hold pointers to proxies that are freed together with their
  // fixtures. The new epoch makes FindContacts fetch those lists again before it reads them.
  if (!st.fixtures.empty()) ++staticEpoch_;
  if (st.body) {
    for (b2Fixture* f : st.fixtures) st.body->DestroyFixture(f);
    // Removing a fixture makes Box2D recompute the mass from densities of 0. A collider's own
    // static body has no mass to restore.
    if (!st.fixtures.empty() && !st.ownsBody) ApplyMass(*st.body, &FixtureDensity);
  }
  st.fixtures.clear();
}

void PhysicsWorld::RebuildFixtures(Collider& c, const Affine2& relative, const Affine2& pose,
                                   const detail::ColliderInputs& inputs) {
  auto& st = c.State();
  DestroyFixtures(c);
  // Raised even if there were no old fixtures, so that newly built static shapes enter the cached
  // lists.
  ++staticEpoch_;
  // Has to be read before the inputs are overwritten. It keeps the same bad data from being logged
  // again when only the placement has changed.
  const bool wasRefused = st.refused && st.inputs == inputs;
  st.inputs = inputs;
  st.relative = relative;
  st.refused = false;

  Rigidbody* rb = st.rigidbody;
  if (rb) {
    // The collider had a static body of its own and now belongs to a rigidbody, so the old body is
    // given up. Its fixtures are already gone.
    if (st.ownsBody && st.body) world_->DestroyBody(st.body);
    st.ownsBody = false;
    st.body = rb->State().body;
  } else if (!st.ownsBody || !st.body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    if (pose.IsFinite()) {
      def.position = {pose.tx, pose.ty};
      def.angle = std::atan2(pose.b, pose.a);
    }
    st.body = world_->CreateBody(&def);
    st.ownsBody = true;
  } else if (pose.IsFinite()) {
    st.body->SetTransform({pose.tx, pose.ty}, std::atan2(pose.b, pose.a));
  }

  // An object shrunk to nothing or flattened to a line (a shrink tween's end, a broken block, a
  // stream or a beam growing from no length along one axis) has no shape and no contacts until
  // it grows again; that is not bad data, so nothing is logged.
  if (relative.Determinant() == 0) {
    // SyncCollider still marks the collider as built after this return, so nothing is tried again
    // until its inputs or its relative map change.
    st.refused = true;
    return;
  }
  LocalShapes local;
  std::string error = c.BuildShapes(local);
  Box2DShapes shapes;
  if (error.empty()) error = ToBox2DShapes(local, relative, shapes);
  if (!error.empty()) {
    st.refused = true;
    // Shrinking on its way to nothing: the shapes are sound at their own size, only the scale
    // leaves them no area.
    Box2DShapes unscaled;
    // For a scale of 0.01 both ways the determinant is 0.0001. If the same shapes convert without
    // scaling, the size is the cause and the error stays silent; shapes that fail at their own
    // size as well are logged.
    if (std::fabs(relative.Determinant()) < 1 && ToBox2DShapes(local, Affine2{}, unscaled).empty()) return;
    if (!wasRefused) {
      Log::Error("physics: " + c.GetClass().name + " of \"" + c.Object().GetName() + "\" refused: " + error);
    }
    return;
  }
  b2FixtureDef def;
  // A sensor gets no collision response from Box2D; trigger events come from this class's own
  // pass.
  def.isSensor = c.isTrigger;
  def.density = 0;  // the body's mass comes from ApplyMass
  def.friction = std::isfinite(c.friction) ? std::max(0.0f, c.friction) : 0.0f;
  def.restitution = std::isfinite(c.bounciness) ? std::max(0.0f, c.bounciness) : 0.0f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    // CreateFixture clones the shape, so the shapes and the chain below may go out of scope once
    // it returns.
    st.fixtures.push_back(st.body->CreateFixture(&def));
  };
  for (const auto& s : shapes.polygons) add(s);
  for (const auto& s : shapes.circles) add(s);
  for (const auto& s : shapes.edges) add(s);
  for (const auto& loop : shapes.loops) {
    b2ChainShape chain;
    chain.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
    add(chain);
  }
  // Done once, after the last fixture, since the mass covers the fixtures of the whole body, other
  // colliders' included.
  if (rb) ApplyMass(*st.body, &FixtureDensity);
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsPass() {
  SyncTransforms();
  // MovePosition: a velocity that lands the body on its target in this step.
  auto& moved = movedBodies_;
  moved.clear();
  for (Rigidbody* rb : bodies_) {
    auto& st = rb->State();
    if (!st.moveQueued) continue;
    st.moveQueued = false;
    if (rb->bodyType == BodyType::Static) continue;
    // The present velocity is put aside and restored after the step, so the move leaves no speed
    // behind.
    moved.push_back({rb, FromB2(st.body->GetLinearVelocity())});
    const b2Vec2 delta = ToB2(st.moveTarget) - st.body->GetPosition();
    // Distance divided by the step time: if the step were 0.02 seconds, a target 0.1 units away
    // would need 5 units per second.
    st.body->SetLinearVelocity((1.0f / static_cast<float>(kFixedStep)) * delta);
    st.body->SetAwake(true);
  }
  world_->Step(static_cast<float>(kFixedStep), kVelocityIterations, kPositionIterations);
  for (auto& [rb, velocity] : moved) {
    if (rb->State().body) rb->State().body->SetLinearVelocity(ToB2(velocity));
  }
  // The transforms are written first; the contact pass then works from Box2D's own body transforms
  // as they stand after the step.
  WriteBack();
  FindContacts();
  ++steps_;
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* rb : bodies_) {
    auto& st = rb->State();
    if (rb->bodyType == BodyType::Static) continue;
    const Vector2 pos = FromB2(st.body->GetPosition());
    const float angle = st.body->GetAngle();
    // An exact comparison is enough: a resting body returns the very values stored last time, and
    // its transform and version then stay untouched.
    if (pos == st.syncedPosition && angle == st.syncedAngle) continue;
    Transform& t = rb->GetTransform();
    const Vector3 old = t.Position();
    // Box2D knows nothing of depth, so the old z is kept.
    t.SetPosition({pos.x, pos.y, old.z});
    if (angle != st.syncedAngle && !rb->freezeRotation) SetWorldAngle(t, angle);
    st.syncedPosition = pos;
    st.syncedAngle = angle;
    // Read after the writes above, so that the next SyncBody does not take them for a move by the
    // game.
    st.version = t.Version();
  }
}

// Collects the static shapes whose boxes overlap a query box.
class PhysicsWorld::StaticCollector {
 public:
  StaticCollector(const b2BroadPhase& bp, std::vector<b2FixtureProxy*>& out) : bp_(bp), out_(out) {}
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(bp_.GetUserData(proxyId));
    if (IsStaticCollider(*ColliderOf(proxy->fixture))) out_.push_back(proxy);
    // Returning true keeps the tree query going; false would end it at the first box.
    return true;
  }

 private:
  const b2BroadPhase& bp_;
  std::vector<b2FixtureProxy*>& out_;
};

// Tests one child of each collider exactly and records a touch. Colliders on the same rigidbody do
// not meet, and the layer table applies to triggers and solids alike.
void PhysicsWorld::TestPair(Collider& self, b2Fixture& fixture, int child, b2Fixture& of, int otherChild) {
  Collider* other = ColliderOf(&of);
  if (other == &self) return;
  const auto& os = other->State();
  const auto& ss = self.State();
  if (os.rigidbody != nullptr && os.rigidbody == ss.rigidbody) return;  // one body
  if (!layers_.Meets(self.Object().GetLayer(), other->Object().GetLayer())) return;
  const bool trigger = self.isTrigger || other->isTrigger;
  if (trigger) {
    auto it = pairs_.find(PairKey(self, *other));
    // For a trigger one touching pair of children is enough, so further children are skipped once
    // the pair has been stamped in this step. Solid pairs go on, because each pair of children may
    // add contact points.
    if (it != pairs_.end() && it->second.stamp == stamp_) return;
    if (ExactOverlap(*fixture.GetShape(), child, fixture.GetBody()->GetTransform(), *of.GetShape(), otherChild,
                     of.GetBody()->GetTransform())) {
      Touch(self, *other, true, nullptr, false);
    }
    return;
  }
  b2WorldManifold wm;
  int count = 0;
  if (!CollideChildren(fixture, child, of, otherChild, wm, count)) return;
  auto& points = scratchPoints_;
  points.clear();
  for (int i = 0; i < count; ++i) points.push_back({FromB2(wm.points[i]), FromB2(wm.normal), wm.separations[i]});
  // Stored from the lower serial toward the higher one.
  Touch(self, *other, false, &points, ss.serial > os.serial);
}

// Records that two colliders touch in this step. The first touch queues a single Enter or Stay for
// the pair; later ones, which find the current stamp, only add points.
void PhysicsWorld::Touch(Collider& x, Collider& y, bool trigger, const std::vector<ContactPoint>* points, bool flip) {
  Collider& a = x.State().serial < y.State().serial ? x : y;
  Collider& b = &a == &x ? y : x;
  const uint64_t key = PairKey(a, b);
  auto [it, inserted] = pairs_.try_emplace(key);
  Pair& p = it->second;
  // Checked only at the first touch of a step. The Exit must be made before the pair is
  // overwritten, as it copies the old kind and who had been told of the Enter.
  if (!inserted && p.stamp != stamp_ && p.trigger != trigger) {
    // Turned from trigger to solid or back: the old contact ends, a new one begins.
    exits_.push_back(MakeExit(p));
    inserted = true;
  }
  if (inserted) {
    p.a = &a;
    p.b = &b;
    p.trigger = trigger;
    // Notes which side has received its Enter, so that an Exit goes only to sides that know of the
    // contact.
    p.delivered[0] = p.delivered[1] = false;
    p.stamp = stamp_;
    p.points.clear();
    events_.push_back({key, EventKind::Enter});
  } else if (p.stamp != stamp_) {
    p.stamp = stamp_;
    p.points.clear();
    events_.push_back({key, EventKind::Stay});
  }
  if (points) {
    for (const ContactPoint& cp : *points) {
      if (p.points.size() >= kMaxContactPoints) break;
      p.points.push_back(flip ? ContactPoint{cp.point, -cp.normal, cp.separation} : cp);
    }
  }
}

void PhysicsWorld::FindContacts() {
  // Static shapes near each moving child come from the broadphase with a margin, reused
  // while the child stays inside it; moving children meet each other by a sweep along y.
  constexpr float kMargin = 1.0f;
  // The new stamp makes the stored pairs stale at a stroke. Pairs touched below take it on, and
  // those still stale at the end have separated.
  ++stamp_;
  events_.clear();
  moving_.clear();
  const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
  for (Collider* cp : colliders_) {
    Collider& c = *cp;
    auto& st = c.State();
    if (IsStaticCollider(c) || st.fixtures.empty()) continue;
    // Counts children across all fixtures of the collider, so each one has its own slot in the
    // nearby list.
    size_t k = 0;
    for (b2Fixture* f : st.fixtures) {
      const b2Shape* shape = f->GetShape();
      for (int32 child = 0; child < shape->GetChildCount(); ++child, ++k) {
        b2AABB box;
        shape->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
        moving_.push_back({{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}, &c, f, child});
        if (st.nearby.size() <= k) st.nearby.resize(k + 1);
        detail::NearbyStatics& near = st.nearby[k];
        // For a child whose box spans x from 0 to 1, the room spans -1 to 2. Moving to 0.5..1.5
        // reuses the list; moving to 1.5..2.5 leaves the room and fetches a new one. A changed
        // epoch also forces this, as the old proxy pointers may be gone.
        if (near.epoch != staticEpoch_ || box.lowerBound.x < near.lo[0] || box.lowerBound.y < near.lo[1] ||
            box.upperBound.x > near.hi[0] || box.upperBound.y > near.hi[1]) {
          near.epoch = staticEpoch_;
          near.lo[0] = box.lowerBound.x - kMargin;
          near.lo[1] = box.lowerBound.y - kMargin;
          near.hi[0] = box.upperBound.x + kMargin;
          near.hi[1] = box.upperBound.y + kMargin;
          near.proxies.clear();
          b2AABB room;
          room.lowerBound = {near.lo[0], near.lo[1]};
          room.upperBound = {near.hi[0], near.hi[1]};
          StaticCollector collect(bp, near.proxies);
          bp.Query(&collect, room);
        }
        for (b2FixtureProxy* proxy : near.proxies) {
          // The list was gathered for the wider room, so the child's present box has to be checked
          // again.
          if (!b2TestOverlap(box, proxy->aabb)) continue;
          TestPair(c, *f, child, *proxy->fixture, proxy->childIndex);
        }
      }
    }
  }
  // Swept up the level: the game's levels are tall and narrow, so few children share a height.
  std::sort(moving_.begin(), moving_.end(), [](const MovingChild& a, const MovingChild& b) { return a.lo[1] < b.lo[1]; });
  for (size_t i = 0; i < moving_.size(); ++i) {
    const MovingChild& a = moving_[i];
    // The children are sorted by their lower edge, so the first one that starts above this one's
    // top ends the search. With a spanning 0 to 1, a child starting at 0.5 is looked at, and one
    // starting at 1.2 stops the loop.
    for (size_t j = i + 1; j < moving_.size() && moving_[j].lo[1] <= a.hi[1]; ++j) {
      const MovingChild& b = moving_[j];
      if (a.collider == b.collider || b.lo[0] > a.hi[0] || b.hi[0] < a.lo[0]) continue;
      TestPair(*a.collider, *a.fixture, a.child, *b.fixture, b.child);
    }
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.stamp != stamp_) {
      exits_.push_back(MakeExit(it->second));
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- callbacks -----------------------------------------------------------------------------

PhysicsWorld::Exit PhysicsWorld::MakeExit(const Pair& pair) const {
  Exit e;
  // Refs and copied flags, since the pair is erased before the exit is delivered and a collider
  // may be destroyed in between.
  e.a = Ref<Collider>(pair.a);
  e.b = Ref<Collider>(pair.b);
  e.trigger = pair.trigger;
  e.toA = pair.delivered[0];
  e.toB = pair.delivered[1];
  return e;
}

// Lists component ids instead of pointers, because a callback can add or destroy components. Each
// nesting depth has a list of its own, so that an exit delivered from inside another callback does
// not overwrite the ids the outer loop is reading.
std::vector<SlotId>& PhysicsWorld::Snapshot(SceneObject& object) {
  if (snapshots_.size() <= static_cast<size_t>(depth_)) snapshots_.resize(static_cast<size_t>(depth_) + 1);
  auto& ids = snapshots_[static_cast<size_t>(depth_)];
  ids.clear();
  for (const auto& c : object.Components()) ids.push_back(c->Id());
  return ids;
}

void PhysicsWorld::DeliverTrigger(Collider& self, Collider& other, EventKind kind, bool checkLive) {
  SceneObject& object = self.Object();
  if (!object.ActiveInHierarchy()) return;
  const Ref<Collider> otherRef(&other);
  std::vector<SlotId>& ids = Snapshot(object);
  ++depth_;
  for (size_t i = 0; i < ids.size(); ++i) {
    // Exits pass false here: a collider that is being removed is often no longer live, yet its
    // listeners still have to hear that the contact ended.
    if (checkLive && (!Live(self, this) || !Live(other, this))) break;
    if (kind == EventKind::Exit && otherRef.IsMissing()) break;
    Component* c = engine_.ComponentAt(ids[i]);
    // An earlier callback may have destroyed this component, or switched the object off, after the
    // ids were taken.
    if (!c || c->IsDestroyed() || &c->Object() != &object || !object.ActiveInHierarchy()) continue;
    switch (kind) {
      case EventKind::Enter: c->OnTriggerEnter(other); break;
      case EventKind::Stay: c->OnTriggerStay(other); break;
      case EventKind::Exit: c->OnTriggerExit(other); break;
    }
  }
  --depth_;
}

void PhysicsWorld::DeliverCollision(Collider& self, Collider& other, EventKind kind,
                                    const std::vector<ContactPoint>* points, bool flipNormals, bool checkLive) {
  SceneObject& object = self.Object();
  if (!object.ActiveInHierarchy()) return;
  // Exits nest inside other callbacks: they get their own (empty) collision.
  Collision exitCollision;
  // Enter and Stay share one scratch collision to reuse its memory, so its contents last only for
  // the callback.
  Collision& col = kind == EventKind::Exit ? exitCollision : scratchCollision_;
  col.collider = &other;
  col.ownCollider = &self;
  col.rigidbody = other.AttachedRigidbody();
  const Vector2 vo = other.AttachedRigidbody() ? other.AttachedRigidbody()->Velocity() : Vector2{};
  const Vector2 vs = self.AttachedRigidbody() ? self.AttachedRigidbody()->Velocity() : Vector2{};
  // The velocity of the other as seen from self: with the other at rest and self falling at (0,
  // -3), this is (0, 3). A collider without a body counts as still.
  col.relativeVelocity = vo - vs;
  col.contacts.clear();
  if (points) {
    for (const ContactPoint& p : *points) col.contacts.push_back(flipNormals ? ContactPoint{p.point, -p.normal, p.separation} : p);
  }
  const Ref<Collider> otherRef(&other);
  std::vector<SlotId>& ids = Snapshot(object);
  ++depth_;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (checkLive && (!Live(self, this) || !Live(other, this))) break;
    if (kind == EventKind::Exit && otherRef.IsMissing()) break;
    Component* c = engine_.ComponentAt(ids[i]);
    if (!c || c->IsDestroyed() || &c->Object() != &object || !object.ActiveInHierarchy()) continue;
    switch (kind) {
      case EventKind::Enter: c->OnCollisionEnter(col); break;
      case EventKind::Stay: c->OnCollisionStay(col); break;
      case EventKind::Exit: c->OnCollisionExit(col); break;
    }
  }
  --depth_;
}

void PhysicsWorld::DeliverExit(const Exit& exit) {
  Collider* a = exit.a.Get();
  Collider* b = exit.b.Get();
  if (!a || !b) return;
  if (exit.toA) {
    if (exit.trigger) DeliverTrigger(*a, *b, EventKind::Exit, false);
    else DeliverCollision(*a, *b, EventKind::Exit, nullptr, false, false);
  }
  // Looked up again because callbacks on the first side may have destroyed either collider.
  a = exit.a.Get();
  b = exit.b.Get();
  if (exit.toB && a && b) {
    if (exit.trigger) DeliverTrigger(*b, *a, EventKind::Exit, false);
    else DeliverCollision(*b, *a, EventKind::Exit, nullptr, false, false);
  }
}

void PhysicsWorld::OnContactCallbacks() {
  // Swapped out first: callbacks may disable colliders (their exits run at once) or run a
  // further pass (never, but harmless).
  std::vector<Exit> exits;
  exits.swap(exits_);
  // Exits come before this step's events, so a pair that turned from trigger to solid ends its old
  // contact before the new one begins.
  for (const Exit& e : exits) DeliverExit(e);
  exits.clear();
  // Hands the buffer back to keep its memory, unless callbacks have queued new exits in the
  // meantime.
  if (exits_.empty()) exits_.swap(exits);

  for (size_t i = 0; i < events_.size(); ++i) {
    // Copied by value and walked by index, so a change to events_ during a callback does not leave
    // a dangling reference here.
    const Event event = events_[i];
    for (int side = 0; side < 2; ++side) {
      // Looked up anew for each side, since the first side's callback may have ended the pair.
      auto it = pairs_.find(event.key);
      if (it == pairs_.end()) break;  // ended by a disable inside an earlier callback
      Pair& p = it->second;
      Collider& self = side == 0 ? *p.a : *p.b;
      Collider& other = side == 0 ? *p.b : *p.a;
      if (!Live(self, this) || !Live(other, this)) break;
      // Set before the callback runs. If the callback disables one of the colliders, the exit made
      // at that moment still reaches this side.
      if (event.kind == EventKind::Enter) p.delivered[side] = true;
      if (p.trigger) {
        DeliverTrigger(self, other, event.kind, true);
      } else {
        // The pair's points may move if the map changes during the callback: copy them.
        scratchPoints_ = p.points;
        // Stored normals run from a to b. They are negated for a and left as they are for b, so
        // each listener gets normals that point from the other collider toward itself.
        DeliverCollision(self, other, event.kind, &scratchPoints_, side == 0, true);
      }
    }
  }
  events_.clear();
}

// ---- queries -------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider& c, const QueryFilter& filter) const {
  if (&c == filter.ignore) return false;
  if (!filter.hitTriggers && c.isTrigger) return false;
  const int layer = c.Object().GetLayer();
  // The layer is tested before Live. Live is needed because a fixture can still be in the tree
  // while its collider is being disabled or destroyed.
  return ((filter.layerMask >> layer) & 1u) != 0 && Live(c, this);
}

// Receives the proxies along a ray and sorts them into colliders that hold the start and ordinary
// hits. It returns the current maxFraction each time, which neither shortens nor ends the ray, so
// hits arrive unsorted and a collider with several shapes can appear more than once.
class PhysicsWorld::RayQuery {
 public:
  RayQuery(const PhysicsWorld& world, const QueryFilter& filter, b2Vec2 p1, b2Vec2 p2, RayScratch& scratch,
           std::vector<RaycastHit>& hits)
      : world_(world), filter_(filter), p1_(p1), p2_(p2), scratch_(scratch), hits_(hits) {}

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const b2BroadPhase& bp = world_.world_->GetContactManager().m_broadPhase;
    auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
    Collider* c = ColliderOf(proxy->fixture);
    if (!world_.Accepts(*c, filter_)) return input.maxFraction;
    // Every shape that holds the start lies on the ray's own walk through the tree, so the
    // starts-inside test needs no query of its own. A solid shape holding the start is hit
    // there (a ray from inside it would not hit it on the way out); outlines have no inside.
    const b2Shape::Type type = proxy->fixture->GetShape()->GetType();
    if ((type == b2Shape::e_polygon || type == b2Shape::e_circle) && proxy->fixture->TestPoint(p1_)) {
      auto& inside = scratch_.inside;
      if (std::find(inside.begin(), inside.end(), c) == inside.end()) inside.push_back(c);
      return input.maxFraction;
    }
    b2RayCastOutput out;
    if (!RayCastChild(*proxy->fixture, proxy->childIndex, input, out)) return input.maxFraction;
    RaycastHit hit;
    hit.collider = c;
    hit.fraction = out.fraction;
    hit.point = FromB2(p1_ + out.fraction * (p2_ - p1_));
    hit.normal = FromB2(out.normal);
    hit.distance = out.fraction * (p2_ - p1_).Length();
    hits_.push_back(hit);
    // Kept in step with hits, entry for entry, so RaycastAll can measure a hit again on the very
    // same child.
    scratch_.fixtures.push_back({proxy->fixture, proxy->childIndex});
    return input.maxFraction;  // every hit: the caller sorts them
  }

 private:
  const PhysicsWorld& world_;
  const QueryFilter& filter_;
  b2Vec2 p1_, p2_;
  RayScratch& scratch_;
  std::vector<RaycastHit>& hits_;
};

namespace {
// Keeps the nearest hit of each collider, nearest first.
void SortAndDedupe(std::vector<RaycastHit>& hits) {
  // A stable sort keeps hits of equal distance in the order they came in. Hits on A at 1, B at 2
  // and A at 3 come out as A at 1 and B at 2.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  size_t out = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t k = 0; k < out && !seen; ++k) seen = hits[k].collider == hits[i].collider;
    if (!seen) hits[out++] = hits[i];
  }
  hits.resize(out);
}
}  // namespace

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter,
                             std::vector<RaycastHit>& hits) {
  hits.clear();
  SyncPending();
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
    Log::Error("physics: ray cast from " + ToString(origin) + " along " + ToString(direction) + " is not a number");
    return 0;
  }
  const Vector2 dir = direction.Normalized();
  // A zero direction or a negative distance finds nothing and is not logged as an error.
  if (dir.SqrLength() == 0 || distance < 0) return 0;
  const bool unlimited = !std::isfinite(distance);
  const float length = unlimited ? kLongQuery : distance;

  // A ray that starts inside a solid shape hits it at distance 0.
  RayScratch& scratch = rayScratch_;
  scratch.inside.clear();
  scratch.fixtures.clear();
  // Box2D's tree does not accept a ray of zero length, so a distance of 0 becomes a point test in
  // the other branch.
  if (length > 0) {
    b2RayCastInput input;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(origin + dir * length);
    input.maxFraction = 1.0f;
    RayQuery query(*this, filter, input.p1, input.p2, scratch, hits);
    world_->GetContactManager().m_broadPhase.RayCast(&query, input);
    if (unlimited) {
      // Measure far hits again over a short ray for float precision.
      for (size_t i = 0; i < hits.size(); ++i) {
        auto [fixture, child] = scratch.fixtures[i];
        RaycastHit& hit = hits[i];
        // A hit at 5000 is cast again from 4999 to 5001, and a fraction of 0.5 gives 4999 + 0.5 *
        // 2 = 5000. Closer than 1 the short ray begins at the origin. If it misses, the first
        // measurement stands.
        const float back = std::max(0.0f, hit.distance - 1.0f);
        b2RayCastInput near;
        near.p1 = ToB2(origin + dir * back);
        near.p2 = ToB2(origin + dir * (hit.distance + 1.0f));
        near.maxFraction = 1.0f;
        b2RayCastOutput out;
        if (RayCastChild(*fixture, child, near, out)) {
          hit.distance = back + out.fraction * (hit.distance + 1.0f - back);
          hit.point = origin + dir * hit.distance;
          hit.normal = FromB2(out.normal);
        }
        hit.fraction = 0;
      }
    } else {
      for (RaycastHit& hit : hits) hit.fraction = hit.distance / length;
    }
  } else {
    OverlapPointAll(origin, filter, scratch.inside);
  }
  // The starts-inside hits go first, in the tree's order, as the nearest of all.
  if (!scratch.inside.empty()) {
    // Distance and fraction keep their default of 0. Placed in front of a stable sort, these
    // entries also win over a later hit on another shape of the same collider.
    hits.insert(hits.begin(), scratch.inside.size(), RaycastHit{});
    for (size_t i = 0; i < scratch.inside.size(); ++i) {
      hits[i].collider = scratch.inside[i];
      hits[i].point = origin;
      hits[i].normal = -dir;
    }
  }
  SortAndDedupe(hits);
  return static_cast<int>(hits.size());
}

RaycastHit PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter) {
  RaycastAll(origin, direction, distance, filter, scratchHits_);
  // The whole list is needed even for one hit, because the tree does not report hits by distance.
  return scratchHits_.empty() ? RaycastHit{} : scratchHits_.front();
}

namespace {
// Gathers proxies by box alone and leaves the exact test to the caller. A collider with several
// shapes may turn up more than once, which is why callers add results through AddOnce.
class AabbCollector {
 public:
  explicit AabbCollector(const b2BroadPhase& bp) : bp_(bp) {}
  bool QueryCallback(int32 proxyId) {
    found.push_back(static_cast<b2FixtureProxy*>(bp_.GetUserData(proxyId)));
    return true;
  }
  std::vector<b2FixtureProxy*> found;

 private:
  const b2BroadPhase& bp_;
};

void AddOnce(std::vector<Collider*>& out, Collider* c) {
  if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}
}  // namespace

int PhysicsWorld::OverlapPointAll(Vector2 point, const QueryFilter& filter, std::vector<Collider*>& out, bool firstOnly) {
  out.clear();
  SyncPending();
  if (!Finite(point)) {
    Log::Error("physics: overlap point " + ToString(point) + " is not a number");
    return 0;
  }
  const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
  AabbCollector collect(bp);
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  bp.Query(&collect, box);
  for (b2FixtureProxy* proxy : collect.found) {
    Collider* c = ColliderOf(proxy->fixture);
    const b2Shape::Type type = proxy->fixture->GetShape()->GetType();
    if (type != b2Shape::e_polygon && type != b2Shape::e_circle) continue;  // outlines have no inside
    if (!Accepts(*c, filter) || !proxy->fixture->TestPoint(ToB2(point))) continue;
    AddOnce(out, c);
    // The first in the tree's order, which says nothing about nearness.
    if (firstOnly) break;
  }
  return static_cast<int>(out.size());
}

// Takes child 0 of the query shape only, so the shape must consist of a single child. Unlike the
// point test it skips no shape type: outlines go through ExactOverlap as well.
int PhysicsWorld::OverlapShapeAll(const b2Shape& shape, const b2Transform& xf, const QueryFilter& filter,
                                  std::vector<Collider*>& out, bool firstOnly) {
  out.clear();
  SyncPending();
  const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
  AabbCollector collect(bp);
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  bp.Query(&collect, box);
  for (b2FixtureProxy* proxy : collect.found) {
    Collider* c = ColliderOf(proxy->fixture);
    if (!Accepts(*c, filter)) continue;
    if (!ExactOverlap(shape, 0, xf, *proxy->fixture->GetShape(), proxy->childIndex,
                      proxy->fixture->GetBody()->GetTransform())) {
      continue;
    }
    AddOnce(out, c);
    if (firstOnly) break;
  }
  return static_cast<int>(out.size());
}

// Moves a single-child shape along a straight line and reports where it meets each collider.
// Shapes that overlap at the start are hits at distance 0; the others go through Box2D's shape
// cast and a correction of the distance. Colliders of the excluded rigidbody are passed over.
int PhysicsWorld::CastShapeAll(const b2Shape& shape, const b2Transform& xf, Vector2 direction, float distance,
                               const QueryFilter& filter, std::vector<RaycastHit>& hits, const Rigidbody* exclude,
                               bool firstOnly) {
  hits.clear();
  SyncPending();
  const Vector2 dir = direction.Normalized();
  // Direction is not tested for zero. If it normalises to zero, only colliders overlapped at the
  // start are reported, since the facing test below rejects the rest.
  if (!Finite(dir) || std::isnan(distance) || distance < 0) return 0;
  const float length = std::isfinite(distance) ? distance : kLongQuery;
  const b2Vec2 translation = ToB2(dir * length);
  const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
  AabbCollector collect(bp);
  b2AABB start, end;
  shape.ComputeAABB(&start, xf, 0);
  // The box covers the start and the end of the move: a shape 1 wide at x = 0 that moves by 10
  // searches from -0.5 to 10.5. For a slanted move this takes in shapes well off the path, which
  // the cast then rejects.
  end = start;
  end.lowerBound += translation;
  end.upperBound += translation;
  start.Combine(end);
  bp.Query(&collect, start);
  for (b2FixtureProxy* proxy : collect.found) {
    Collider* c = ColliderOf(proxy->fixture);
    if (!Accepts(*c, filter)) continue;
    if (exclude && c->State().rigidbody == exclude) continue;
    const b2Shape& target = *proxy->fixture->GetShape();
    const b2Transform& txf = proxy->fixture->GetBody()->GetTransform();
    RaycastHit hit;
    hit.collider = c;
    // Tested before the cast, which measures the way to a first touch and has no such way to
    // report for shapes that already overlap.
    if (ExactOverlap(target, proxy->childIndex, txf, shape, 0, xf)) {
      hit.point = FromB2(xf.p);
      hit.normal = -dir;
      hits.push_back(hit);
      continue;
    }
    b2ShapeCastInput input;
    // The target is A and the moving shape is B, which fixes the direction of the normal used
    // below.
    ExactProxy(input.proxyA, target, proxy->childIndex);
    ExactProxy(input.proxyB, shape, 0);
    input.transformA = txf;
    input.transformB = xf;
    input.translationB = translation;
    b2ShapeCastOutput output;
    if (!b2ShapeCast(&output, &input)) continue;
    // The normal points from the surface toward the moving shape. A surface the shape leaves
    // (a body lifting off its ground) or only grazes (sliding along it) does not stop the move.
    Vector2 n = FromB2(output.normal).Normalized();
    // Sliding right over a floor gives a normal of (0, 1) against a direction of (1, 0), a product
    // of 0, and is skipped. Falling onto it along (0, -1) gives -1 and counts as a hit.
    if (Vector2::Dot(n, dir) > -1e-3f) continue;
    // The cast stops a little short of the surface; close the gap that is left along the move.
    float travelled = output.lambda * length;
    b2DistanceInput gap;
    gap.proxyA = input.proxyA;
    gap.proxyB = input.proxyB;
    gap.transformA = txf;
    gap.transformB = b2Transform(xf.p + travelled * ToB2(dir), xf.q);
    // Measures between the rounded surfaces, so a circle's radius is taken off the gap.
    gap.useRadii = true;
    b2SimplexCache cache;
    // An empty cache tells b2Distance to start afresh; the field has to be set before the call, as
    // it is read there.
    cache.count = 0;
    b2DistanceOutput apart;
    b2Distance(&apart, &cache, &gap);
    const float facing = -Vector2::Dot(n, dir);
    // The gap is measured along the normal, the move may be slanted: a gap of 0.01 with a facing
    // of 0.5 takes another 0.02 of travel. At 0.1 or less the division would blow up small errors,
    // so the distance stays as cast. The result never exceeds the length of the move.
    if (facing > 0.1f) travelled = std::min(length, travelled + apart.distance / facing);
    hit.distance = travelled;
    hit.fraction = std::isfinite(distance) ? travelled / length : 0;
    hit.point = FromB2(output.point);
    hit.normal = n;
    hits.push_back(hit);
  }
  SortAndDedupe(hits);
  // Cut only after sorting, since the proxies were visited in the tree's order and the nearest hit
  // may have come last.
  if (firstOnly && hits.size() > 1) hits.resize(1);
  return static_cast<int>(hits.size());
}

}  // namespace eng
