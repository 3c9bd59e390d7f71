#pragma once
// A particle system as state: playing or stopped, emission on or off, and the time it has
// played. A non-looping system stops by itself after its duration plus the particles'
// lifetime. The window backend draws particles from this state.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class ParticleSystem : public Component {
  FK_COMPONENT(ParticleSystem)

 public:
  bool playOnAwake = true;
  bool loop = false;
  float duration = 1.0f;          // seconds of emission per cycle
  float startLifetime = 1.0f;     // seconds a particle lives
  float rateOverTime = 10.0f;     // particles per second while emitting
  Color startColor = Color::White();
  bool emissionEnabled = true;

  void Play();
  void Stop();  // stops emitting; live particles fade out over their lifetime
  void Clear();
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emissionEnabled && (loop || time_ < duration); }
  bool IsAlive() const { return playing_ || lingerTime_ > 0; }
  float PlayTime() const { return time_; }
  int PlayCount() const { return playCount_; }
  void SetEmissionEnabled(bool enabled) { emissionEnabled = enabled; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  bool playing_ = false;
  float time_ = 0;
  float lingerTime_ = 0;
  int playCount_ = 0;
};

}  // namespace eng
