#pragma once
// A keyboard-driven prototype character on the PhysicsObject base: walks by the "Horizontal"
// axis, jumps and double-jumps by the "Jump" button, rides platforms, dies in traps, stuns
// enemies from above and breaks blocks, telling each contact by the first four characters of
// the other object's name.

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "player/physics_object.h"

namespace fk {

class PlayerPlatformerController : public PhysicsObject {
  FK_COMPONENT(PlayerPlatformerController)

 public:
  enum class PlayerStates : int { grounded = 0, jumping = 1, doubleJumping = 2, falling = 3, doubleFalling = 4, dead = 5 };

  // ---- fields as the scene sets them ----
  float maxSpeed = 7;          // units per second at full stick, > 0
  float jumpTakeOffSpeed = 7;  // upward units per second at the jump, >= 0
  eng::Ref<eng::SpriteRenderer> spriteRenderer;  // these four: this object's, found at creation
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::Collider> collider;
  eng::Ref<eng::Rigidbody> rb;
  bool onPlatform = false;
  eng::ObjectRef platformPos;
  PlayerStates plStatus = PlayerStates::grounded;
  float groundCheck = -1;
  eng::Vector2 move;

  void OnCreate() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;

 protected:
  void ComputeVelocity() override;
};

}  // namespace fk
