/*
 * Feeds the PhysicsObject base with movement: ComputeVelocity writes targetVelocity and, on a
 * jump, velocity.y. The collision callbacks move nothing along; they set plStatus, onPlatform and
 * platformPos, which the next ComputeVelocity reads. Once plStatus is dead, nothing here changes
 * it back.
 */
#include "player/player_platformer_controller.h"

#include <cmath>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kAxisDeadZone = 0.001f;
constexpr float kGroundCheckSeconds = 0.1f;
constexpr float kPlatformLift = 0.1f;
constexpr float kStompHeight = 0.6f;
constexpr float kTrapDelay = 0.175f, kTrapSquashSeconds = 0.4f;
const eng::Vector3 kTrapSquash{1.5f, 0, 1};

const eng::Name kStunned("Stunned");
const eng::Name kActivateTrigger("ActivateTrigger");

// The result is a view into name, so that string must outlive it. A name shorter than four
// characters comes back whole.
std::string_view Prefix(const std::string& name) { return std::string_view(name).substr(0, 4); }
}  // namespace

void PlayerPlatformerController::Describe(eng::ClassBuilder<PlayerPlatformerController>& c) {
  c.Inherit<PhysicsObject>()
      .Field("maxSpeed", &PlayerPlatformerController::maxSpeed)
      .Field("jumpTakeOffSpeed", &PlayerPlatformerController::jumpTakeOffSpeed)
      .Field("plStatus", &PlayerPlatformerController::plStatus);
}

void PlayerPlatformerController::OnCreate() {
  PhysicsObject::OnCreate();
  // A lookup may find nothing, so each use of these four goes through Get() and is skipped on
  // null.
  spriteRenderer = GetComponent<eng::SpriteRenderer>();
  animator = GetComponent<eng::Animator>();
  collider = GetComponent<eng::Collider>();
  rb = GetComponent<eng::Rigidbody>();
}

void PlayerPlatformerController::ComputeVelocity() {
  if (plStatus == PlayerStates::dead) return;
  eng::Transform& t = GetTransform();
  // Only y is pinned while riding, to 0.1 above the platform's local height; x stays under the
  // control of the axis.
  if (onPlatform) {
    if (eng::SceneObject* platform = platformPos.Get()) {
      const eng::Vector3 p = t.LocalPosition();
      t.SetLocalPosition({p.x, platform->GetTransform().LocalPosition().y + kPlatformLift, p.z});
    }
  }
  const float h = eng::Input::GetAxis("Horizontal");
  move.x = 0;
  if (h > kAxisDeadZone) {
    move.x = 1;
    if (eng::SpriteRenderer* s = spriteRenderer.Get()) s->flipX = false;
  } else if (h < -kAxisDeadZone) {
    move.x = -1;
    if (eng::SpriteRenderer* s = spriteRenderer.Get()) s->flipX = true;
  }
  const float now = eng::Time::time();
  // A jump at time 5.0 sets groundCheck to 5.1. Until then, a grounded flag still set from the
  // take-off cannot end the jump state at once. The value -1 means that no landing is awaited.
  if (groundCheck > 0 && now >= groundCheck && grounded && plStatus != PlayerStates::grounded) {
    plStatus = PlayerStates::grounded;
    groundCheck = -1;
  }
  // The first press leaves the ground, a second one in the air gives the double jump, and a third
  // finds no matching state and does nothing. velocity.y is replaced rather than added to, so the
  // second jump rises at full take-off speed even during a fall.
  if (eng::Input::GetButtonDown("Jump")) {
    bool jumped = true;
    if (plStatus == PlayerStates::grounded) {
      plStatus = PlayerStates::jumping;
    } else if (plStatus == PlayerStates::jumping || plStatus == PlayerStates::falling) {
      plStatus = PlayerStates::doubleJumping;
    } else {
      jumped = false;
    }
    if (jumped) {
      velocity.y = jumpTakeOffSpeed;
      groundCheck = now + kGroundCheckSeconds;
    }
  }
  if (eng::Animator* a = animator.Get()) {
    a->SetBool("grounded", grounded);
    // The animator gets speed as a share of maxSpeed, which therefore must not be zero.
    a->SetFloat("velocityX", std::fabs(velocity.x) / maxSpeed);
  }
  // move.x is -1, 0 or 1, so any push past the dead zone runs at full speed: an axis of 0.2 with
  // maxSpeed 7 gives 7.
  targetVelocity = move * maxSpeed;
}

void PlayerPlatformerController::OnCollisionEnter(const eng::Collision& collision) {
  eng::SceneObject& other = collision.Object();
  eng::Log::Info("hit: " + other.GetName());
  const std::string_view kind = Prefix(other.GetName());
  if (kind == "Trap") {
    // With the collider off and the body static, the figure stays where it was hit while the
    // delayed squash flattens it, done 0.575 s after contact.
    if (eng::Collider* own = collider.Get()) own->SetEnabled(false);
    if (eng::Rigidbody* body = rb.Get()) body->SetBodyType(eng::BodyType::Static);
    plStatus = PlayerStates::dead;
    eng::Tween::Scale(&Object(), kTrapSquash, kTrapSquashSeconds).SetDelay(kTrapDelay);
  } else if (kind == "Enem") {
    // A stomp needs more than 0.6 of height over the enemy: against one at y = 1, the player must
    // be above 1.6. Any lower contact switches the player off.
    if (GetTransform().LocalPosition().y > other.GetTransform().LocalPosition().y + kStompHeight) {
      other.SendMessage(kStunned);
    } else {
      Object().SetActive(false);
    }
  } else if (kind == "Brea") {
    other.SetActive(false);
  } else if (kind == "Plat") {
    onPlatform = true;
    platformPos = &other;
  }
}

void PlayerPlatformerController::OnCollisionExit(const eng::Collision& collision) {
  // platformPos keeps its old value, since onPlatform alone decides whether it is used.
  if (Prefix(collision.Object().GetName()) == "Plat") onPlatform = false;
}

void PlayerPlatformerController::OnTriggerEnter(eng::Collider& other) {
  const std::string& name = other.Object().GetName();
  eng::Log::Info("hit trigger: " + name);
  if (Prefix(name) == "Trig") {
    eng::Log::Info("Hit trigger");
    other.Object().SendMessage(kActivateTrigger);
  }
}

}  // namespace fk
