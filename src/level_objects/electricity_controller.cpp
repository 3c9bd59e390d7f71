/*
 * Switches a barrier beam, keeps the path graph in step with it and fits the beam to the electrode
 * distance. Two states matter: electricityIsOn is the logical one, and the active flag of
 * electricityScaler is what is seen. Switching on sets the first at once, plays sparks and shows
 * the beam half a second later; switching off changes both together. Toggles come from outside
 * calls, the period checked in OnFrame or the AutoToggle routine, and Gate passes the result to
 * the level manager or the editor's gate. The editor methods work on startOn and the beam, and
 * leave electricityIsOn and the graph alone.
 */
#include "level_objects/electricity_controller.h"

#include <array>
#include <cmath>

#include "common/object_names.h"
#include "level_objects/lava_flow.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "play/level_manager.h"

namespace fk {

namespace {

constexpr float kSwitchOnSeconds = 0.5f;  // sparks play before the beam shows
constexpr float kInitialGatingSeconds = 0.5f;
constexpr float kAutoToggleTimer = 99;  // a first link x above this is a timer in ms
constexpr float kMillis = 0.001f;
constexpr float kBarrierVolume = 0.5f;
constexpr float kOffEmitterGrey = 0.45f;
constexpr float kGlowScaleLow = 0.425f, kGlowScaleHigh = 0.575f;
constexpr float kBossGreyLow = 0.75f, kBossGreyHigh = 0.95f;
constexpr float kElectrodeStep = 2, kElectrodeMin = 5, kElectrodeMax = 41;

struct LengthRow {
  float length;
  int segments;
  float scale;
};
// The scale drops wherever a segment is added, because more segments share the length: 16 uses 2
// at 0.63, 18 uses 3 at 0.474.
constexpr std::array<LengthRow, 19> kLengths{{{4, 1, 0.25f},   {6, 1, 0.42f},   {8, 2, 0.295f},  {10, 2, 0.375f},
                                              {12, 2, 0.458f}, {14, 2, 0.55f},  {16, 2, 0.63f},  {18, 3, 0.474f},
                                              {20, 3, 0.53f},  {22, 4, 0.438f}, {24, 4, 0.48f},  {26, 4, 0.52f},
                                              {28, 4, 0.565f}, {30, 4, 0.607f}, {32, 5, 0.518f}, {34, 5, 0.553f},
                                              {36, 5, 0.584f}, {38, 5, 0.62f},  {40, 5, 0.651f}}};

// These must match the method names registered in Describe, since the delayed calls are made by
// name.
const eng::Name kInitializeElectricity("InitializeElectricity");
const eng::Name kShowElectricityNow("ShowElectricityNow");
const eng::Name kElectricityOn("ElectricityOn");

}  // namespace

void ElectricityController::Describe(eng::ClassBuilder<ElectricityController>& c) {
  c.Field("electricity", &ElectricityController::electricity)
      .Field("electricityScaler", &ElectricityController::electricityScaler)
      .Field("electricityCollider", &ElectricityController::electricityCollider)
      .Field("rightElectrode", &ElectricityController::rightElectrode)
      .Field("startOn", &ElectricityController::startOn)
      .Field("electTranspMatches", &ElectricityController::electTranspMatches)
      .Field("levelManager", &ElectricityController::levelManager)
      .Field("spark1", &ElectricityController::spark1)
      .Field("spark2", &ElectricityController::spark2)
      .Field("selfToggle", &ElectricityController::selfToggle)
      .Field("bonusRoom", &ElectricityController::bonusRoom)
      .Field("bossLevel", &ElectricityController::bossLevel)
      .Field("glow", &ElectricityController::glow)
      .Field("emitters", &ElectricityController::emitters)
      .Field("myAudio", &ElectricityController::myAudio)
      .Field("barrierSound", &ElectricityController::barrierSound)
      .Method("ToggleElectricity", &ElectricityController::ToggleElectricity)
      .Method("SetUpAutoToggle", &ElectricityController::SetUpAutoToggle)
      .Method("InitializeElectricity", &ElectricityController::InitializeElectricity)
      .Method("ShowElectricityNow", &ElectricityController::ShowElectricityNow)
      .Method("UpdateElectricityStartState", &ElectricityController::UpdateElectricityStartState)
      .Method("ElectricityOn", &ElectricityController::ElectricityOn)
      .Method("SetElectricityState", &ElectricityController::SetElectricityState)
      .Method("GrowElectricity", &ElectricityController::GrowElectricity)
      .Method("ShrinkElectricity", &ElectricityController::ShrinkElectricity)
      .Method("SetRightElectrode", &ElectricityController::SetRightElectrode)
      .Method("UpdateElectricity", &ElectricityController::UpdateElectricity)
      .Method("EnableColliders", &ElectricityController::EnableColliders)
      .Method("DisableColliders", &ElectricityController::DisableColliders);
}

ElectricityController::LengthLook ElectricityController::LookForLength(float length) {
  for (const LengthRow& row : kLengths) {
    // Exact comparison works because lengths come from whole-number electrode positions, which a
    // float holds exactly. A length between rows, such as 15, falls through to all five segments
    // and a scale of -1, which means leave the scale alone.
    if (row.length == length) return {row.segments, row.scale};
  }
  return {kSegments, -1};
}

// ---- creation -----------------------------------------------------------------------------------

void ElectricityController::OnCreate() {
  if (bonusRoom) {
    // No set-up and no gating in a bonus room, but a beam that starts shown is on.
    electricityIsOn = BeamActive();
    return;
  }
  // The empty check must come first, as it guards the index. An entry (2000, 1500, 1000) is a
  // timer, while one starting with node id 12 is a link.
  const bool timer = !electTranspMatches.empty() && electTranspMatches[0].x > kAutoToggleTimer;
  if (!levelManager) {
    levelEditor = eng::Find(names::kLevelEditor);
    // Without a level manager this replaces the scene's own bossLevel value, so here a timed
    // barrier gets the flickering emitters.
    bossLevel = timer;
    // Two empty references keep left and right in place; one whose child is not found stays empty
    // and is skipped when colouring.
    emitters.assign(2, {});
    if (eng::SceneObject* left = Object().FindChild("electricityEmitterLeft")) emitters[0] = left->GetComponent<eng::SpriteRenderer>();
    if (eng::SceneObject* right = Object().FindChild("electricityEmitterRight")) emitters[1] = right->GetComponent<eng::SpriteRenderer>();
  } else {
    // The beam state is read when the delayed call runs, not now.
    Invoke(kInitializeElectricity, kInitialGatingSeconds);
  }
  // The starting state follows the beam object as the scene left it, not startOn.
  electricityIsOn = BeamActive();
  if (eng::SceneObject* g = glow.Get()) glowScale = g->GetTransform().LocalScale();
  // The first self-toggle comes one whole period after creation.
  nextSelfToggle_ = eng::Time::time() + selfToggle;
}

void ElectricityController::InitializeElectricity() {
  if (electTranspMatches.empty()) return;
  const float first = electTranspMatches[0].x;
  // A negative x opts out of initial gating, and a timer entry holds no node ids to gate.
  if (first < 0 || first > kAutoToggleTimer) return;
  // The flag is the inverse of the beam: a visible beam passes false, which cuts the links.
  if (LevelManager* lm = levelManager.Get()) lm->UpdateTransporterConnection(electTranspMatches, !BeamActive());
}

// ---- every frame and physics step ------------------------------------------------------------------

void ElectricityController::OnFrame() {
  if (selfToggle == 0 || bonusRoom) return;
  const float now = eng::Time::time();
  if (now < nextSelfToggle_) return;
  // Counted from this frame, not from the missed due time, so a slow frame causes no burst of
  // catch-up toggles. With a period of 2, a toggle due at 10 but run at 10.1 is followed by one at
  // 12.1.
  nextSelfToggle_ = now + selfToggle;
  ToggleElectricity();
}

void ElectricityController::OnPhysicsStep() {
  if (eng::SceneObject* g = glow.Get()) {
    const eng::Vector3 s = g->GetTransform().LocalScale();
    // Only the width flickers; y and z are written back as read.
    g->GetTransform().SetLocalScale({eng::Random::Range(kGlowScaleLow, kGlowScaleHigh), s.y, s.z});
  }
  // Limited to an active beam, so the dim grey that AutoToggle sets for the off phase is not
  // overwritten.
  if (bossLevel && electricityIsOn) {
    glowColor = eng::Random::Range(kBossGreyLow, kBossGreyHigh);
    SetEmitterColour(glowColor);
  }
}

// ---- switching ----------------------------------------------------------------------------------

void ElectricityController::ToggleElectricity() {
  bool connectionOn;
  if (electricityIsOn) {
    // Clearing the flag also disarms a ShowElectricityNow call that is still pending.
    electricityIsOn = false;
    eng::SetActive(electricityScaler, false);
    connectionOn = true;
  } else {
    startOn = true;
    electricityIsOn = true;
    ShowSparks(true, true);
    PlaySwitchOnSound();
    Invoke(kShowElectricityNow, kSwitchOnSeconds);
    connectionOn = false;  // cut at once, before the beam shows
  }
  // A timed barrier must not reach Gate, because its first entry is a timetable and would be taken
  // for node ids.
  if (!bonusRoom && !autoTrigger) Gate(connectionOn);
}

void ElectricityController::ShowElectricityNow() {
  // The barrier may have been switched off during the spark delay; without this test the beam
  // would appear on a barrier that is off.
  if (!electricityIsOn) return;
  eng::SetActive(electricityScaler, true);
  ShowSparks(false, false);
}

void ElectricityController::Gate(bool connectionOn) {
  // The level manager takes precedence, and the editor's gate is asked only without one. With
  // neither, the toggle still happens but no links change.
  if (LevelManager* lm = levelManager.Get()) {
    lm->UpdateTransporterConnection(electTranspMatches, connectionOn);
  } else if (eng::SceneObject* editor = levelEditor.Get()) {
    if (TransporterGate* gate = editor->GetComponent<TransporterGate>()) {
      gate->UpdateTransporterConnection(electTranspMatches, connectionOn);
    }
  }
}

void ElectricityController::PlaySwitchOnSound() {
  eng::AudioSource* audio = myAudio.Get();
  if (audio == nullptr || !barrierSound) return;
  // As loud as a lava spout's gush at the same distance: a far barrier is not heard.
  const LevelManager* lm = levelManager.Get();
  const eng::SceneObject* player = lm != nullptr ? lm->player.Get() : nullptr;
  // Used as it is when there is no level manager or player to measure from.
  float scale = kBarrierVolume;
  if (player != nullptr) {
    const eng::Vector3 a = player->GetTransform().Position(), b = GetTransform().Position();
    // Distance is taken in the x-y plane, so depth does not matter: 3 across and 4 up count as 5.
    scale = LavaFlow::VolumeForDistance(std::hypot(a.x - b.x, a.y - b.y), kBarrierVolume);
  }
  if (scale > 0) audio->PlayOneShot(barrierSound, scale);
}

void ElectricityController::SetUpAutoToggle() {
  if (electTranspMatches.empty() || electTranspMatches[0].x <= kAutoToggleTimer) return;
  // A second routine would toggle against the first and upset the timetable.
  if (autoToggle_.IsRunning()) return;
  const eng::Vector3 timer = electTranspMatches[0];
  // An entry (2000, 1500, 1000) becomes a 2 s delay, 1.5 s on and 1 s off.
  autoToggle_ = StartRoutine(AutoToggle(timer.x * kMillis, timer.y * kMillis, timer.z * kMillis));
}

eng::Routine ElectricityController::AutoToggle(float delay, float onTime, float offTime) {
  // From here on ToggleElectricity leaves the path graph alone.
  autoTrigger = true;
  co_await eng::WaitSeconds{delay};
  while (Object().ActiveInHierarchy()) {
    // The state is read afresh on each round. A barrier that begins switched on waits the delay
    // plus onTime before its first toggle, 3.5 s for 2 s and 1.5 s.
    if (electricityIsOn) {
      co_await eng::WaitSeconds{onTime};
    } else {
      SetEmitterColour(kOffEmitterGrey);
      co_await eng::WaitSeconds{offTime};
    }
    ToggleElectricity();
  }
}

// ---- editor -------------------------------------------------------------------------------------

void ElectricityController::UpdateElectricityStartState() {
  const eng::Vector3 p = GetTransform().Position();
  eng::Log::Info("update at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
  if (startOn) {
    startOn = false;
    eng::SetActive(electricityScaler, false);
    ShowSparks(false, false);
  } else {
    startOn = true;
    ShowSparks(true, true);
    // ElectricityOn is used because ShowElectricityNow does nothing while electricityIsOn is
    // false, and this path does not set it.
    Invoke(kElectricityOn, kSwitchOnSeconds);
  }
}

void ElectricityController::ElectricityOn() {
  startOn = true;
  eng::SetActive(electricityScaler, true);
}

void ElectricityController::SetElectricityState(std::string isOn) {
  // The match is exact: "true" or "1" switches the beam off.
  startOn = isOn == "True";
  eng::SetActive(electricityScaler, startOn);
}

void ElectricityController::GrowElectricity() {
  eng::SceneObject* electrode = rightElectrode.Get();
  // The limit is tested before the step, so 39 still moves to 41 and 41 stays. Steps of 2 keep an
  // odd x odd, and so the length even, as the table needs.
  if (electrode == nullptr || electrode->GetTransform().LocalPosition().x >= kElectrodeMax) return;
  eng::Vector3 p = electrode->GetTransform().LocalPosition();
  electrode->GetTransform().SetLocalPosition({p.x + kElectrodeStep, p.y, p.z});
  UpdateElectricity();
}

void ElectricityController::ShrinkElectricity() {
  eng::SceneObject* electrode = rightElectrode.Get();
  // The lowest step is from 7 to 5, which gives length 4, the first row of the table.
  if (electrode == nullptr || electrode->GetTransform().LocalPosition().x <= kElectrodeMin) return;
  eng::Vector3 p = electrode->GetTransform().LocalPosition();
  electrode->GetTransform().SetLocalPosition({p.x - kElectrodeStep, p.y, p.z});
  UpdateElectricity();
}

// Takes the position without a range check and zeroes y and z. For 21 the length is 20, shown with
// 3 segments at scale 0.53.
void ElectricityController::SetRightElectrode(int newPos) {
  if (eng::SceneObject* electrode = rightElectrode.Get()) {
    electrode->GetTransform().SetLocalPosition({static_cast<float>(newPos), 0, 0});
  }
  UpdateElectricity();
}

void ElectricityController::UpdateElectricity() {
  // With no electrode to measure from, all segments stay shown.
  for (const auto& segment : electricity) eng::SetActive(segment, true);
  eng::SceneObject* electrode = rightElectrode.Get();
  if (electrode == nullptr) return;
  // Length is the electrode's local x less 1, so 41 gives 40.
  const LengthLook look = LookForLength(electrode->GetTransform().LocalPosition().x - 1);
  for (size_t i = 0; i < electricity.size(); ++i) eng::SetActive(electricity[i], static_cast<int>(i) < look.segments);
  if (look.scale >= 0) {
    if (eng::SceneObject* beam = electricityScaler.Get()) beam->GetTransform().SetLocalScale({look.scale, 1, 1});
  }
}

// Touches the collider alone; the beam, electricityIsOn and the path graph keep their state.
void ElectricityController::EnableColliders() {
  if (eng::Collider* c = electricityCollider.Get()) c->SetEnabled(true);
}

void ElectricityController::DisableColliders() {
  if (eng::Collider* c = electricityCollider.Get()) c->SetEnabled(false);
}

// ---- helpers ------------------------------------------------------------------------------------

bool ElectricityController::BeamActive() const {
  const eng::SceneObject* beam = electricityScaler.Get();
  // Looks at the beam's own flag, so an inactive parent does not make it count as off.
  return beam != nullptr && beam->ActiveSelf();
}

void ElectricityController::ShowSparks(bool shown, bool play) {
  for (const auto& ref : {spark1, spark2}) {
    eng::Animator* spark = ref.Get();
    if (spark == nullptr) continue;
    // The object is made active before its animation is asked to play. Without `play` just the
    // visibility changes.
    spark->Object().SetActive(shown);
    if (play) spark->Play("EnergyField3", 0, 0.0f);
  }
}

void ElectricityController::SetEmitterColour(float grey) {
  for (const auto& ref : emitters) {
    if (eng::SpriteRenderer* r = ref.Get()) r->SetColor({grey, grey, grey, 255});  // clamped: opaque
  }
}

}  // namespace fk
