#pragma once
// Sound through SDL_mixer. Each voice is tracked like the headless backend does (position,
// pause, end, loop) so that the game sees the same state with or without a sound card; clips
// with a file under assets/ are heard as well, with volume, pan, pitch (by resampling), start
// time and looping. Clips without a file, and every clip when no audio device opens, play in
// silence.

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/headless_audio_backend.h"

namespace eng {

class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;

  // Opens the audio device (SDL's audio subsystem must be up); logs and stays silent when it
  // cannot.
  explicit SdlAudioBackend(std::filesystem::path assetsDir);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool HasDevice() const { return open_; }
  // Whether the voice is being heard now (it has a mixer channel).
  bool IsAudible(VoiceId voice) const;

  VoiceId Start(const AudioClipData& clip, double startSeconds, const VoiceSettings& settings) override;
  void Apply(VoiceId voice, const VoiceSettings& settings) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsActive(VoiceId voice) const override { return tracker_.IsActive(voice); }
  double Position(VoiceId voice) const override { return tracker_.Position(voice); }
  void Advance(double realSeconds) override;

 private:
  // A clip's samples in the device's format, resampled once per pitch used.
  struct Sound {
    std::vector<uint8_t> samples;
    int frames = 0;
  };
  struct Clip {
    AudioClipData data;  // the length filled in from the file
    std::shared_ptr<Sound> original;
    std::map<int, std::shared_ptr<Sound>> byPitch;  // pitch in hundredths
  };
  struct Playing {
    int channel = -1;
    Clip* clip = nullptr;
    VoiceSettings settings;
    Mix_Chunk* chunk = nullptr;       // the part being played
    std::shared_ptr<Sound> sound;     // keeps the chunk's samples alive
    bool paused = false;
  };

  Clip* FindClip(const AudioClipData& data);
  std::shared_ptr<Sound> SoundAt(Clip& clip, float pitch);
  void Play(VoiceId voice, Playing& playing, double startSeconds, bool loopWhole);
  void Silence(Playing& playing);
  void ApplyMix(const Playing& playing) const;

  std::filesystem::path assetsDir_;
  bool open_ = false;
  int frequency_ = 0, channels_ = 0, bytesPerFrame_ = 0;
  HeadlessAudioBackend tracker_;
  std::map<std::string, std::unique_ptr<Clip>> clips_;  // by clip name; addresses stay put
  std::unordered_map<VoiceId, Playing> playing_;
};

}  // namespace eng
