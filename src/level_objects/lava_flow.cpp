/*
 * Drives a spout by physics steps, with game-time deadlines deciding when a gush starts and ends.
 * RestartLavaFlow, run on enable, hides the column and books BeginFlow; StepIdle then rumbles and
 * starts a gush, and StepFlowing feeds body pieces in from the mouth until time runs out. A
 * finished gush goes straight back to idle, where StepIdle lets the leftover pieces fall out. The
 * splashing flag is shared: the falling head starts the Splash routine, and the tail's arrival at
 * the end stops it. Editor mode parks the state machine while the panel methods change the
 * settings.
 */
#include "level_objects/lava_flow.h"

#include <algorithm>
#include <cmath>

#include "common/object_names.h"
#include "platform/core/random.h"
#include "platform/tween/component_tweens.h"

namespace fk {

namespace {

constexpr float kFallPerStep = 0.5f;
// Has to equal kFallPerStep times kStepsPerPiece, 0.5 x 4 = 2. Changing one alone would set the
// tail at a different gap from the one between body pieces.
constexpr float kPieceSpacing = 2;   // body pieces are shown every kStepsPerPiece flowing steps
constexpr int kStepsPerPiece = 4;
constexpr float kRumbleLead = 1;     // seconds of rumble before a gush
constexpr float kSpoutFade = 0.1f;   // cross-fades of the spout animator
constexpr float kHearingRange = 25, kVolumeFalloff = 2.5f;
constexpr float kRumbleCap = 0.25f, kGushCap = 0.5f;
constexpr float kRumbleFadeSeconds = 0.5f, kGushFadeSeconds = 0.75f;
// The splash starts one unit above the column's end; pieces vanish at a half unit above it.
constexpr float kSplashAbove = 2, kHideAbove = 1;
constexpr float kSplashWaitLow = 0.4f, kSplashWaitHigh = 0.5f;
// Editor limits.
constexpr int kLengthStep = 2, kMinLengthToShrink = 8;
constexpr float kDelayStep = 0.1f, kTimeStep = 0.5f, kMinTime = 0.5f;

const eng::Name kBeginFlow("BeginFlow");

}  // namespace

void LavaFlow::Describe(eng::ClassBuilder<LavaFlow>& c) {
  c.Field("timeBetweenFlows", &LavaFlow::timeBetweenFlows)
      .Field("flowDuration", &LavaFlow::flowDuration)
      .Field("flowLength", &LavaFlow::flowLength)
      .Field("flowDelay", &LavaFlow::flowDelay)
      .Field("spoutAnim", &LavaFlow::spoutAnim)
      .Field("lavaHead", &LavaFlow::lavaHead)
      .Field("lavaBody", &LavaFlow::lavaBody)
      .Field("lavaTail", &LavaFlow::lavaTail)
      .Field("splashGroup", &LavaFlow::splashGroup)
      .Field("splashObject", &LavaFlow::splashObject)
      .Field("splashAnim", &LavaFlow::splashAnim)
      .Field("myAudio", &LavaFlow::myAudio)
      .Field("rumbleAudio", &LavaFlow::rumbleAudio)
      .Field("spoutRotation", &LavaFlow::spoutRotation)
      .Field("horizontalOffset", &LavaFlow::horizontalOffset)
      .Field("editorMode", &LavaFlow::editorMode)
      .Method("RestartLavaFlow", &LavaFlow::RestartLavaFlow)
      .Method("BeginFlow", &LavaFlow::BeginFlow)
      .Method("EditorEndFlow", &LavaFlow::EditorEndFlow)
      .Method("TurnOnSplash", &LavaFlow::TurnOnSplash)
      .Method("IncreaseFlowLength", &LavaFlow::IncreaseFlowLength)
      .Method("DecreaseFlowLength", &LavaFlow::DecreaseFlowLength)
      .Method("IncreaseInitialDelay", &LavaFlow::IncreaseInitialDelay)
      .Method("DecreaseInitialDelay", &LavaFlow::DecreaseInitialDelay)
      .Method("IncreaseFlowDuration", &LavaFlow::IncreaseFlowDuration)
      .Method("DecreaseFlowDuration", &LavaFlow::DecreaseFlowDuration)
      .Method("IncreaseTimeBetween", &LavaFlow::IncreaseTimeBetween)
      .Method("DecreaseTimeBetween", &LavaFlow::DecreaseTimeBetween)
      .Method("RotateClockwise", &LavaFlow::RotateClockwise)
      .Method("PauseAudio", &LavaFlow::PauseAudio)
      .Method("UnpauseAudio", &LavaFlow::UnpauseAudio);
}

// The cap is reached well inside the hearing range. At distance 24 the ramp gives 0.4, so a gush
// plays at 0.4 and a rumble at its cap of 0.25; the gush reaches 0.5 at 23.75 and gets no louder
// closer in.
float LavaFlow::VolumeForDistance(float distance, float cap) {
  return std::clamp((kHearingRange - distance) / kVolumeFalloff, 0.0f, cap);
}

// ---- creation and restart -------------------------------------------------------------------------

void LavaFlow::OnCreate() { SetUp(); }

void LavaFlow::SetUp() {
  // An edited spout leaves here without moving its splash group or looking for the player.
  if (editorMode) {
    state = FlowState::editor;
    return;
  }
  if (eng::SceneObject* splash = splashGroup.Get()) splash->GetTransform().SetLocalPosition({0, -static_cast<float>(flowLength), 0});
  FindPlayer();
}

void LavaFlow::OnEnable() { RestartLavaFlow(); }

// Brings the spout to a known start whatever a deactivation interrupted: pieces hidden, splash
// group at the column's end, one pending BeginFlow at most.
void LavaFlow::RestartLavaFlow() {
  for (const auto& piece : lavaBody) eng::SetActive(piece, false);
  eng::SetActive(lavaHead, false);
  eng::SetActive(lavaTail, false);
  // A splash routine stopped by a deactivation never cleared its flag; without this the
  // restarted column would never splash again.
  splashing = false;
  if (eng::SceneObject* splash = splashGroup.Get()) splash->GetTransform().SetLocalPosition({0, -static_cast<float>(flowLength), 0});
  if (!player) FindPlayer();
  // A restart starts over: a begin still pending from an earlier enable would cut the delay short.
  CancelInvoke(kBeginFlow);
  if (editorMode) {
    state = FlowState::editor;
    EditorEndFlow();
  } else {
    state = FlowState::delay;
    Invoke(kBeginFlow, flowDelay);
  }
}

void LavaFlow::BeginFlow() {
  state = FlowState::idle;
  // The first gush waits for flowDelay and then a full timeBetweenFlows: with 1 and 2 it comes
  // about 3 seconds after the enable.
  nextFlow = eng::Time::time() + timeBetweenFlows;
}

void LavaFlow::EditorEndFlow() {
  state = FlowState::editor;
  // Kept set so that a later enable, through RestartLavaFlow, comes back to the editor state and
  // books no gush.
  editorMode = true;
  CrossFadeSpout("lavaSpoutGushIdle");
  eng::SetActive(lavaHead, false);
  eng::SetActive(lavaTail, false);
  for (const auto& piece : lavaBody) eng::SetActive(piece, false);
  flowTimeRemaining = 0;
  splashing = false;
}

void LavaFlow::TurnOnSplash() { eng::SetActive(splashObject, true); }

// ---- every physics step -------------------------------------------------------------------------

void LavaFlow::OnPhysicsStep() {
  const float now = eng::Time::time();
  switch (state) {
    case FlowState::idle: StepIdle(now); break;
    case FlowState::startFlow:
      flowTimeRemaining = now + flowDuration;
      state = FlowState::flowing;
      break;
    case FlowState::flowing: StepFlowing(now); break;
    // In the delay and editor states a step does nothing; BeginFlow or a restart has to move the
    // spout on.
    default: break;
  }
}

void LavaFlow::StepIdle(float now) {
  // spoutRumbling makes this happen once per gush. A timeBetweenFlows below the lead shortens the
  // rumble: at 0.5 it starts on the first idle step and lasts half a second.
  if (!spoutRumbling && nextFlow - now <= kRumbleLead) {
    spoutRumbling = true;
    CrossFadeSpout("lavaSpoutShake");
    if (player) {
      playerDistance = DistanceToPlayer();
      if (eng::AudioSource* rumble = rumbleAudio.Get()) rumble->volume = VolumeForDistance(playerDistance, kRumbleCap);
    }
    if (eng::AudioSource* rumble = rumbleAudio.Get()) rumble->Play();
  }
  if (now >= nextFlow) {
    if (player) {
      // Measured here for the whole gush: StepFlowing sets the volume from this stored distance
      // and doesn't measure again.
      playerDistance = DistanceToPlayer();
      if (eng::AudioSource* gush = myAudio.Get()) gush->volume = VolumeForDistance(playerDistance, kGushCap);
    }
    if (eng::AudioSource* rumble = rumbleAudio.Get()) eng::tween::Volume(rumble, 0, kRumbleFadeSeconds);
    if (eng::AudioSource* gush = myAudio.Get()) gush->Play();
    CrossFadeSpout("lavaSpoutGushStart");
    spoutRumbling = false;
    if (eng::SceneObject* head = lavaHead.Get()) {
      head->SetActive(true);
      head->GetTransform().SetLocalPosition({0, 0, 0});
    }
    // Starting at -1 puts the first body piece on the fifth flowing step. The head is then at -2.5
    // and the new piece at -0.5, which is the 2-unit spacing; starting at 0 would leave a gap of
    // 1.5.
    nextLavaSegment = -1;
    currentLavaSegment = -1;
    state = FlowState::startFlow;
    return;
  }
  // The pieces left from the last gush fall on to the end.
  Fall(lavaHead.Get());
  for (const auto& piece : lavaBody) Fall(piece.Get());
  // The tail is the last piece of the column, so its arrival ends the splash. Fall returns true
  // only on the step that hides it.
  if (Fall(lavaTail.Get())) splashing = false;
}

void LavaFlow::StepFlowing(float now) {
  if (now >= flowTimeRemaining) {
    if (eng::AudioSource* gush = myAudio.Get()) {
      // Long columns keep sounding while their last pieces fall: whole seconds, 0 or 1.
      const int fadeDelay = std::clamp((flowLength - 11) / 10, 0, 1);
      eng::tween::Volume(gush, 0, kGushFadeSeconds).SetDelay(static_cast<float>(fadeDelay));
    }
    if (eng::SceneObject* tail = lavaTail.Get()) {
      eng::Vector3 at{0, 0, 0};  // a gush too short for a body piece ends with the tail at the mouth
      if (currentLavaSegment >= 0 && static_cast<size_t>(currentLavaSegment) < lavaBody.size()) {
        if (eng::SceneObject* last = lavaBody[static_cast<size_t>(currentLavaSegment)].Get()) {
          // Placed one spacing above the newest body piece, even if that is over the mouth: a
          // piece at -0.5 puts the tail at 1.5. Both then fall at the same pace, so the gap holds.
          at = last->GetTransform().LocalPosition() + eng::Vector3(0, kPieceSpacing, 0);
        }
      }
      tail->SetActive(true);
      tail->GetTransform().SetLocalPosition(at);
    }
    nextFlow = now + timeBetweenFlows;
    state = FlowState::idle;
    CrossFadeSpout("lavaSpoutGushEnd");
    return;
  }
  if (player) {
    if (eng::AudioSource* gush = myAudio.Get()) gush->volume = VolumeForDistance(playerDistance, kGushCap);
  }
  nextLavaSegment += 1;
  if (nextLavaSegment >= kStepsPerPiece) {
    nextLavaSegment = 0;
    // The ring reuses its oldest piece after 27 x 4 = 108 steps, when that piece has fallen 54
    // units. In a longer column it would jump back to the mouth before reaching the end.
    currentLavaSegment = (currentLavaSegment + 1) % kBodyPieces;
    // A lavaBody with fewer than kBodyPieces entries is allowed; the missing slots still take
    // their turn and leave gaps in the column.
    if (static_cast<size_t>(currentLavaSegment) < lavaBody.size()) {
      if (eng::SceneObject* piece = lavaBody[static_cast<size_t>(currentLavaSegment)].Get()) {
        piece->SetActive(true);
        piece->GetTransform().SetLocalPosition({0, 0, 0});
      }
    }
  }
  // The head is moved here and not by Fall because it also triggers the splash. With length 10 the
  // splash starts at -8 and the head vanishes at -9. An already running splash is not started
  // twice.
  if (eng::SceneObject* head = lavaHead.Get(); head && head->ActiveSelf()) {
    eng::Transform& t = head->GetTransform();
    eng::Vector3 p = t.LocalPosition();
    p.y -= kFallPerStep;
    t.SetLocalPosition(p);
    const float end = -static_cast<float>(flowLength);
    if (p.y <= end + kSplashAbove && !splashing) StartRoutine(Splash());
    if (p.y <= end + kHideAbove) head->SetActive(false);
  }
  for (const auto& piece : lavaBody) Fall(piece.Get());
}

// Null and hidden pieces are skipped, so callers can pass the whole ring without checking which
// pieces are in use.
bool LavaFlow::Fall(eng::SceneObject* piece) {
  if (piece == nullptr || !piece->ActiveSelf()) return false;
  eng::Transform& t = piece->GetTransform();
  eng::Vector3 p = t.LocalPosition();
  p.y -= kFallPerStep;
  t.SetLocalPosition(p);
  if (p.y > -static_cast<float>(flowLength) + kHideAbove) return false;
  piece->SetActive(false);
  return true;
}

eng::Routine LavaFlow::Splash() {
  splashing = true;
  eng::SetActive(splashObject, true);
  // The flag is looked at only after a wait, so the splash object stays visible for up to half a
  // second once splashing is cleared.
  while (splashing) {
    // Start time 0 replays the animation from its beginning on each pass; the random wait keeps
    // the repeats uneven.
    if (eng::Animator* anim = splashAnim.Get()) anim->Play("WaterFX1", 0, 0.0f);
    co_await eng::WaitSeconds{eng::Random::Range(kSplashWaitLow, kSplashWaitHigh)};
  }
  eng::SetActive(splashObject, false);
}

// ---- editor panel -------------------------------------------------------------------------------

int LavaFlow::IncreaseFlowLength() {
  flowLength += kLengthStep;
  if (eng::SceneObject* splash = splashGroup.Get()) {
    eng::Vector3 p = splash->GetTransform().LocalPosition();
    // Shifted by the same amount as the length, so the splash stays at the column's end without a
    // restart.
    splash->GetTransform().SetLocalPosition({p.x, p.y - kLengthStep, p.z});
  }
  return flowLength;
}

int LavaFlow::DecreaseFlowLength() {
  // Tested before the subtraction, so 8 still shrinks to 6, and 6 is left alone.
  if (flowLength >= kMinLengthToShrink) {
    flowLength -= kLengthStep;
    if (eng::SceneObject* splash = splashGroup.Get()) {
      eng::Vector3 p = splash->GetTransform().LocalPosition();
      splash->GetTransform().SetLocalPosition({p.x, p.y + kLengthStep, p.z});
    }
  }
  return flowLength;
}

float LavaFlow::IncreaseInitialDelay() { return flowDelay += kDelayStep; }

float LavaFlow::DecreaseInitialDelay() {
  flowDelay -= kDelayStep;
  // Stops at zero, also when repeated 0.1 steps leave a tiny negative remainder.
  if (flowDelay <= 0) flowDelay = 0;
  return flowDelay;
}

float LavaFlow::IncreaseFlowDuration() { return flowDuration += kTimeStep; }

float LavaFlow::DecreaseFlowDuration() {
  // Lands on the minimum and not below it: 0.8 becomes 0.5. A scene value already under 0.5 is
  // returned unchanged, not raised.
  if (flowDuration > kMinTime) flowDuration = std::max(kMinTime, flowDuration - kTimeStep);
  return flowDuration;
}

float LavaFlow::IncreaseTimeBetween() { return timeBetweenFlows += kTimeStep; }

float LavaFlow::DecreaseTimeBetween() {
  if (timeBetweenFlows > kMinTime) timeBetweenFlows = std::max(kMinTime, timeBetweenFlows - kTimeStep);
  return timeBetweenFlows;
}

namespace {

// The mouth's offset child for each quarter turn.
struct QuarterTurn {
  int degrees;
  eng::Vector3 offset;
};
// Listed in the order clockwise turns reach them from 0. An angle needs an entry here for
// SetRotation to move the offset child.
constexpr QuarterTurn kQuarterTurns[] = {{0, {0, 0, 0}}, {270, {-1, -1, 0}}, {180, {0, -2, 0}}, {90, {1, -1, 0}}};

}  // namespace

void LavaFlow::RotateClockwise() {
  // An angle off the quarter turns keeps its remainder and is neither wrapped nor given an offset:
  // 45 becomes -45, then -135.
  if (spoutRotation % 90 != 0) {
    spoutRotation -= 90;
    GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(spoutRotation)});
    return;
  }
  SetRotation(spoutRotation - 90);
}

void LavaFlow::SetRotation(int degrees) {
  // The remainder keeps the sign of its operand in C++, so 360 is added before the second one: -90
  // becomes 270, while 450 becomes 90.
  const int turn = ((degrees % 360) + 360) % 360;
  spoutRotation = turn;
  for (const QuarterTurn& q : kQuarterTurns) {
    if (q.degrees != turn) continue;
    if (eng::SceneObject* offset = horizontalOffset.Get()) offset->GetTransform().SetLocalPosition(q.offset);
  }
  GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(spoutRotation)});
}

// ---- audio --------------------------------------------------------------------------------------

void LavaFlow::PauseAudio() {
  if (eng::AudioSource* a = myAudio.Get()) a->Pause();
  if (eng::AudioSource* a = rumbleAudio.Get()) a->Pause();
}

void LavaFlow::UnpauseAudio() {
  if (eng::AudioSource* a = myAudio.Get()) a->UnPause();
  if (eng::AudioSource* a = rumbleAudio.Get()) a->UnPause();
}

// ---- helpers ------------------------------------------------------------------------------------

void LavaFlow::FindPlayer() { player = eng::Find(names::kPlayer); }

float LavaFlow::DistanceToPlayer() const {
  const eng::SceneObject* p = player.Get();
  // With the player gone the last measured distance is returned, so the volume doesn't jump.
  if (p == nullptr) return playerDistance;
  const eng::Vector3 a = p->GetTransform().Position();
  const eng::Vector3 b = GetTransform().Position();
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

void LavaFlow::CrossFadeSpout(const char* stateName) {
  if (eng::Animator* anim = spoutAnim.Get()) anim->CrossFade(stateName, kSpoutFade);
}

}  // namespace fk
