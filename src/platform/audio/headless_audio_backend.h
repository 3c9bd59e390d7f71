#pragma once
// Audio without sound: each voice keeps its clip, settings, pause flag and playing time, which
// advances with real time times the pitch; a clip that reaches its length ends unless it loops.

#include <unordered_map>

#include "platform/audio/audio_backend.h"

namespace eng {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    const AudioClipData* clip = nullptr;
    VoiceSettings settings;
    double position = 0;
    bool paused = false;
  };

  VoiceId Start(const AudioClipData& clip, double startSeconds, const VoiceSettings& settings) override;
  void Apply(VoiceId voice, const VoiceSettings& settings) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsActive(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Advance(double realSeconds) override;

  // For tests: an active voice, or null.
  const Voice* Find(VoiceId voice) const;
  size_t ActiveCount() const { return voices_.size(); }

 private:
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace eng
