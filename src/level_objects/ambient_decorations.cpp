/*
 * Animates scenery through small independent components that keep their state in their own fields.
 * The timed ones start a routine in OnStart that yields once a frame or for a few seconds; the
 * others nudge a transform, colour or body in OnFrame or OnPhysicsStep. Steps taken in OnFrame are
 * scaled by delta time or computed afresh from a position or an input, while those in
 * OnPhysicsStep are fixed amounts per step. References to other objects are looked up again at
 * each use, and an empty one skips that effect.
 */
#include "level_objects/ambient_decorations.h"

#include <cmath>

#include "common/flicker_colour.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"

namespace fk {

void JungleAnimalsBG::Describe(eng::ClassBuilder<JungleAnimalsBG>& c) {
  c.Field("bgAnimals", &JungleAnimalsBG::bgAnimals).Field("myAudio", &JungleAnimalsBG::myAudio).Required();
}

void JungleAnimalsBG::OnStart() { StartRoutine(PlayAnimals()); }

eng::Routine JungleAnimalsBG::PlayAnimals() {
  co_await eng::WaitSeconds{2};
  while (Object().ActiveInHierarchy()) {
    auto* audio = myAudio.Get();
    if (audio && !bgAnimals.empty()) {
      // The bounds are fixed and don't follow the length of bgAnimals, hence the size check before
      // indexing.
      const int pick = eng::Random::Range(0, 4);
      audio->pitch = eng::Random::Range(0.8f, 1.2f);
      audio->pan = eng::Random::Range(-1.0f, 1.0f);
      // Fewer than four clips set: an out-of-range pick stays silent this time round.
      if (static_cast<size_t>(pick) < bgAnimals.size()) {
        audio->clip = bgAnimals[static_cast<size_t>(pick)];
        audio->Play();
      }
    }
    // The wait is also taken after a silent pick or with no audio source; without it the loop
    // would spin inside one frame.
    co_await eng::WaitSeconds{eng::Random::Range(3.0f, 7.0f)};
  }
}

void LightFlicker::Describe(eng::ClassBuilder<LightFlicker>& c) {
  c.Field("lerpSpeed", &LightFlicker::lerpSpeed)
      .Field("bgHue", &LightFlicker::bgHue)
      .Field("playerFlickerValue", &LightFlicker::playerFlickerValue)
      .Field("playerCurrentFlickerValue", &LightFlicker::playerCurrentFlickerValue)
      .Field("bgColor", &LightFlicker::bgColor)
      .Required();
}

void LightFlicker::OnFrame() {
  // With no time passed or a speed of 0 the brightness and its target hold still, but the colour
  // is still written below.
  const float step = lerpSpeed * eng::Time::deltaTime();
  if (step > 0) {
    // The direction is fixed before the move so that the test after it can tell that the target
    // was reached or passed. From 0.9 towards 0.92 with a step of 0.05 the value lands on 0.95,
    // which counts as arrival and draws a new target. The overshoot is kept and the next step goes
    // on from 0.95.
    const bool up = playerFlickerValue >= playerCurrentFlickerValue;
    playerCurrentFlickerValue += up ? step : -step;
    if (up ? playerCurrentFlickerValue >= playerFlickerValue : playerCurrentFlickerValue <= playerFlickerValue)
      playerFlickerValue = eng::Random::Range(0.85f, 1.0f);
  }
  // Saturation follows brightness: 0.85 gives 0 (plain grey), 1.0 gives 0.075, so the tint is
  // strongest when brightest.
  if (auto* r = bgColor.Get())
    r->GetMaterial().SetColor(
        FromHsv(bgHue, (playerCurrentFlickerValue - 0.85f) * 0.5f, playerCurrentFlickerValue));
}

namespace {
// Blends red, green and blue only; the result is opaque whatever alpha the inputs had.
eng::Color Lerp(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
}  // namespace

void FlickerLight::Describe(eng::ClassBuilder<FlickerLight>& c) {
  c.Field("tilemapColor", &FlickerLight::tilemapColor).Required().Field("endColor", &FlickerLight::endColor);
}

void FlickerLight::OnStart() { StartRoutine(Flicker()); }

// Runs fades back to back. The first starts from the tilemap's own colour, or white without one,
// so nothing jumps when the routine begins.
eng::Routine FlickerLight::Flicker() {
  const eng::Tilemap* tiles = tilemapColor.Get();
  eng::Color from = tiles ? tiles->GetColor() : eng::Color::White();
  for (;;) {
    endColor = NextFlickerColour();
    const float duration = eng::Random::Range(0.5f, 1.0f);
    const float end = eng::Time::time() + duration;
    for (;;) {
      // Clamped at 0 so that a late frame ends the fade at exactly 1 instead of shooting past
      // endColor. With a duration of 0.8 and 0.2 seconds left the blend is 1 - 0.25 = 0.75.
      const float left = std::max(0.0f, end - eng::Time::time());
      if (auto* map = tilemapColor.Get()) map->SetColor(Lerp(from, endColor, 1 - left / duration));
      // Leaves only after the final colour is set. The next fade starts in the same frame, and its
      // duration of at least 0.5 makes sure that it reaches the yield.
      if (left <= 0) break;
      co_await eng::NextFrame{};
    }
    from = endColor;
  }
}

void BackgroundFlicker::Describe(eng::ClassBuilder<BackgroundFlicker>& c) {
  c.Field("bgHighlights", &BackgroundFlicker::bgHighlights)
      .Field("startValue", &BackgroundFlicker::startValue)
      .Field("endValue", &BackgroundFlicker::endValue);
}

void BackgroundFlicker::OnStart() { StartRoutine(Flicker()); }

// Same fade scheme as FlickerLight, on alpha: halfway from 0.5 to 0.1 the highlights stand at 0.3.
// Their colour is set to white each time, so a tint given to the sprites elsewhere is overwritten.
eng::Routine BackgroundFlicker::Flicker() {
  for (;;) {
    endValue = eng::Random::Range(0.0f, 0.5f);
    const float duration = eng::Random::Range(0.5f, 1.0f);
    const float end = eng::Time::time() + duration;
    for (;;) {
      const float left = std::max(0.0f, end - eng::Time::time());
      const float alpha = startValue + (endValue - startValue) * (1 - left / duration);
      for (auto& h : bgHighlights)
        if (auto* sprite = h.Get()) sprite->SetColor({1, 1, 1, alpha});
      if (left <= 0) break;
      co_await eng::NextFrame{};
    }
    // The next fade must start where this one ended, or the alpha would jump.
    startValue = endValue;
  }
}

void TreeMover::Describe(eng::ClassBuilder<TreeMover>& c) {
  c.Field("cameraPos", &TreeMover::cameraPos)
      .Field("xScale", &TreeMover::xScale)
      .Field("yScale", &TreeMover::yScale)
      .Field("xOffset", &TreeMover::xOffset)
      .Field("yOffset", &TreeMover::yOffset);
}

// Replaces whatever offsets the scene stored with the position the object is placed at.
void TreeMover::OnStart() {
  const eng::Vector3 p = GetTransform().Position();
  xOffset = p.x;
  yOffset = p.y;
}

void TreeMover::OnFrame() {
  auto* cam = cameraPos.Get();
  if (!cam) return;
  const eng::Vector3 c = cam->GetTransform().Position();
  // Computed from the offset rather than added to the last position, so no error builds up. An
  // offset of 12, a camera at x 50 and a scale of 0.1 give 17. The z is forced to 0.
  GetTransform().SetPosition({xOffset + c.x * xScale, yOffset + c.y * yScale, 0});
}

namespace {
void TurnZ(eng::Transform& t, float degrees) {
  eng::Vector3 e = t.LocalEulerAngles();
  e.z += degrees;
  t.SetLocalEulerAngles(e);
}
}  // namespace

void TurnObject::Describe(eng::ClassBuilder<TurnObject>& c) { c.Field("turnSpeed", &TurnObject::turnSpeed); }
void TurnObject::OnPhysicsStep() { TurnZ(GetTransform(), turnSpeed); }

void RedLightSpinner::Describe(eng::ClassBuilder<RedLightSpinner>&) {}
void RedLightSpinner::OnPhysicsStep() { TurnZ(GetTransform(), 7); }

void RotateY::Describe(eng::ClassBuilder<RotateY>&) {}
void RotateY::OnFrame() {
  auto& t = GetTransform();
  // Multiplying on the left turns about the world's y axis. The angle is the bare delta time,
  // which makes one degree per second.
  t.SetRotation(eng::Quaternion::Euler({0, eng::Time::deltaTime(), 0}) * t.Rotation());
}

void Rotator::Describe(eng::ClassBuilder<Rotator>& c) { c.Field("eulersPerSecond", &Rotator::eulersPerSecond); }
void Rotator::OnFrame() {
  auto& t = GetTransform();
  // Multiplying on the right turns about the object's own, already rotated axes, unlike RotateY.
  t.SetLocalRotation(eng::Quaternion::Euler(t.LocalEulerAngles()) *
                     eng::Quaternion::Euler(eulersPerSecond * eng::Time::deltaTime()));
}

void ScaleObject::Describe(eng::ClassBuilder<ScaleObject>& c) { c.Field("scaleSpeed", &ScaleObject::scaleSpeed); }
// The speed is added, not multiplied, so growth is linear: from 1 at 0.01 per step, 50 steps give
// 1.5.
void ScaleObject::OnPhysicsStep() {
  eng::Vector3 s = GetTransform().LocalScale();
  GetTransform().SetLocalScale({s.x + scaleSpeed, s.y + scaleSpeed, s.z});
}

void ShadowFollow::Describe(eng::ClassBuilder<ShadowFollow>& c) {
  c.Field("trackedObject", &ShadowFollow::trackedObject).Required();
}
void ShadowFollow::OnPhysicsStep() {
  auto* tracked = trackedObject.Get();
  if (!tracked) return;
  eng::Vector3 p = GetTransform().Position();
  // Only x is copied, so the shadow keeps its own height and depth while the tracked object jumps.
  p.x = tracked->GetTransform().Position().x;
  GetTransform().SetPosition(p);
}

void Merchant::Describe(eng::ClassBuilder<Merchant>& c) { c.Field("rb", &Merchant::rb).Required(); }
void Merchant::OnPhysicsStep() {
  if (auto* body = rb.Get()) body->AddForce({30, 0});
}

void ObjectToggle::Describe(eng::ClassBuilder<ObjectToggle>& c) {
  c.Field("otherObject", &ObjectToggle::otherObject).Required();
}
void ObjectToggle::OnFrame() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Space) && !eng::Input::GetButtonDown("Player1_Jump")) return;
  if (auto* other = otherObject.Get()) other->SetActive(true);
  // Runs even when otherObject is empty. Once this object is off it no longer gets frames, so the
  // hand-over happens once per activation.
  Object().SetActive(false);
}

void Brick::Describe(eng::ClassBuilder<Brick>& c) { c.Field("moveSpeed", &Brick::moveSpeed).Field("rb", &Brick::rb); }
void Brick::OnStart() { rb = GetComponent<eng::Rigidbody>(); }
void Brick::OnFrame() {
  // Writes y as 0 every frame, so falling speed can't build up while this runs.
  if (auto* body = rb.Get()) body->SetVelocity({eng::Input::GetAxis("Horizontal") * moveSpeed, 0});
}

}  // namespace fk
