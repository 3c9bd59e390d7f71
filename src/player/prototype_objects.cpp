/*
 * Gives scene-placed objects their simple behaviours. The classes stand alone, except that GameEnd
 * looks for a Ball on whatever enters it. Ball leaves its flight to the rigid body, Arrow and
 * Movement advance their own position by the frame time, and ArrowBounce hands timed moves to the
 * tween system and starts them again on completion. The last two classes only expose fields to the
 * scene.
 */
#include "player/prototype_objects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"
#include "play/level_manager.h"

namespace fk {

namespace {
constexpr float kTileProbe = 0.01f;  // into the tile from the contact point
constexpr float kArrowLifeSeconds = 10;
// At right angles to any flight in the xy plane, so LookRotation does not meet its
// forward-along-up case there.
const eng::Vector3 kArrowUp{0, 0, -1};
const eng::Vector3 kBounceOffset{3.5f, 3.5f, 0};
constexpr float kBounceSeconds = 0.5f;
constexpr float kAxisDeadZone = 0.1f;
}  // namespace

// ---- Ball ------------------------------------------------------------------------------------

void Ball::Describe(eng::ClassBuilder<Ball>& c) {
  c.Field("initialVelocity", &Ball::initialVelocity).Field("tilemapObject", &Ball::tilemapObject);
}

void Ball::OnCreate() {
  if (eng::Rigidbody* body = GetComponent<eng::Rigidbody>()) {
    // y is negated, so a positive initialVelocity.y launches downwards. The default {1, 10} gives
    // x between -1 and 1 and y = -10.
    body->SetVelocity({initialVelocity.x * eng::Random::Range(-1.0f, 1.0f), -initialVelocity.y});
  }
  if (eng::SceneObject* o = tilemapObject.Get()) tilemap = o->GetComponent<eng::Tilemap>();
}

void Ball::OnCollisionEnter(const eng::Collision& collision) {
  eng::Tilemap* map = tilemap.Get();
  if (map == nullptr || &collision.Object() != &map->Object()) return;
  // One hit can touch several cells, so every contact is handled. For a ball under a tile whose
  // lower edge is at y = 3, the normal is (0, -1) and the probe lands at y = 3.01, off the border
  // between two cells.
  for (const eng::ContactPoint& contact : collision.contacts) {
    // The normal points from the tiles toward the ball: a step against it lands inside the tile.
    const eng::Vector2 inside = contact.point - contact.normal * kTileProbe;
    map->SetTile(map->WorldToCell({inside.x, inside.y, 0}), "");
  }
}

// ---- GameEnd ---------------------------------------------------------------------------------

void GameEnd::Describe(eng::ClassBuilder<GameEnd>&) {}

void GameEnd::OnTriggerEnter(eng::Collider& other) {
  if (other.Object().GetComponent<Ball>() != nullptr) eng::Engine::Current().LoadScene(0);
}

// ---- Arrow -----------------------------------------------------------------------------------

void Arrow::Describe(eng::ClassBuilder<Arrow>& c) {
  c.Field("v", &Arrow::v).Field("a", &Arrow::a).Field("right", &Arrow::right);
}

// Builds three perpendicular unit axes and converts them to a quaternion. up need not be of unit
// length, as r is normalised; u needs no normalising, being the cross product of two perpendicular
// unit vectors. A forward shorter than 1e-6 has no usable direction and gives the default
// quaternion.
eng::Quaternion Arrow::LookRotation(eng::Vector3 forward, eng::Vector3 up) {
  const float fl = std::sqrt(eng::Vector3::Dot(forward, forward));
  if (fl < 1e-6f) return {};
  const eng::Vector3 f = forward * (1 / fl);
  eng::Vector3 r = eng::Vector3::Cross(up, f);
  const float rl = std::sqrt(eng::Vector3::Dot(r, r));
  if (rl < 1e-6f) return eng::Quaternion::AngleAxis(0, {0, 0, 1});  // forward along up: no roll to choose
  r = r * (1 / rl);
  const eng::Vector3 u = eng::Vector3::Cross(f, r);
  // The rotation matrix with columns r, u, f, as a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  eng::Quaternion q;
  const float trace = m00 + m11 + m22;
  // Each branch takes a different component from the diagonal and divides by s, four times that
  // component. Choosing a large one keeps the divisor away from zero. With no rotation the trace
  // is 3, s is 4 and w is 1; a half turn about x has trace -1 and takes the second branch, with x
  // = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
  }
  return q;
}

void Arrow::OnCreate() {
  eng::Engine::Current().Destroy(&Object(), kArrowLifeSeconds);
  // right is read only here, so it must be set before creation. Only v is mirrored; a sideways
  // acceleration would keep its sign.
  if (!right) v.x = -v.x;
}

void Arrow::OnFrame() {
  const float dt = eng::Time::deltaTime();
  eng::Transform& t = GetTransform();
  // The move uses the velocity from before this frame's acceleration, the rotation the one after
  // it. With the default values and dt = 0.1, the arrow moves by (2, 2), then v.y drops to 19.
  t.SetPosition(t.Position() + v * dt);
  v = v + a * dt;
  t.SetRotation(LookRotation(v, kArrowUp));
}

// ---- ArrowBounce -----------------------------------------------------------------------------

void ArrowBounce::Describe(eng::ClassBuilder<ArrowBounce>&) {}

void ArrowBounce::OnCreate() {
  // Stored before Bounce, which measures both moves from it; repeated rounds therefore do not
  // drift.
  originalPosition = GetTransform().Position();
  Bounce();
}

void ArrowBounce::Bounce() {
  // Both moves are set up at once. The return waits 0.5 s, just as long as the way out takes, and
  // its completion starts the next round, so a cycle lasts one second.
  eng::Tween::Move(&Object(), originalPosition + kBounceOffset, kBounceSeconds);
  eng::Tween::Move(&Object(), originalPosition, kBounceSeconds).SetDelay(kBounceSeconds).OnComplete(this, [this] { Bounce(); });
}

// ---- Movement --------------------------------------------------------------------------------

void Movement::Describe(eng::ClassBuilder<Movement>& c) {
  c.Field("Hor", &Movement::Hor).Field("Ver", &Movement::Ver).Field("speed", &Movement::speed);
}

void Movement::OnFrame() {
  const float h = eng::Input::GetAxis(Hor), v = eng::Input::GetAxis(Ver);
  // One axis past the dead zone lets both through: h = 0.5 with v = 0.05 still shifts y a little.
  // With both inside it the position is not written, so a start outside the 0 to 1 range is pulled
  // in only by the first move.
  if (std::fabs(h) <= kAxisDeadZone && std::fabs(v) <= kAxisDeadZone) return;
  eng::Transform& t = GetTransform();
  eng::Vector3 p = t.Position() + eng::Vector3(h, v, 0) * (speed * eng::Time::deltaTime());
  p.x = std::clamp(p.x, 0.0f, 1.0f);
  p.y = std::clamp(p.y, 0.0f, 1.0f);
  t.SetPosition(p);
}

// ---- shells ----------------------------------------------------------------------------------

void TempMoveButton::Describe(eng::ClassBuilder<TempMoveButton>& c) { c.Field("moveDir", &TempMoveButton::moveDir); }

void PurchaseItem::Describe(eng::ClassBuilder<PurchaseItem>& c) {
  c.Field("purchaseItem", &PurchaseItem::purchaseItem)
      .Field("purchasePrice", &PurchaseItem::purchasePrice)
      .Field("rewardValue", &PurchaseItem::rewardValue)
      .Field("lm", &PurchaseItem::lm);
}

}  // namespace fk
