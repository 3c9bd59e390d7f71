/*
 * Tracks the play state and clock of a particle system without simulating single particles. Play
 * starts the clock, OnFrame advances it, and Stop hands over to lingerTime_, which keeps IsAlive
 * true while the last particles fade.
 */
#include "platform/render/particle_system.h"

#include "platform/core/engine.h"

namespace eng {

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
  c.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// A deactivated system loses its particles.
void ParticleSystem::OnDisable() {
  playing_ = false;
  lingerTime_ = 0;
}

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  lingerTime_ = 0;
  // Counts restarts too, so a repeated Play can be noticed even while already playing.
  ++playCount_;
}

void ParticleSystem::Stop() {
  // Only a playing system starts the countdown, so a second Stop does not prolong the fade.
  if (playing_) lingerTime_ = startLifetime;
  playing_ = false;
}

void ParticleSystem::Clear() { lingerTime_ = 0; }

void ParticleSystem::OnFrame() {
  const float dt = Time::deltaTime();
  if (playing_) {
    time_ += dt;
    // With duration 1 and startLifetime 1, emission ends at 1 second and playing at 2, so no
    // linger is needed.
    if (!loop && time_ >= duration + startLifetime) playing_ = false;
  } else if (lingerTime_ > 0) {
    lingerTime_ = lingerTime_ > dt ? lingerTime_ - dt : 0;
  }
}

}  // namespace eng
