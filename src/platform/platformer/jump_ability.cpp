#include "platform/platformer/jump_ability.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/platformer/character_core.h"
#include "platform/platformer/input_hub.h"
#include "platform/platformer/one_shot_sound_player.h"

namespace eng {

namespace {
// ---- feel ----
constexpr float kJumpHeight = 3.5f;     // units from the ground to the apex
constexpr float kAirJumpHeight = 2.5f;  // units from where an air jump starts
constexpr float kJumpCutFactor = 0.4f;  // rise speed kept when the button lets go early
constexpr int kJumpBufferSteps = 6;     // a press this many steps before landing still jumps
constexpr int kCoyoteSteps = 6;         // the ground jump lasts this long after leaving an edge

// ---- hooks into the creature ----
constexpr int kJumpSoundSlot = 6;
constexpr float kJumpPitchMin = 1.0f, kJumpPitchMax = 1.2f;
constexpr float kLaterJumpBlend = 0.06f;  // DoJump's cross-fade for every jump after the first
constexpr int kResetJumps = 2;

const float kJumpSpeed = std::sqrt(2.0f * CharacterCore::kRiseGravity * kJumpHeight);
const float kAirJumpSpeed = std::sqrt(2.0f * CharacterCore::kRiseGravity * kAirJumpHeight);
}  // namespace

void JumpAbility::Describe(ClassBuilder<JumpAbility>& c) {
  c.Field("jumpCount", &JumpAbility::jumpCount)
      .Field("jumpsLeft", &JumpAbility::jumpsLeft)
      .Field("playerScript", &JumpAbility::playerScript)
      .Field("playerControllerScript", &JumpAbility::playerControllerScript)
      .Method("StartJump", &JumpAbility::StartJump)
      .Method("StopJump", &JumpAbility::StopJump)
      .Method("ResetJumpCount", &JumpAbility::ResetJumpCount);
}

JumpAbility::JumpAbility(const JumpAbility& other)
    : CharacterAbility(other),
      jumpCount(other.jumpCount),
      jumpsLeft(other.jumpsLeft),
      playerScript(other.playerScript),
      playerControllerScript(other.playerControllerScript) {}

void JumpAbility::OnStart() {
  jumpsLeft = jumpCount;
  playerScript = nullptr;
  if (SceneObject* player = Engine::Current().Find(kPlayerObjectName)) {
    for (const auto& c : player->Components()) {
      if (c->GetClass().name == kPlayerClassName) {
        playerScript = c.get();
        break;
      }
    }
  }
}

void JumpAbility::StartJump() { bufferSteps_ = kJumpBufferSteps; }

void JumpAbility::StopJump() { releasePending_ = true; }

void JumpAbility::ResetJumpCount() {
  jumpsLeft = kResetJumps;
  // Both are air jumps now: leaving the edge must not take one away.
  groundJump_ = false;
}

void JumpAbility::UseJump() {
  jumpsLeft = std::max(jumpsLeft - 1, 0);
  groundJump_ = false;
  bufferSteps_ = 0;
}

void JumpAbility::ReadHub(CharacterCore& core) {
  InputHub* hub = core.Hub();
  if (hub == nullptr) return;
  const uint32_t downs = hub->JumpDownCount(), ups = hub->JumpUpCount();
  const bool live = hub->IsActiveAndEnabled();
  if (downs != hubDowns_ && live) StartJump();
  if (ups != hubUps_ && live) StopJump();
  hubDowns_ = downs;
  hubUps_ = ups;
}

void JumpAbility::BeforeMove(CharacterCore& core) {
  ReadHub(core);
  if (core.Grounded()) {
    groundJump_ = true;
  } else if (groundJump_ && core.StepsSinceGrounded() > kCoyoteSteps) {
    // Walked off an edge and did not jump in time: the ground jump is gone.
    groundJump_ = false;
    jumpsLeft = std::max(jumpsLeft - 1, 0);
  }

  bool jumped = false;
  // On a wall the press belongs to the wall jump.
  if (bufferSteps_ > 0 && jumpsLeft > 0 && core.movementMode != MovementMode::WallClinging) {
    Jump(core);
    jumped = true;
  }
  if (releasePending_ && !jumped && bufferSteps_ == 0) {
    if (core.movementMode == MovementMode::Jumping && core.RiseSpeed() > 0) {
      core.SetRiseSpeed(core.RiseSpeed() * kJumpCutFactor);
    }
    releasePending_ = false;
  }
}

void JumpAbility::Jump(CharacterCore& core) {
  if (auto* sound = dynamic_cast<OneShotSoundPlayer*>(playerControllerScript.Get())) {
    sound->PlaySoundOneShot(kJumpSoundSlot, Random::Range(kJumpPitchMin, kJumpPitchMax), 0, 1, false);
  }
  if (jumpsLeft != jumpCount) {
    static const Name kDoJump("DoJump");
    if (Component* player = playerScript.Get(); player != nullptr && !CallMethod(*player, kDoJump, kLaterJumpBlend)) {
      Log::Warning("JumpAbility: " + player->GetClass().name + " on \"" + player->Object().GetName() +
                   "\" has no DoJump");
    }
  }
  --jumpsLeft;
  core.SetRiseSpeed(groundJump_ ? kJumpSpeed : kAirJumpSpeed);
  core.ClaimMode(MovementMode::Jumping);
  groundJump_ = false;
  bufferSteps_ = 0;
}

void JumpAbility::AfterMove(CharacterCore& core) {
  if (core.Grounded()) {
    jumpsLeft = jumpCount;
    groundJump_ = true;
  }
  if (bufferSteps_ > 0) --bufferSteps_;
}

}  // namespace eng
