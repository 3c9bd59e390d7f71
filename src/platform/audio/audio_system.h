#pragma once
// The audio module: the backend, the master volume and the listener mute. Installed once per
// engine beside it (the app chooses the backend; headless by default):
//   eng::Engine engine;  eng::AudioSystem audio(engine);
// At the end of every frame it advances the backend by the frame's real time and pushes the
// sources' volume, pitch, pan and loop to their voices.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/module.h"

namespace eng {

class AudioSource;

class AudioSystem final : public EngineModule {
 public:
  static constexpr int kModuleOrder = 800;

  explicit AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The current engine's audio; null (logged once per engine) when none is installed.
  static AudioSystem* Current();

  AudioBackend& Backend() { return *backend_; }
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }
  // Sound is heard while at least one listener is enabled and active.
  bool Muted() const { return listeners_ == 0; }
  float OutputGain() const { return Muted() ? 0.0f : master_; }

  void OnEndOfFrame() override;

  // Internal: sources and listeners report themselves while they are live.
  void AddSource(AudioSource* source);
  void RemoveSource(AudioSource* source);
  void ListenerEnabled(bool enabled) { listeners_ += enabled ? 1 : -1; }

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float master_ = 1;
  int listeners_ = 0;
};

}  // namespace eng
