/*
 * Carries one shot from FireSonicAttack to Stop. The direction set at firing then serves the start
 * offset, the mirrored scale, each step, the message argument and the placing of the hit effect.
 * The object's active state doubles as the flight state, and FireSonicAttack does not switch it
 * on, so that has to be done separately.
 */
#include "player/sonic_attack.h"

#include "common/tags.h"
#include "platform/core/engine.h"
#include "platform/core/name.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace fk {

namespace {
constexpr float kSpeed = 1.0f;  // units per physics step
const eng::Vector3 kLaunchOffset{0, 1.4f, 0};  // plus one unit in the flight direction
constexpr float kScale = 2.0f;
constexpr float kHitRollDegrees = 90.0f;

const eng::Name kAttacked("Attacked");
const eng::Name kSonicHit("SonicHit");
const eng::Name kGettingEatenByPlant("GettingEatenByPlant");
constexpr std::string_view kApeTrapped = "apeTrapped";
constexpr std::string_view kApe = "ape";
}  // namespace

void SonicAttack::Describe(eng::ClassBuilder<SonicAttack>& c) {
  c.Field("direction", &SonicAttack::direction).Field("SonicWallHit", &SonicAttack::SonicWallHit);
}

void SonicAttack::FireSonicAttack(int newDir, eng::Vector3 newPos) {
  direction = newDir;
  eng::Transform& t = GetTransform();
  // newDir must be 1 or -1, as 0 would flatten the sprite and leave it hanging. From (3, 0, 0)
  // with -1, the shot starts at (2, 1.4, 0) with an x scale of -2, which mirrors it.
  t.SetPosition(newPos + eng::Vector3(static_cast<float>(direction), 0, 0) + kLaunchOffset);
  t.SetLocalScale({kScale * static_cast<float>(direction), kScale, kScale});
}

bool SonicAttack::Flying() const { return Object().ActiveInHierarchy(); }

void SonicAttack::OnPhysicsStep() {
  eng::Transform& t = GetTransform();
  // No frame time enters here, so the speed per second follows the physics step rate.
  t.SetLocalPosition(t.LocalPosition() + eng::Vector3(kSpeed * static_cast<float>(direction), 0, 0));
}

void SonicAttack::OnTriggerEnter(eng::Collider& other) {
  if (!Object().ActiveInHierarchy()) return;  // stopped earlier in this step
  eng::SceneObject& target = other.Object();
  const std::string& tag = target.GetTag();
  // Every listed tag goes on to the Stop call at the end; only an unlisted one returns before it.
  if (tag == tags::kPlatforms) {
    // only the stop
  } else if (tag == tags::kGlommer) {
    target.SendMessageUpwards(kAttacked, direction);
  } else if (tag == tags::kSandWorm) {
    target.SendMessage(kSonicHit, direction, eng::SendOptions::RequireReceiver);
  } else if (tag == tags::kSpaceCat) {
    target.SendMessage(kAttacked, direction, eng::SendOptions::RequireReceiver);
  } else if (tag == tags::kApe) {
    // The match is exact, so a name such as ape2 takes the last branch.
    if (target.GetName() == kApeTrapped) {
      target.SendMessageUpwards(kGettingEatenByPlant, direction);
    } else if (target.GetName() == kApe) {
      target.BroadcastMessage(kAttacked, direction);
    } else {
      target.SendMessageUpwards(kAttacked, direction);
    }
  } else {
    return;  // flies on
  }
  Stop();
}

void SonicAttack::Stop() {
  const eng::Vector3 at = GetTransform().Position() + eng::Vector3(static_cast<float>(direction), 0, 0);
  // The effect is placed and turned before it is switched on, so it never shows at its previous
  // spot. A shot stopping at x = 10 while flying left puts it at x = 9 with a roll of -90. Without
  // an effect object, the shot still ends.
  if (eng::SceneObject* hit = SonicWallHit.Get()) {
    hit->GetTransform().SetPosition(at);
    hit->GetTransform().SetLocalEulerAngles({0, 0, kHitRollDegrees * static_cast<float>(direction)});
    hit->SetActive(true);
  }
  Object().SetActive(false);
}

}  // namespace fk
