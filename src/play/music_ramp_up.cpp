/*
 * Notes the time at start, then raises the volume of its object's audio source on physics steps.
 */
#include "play/music_ramp_up.h"

#include <algorithm>

namespace fk {

namespace {
constexpr float kRampSeconds = 1;
}  // namespace

void musicRampUp::Describe(eng::ClassBuilder<musicRampUp>&) {}

void musicRampUp::OnStart() {
  myAudio = GetComponent<eng::AudioSource>();
  startTime_ = eng::Time::time();
}

void musicRampUp::OnPhysicsStep() {
  const float elapsed = eng::Time::time() - startTime_;
  // Elapsed seconds serve directly as the volume, so 0.5 s gives 0.5; past one second the volume
  // is left alone.
  if (elapsed > kRampSeconds) return;
  if (eng::AudioSource* audio = myAudio.Get()) audio->volume = std::clamp(elapsed, 0.0f, 1.0f);
}

}  // namespace fk
