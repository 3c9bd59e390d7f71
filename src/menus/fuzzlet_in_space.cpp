/*
 * Loops a creature across the backdrop: NextPass places it at one edge, tweens it to the other and
 * is called again when that tween completes. Each pass also queues one Purr and spins the rotator
 * for as long as the crossing takes.
 */
#include "menus/fuzzlet_in_space.h"

#include "platform/core/random.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kEdgeX = 13;
constexpr float kDepth = 80;
constexpr float kHeightRange = 4;
constexpr float kPassSeconds = 5;
constexpr float kSpinDegrees = 720;
// Both ends lie within the 5 s pass, so a pass's purr is due before the next pass queues its own.
constexpr float kPurrMin = 1, kPurrMax = 4;
const eng::Name kPurr("Purr");
}  // namespace

void fuzzletInSpace::Describe(eng::ClassBuilder<fuzzletInSpace>& c) {
  c.Field("direction", &fuzzletInSpace::direction)
      .Field("rotator", &fuzzletInSpace::rotator)
      .Field("myAnim", &fuzzletInSpace::myAnim)
      .Field("myAudio", &fuzzletInSpace::myAudio)
      .Method("NextPass", &fuzzletInSpace::NextPass)
      .Method("Purr", &fuzzletInSpace::Purr);
}

void fuzzletInSpace::OnStart() { NextPass(); }

void fuzzletInSpace::NextPass() {
  Invoke(kPurr, eng::Random::Range(kPurrMin, kPurrMax));
  eng::Transform& t = GetTransform();
  t.SetPosition({kEdgeX * static_cast<float>(direction), eng::Random::Range(-kHeightRange, kHeightRange), kDepth});
  t.SetLocalEulerAngles({0, 0, 0});
  // Flipped between its two uses: from -1 the pass starts at x = -13, direction becomes 1 and the
  // end is x = 13. The next pass starts from that side, at a newly drawn height.
  direction = -direction;
  const eng::Vector3 end{kEdgeX * static_cast<float>(direction), eng::Random::Range(-kHeightRange, kHeightRange), kDepth};
  eng::Tween::Move(&Object(), end, kPassSeconds).SetEase(eng::Ease::Linear).OnComplete(this, &fuzzletInSpace::NextPass);
  if (eng::SceneObject* spinner = rotator.Get()) {
    // Two turns per pass, signed by the flipped direction, so the spin reverses along with the
    // travel.
    eng::Tween::Rotate(spinner, {0, 0, kSpinDegrees * static_cast<float>(direction)}, kPassSeconds,
                       eng::RotateMode::FullTurns)
        .SetRelative()
        .SetEase(eng::Ease::Linear);
  }
}

void fuzzletInSpace::Purr() {
  if (eng::Animator* anim = myAnim.Get()) anim->Play("purr");
  if (eng::AudioSource* audio = myAudio.Get()) audio->Play();
}

}  // namespace fk
