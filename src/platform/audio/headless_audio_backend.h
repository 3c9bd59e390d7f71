#pragma once
// Audio without sound: each voice keeps its clip, settings, pause flag and playing time, which
// advances with real time times the pitch; a clip that reaches its length ends unless it loops.

#include <map>
#include <string>
#include <string_view>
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
  // For tests: how many voices of the clip of this name were started.
  int Starts(std::string_view clip) const {
    auto it = starts_.find(clip);
    return it == starts_.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  std::map<std::string, int, std::less<>> starts_;
};

}  // namespace eng
