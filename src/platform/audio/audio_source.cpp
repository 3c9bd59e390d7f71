/*
 * Plays clips for a component by holding backend voice ids: one main voice, started by Play, and a
 * list of one-shots that sound over it. The public fields are plain values that reach a voice
 * through Settings, once when it starts and again on each Sync, which also forgets voices that
 * have ended. A source has to be registered with the audio system while it has voices, so both
 * play methods register it if needed and Silence takes it out again. The listener passes the
 * master volume and its own enabled state to the same system.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

namespace eng {

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
  c.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("time", &AudioSource::time)
      .Field("loop", &AudioSource::loop)
      .Field("pan", &AudioSource::pan)
      .Field("playOnEnable", &AudioSource::playOnEnable)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
}

void AudioListener::Describe(ClassBuilder<AudioListener>&) {}

// Replaces whatever the source's main voice is playing. Clip and pitch are set first because Play
// reads them; a null source or an empty clip changes nothing.
void Voice(AudioSource* voice, const AudioClip& clip, float pitchMin, float pitchMax) {
  if (voice == nullptr || !clip) return;
  voice->clip = clip;
  voice->pitch = Random::Range(pitchMin, pitchMax);
  voice->Play();
}

// Leaves the main voice running and adds the clip over it. The pitch belongs to the source,
// though, so the next Sync gives the new value to its other running voices as well.
void VoiceOver(AudioSource* voice, const AudioClip& clip, float pitchMin, float pitchMax) {
  if (voice == nullptr || !clip) return;
  voice->pitch = Random::Range(pitchMin, pitchMax);
  voice->PlayOneShot(clip);
}

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>();
  RegisterComponent<AudioListener>();
}

// Copies the settings but not the voice ids, the pause flag or the registration: those voices
// belong to the other source, and a copy holding their ids would stop them with its own Stop.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      time(other.time),
      loop(other.loop),
      pan(other.pan),
      playOnEnable(other.playOnEnable) {}

VoiceSettings AudioSource::Settings(float outputGain, float scale) const {
  VoiceSettings s;
  // The clamp comes before the output gain, so a loud source still follows the master volume:
  // volume 0.8 with scale 2 gives 1.6, clamped to 1, and an output gain of 0.5 makes it 0.5.
  s.gain = std::clamp(volume * scale, 0.0f, 1.0f) * outputGain;
  s.pitch = std::max(0.0f, pitch);
  s.pan = std::clamp(pan, -1.0f, 1.0f);
  s.loop = loop;
  return s;
}

void AudioSource::OnEnable() {
  if (AudioSystem* audio = AudioSystem::Current()) {
    audio->AddSource(this);
    registered_ = true;
  }
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Silence(); }

void AudioSource::OnDestroy() {
  Silence();
  if (registered_) {
    if (AudioSystem* audio = Engine::CurrentOrNull() ? Engine::Current().GetService<AudioSystem>() : nullptr) {
      audio->RemoveSource(this);
    }
    registered_ = false;
  }
}

// Stop must come first, while the source is still registered; a later Play registers it again.
void AudioSource::Silence() {
  Stop();
  if (registered_) {
    if (AudioSystem* audio = Engine::Current().GetService<AudioSystem>()) audio->RemoveSource(this);
    registered_ = false;
  }
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;  // a silenced source stays silent
  AudioSystem* audio = AudioSystem::Current();
  if (audio == nullptr) return;
  if (!clip) {
    // Once per object name: a source played every step would fill the log.
    static std::set<std::string> warned;
    if (warned.insert(Object().GetName()).second) {
      Log::Warning("audio source on \"" + Object().GetName() + "\" has no clip to play; it stays silent");
    }
    return;
  }
  // An enabled source can still be unregistered here, for example when there was no audio system
  // yet at OnEnable.
  if (!registered_) {
    audio->AddSource(this);
    registered_ = true;
  }
  AudioBackend& backend = audio->Backend();
  // A second Play restarts the main sound from the time field; one-shots are left alone.
  if (main_ != kNoVoice) backend.Stop(main_);
  main_ = backend.Start(*clip.Data(), time, Settings(audio->OutputGain(), 1));
  paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!IsActiveAndEnabled()) return;
  AudioSystem* audio = AudioSystem::Current();
  if (audio == nullptr || !oneShot) return;
  if (!registered_) {
    audio->AddSource(this);
    registered_ = true;
  }
  VoiceSettings s = Settings(audio->OutputGain(), volumeScale);
  // A one-shot taking over loop from the source would not end by itself and would stay in the
  // list.
  s.loop = false;
  const VoiceId voice = audio->Backend().Start(*oneShot.Data(), 0, s);
  // The scale is kept with the voice because Sync works out the gain afresh from the current
  // volume.
  if (voice != kNoVoice) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Pause() {
  AudioSystem* audio = AudioSystem::Current();
  if (audio == nullptr) return;
  if (main_ != kNoVoice) audio->Backend().Pause(main_);
  for (const OneShot& o : oneShots_) audio->Backend().Pause(o.voice);
  // Pausing with no voices leaves the flag clear, so a later UnPause does nothing.
  paused_ = main_ != kNoVoice || !oneShots_.empty();
}

void AudioSource::UnPause() {
  AudioSystem* audio = AudioSystem::Current();
  if (audio == nullptr || !paused_) return;
  if (main_ != kNoVoice) audio->Backend().Resume(main_);
  for (const OneShot& o : oneShots_) audio->Backend().Resume(o.voice);
  paused_ = false;
}

void AudioSource::Stop() {
  // Tolerates a missing engine or audio system; the ids are forgotten either way.
  AudioSystem* audio = Engine::CurrentOrNull() ? Engine::Current().GetService<AudioSystem>() : nullptr;
  if (audio != nullptr) {
    if (main_ != kNoVoice) audio->Backend().Stop(main_);
    for (const OneShot& o : oneShots_) audio->Backend().Stop(o.voice);
  }
  main_ = kNoVoice;
  oneShots_.clear();
  paused_ = false;
}

// Answers for the main voice alone: a source with just one-shots sounding, or a paused one, is not
// playing.
bool AudioSource::IsPlaying() const {
  if (main_ == kNoVoice || paused_) return false;
  AudioSystem* audio = Engine::Current().GetService<AudioSystem>();
  return audio != nullptr && audio->Backend().IsActive(main_);
}

double AudioSource::PlaybackTime() const {
  AudioSystem* audio = Engine::Current().GetService<AudioSystem>();
  return audio && main_ != kNoVoice ? audio->Backend().Position(main_) : 0.0;
}

size_t AudioSource::OneShotCount() const {
  AudioSystem* audio = Engine::Current().GetService<AudioSystem>();
  if (audio == nullptr) return 0;
  size_t n = 0;
  // Ended one-shots stay in the list until the next Sync, so its size would count too many.
  for (const OneShot& o : oneShots_) n += audio->Backend().IsActive(o.voice) ? 1 : 0;
  return n;
}

void AudioSource::Sync(AudioBackend& backend, float outputGain) {
  if (main_ != kNoVoice) {
    if (backend.IsActive(main_)) backend.Apply(main_, Settings(outputGain, 1));
    else main_ = kNoVoice;
  }
  // Ended voices are dropped before the loop below, so settings go to active ones only.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](const OneShot& o) { return !backend.IsActive(o.voice); }),
                  oneShots_.end());
  for (const OneShot& o : oneShots_) {
    VoiceSettings s = Settings(outputGain, o.scale);
    s.loop = false;
    backend.Apply(o.voice, s);
  }
  // With no voices left there is nothing to resume, so the pause ends with them.
  if (main_ == kNoVoice && oneShots_.empty()) paused_ = false;
}

// ---- listener --------------------------------------------------------------------------------

void AudioListener::SetVolume(float volume) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->SetMasterVolume(volume);
}

float AudioListener::Volume() {
  AudioSystem* audio = AudioSystem::Current();
  return audio ? audio->MasterVolume() : 0.0f;
}

void AudioListener::OnEnable() {
  // Remembers whether this enable reached the audio system, so that OnDisable reports a matching
  // false only after a true.
  counted_ = false;
  if (AudioSystem* audio = AudioSystem::Current()) {
    audio->ListenerEnabled(true);
    counted_ = true;
  }
}

void AudioListener::OnDisable() {
  if (!counted_) return;
  if (AudioSystem* audio = Engine::Current().GetService<AudioSystem>()) audio->ListenerEnabled(false);
  counted_ = false;
}

}  // namespace eng
