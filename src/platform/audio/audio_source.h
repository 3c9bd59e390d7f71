#pragma once
// An audio source: one main sound (Play) and any number of one-shots over it. Deactivating
// or disabling it silences everything it plays; with playOnEnable it starts its clip each
// time it is enabled. Volume, pitch, pan and loop may be set at any time: playing voices take
// the new values at the end of the frame.

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace eng {

class AudioSource : public Component {
  FK_COMPONENT(AudioSource)
 public:
  // ---- fields (scene data) ----
  AudioClip clip;
  float volume = 1;  // 0 to 1
  float pitch = 1;  // playback rate, > 0; 2 is an octave up and twice as fast
  float time = 0;  // where Play starts in the clip, seconds
  bool loop = false;
  float pan = 0;  // -1 left to 1 right
  bool playOnEnable = false;

  // ---- operations ----
  // Starts the clip from `time`, replacing the main sound.
  void Play();
  // Plays a clip once over whatever plays, at volume x volumeScale; Stop and Pause reach it.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  void Pause();
  void UnPause();
  void Stop();
  // The main sound plays (not paused, not at its end); one-shots do not count.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the main sound.
  double PlaybackTime() const;
  size_t OneShotCount() const;
  VoiceId MainVoice() const { return main_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal (AudioSystem, at the end of each frame): pushes settings, forgets ended voices.
  void Sync(AudioBackend& backend, float outputGain);

 protected:
  // Copies take the settings, never the voices of the original.
  AudioSource(const AudioSource& other);

 public:
  AudioSource() = default;

 private:
  VoiceSettings Settings(float outputGain, float scale) const;
  void Silence();

  VoiceId main_ = kNoVoice;
  bool paused_ = false;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  mutable std::vector<OneShot> oneShots_;
  bool registered_ = false;
};

// The ears of the scene: while none is enabled and active, nothing is heard (the mute of the
// pause menu and of the sound option). The master volume is global.
class AudioListener : public Component {
  FK_COMPONENT(AudioListener)
 public:
  static void SetVolume(float volume);
  static float Volume();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool counted_ = false;
};

// A creature's voice: `clip` as the source's main sound (replacing what it says) or over it
// (a one-shot), at a random pitch in [pitchMin, pitchMax]. Without a source or a clip, nothing.
void Voice(AudioSource* voice, const AudioClip& clip, float pitchMin, float pitchMax);
void VoiceOver(AudioSource* voice, const AudioClip& clip, float pitchMin, float pitchMax);

// Calls through a source a scene may leave unset (a null or destroyed reference's Get()):
// without a source, or for PlayOneShot without a clip, they do nothing. Play(source, clip)
// makes `clip` the main sound and starts it.
inline void Play(AudioSource* source) {
  if (source != nullptr) source->Play();
}
inline void Play(AudioSource* source, const AudioClip& clip) {
  if (source == nullptr) return;
  source->clip = clip;
  source->Play();
}
inline void PlayOneShot(AudioSource* source, const AudioClip& clip) {
  if (source != nullptr && clip) source->PlayOneShot(clip);
}

void RegisterAudioComponents();

}  // namespace eng
