// Sound through SDL_mixer on SDL's dummy audio driver: clips with files are heard, the others
// are silent, and both keep the state the game reads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/backend/sdl/sdl_audio_backend.h"
#include "sdl_test_support.h"

namespace {

// A mono 16-bit WAV of a sine tone.
void WriteWav(const std::filesystem::path& file, double seconds, int rate = 22050) {
  // One frame is one 16-bit sample, as there is a single channel: 0.5 s at 22050 gives 11025
  // frames, or 22050 bytes of data.
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  // Writes the bytes as they lie in memory, which is the little-endian order WAV wants on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data header, then the samples.
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is uncompressed PCM; the 1 after it is the channel count.
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  // The detour through int16_t keeps the bits of negative samples; converting a negative double
  // straight to an unsigned type is undefined.
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its audio driver during initialisation, so this has to come first.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    assets = eng::testing::FreshFolder("fk-sdl-audio");
    std::filesystem::create_directories(assets / "sounds");
    WriteWav(assets / "sounds" / "beep.wav", 0.5);
    backend = std::make_unique<eng::SdlAudioBackend>(assets);
    ASSERT_TRUE(backend->HasDevice());
  }
  void TearDown() override {
    // The backend uses the audio subsystem and so must be gone before it is shut down.
    backend.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
  }
  std::filesystem::path assets;
  std::unique_ptr<eng::SdlAudioBackend> backend;
  // The length of -1 gives no duration, so beep ends where its file does. hum and gone state
  // theirs, which is what times them in silence.
  eng::AudioClipData beep{"beep", "sounds/beep.wav", -1};
  eng::AudioClipData hum{"hum", "", 1.0};
  eng::AudioClipData gone{"gone", "sounds/missing.wav", 0.3};
};

TEST_F(SdlAudioTest, AClipWithAFileIsHeardAndEndsWithItsFile) {
  const eng::VoiceId v = backend->Start(beep, 0, {});
  EXPECT_TRUE(backend->IsActive(v));
  EXPECT_TRUE(backend->IsAudible(v));
  backend->Advance(0.2);
  EXPECT_NEAR(backend->Position(v), 0.2, 1e-9);
  backend->Advance(0.4);  // the file is half a second long
  EXPECT_FALSE(backend->IsActive(v));
  EXPECT_FALSE(backend->IsAudible(v));
}

TEST_F(SdlAudioTest, ClipsWithoutAFilePlayInSilenceForTheirLength) {
  // gone names a file that does not exist, and must behave like a clip that has none. The 0.25 s
  // step stays below both lengths, 1.0 and 0.3, so neither voice ends by itself.
  for (const eng::AudioClipData* clip : {&hum, &gone}) {
    const eng::VoiceId v = backend->Start(*clip, 0, {});
    EXPECT_TRUE(backend->IsActive(v)) << clip->name;
    EXPECT_FALSE(backend->IsAudible(v)) << clip->name;
    backend->Advance(0.25);
    EXPECT_NEAR(backend->Position(v), 0.25, 1e-9) << clip->name;
    backend->Stop(v);
    EXPECT_FALSE(backend->IsActive(v));
  }
}

TEST_F(SdlAudioTest, PitchPauseStartTimeAndLoopKeepTheClock) {
  eng::VoiceSettings fast;
  fast.pitch = 2;
  const eng::VoiceId v = backend->Start(beep, 0.1, fast);
  EXPECT_TRUE(backend->IsAudible(v));
  backend->Advance(0.1);
  EXPECT_NEAR(backend->Position(v), 0.3, 1e-9) << "twice as fast from 0.1 s";
  backend->Pause(v);
  // A full second is longer than the clip, so a clock that kept running would have ended the
  // voice.
  backend->Advance(1.0);
  EXPECT_TRUE(backend->IsActive(v)) << "paused, not over";
  EXPECT_NEAR(backend->Position(v), 0.3, 1e-9);
  backend->Resume(v);

  eng::VoiceSettings looping;
  looping.loop = true;
  // 0.4 + 0.3 = 0.7 s, and taking off the clip's 0.5 s leaves 0.2.
  const eng::VoiceId l = backend->Start(beep, 0.4, looping);
  backend->Advance(0.3);
  EXPECT_TRUE(backend->IsActive(l));
  EXPECT_NEAR(backend->Position(l), 0.2, 1e-6) << "round the end of the clip";
  EXPECT_TRUE(backend->IsAudible(l));
  backend->Stop(l);
  EXPECT_FALSE(backend->IsAudible(l));
}

}  // namespace
