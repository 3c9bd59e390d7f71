/*
 * Keeps playback as pure bookkeeping: a voice is active exactly while it has an entry in voices_.
 * Start adds the entry, Advance moves it by real time and pitch and erases it at its clip's end,
 * and Stop erases it at once. Pausing, changing or stopping a voice that is gone does nothing.
 */
#include "platform/audio/headless_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace eng {

VoiceId HeadlessAudioBackend::Start(const AudioClipData& clip, double startSeconds, const VoiceSettings& settings) {
  // The id is used up even when the voice is over at once, so two starts never share one.
  const VoiceId id = next_++;
  ++starts_[clip.name];
  Voice v;
  // Only the address is kept: the clip data must outlive the voice, because Advance reads its
  // length.
  v.clip = &clip;
  v.settings = settings;
  // A clip whose length only its file knows plays for no time here.
  const double length = std::max(0.0, clip.length);
  v.position = std::clamp(startSeconds, 0.0, length);
  if (v.position >= length && !settings.loop) return id;  // over at once: never active
  voices_[id] = v;
  return id;
}

void HeadlessAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}
void HeadlessAudioBackend::Pause(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}
void HeadlessAudioBackend::Resume(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}
void HeadlessAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }
bool HeadlessAudioBackend::IsActive(VoiceId voice) const { return voices_.count(voice) != 0; }
double HeadlessAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.position;
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void HeadlessAudioBackend::Advance(double realSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const double length = std::max(0.0, v.clip->length);
    if (!v.paused) v.position += realSeconds * std::max(0.0f, v.settings.pitch);
    if (v.position >= length) {
      if (v.settings.loop && length > 0) {
        // Keeps the overshoot: at length 1.2 a position of 1.3 becomes 0.1, so the loop does not
        // drift.
        v.position = std::fmod(v.position, length);
      } else {
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

}  // namespace eng
