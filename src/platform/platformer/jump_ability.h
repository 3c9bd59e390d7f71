#pragma once
// Jumping with a jump count (2 in the game's scenes: a double jump), refilled while the body is
// on the ground. A press (StartJump, or the input hub's jump Down) is kept for a few physics
// steps, so that a press just before landing still jumps; the ground jump stays for a few
// steps after walking off an edge. StopJump (or the hub's jump Up) ends the rise early.
//
// Hooks into the creature it moves:
// - playerScript is the "PlayerController" component of the object named "Player", found at
//   start; every jump after the first since the refill calls its DoJump(0.06) by name first;
// - every authorised jump plays the jump sound through playerControllerScript
//   (PlaySoundOneShot(6, random 1.0 to 1.2, 0, 1, false)).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/platformer/character_ability.h"

namespace eng {

class JumpAbility : public CharacterAbility {
  FK_COMPONENT(JumpAbility)
 public:
  static constexpr const char* kPlayerObjectName = "Player";
  static constexpr const char* kPlayerClassName = "PlayerController";

  // ---- fields as the scene sets them ----
  int jumpCount = 2;
  int jumpsLeft = 2;  // jumps still to take before landing, [0, jumpCount]
  Ref<Component> playerScript;            // found at start
  Ref<Component> playerControllerScript;  // set in the scene

  // ---- operations ----
  void StartJump();
  void StopJump();
  // Two jumps, whatever the configured count (landing on a trapped enemy's head).
  void ResetJumpCount();
  // A jump spent by another ability (the wall jump); a waiting press is dropped.
  void UseJump();
  // A press is waiting to become a jump.
  bool JumpRequested() const { return bufferSteps_ > 0; }
  void DropRequest() { bufferSteps_ = 0; }

  int StepOrder() const override { return 10; }
  void BeforeMove(CharacterCore& core) override;
  void AfterMove(CharacterCore& core) override;
  void OnStart() override;

  JumpAbility() = default;
  JumpAbility(const JumpAbility& other);

 private:
  void ReadHub(CharacterCore& core);
  void Jump(CharacterCore& core);

  int bufferSteps_ = 0;
  bool releasePending_ = false;
  bool groundJump_ = false;  // the next jump is the one from the ground
  uint32_t hubDowns_ = 0, hubUps_ = 0;
};

}  // namespace eng
