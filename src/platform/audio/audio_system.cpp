/*
 * Keeps one backend and a list of live sources for an engine. At the end of each frame the backend
 * moves on by unscaled time first, so that each source's Sync then sees which voices are still
 * going; all of them get the same output gain, 0 while no listener counts.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/log.h"

namespace eng {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>()) {
  engine_.AddModule(this, kModuleOrder);
  engine_.SetService<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
  engine_.RemoveModule(this);
  // Another AudioSystem may hold the slot by now, so only this one's own entry is cleared.
  if (engine_.GetService<AudioSystem>() == this) engine_.SetService<AudioSystem>(nullptr);
}

AudioSystem* AudioSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  AudioSystem* audio = engine ? engine->GetService<AudioSystem>() : nullptr;
  if (audio == nullptr) Log::Error("no audio module is installed in this engine; the sound is ignored");
  return audio;
}

void AudioSystem::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::AddSource(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::OnEndOfFrame() {
  backend_->Advance(engine_.UnscaledDeltaTime());
  const float gain = OutputGain();
  // Sync must not add or remove sources: that would upset this loop.
  for (AudioSource* source : sources_) source->Sync(*backend_, gain);
}

}  // namespace eng
