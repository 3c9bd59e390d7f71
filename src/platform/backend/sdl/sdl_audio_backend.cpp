/*
 * Plays voices through SDL_mixer while a headless tracker decides what the game sees: whether a
 * voice is active and where it is. Start loads or reuses the clip, registers the voice with the
 * tracker and then tries to give it a mixer channel; failing at that leaves the voice silent but
 * still tracked. Playing entries tie a voice to its channel, chunk and samples. Advance has to run
 * regularly, since it drops the voices the tracker has ended and carries loops on.
 */
#include "platform/backend/sdl/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"

namespace eng {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr float kMinPitch = 0.05f;  // slower than this is silence, not a minute-long drone
constexpr float kMaxPitch = 4.0f;

// Pitch in whole hundredths, so that nearly equal pitches share one resampled sound: 1.234 gives
// 123, and the clamp keeps keys within 5 to 400.
int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100)); }

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    Log::Warning(std::string("audio: no sound device; sound is off (") + Mix_GetError() + ")");
    return;
  }
  // The device may have opened with other values than those asked for, so the rate and channel
  // count used from here on are the reported ones.
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  if (format != AUDIO_S16SYS || channels_ <= 0) {
    Log::Warning("audio: the sound device took an unexpected format; playing in silence");
    Mix_CloseAudio();
    return;
  }
  // Two bytes per 16-bit sample and channel: 4 for stereo.
  bytesPerFrame_ = 2 * channels_;
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Halted before the chunks and their samples go, since the mixer thread may still be reading
  // them.
  if (open_) Mix_HaltChannel(-1);
  for (auto& [id, p] : playing_) {
    if (p.chunk) Mix_FreeChunk(p.chunk);
  }
  playing_.clear();
  if (open_) Mix_CloseAudio();
}

SdlAudioBackend::Clip* SdlAudioBackend::FindClip(const AudioClipData& data) {
  auto it = clips_.find(data.name);
  if (it != clips_.end() && it->second->data.file == data.file) return it->second.get();
  auto clip = std::make_unique<Clip>();
  clip->data = data;
  if (open_ && !data.file.empty()) {
    const std::filesystem::path path = assetsDir_ / data.file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
        auto sound = std::make_shared<Sound>();
        sound->samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
        sound->frames = static_cast<int>(chunk->alen) / bytesPerFrame_;
        Mix_FreeChunk(chunk);
        clip->original = sound;
        // Key 100 is pitch 1, so unpitched playback uses the loaded samples without a resampled
        // copy.
        clip->byPitch[100] = sound;
        // The tracker ends voices by this length, and at -1 it would end them at once. 88200
        // frames at 44100 Hz give 2 seconds.
        if (clip->data.length < 0) clip->data.length = static_cast<double>(sound->frames) / frequency_;
      } else {
        Log::Warning("audio: cannot read " + path.string() + ": " + Mix_GetError());
      }
    } else {
      // Once per clip: the clip is kept, so later plays of it are silent without a word.
      Log::Warning("audio: no sound file " + path.string() + " for \"" + data.name + "\"; it plays in silence");
    }
  }
  Clip* out = clip.get();
  clips_[data.name] = std::move(clip);
  return out;
}

std::shared_ptr<SdlAudioBackend::Sound> SdlAudioBackend::SoundAt(Clip& clip, float pitch) {
  if (clip.original == nullptr) return nullptr;
  const int key = PitchKey(pitch);
  if (auto it = clip.byPitch.find(key); it != clip.byPitch.end()) return it->second;
  // Linear resampling: a higher pitch plays the clip faster and higher.
  const Sound& src = *clip.original;
  // The distance in source frames between two output frames. At key 200 the step is 2, so 44100
  // frames shrink to 22050 and output frame 10 reads source frame 20.
  const double step = key / 100.0;
  auto out = std::make_shared<Sound>();
  out->frames = static_cast<int>(src.frames / step);
  out->samples.resize(static_cast<size_t>(out->frames) * static_cast<size_t>(bytesPerFrame_));
  const auto* in = reinterpret_cast<const int16_t*>(src.samples.data());
  auto* dst = reinterpret_cast<int16_t*>(out->samples.data());
  for (int f = 0; f < out->frames; ++f) {
    const double at = f * step;
    const int i0 = std::min(static_cast<int>(at), src.frames - 1);
    // At the last source frame both neighbours are that frame, so the blend never reads past the
    // end.
    const int i1 = std::min(i0 + 1, src.frames - 1);
    const double t = at - i0;
    for (int c = 0; c < channels_; ++c) {
      const double v = in[i0 * channels_ + c] * (1 - t) + in[i1 * channels_ + c] * t;
      dst[f * channels_ + c] = static_cast<int16_t>(std::lround(v));
    }
  }
  clip.byPitch[key] = out;
  return out;
}

void SdlAudioBackend::ApplyMix(const Playing& p) const {
  if (p.channel < 0) return;
  Mix_Volume(p.channel, static_cast<int>(std::lround(std::clamp(p.settings.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const float pan = std::clamp(p.settings.pan, -1.0f, 1.0f);
  // Panning only lowers the far side: at 0.5 the left gets 128 and the right stays at 255; at 0
  // both are 255.
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
  Mix_SetPanning(p.channel, left, right);
}

void SdlAudioBackend::Silence(Playing& p) {
  if (p.channel >= 0) {
    Mix_HaltChannel(p.channel);
    // Full level on both sides takes the panning effect off the channel, so the next voice on it
    // does not inherit it.
    Mix_SetPanning(p.channel, 255, 255);
  }
  p.channel = -1;
  // The chunk only points into the samples of p.sound, so it is freed before that reference is
  // dropped.
  if (p.chunk) Mix_FreeChunk(p.chunk);
  p.chunk = nullptr;
  p.sound.reset();
}

// Starts the voice's sound afresh on any free channel, giving up the one it had. Each early return
// leaves it without a channel, which the other methods read as silent; the tracker is not touched.
void SdlAudioBackend::Play(VoiceId voice, Playing& p, double startSeconds, bool loopWhole) {
  Silence(p);
  if (!open_ || p.clip == nullptr || p.settings.pitch < kMinPitch) return;
  std::shared_ptr<Sound> sound = SoundAt(*p.clip, p.settings.pitch);
  if (sound == nullptr || sound->frames == 0) return;
  // The start time is in clip seconds; the resampled sound runs 1/pitch as long.
  const double pitch = PitchKey(p.settings.pitch) / 100.0;
  const int startFrame = loopWhole ? 0
                                   : std::clamp(static_cast<int>(startSeconds / pitch * frequency_), 0,
                                                sound->frames - 1);
  // The chunk begins at a whole frame inside the shared samples; nothing is copied, which is why
  // p.sound must hold them while it plays.
  const size_t offset = static_cast<size_t>(startFrame) * static_cast<size_t>(bytesPerFrame_);
  p.chunk = Mix_QuickLoad_RAW(sound->samples.data() + offset, static_cast<Uint32>(sound->samples.size() - offset));
  if (p.chunk == nullptr) return;
  p.sound = std::move(sound);
  // A loop that starts part-way plays the rest once, then the whole clip over and over.
  const int loops = (p.settings.loop && (loopWhole || startFrame == 0)) ? -1 : 0;
  const int channel = Mix_PlayChannel(-1, p.chunk, loops);
  if (channel < 0) {
    Log::Warning("audio: every mixer channel is busy; \"" + p.clip->data.name + "\" plays in silence");
    Mix_FreeChunk(p.chunk);
    p.chunk = nullptr;
    p.sound.reset();
    return;
  }
  // A channel freed by a voice that ended on its own may still be named by that voice.
  for (auto& [other, q] : playing_) {
    // Otherwise a later pause or stop of the old voice would hit the new one's sound.
    if (other != voice && q.channel == channel) q.channel = -1;
  }
  p.channel = channel;
  ApplyMix(p);
  // A restart, for instance by a pitch change, must not wake a paused voice.
  if (p.paused) Mix_Pause(channel);
}

VoiceId SdlAudioBackend::Start(const AudioClipData& data, double startSeconds, const VoiceSettings& settings) {
  Clip* clip = FindClip(data);
  // The tracker gets the cached data rather than the caller's: it keeps the address, and only this
  // copy has the length read from the file.
  const VoiceId id = tracker_.Start(clip->data, startSeconds, settings);
  if (!tracker_.IsActive(id)) return id;
  Playing& p = playing_[id];
  p.clip = clip;
  p.settings = settings;
  Play(id, p, startSeconds, false);
  return id;
}

void SdlAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
  tracker_.Apply(voice, settings);
  auto it = playing_.find(voice);
  if (it == playing_.end()) return;
  Playing& p = it->second;
  // Pitches 0.04 and 0.05 share key 5, yet the first is silence and the second is heard, so
  // crossing the minimum is tested separately.
  const bool repitch = PitchKey(settings.pitch) != PitchKey(p.settings.pitch) ||
                       (settings.pitch < kMinPitch) != (p.settings.pitch < kMinPitch);
  const bool reloop = settings.loop != p.settings.loop;
  p.settings = settings;
  if (repitch || reloop) {
    // The tracker's position is in clip seconds whatever the pitch, so the sound resumes at the
    // same place in the clip.
    Play(voice, p, tracker_.Position(voice), false);
  } else {
    ApplyMix(p);
  }
}

void SdlAudioBackend::Pause(VoiceId voice) {
  tracker_.Pause(voice);
  if (auto it = playing_.find(voice); it != playing_.end()) {
    it->second.paused = true;
    if (it->second.channel >= 0) Mix_Pause(it->second.channel);
  }
}

void SdlAudioBackend::Resume(VoiceId voice) {
  tracker_.Resume(voice);
  if (auto it = playing_.find(voice); it != playing_.end()) {
    it->second.paused = false;
    if (it->second.channel >= 0) Mix_Resume(it->second.channel);
  }
}

void SdlAudioBackend::Stop(VoiceId voice) {
  tracker_.Stop(voice);
  if (auto it = playing_.find(voice); it != playing_.end()) {
    Silence(it->second);
    playing_.erase(it);
  }
}

bool SdlAudioBackend::IsAudible(VoiceId voice) const {
  auto it = playing_.find(voice);
  // SDL_mixer reports a paused channel as playing, so a paused voice with a channel counts too.
  return it != playing_.end() && it->second.channel >= 0 && Mix_Playing(it->second.channel) != 0;
}

void SdlAudioBackend::Advance(double realSeconds) {
  tracker_.Advance(realSeconds);
  for (auto it = playing_.begin(); it != playing_.end();) {
    Playing& p = it->second;
    // The tracker, not the mixer, decides when a voice is over; any sound left at that moment is
    // cut.
    if (!tracker_.IsActive(it->first)) {
      Silence(p);
      it = playing_.erase(it);
      continue;
    }
    // The rest of a part-way loop has played: go on with the whole clip.
    if (p.channel >= 0 && p.settings.loop && !p.paused && Mix_Playing(p.channel) == 0) Play(it->first, p, 0, true);
    ++it;
  }
}

}  // namespace eng
