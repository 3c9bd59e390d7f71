#pragma once
// The seam between audio sources and whatever makes sound. The headless backend keeps the
// state and the playing time; the windowed one plays clip files. One voice is one playing
// clip: a source's main sound or one of its one-shots.

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace eng {

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceSettings {
  float gain = 1;   // source volume x master volume x listener (0 when muted), in [0, 1]
  float pitch = 1;  // playing rate, 0 or more
  float pan = 0;    // -1 left to 1 right
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip `startSeconds` into it; kNoVoice when it cannot play at all.
  virtual VoiceId Start(const AudioClipData& clip, double startSeconds, const VoiceSettings& settings) = 0;
  // New settings for a running voice (called at the end of each frame when they change).
  virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  // Ends the voice; its id is not reused.
  virtual void Stop(VoiceId voice) = 0;
  // Started, not stopped and not run to its end (a paused voice is still active).
  virtual bool IsActive(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual double Position(VoiceId voice) const = 0;
  // Once per frame, with the real time that passed.
  virtual void Advance(double realSeconds) = 0;
};

}  // namespace eng
