// PlayerController: status, the framework glue, presentation, the segment report, death and the
// exit. Contacts, damage and the abilities are in player_controller_contacts.cpp.

#include "player/player_controller.h"

#include <cmath>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "common/tween_ids.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"
#include "play/game_controller.h"
#include "player/outfit_catalogue.h"
#include "player/sonic_attack.h"

namespace fk {

namespace {

using eng::MovementMode;

// ---- world bounds and segments ----
constexpr float kSideBound = 40;  // |x| at which the rising lava takes the player
// Segment 1 starts at kSegmentBase and each further one is kSegmentHeight higher; SegmentAt turns
// a height into that number.
constexpr float kSegmentBase = 15, kSegmentHeight = 28;

// ---- purrs and landings ----
constexpr float kPurrDelayMin = 3, kPurrDelayMax = 5;
constexpr float kWalkPurrDelayMin = 1, kWalkPurrDelayMax = 3;
constexpr float kPurrPitchMin = 0.95f, kPurrPitchMax = 1.05f;
constexpr float kLandingPitchMin = 0.8f, kLandingPitchMax = 1.2f;
constexpr float kJumpPitchMin = 1.0f, kJumpPitchMax = 1.2f;
// A landing counts as big when more than this many seconds have passed since dropTime was set;
// ModeChanged then picks the heavier sound, the quicker blend and the dust.
constexpr float kBigDropSeconds = 0.7f;

// ---- animator cross-fades (fractions of the state being left) ----
constexpr float kPurrBlend = 0.2f;
constexpr float kLeanBlend = 1.0f;
constexpr float kIdleBlend = 0.2f, kIdleFromFallBlend = 0.1f;
constexpr float kBigLandingBlend = 0.02f, kLandingBlend = 0.3f;
constexpr float kWalkBlend = 0.1f, kFallBlend = 0.1f, kCatchWallBlend = 0.05f;
constexpr float kJumpBlend = 0.06f, kWallJumpBlend = 0.15f, kDeathJumpBlend = 0.03f;
constexpr float kDeathFallBlend = 0.5f;

// ---- sprite follow ----
constexpr float kFollowYRate = 10, kRollRate = 10;

// ---- walk shake ----
constexpr float kShakeSeconds = 100, kShakeStrength = 0.02f, kShakeRandomness = 90;
constexpr int kShakeVibrato = 20;
constexpr float kVoiceFadeSeconds = 0.5f;

// ---- death and exit ----
const eng::Vector3 kDeathPuffAt{0, 0.8f, 0};  // the middle of the body
constexpr float kDeathHop = 3, kDeathHopSeconds = 0.2f, kDeathDrop = 40, kDeathDropSeconds = 1;
constexpr float kExitSlideSeconds = 0.25f, kExitRise = 40, kExitRiseSeconds = 1;

constexpr float kStatusDelaySeconds = 1;
constexpr float kShadowHeight = 0.25f;

// These names go to Invoke and must stay spelled like the strings registered with Method in
// Describe; renaming a method means changing both places.
const eng::Name kSetStatusToActive("SetStatusToActive");
const eng::Name kEndIgnoreHits("EndIgnoreHits");
const eng::Name kShowNormalFur("ShowNormalFur");

// The edge-lean table by ground-contact pattern (digits: ray 0 to ray 4).
struct LeanEntry {
  // A plain decimal number read digit by digit. The leading 1 is in every entry and keeps the
  // zeros of the first rays; the other five digits are the rays, so 110000 means that ray 0 alone
  // touches.
  int pattern;
  PlayerController::LeanRow row;
};
// Each row gives the sprite's target (x, y and roll in degrees), whether it counts as leaning,
// then the shadow's x and its width. Uneven patterns come in mirrored pairs: 100001 rolls to 20
// and 110000 to -20, with x reversed as well. Keep both halves of a pair in step when tuning. With
// a single outer ray touching, the shadow has width 0 and so disappears.
constexpr std::array<LeanEntry, 12> kLeanTable{{
    {100001, {{0.1f, -0.1f, 20}, true, 0, 0}},
    {110000, {{-0.1f, -0.1f, -20}, true, 0, 0}},
    {100011, {{0.06f, -0.05f, 15}, true, -0.7f, 0.4f}},
    {111000, {{-0.06f, -0.05f, -15}, true, 0.7f, 0.4f}},
    {100110, {{0.03f, -0.025f, 10}, true, -0.35f, 0.4f}},
    {101100, {{-0.03f, -0.025f, -10}, true, 0.35f, 0.4f}},
    {100111, {{0, 0, 0}, false, -0.4f, 1}},
    {111100, {{0, 0, 0}, false, 0.4f, 1}},
    {101111, {{0, 0, 0}, false, -0.25f, 1.25f}},
    {111110, {{0, 0, 0}, false, 0.25f, 1.25f}},
    {101110, {{0, 0, 0}, false, 0, 1}},
    {111111, {{0, 0, 0}, false, 0, 1.5f}},
}};

// Gives null for an index outside the list, which callers treat as a sound that isn't there. The
// sign is tested before the cast, since a negative index would turn into a huge size_t. The
// pointer leads into the vector itself, so don't keep it across a change to the list.
template <class T>
T* At(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? const_cast<T*>(&v[static_cast<size_t>(i)]) : nullptr;
}

// The shortest turn from `from` to `to`, in degrees.
float DeltaAngle(float from, float to) {
  // fmod keeps the sign of its first argument, so the result lies between -360 and 360 and both
  // corrections are needed. From 350 to 10 the difference is -340, which becomes 20: forward
  // through zero instead of almost a full turn back.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

// The strings are the names by which scene data reaches these members, so a member can be renamed
// in C++ as long as its string stays the same.
void PlayerController::Describe(eng::ClassBuilder<PlayerController>& c) {
  c.Field("status", &PlayerController::status)
      .Field("damageDuration", &PlayerController::damageDuration)
      .Field("bodyControllerScript", &PlayerController::bodyControllerScript)
      .Field("characterScript", &PlayerController::characterScript)
      .Field("horizMoveScript", &PlayerController::horizMoveScript)
      .Field("jumpScript", &PlayerController::jumpScript)
      .Field("wallJumpScript", &PlayerController::wallJumpScript)
      .Field("inputManagerScript", &PlayerController::inputManagerScript)
      .Field("gc", &PlayerController::gc)
      .Field("tutorial", &PlayerController::tutorial)
      .Field("controllers", &PlayerController::controllers)
      .Required()
      .Field("playerSprite", &PlayerController::playerSprite)
      .Field("anim", &PlayerController::anim)
      .Field("shadow", &PlayerController::shadow)
      .Field("furTufts", &PlayerController::furTufts)
      .Field("redFurTufts", &PlayerController::redFurTufts)
      .Field("fuzzletSounds", &PlayerController::fuzzletSounds)
      .Field("myAudio", &PlayerController::myAudio)
      .Field("myAudioOneShot", &PlayerController::myAudioOneShot)
      .Field("enterPortalSound", &PlayerController::enterPortalSound)
      .Field("shieldSound", &PlayerController::shieldSound)
      .Field("sonicAttackSound", &PlayerController::sonicAttackSound)
      .Field("deathSound", &PlayerController::deathSound)
      .Field("myListener", &PlayerController::myListener)
      .Field("myCollider", &PlayerController::myCollider)
      .Field("hatObject", &PlayerController::hatObject)
      .Field("mouthObject", &PlayerController::mouthObject)
      .Field("accessoryObject", &PlayerController::accessoryObject)
      .Field("coloredOutfits", &PlayerController::coloredOutfits)
      .Field("sonicAttack", &PlayerController::sonicAttack)
      .Field("shield", &PlayerController::shield)
      .Field("deathPuff", &PlayerController::deathPuff)
      .Required()
      .Field("landingDust", &PlayerController::landingDust)
      .Required()
      .Field("lightColor", &PlayerController::lightColor)
      .Field("lightColorAccessory", &PlayerController::lightColorAccessory)
      .Field("jumpInput", &PlayerController::jumpInput)
      .Required()
      .Field("motionInput", &PlayerController::motionInput)
      .Required()
      .Field("jumpAltInput", &PlayerController::jumpAltInput)
      .Required()
      .Field("motionAltInput", &PlayerController::motionAltInput)
      .Required()
      .Field("sonicButton", &PlayerController::sonicButton)
      .Required()
      .Field("shieldButton", &PlayerController::shieldButton)
      .Required()
      .Method("PlayEnterPortalSound", &PlayerController::PlayEnterPortalSound)
      .Method("PauseAudio", &PlayerController::PauseAudio)
      .Method("UnpauseAudio", &PlayerController::UnpauseAudio)
      .Method("SetNextPurr", &PlayerController::SetNextPurr)
      .Method("DoJump", &PlayerController::DoJump)
      .Method("DieNow", &PlayerController::DieNow)
      .Method("ExitLevel", &PlayerController::ExitLevel)
      .Method("DisablePlayer", &PlayerController::DisablePlayer)
      .Method("ReEnableMoveScript", &PlayerController::ReEnableMoveScript)
      .Method("ReturningFromBonusRoom", &PlayerController::ReturningFromBonusRoom)
      .Method("TurnOffDamageFlicker", &PlayerController::TurnOffDamageFlicker)
      .Method("EndApeSquishedStatus", &PlayerController::EndApeSquishedStatus)
      .Method("SetStatusToActive", &PlayerController::SetStatusToActive)
      .Method("BackToActive", &PlayerController::BackToActive)
      .Method("JumpingNow", &PlayerController::JumpingNow)
      .Method("PlayJumpSound", &PlayerController::PlayJumpSound)
      .Method("AdjustPlayer", &PlayerController::AdjustPlayer)
      .Method("ResetFur", &PlayerController::ResetFur)
      .Method("HitByLaser", &PlayerController::HitByLaser)
      .Method("IncomingDamage", &PlayerController::IncomingDamage)
      .Method("DeathByRisingLava", &PlayerController::DeathByRisingLava)
      .Method("DisableShieldNow", &PlayerController::DisableShieldNow)
      .Method("SonicAttackRequest", &PlayerController::SonicAttackRequest)
      .Method("ShieldRequest", &PlayerController::ShieldRequest)
      .Method("TutorialSonicPressed", &PlayerController::TutorialSonicPressed)
      .Method("TutorialShieldPressed", &PlayerController::TutorialShieldPressed)
      .Method("TakeDamage", &PlayerController::TakeDamage)
      .Method("EndIgnoreHits", &PlayerController::EndIgnoreHits)
      .Method("ShowNormalFur", &PlayerController::ShowNormalFur);
}

// ---- creation, enabling, start ---------------------------------------------------------------

void PlayerController::OnCreate() {
  if (eng::InputHub* hub = inputManagerScript.Get()) {
    hub->modeOverride = eng::InputModeOverride::None;
    hub->steeringMode = eng::SteeringMode::Joystick;
  }
}

// Coming back while damaged restores the normal fur, as the red tufts may still be showing.
// Without a game controller the player is active at once; with one that has health left, it
// becomes active after kStatusDelaySeconds; with no health left the status stays as it was. A
// shield that was on is started again.
void PlayerController::OnEnable() {
  if (status == PlayerStatus::damaged) ShowFur(false);
  if (const GameController* controller = gc.Get(); controller == nullptr) {
    status = PlayerStatus::active;
  } else if (controller->playerHealth > 0) {
    Invoke(kSetStatusToActive, kStatusDelaySeconds);
  }
  if (shieldOn) StartShield();
  if (tutorial) StartTutorialRoutine();
}

// The key bindings are taken over once, so a later change in Controllers doesn't reach these
// fields; without Controllers they keep the values they had.
void PlayerController::OnStart() {
  if (Controllers* c = controllers.Get()) {
    k_left = c->k_left;
    k_right = c->k_right;
    k_up = c->k_up;
    k_down = c->k_down;
    k_jump = c->k_jump;
    k_shields = c->k_shields;
    k_sonic = c->k_sonic;
    k_zoom = c->k_zoom;
    k_menu = c->k_menu;
  }
  status = PlayerStatus::active;
  // Starting from the framework's present mode keeps the first physics step from treating it as a
  // change and playing a transition.
  if (eng::CharacterCore* core = characterScript.Get()) animState = core->movementMode;
  lastPosY = {0, 0};
  // The scene's own reference wins; the search by name is only the fallback. When it finds
  // nothing, gc stays null, and the physics step then skips the segment report.
  if (gc.Get() == nullptr) {
    if (eng::SceneObject* o = eng::Engine::Current().Find(names::kGameController)) gc = o->GetComponent<GameController>();
  }
  ArrangeTouchControls();
  if (tutorial) StartTutorialRoutine();
  if (Read(keys::kOutfit) > 0) ShowOutfit();
  if (shieldButton) StartGamepadCheck();
}

// ---- every physics step ----------------------------------------------------------------------

int PlayerController::SegmentAt(float y) {
  // floor rounds downwards for negative values too, where a bare cast would round towards zero. A
  // height of 15 gives 1, 42.9 still gives 1, 43 gives 2, and 0 gives floor(-0.54) + 1 = 0.
  return static_cast<int>(std::floor((y - kSegmentBase) / kSegmentHeight)) + 1;
}

// Only an exact match counts. A pattern that isn't in the table, such as 100000 with no ray
// touching or 101010 with gaps, gives an upright pose and a shadow of width 0, which is how the
// shadow vanishes in the air.
PlayerController::LeanRow PlayerController::LeanFor(int groundContacts) {
  for (const LeanEntry& e : kLeanTable) {
    if (e.pattern == groundContacts) return e.row;
  }
  return {{0, 0, 0}, false, 0, 0};
}

// The order matters: facing is applied before the lean because the shadow's side is read from the
// sprite's scale, the lean target is set before the sprite follows it, and a mode change is
// handled before the switch so that the switch acts on the new mode.
void PlayerController::OnPhysicsStep() {
  eng::Transform& t = GetTransform();
  const eng::Vector3 position = t.Position();
  if (position.x >= kSideBound || position.x <= -kSideBound) DeathByRisingLava();

  ApplyFacing();

  // Edge lean: the pose and the shadow follow which of the five ground rays touch.
  eng::SceneObject* sprite = playerSprite.Get();
  if (eng::BodyController* body = bodyControllerScript.Get()) {
    // The table's shadow offset is mirrored by the sprite's facing. For pattern 100111 the row
    // holds -0.4: a sprite with positive x scale gets 0.4, one with negative x scale gets -0.4. A
    // missing sprite counts as the latter.
    const float s = sprite != nullptr && sprite->GetTransform().LocalScale().x > 0 ? -1.0f : 1.0f;
    const LeanRow row = LeanFor(body->groundContacts);
    offsetTarget = row.target;
    leaning = row.leaning;
    if (eng::SceneObject* sh = shadow.Get()) {
      sh->GetTransform().SetLocalPosition({row.shadowX * s, 0, 0});
      sh->GetTransform().SetLocalScale({row.shadowScale, kShadowHeight, 1});
    }
  }
  FollowLeanTarget();

  // Element 0 is the newest height and element 1 the one before, so the old value has to be moved
  // along before it is overwritten.
  lastPosY[1] = lastPosY[0];
  lastPosY[0] = t.Position().y;
  // Takes the time of the first step that ends higher than the one before. Zero means that no time
  // is held, so later steps leave it alone until ModeChanged or JumpingNow sets it back to zero.
  if (lastPosY[1] < lastPosY[0] && dropTime == 0) dropTime = eng::Time::time();

  if (GameController* controller = gc.Get()) {
    const int n = SegmentAt(t.Position().y);
    // Only a segment above levelStatus is reported, so dropping back to a lower one reports
    // nothing.
    if (n > controller->levelStatus) controller->UpdateLevelSegments(n);
  }

  if (eng::CharacterCore* core = characterScript.Get()) {
    // Changes are found by comparing once per step, so a mode that comes and goes between two
    // steps isn't noticed. ModeChanged stores the new mode in animState, which keeps one change
    // from being handled twice.
    if (core->movementMode != animState) ModeChanged(core->movementMode);
  }

  switch (animState) {
    case MovementMode::Idle:
    case MovementMode::Walking:
    case MovementMode::WallClinging:
      IdleStep();
      break;
    case MovementMode::Falling: {
      eng::BodyController* body = bodyControllerScript.Get();
      // The body can report contact while the framework's mode is still Falling; the pose goes to
      // rest on that contact without waiting for the mode to change.
      if (body != nullptr && (body->collisionState.collidingAbove || body->collisionState.collidingBelow)) {
        if (eng::Animator* a = anim.Get()) a->CrossFade(leaning ? "leaning" : "idle", leaning ? kLeanBlend : kIdleFromFallBlend);
      }
      break;
    }
    default:
      break;
  }
}

// The creature faces where the framework says it walks: the sign of the sprite's x scale, which
// the shadow, the poses and the sonic attack read.
void PlayerController::ApplyFacing() {
  eng::SceneObject* sprite = playerSprite.Get();
  const eng::CharacterCore* core = characterScript.Get();
  if (sprite == nullptr || core == nullptr || status == PlayerStatus::dead) return;
  eng::Vector3 scale = sprite->GetTransform().LocalScale();
  // Only the sign changes, so the sprite keeps its size: a scale of 0.8 with facing -1 becomes
  // -0.8. A facing of 0 counts as positive. A dead player never gets this far and keeps its last
  // facing.
  const float faced = core->facing < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
  if (faced == scale.x) return;
  scale.x = faced;
  sprite->GetTransform().SetLocalScale(scale);
}

void PlayerController::FollowLeanTarget() {
  eng::SceneObject* sprite = playerSprite.Get();
  if (sprite == nullptr) return;
  eng::Transform& st = sprite->GetTransform();
  // The target is approached by a share of the remaining gap, not at a constant speed. With a step
  // of 0.02 seconds, x closes 2 percent of its gap and y 20 percent. z is put back to 0 each time.
  const float dt = eng::Time::fixedDeltaTime();
  const eng::Vector3 p = st.LocalPosition();
  st.SetLocalPosition({eng::math::Lerp(p.x, offsetTarget.x, dt), eng::math::Lerp(p.y, offsetTarget.y, kFollowYRate * dt), 0});
  // A turn about the view axis only: the shortest way round, as a rotation slerp takes it.
  const float roll = st.LocalEulerAngles().z;
  // The cap at 1 makes a long step land on the target instead of swinging past it. With a share of
  // 0.2, a roll of 340 and a target of -10, DeltaAngle gives 10 and the roll becomes 342.
  const float step = std::min(kRollRate * dt, 1.0f);
  st.SetLocalEulerAngles({0, 0, roll + DeltaAngle(roll, offsetTarget.z) * step});
}

void PlayerController::IdleStep() {
  eng::BodyController* body = bodyControllerScript.Get();
  const float now = eng::Time::time();
  // A purr that comes due while the player is leaning, off the ground or not active is dropped,
  // not postponed: nextPurr still moves 3 to 5 seconds ahead. Only a voice that is still playing
  // leaves it due.
  if (now >= nextPurr) {
    if (body != nullptr && body->collisionState.onGround && status == PlayerStatus::active) {
      eng::AudioSource* voice = myAudio.Get();
      if (voice != nullptr && voice->IsPlaying()) return;  // tried again next step
      if (!leaning) {
        PlaySoundOneShot(kPurrSound, eng::Random::Range(kPurrPitchMin, kPurrPitchMax), 0, 1, false);
        if (eng::Animator* a = anim.Get()) a->CrossFade("purr", kPurrBlend);
      }
    }
    nextPurr = now + eng::Random::Range(kPurrDelayMin, kPurrDelayMax);
  }
  if (animState != MovementMode::Walking || body == nullptr) return;
  const bool side = body->collisionState.collidingLeft || body->collisionState.collidingRight;
  // hitWall remembers the contact so that each animation is started once, on touching and on
  // leaving the wall. Without it, Play would be called again on every step spent against the wall.
  if (!hitWall && side) {
    if (eng::Animator* a = anim.Get()) a->Play("hitWall");
    hitWall = true;
  } else if (hitWall && !side) {
    hitWall = false;
    if (eng::Animator* a = anim.Get()) {
      a->StopPlayback();
      a->Play("walking");
    }
  }
}

// animState keeps the old mode until the last line, so helpers called from here still see the mode
// being left. Whatever depends on the new mode has to use m or be told.
void PlayerController::ModeChanged(MovementMode m) {
  const MovementMode p = animState;
  if (p == MovementMode::Walking && m != MovementMode::Walking) WalkShakeStop();
  eng::Animator* a = anim.Get();
  const float now = eng::Time::time();
  switch (m) {
    case MovementMode::Idle: {
      nextPurr = now + eng::Random::Range(kPurrDelayMin, kPurrDelayMax);
      eng::BodyController* body = bodyControllerScript.Get();
      // Only an arrival from the air that finds the body on the ground is a landing with sound and
      // dust. Coming to Idle from Walking or WallClinging just blends to the resting pose.
      const bool fromAir = p == MovementMode::Falling || p == MovementMode::Jumping || p == MovementMode::WallJumping;
      if (fromAir && body != nullptr && body->collisionState.onGround) {
        // The test for dropTime above zero is needed because zero means that no time is held;
        // without it, now - 0 would exceed the limit as soon as the clock had passed 0.7 seconds.
        const bool big = bigFall || (dropTime > 0 && now - dropTime > kBigDropSeconds);
        PlaySoundOneShot(big ? kBigLandingSound : kLandingSound, eng::Random::Range(kLandingPitchMin, kLandingPitchMax), 0,
                         1, false);
        if (a) a->CrossFade("jumpLanding", big ? kBigLandingBlend : kLandingBlend);
        if (big) PlayLandingDust();
      } else if (a) {
        a->CrossFade(leaning ? "leaning" : "idle", leaning ? kLeanBlend : kIdleBlend);
      }
      dropTime = 0;
      break;
    }
    case MovementMode::Walking:
      nextPurr = now + eng::Random::Range(kWalkPurrDelayMin, kWalkPurrDelayMax);
      if (a) a->CrossFade("walking", kWalkBlend);
      // animState isn't Walking yet at this point, so the flag has to be true or the shake would
      // not begin.
      WalkShakeBegin(true);
      dropTime = 0;
      break;
    case MovementMode::Falling:
      if (a) a->CrossFade("falling", kFallBlend);
      bigFall = true;
      break;
    case MovementMode::WallClinging:
      if (a) a->CrossFade("catchWall", kCatchWallBlend);
      dropTime = 0;
      break;
    // Jumping and Falling leave dropTime alone, so that a jump and the fall after it are timed as
    // one stretch up to the landing.
    case MovementMode::Jumping:
      DoJump(kJumpBlend);
      break;
    case MovementMode::WallJumping:
      DoJump(kWallJumpBlend);
      // Only the wall jump sounds from here; an ordinary jump has its sound in PlayJumpSound,
      // which has to be called separately.
      PlaySoundOneShot(kJumpSound, eng::Random::Range(kJumpPitchMin, kJumpPitchMax), 0, 1, false);
      dropTime = 0;
      break;
    default:
      dropTime = 0;
      break;
  }
  // Cleared after the switch and not before, because the Idle case still reads it to choose the
  // landing.
  if (m != MovementMode::Falling) bigFall = false;
  animState = m;
}

// ---- walk shake ------------------------------------------------------------------------------

void PlayerController::WalkShakeBegin(bool first) {
  eng::SceneObject* sprite = playerSprite.Get();
  if (animState == MovementMode::Walking || first) {
    PlaySound(kWalkRumbleSound, 1, eng::Random::Range(0.0f, 1.0f), 1);
    if (sprite != nullptr) {
      // The shake ends after kShakeSeconds and then calls this method again, so a long walk keeps
      // shaking. That call passes false and goes on only while animState is still Walking;
      // otherwise it puts the sprite back at its local origin.
      eng::Tween::ShakePosition(sprite, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, false, false)
          .SetId(tween_ids::kPlayerWalkShake)
          .OnComplete(this, [this] { WalkShakeBegin(false); });
    }
  } else if (sprite != nullptr) {
    sprite->GetTransform().SetLocalPosition({0, 0, 0});
  }
}

void PlayerController::WalkShakeStop() {
  eng::Tween::Kill(tween_ids::kPlayerWalkShake);
  eng::AudioSource* voice = myAudio.Get();
  const eng::AudioClip* rumble = At(fuzzletSounds, kWalkRumbleSound);
  // Another sound may have taken over the voice since the walk began; comparing the clip makes
  // sure that only the rumble is faded out. The fade carries its own id so that the next sound can
  // cancel it.
  if (voice != nullptr && rumble != nullptr && voice->clip == *rumble) {
    eng::tween::Volume(voice, 0, kVoiceFadeSeconds).SetId(tween_ids::kPlayerVoiceFade);
  }
  // A shake that is cut short leaves the sprite wherever it was, so the offset is removed by hand.
  if (eng::SceneObject* sprite = playerSprite.Get()) sprite->GetTransform().SetLocalPosition({0, 0, 0});
}

// ---- sounds ----------------------------------------------------------------------------------

void PlayerController::PlaySoundOneShot(int soundID, float pitch, float time, float volume, bool stopAudio) {
  eng::Tween::Kill(tween_ids::kPlayerVoiceFade);
  if (stopAudio) {
    if (eng::AudioSource* voice = myAudio.Get()) voice->Stop();
  }
  eng::AudioSource* oneShot = myAudioOneShot.Get();
  const eng::AudioClip* clip = At(fuzzletSounds, soundID);
  if (oneShot == nullptr || clip == nullptr) return;
  // The clip is set on the source and started with Play, so that pitch, start time and volume can
  // be chosen per sound. A new sound therefore replaces the one still running on this source.
  oneShot->clip = *clip;
  oneShot->pitch = pitch;
  oneShot->time = time;
  oneShot->volume = volume;
  oneShot->Play();
}

void PlayerController::PlaySound(int soundID, float pitch, float time, float volume) {
  // The rumble's fade works on this same voice. Left running, it would go on pulling the volume of
  // the new sound down to 0.
  eng::Tween::Kill(tween_ids::kPlayerVoiceFade);
  eng::AudioSource* voice = myAudio.Get();
  const eng::AudioClip* clip = At(fuzzletSounds, soundID);
  if (voice == nullptr || clip == nullptr) return;
  voice->clip = *clip;
  voice->pitch = pitch;
  voice->time = time;
  voice->volume = volume;
  voice->Play();
}

void PlayerController::PlayEnterPortalSound() {
  eng::AudioSource* voice = myAudio.Get();
  if (voice == nullptr) return;
  voice->clip = enterPortalSound;
  voice->pitch = 1;
  voice->Play();
}

void PlayerController::PlayOver(const eng::AudioClip& clip) {
  if (eng::AudioSource* oneShot = myAudioOneShot.Get(); oneShot != nullptr && clip) oneShot->PlayOneShot(clip);
}

void PlayerController::PauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->Pause();
}

void PlayerController::UnpauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->UnPause();
}

// x is the shortest and y the longest wait in seconds, counted from now; it replaces the time
// already planned.
void PlayerController::SetNextPurr(eng::Vector2 purrTime) { nextPurr = eng::Time::time() + eng::Random::Range(purrTime.x, purrTime.y); }

void PlayerController::PlayJumpSound() {
  PlaySoundOneShot(kJumpSound, eng::Random::Range(kJumpPitchMin, kJumpPitchMax), 0, 1, false);
}

// ---- animation -------------------------------------------------------------------------------

void PlayerController::PlayPose(std::string_view pose) {
  eng::Animator* a = anim.Get();
  if (a == nullptr || a->LayerCount() <= kPoseLayer) return;
  // The death pose can't be replaced by another pose, only released with "none", as ResetFur does.
  if (a->IsInState("death", kPoseLayer) && pose != "none") return;
  a->Play(pose, kPoseLayer, 0.0f);
}

void PlayerController::DoJump(float duration) {
  if (eng::Animator* a = anim.Get()) a->CrossFade("jump", duration, 0, 0);
}

// When the mode is already Jumping, the physics step sees no change, so a further jump has to
// restart its animation here. Otherwise the change is handled at once, and the next step finds
// nothing left to do.
void PlayerController::JumpingNow() {
  dropTime = 0;
  if (animState == MovementMode::Jumping) {
    DoJump(kJumpBlend);
  } else if (eng::CharacterCore* core = characterScript.Get()) {
    ModeChanged(core->movementMode);
  }
}

// ---- status ----------------------------------------------------------------------------------

void PlayerController::Freeze() {
  // With collider, body and framework all off, nothing here competes with the tweens that DieNow
  // and ExitLevel start on the object. ReEnableMoveScript doesn't undo this, as it switches on the
  // walking ability alone.
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
  if (eng::BodyController* b = bodyControllerScript.Get()) b->SetEnabled(false);
  if (eng::CharacterCore* core = characterScript.Get()) core->SetEnabled(false);
}

void PlayerController::DieNow() {
  status = PlayerStatus::dead;
  Freeze();
  PlayPose("death");
  if (eng::AudioSource* voice = myAudio.Get()) voice->Stop();
  PlayOver(deathSound);
  eng::SetActive(shadow, false);
  // The puff stays where the player died while the body hops and drops away.
  if (const eng::SceneObject* puff = deathPuff.Get()) {
    eng::Engine::Current().Instantiate(puff, GetTransform().Position() + kDeathPuffAt);
  }
  DoJump(kDeathJumpBlend);
  // Both tweens work from the height at death, not from the top of the hop. From y = 10 the body
  // rises to 13 in 0.2 seconds and then drops to -30 within one more second.
  const float y = GetTransform().Position().y;
  eng::Tween::MoveY(&Object(), y + kDeathHop, kDeathHopSeconds)
      .SetEase(eng::Ease::OutSine)
      .OnComplete(this, [this] {
        if (eng::Animator* a = anim.Get()) a->CrossFade("falling", kDeathFallBlend, 0, 0);
      });
  // The delay equals the length of the hop, so that the two tweens don't drive y at the same time;
  // change them together.
  eng::Tween::MoveY(&Object(), y - kDeathDrop, kDeathDropSeconds).SetEase(eng::Ease::InSine).SetDelay(kDeathHopSeconds);
}

void PlayerController::PlayLandingDust() {
  // One dust object is made at the first landing and reused afterwards. If it no longer exists,
  // the handle gives null and a new one is made from the template.
  eng::SceneObject* dust = landingDust_.handle.Get();
  if (dust == nullptr) {
    const eng::SceneObject* source = landingDust.Get();
    if (source == nullptr) return;
    dust = eng::Instantiate(source);
    landingDust_.handle = eng::ObjectRef(dust);
  }
  // Switched off and on again, so that a landing while the last dust still shows replays it.
  dust->SetActive(false);
  dust->GetTransform().SetPosition(GetTransform().Position());
  dust->SetActive(true);
}

void PlayerController::ExitLevel(float xPos) {
  // Leaving uses the dead status too, though without the death pose, sound or puff, so code that
  // tests for dead also catches a player on the way out.
  status = PlayerStatus::dead;
  Freeze();
  DoJump(kDeathJumpBlend);
  const float y = GetTransform().Position().y;
  eng::Tween::MoveX(&Object(), xPos, kExitSlideSeconds).SetEase(eng::Ease::OutSine);
  // This tween needs no delay because the slide moves x and this moves y, so both can run
  // together.
  eng::Tween::MoveY(&Object(), y + kExitRise, kExitRiseSeconds);
}

// Milder than Freeze: the collider, the framework core and the status are left as they are, and
// the player goes to a resting pose.
void PlayerController::DisablePlayer() {
  if (eng::BodyController* b = bodyControllerScript.Get()) b->SetEnabled(false);
  if (eng::WalkAbility* w = horizMoveScript.Get()) w->SetEnabled(false);
  WalkShakeStop();
  if (eng::Animator* a = anim.Get()) a->CrossFade(leaning ? "leaning" : "idle", leaning ? kLeanBlend : kIdleFromFallBlend);
}

void PlayerController::SetCaged(bool caged) { status = caged ? PlayerStatus::transporting : PlayerStatus::active; }

void PlayerController::ReEnableMoveScript() {
  if (eng::WalkAbility* w = horizMoveScript.Get()) w->SetEnabled(true);
}

void PlayerController::ReturningFromBonusRoom() {
  ignoreHits = true;
  Invoke(kEndIgnoreHits, kStatusDelaySeconds);
}

void PlayerController::EndIgnoreHits() { ignoreHits = false; }

// The normal fur returns kStatusDelaySeconds after this call, not at once.
void PlayerController::TurnOffDamageFlicker() { Invoke(kShowNormalFur, kStatusDelaySeconds); }

void PlayerController::ShowNormalFur() { ShowFur(false); }

void PlayerController::EndApeSquishedStatus() {
  // The check keeps a late call from reviving a dead player or cutting short another status.
  // SetStatusToActive and BackToActive have no such check and overwrite any status.
  if (status == PlayerStatus::squishingApe) status = PlayerStatus::active;
}

void PlayerController::SetStatusToActive() { status = PlayerStatus::active; }

void PlayerController::BackToActive() { status = PlayerStatus::active; }

void PlayerController::AdjustPlayer(float y) {
  eng::Transform& t = GetTransform();
  const eng::Vector3 p = t.Position();
  t.SetPosition({p.x, y, p.z});
}

// The pose is released before the object is switched off, so the next time it is enabled it starts
// with normal fur, an active status and no death pose.
void PlayerController::ResetFur() {
  ShowFur(false);
  status = PlayerStatus::active;
  PlayPose("none");
  Object().SetActive(false);
}

void PlayerController::ShowFur(bool red) {
  for (const eng::ObjectRef& tuft : furTufts) eng::SetActive(tuft, !red);
  for (const eng::ObjectRef& tuft : redFurTufts) eng::SetActive(tuft, red);
}

void PlayerController::FlipFur() {
  // The first red tuft stands for the whole set. If there is none, the result is the normal fur.
  const eng::SceneObject* firstRed = redFurTufts.empty() ? nullptr : redFurTufts[0].Get();
  ShowFur(firstRed != nullptr && !firstRed->ActiveSelf());
}

// ---- outfit ----------------------------------------------------------------------------------

void PlayerController::ShowOutfit() {
  // The lists must follow the order of OutfitFigure's members: tops, middles, bottoms, tinted. The
  // first three share one type, so a swap would still compile. The returned colour isn't needed
  // here.
  DressFigure({&hatObject, &mouthObject, &accessoryObject, &coloredOutfits}, Read(keys::kOutfit));
}

}  // namespace fk
