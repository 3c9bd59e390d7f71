/*
 * Checks audio sources, one-shots and the listener against a headless backend whose voices the
 * tests can inspect. The fixture builds an engine, an audio system over that backend, a listener
 * and one source holding the 1 s clip purr. Tests change the source, let frames of 0.02 s carry
 * playback on, then read either the source's own view (playing, time, one-shot count) or the
 * backend's (active voices, gain). Faulty clip tables go to the parser as text, with no engine
 * involved.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

class Audio : public ::testing::Test {
 protected:
  Audio() : engine(Config()), audio(engine, MakeBackend()) {
    eng::RegisterAudioComponents();
    listener = engine.CreateObject("ears")->AddComponent<eng::AudioListener>();
    source = MakeSource("voice", "purr");
  }
  static eng::EngineConfig Config() {
    eng::EngineConfig c;
    c.assetsDir = FK_AUDIO_FIXTURES;
    return c;
  }
  std::unique_ptr<eng::AudioBackend> MakeBackend() {
    auto b = std::make_unique<eng::HeadlessAudioBackend>();
    // Kept before ownership moves to the audio system, so the tests can still look into the
    // backend. The pointer is good only while the system keeps the backend.
    backend = b.get();
    return b;
  }
  eng::AudioSource* MakeSource(const char* name, const char* clip) {
    auto* s = engine.CreateObject(name)->AddComponent<eng::AudioSource>();
    // Looks the clip up by name, so it is called only once the engine and the audio system have
    // been built.
    s->clip = eng::FindAudioClip(clip);
    return s;
  }
  float Gain(eng::VoiceId voice) const {
    const auto* v = backend->Find(voice);
    // -1 marks a voice the backend doesn't have, which keeps it apart from a muted voice with gain
    // 0.
    return v ? v->settings.gain : -1.0f;
  }

  // Declared before audio, which is built from it; members are destroyed in reverse order, so
  // audio goes first.
  eng::Engine engine;
  // Must stay declared before audio. MakeBackend sets it while audio is being initialized, and a
  // later place would let the nullptr initializer overwrite it.
  eng::HeadlessAudioBackend* backend = nullptr;
  eng::AudioSystem audio;
  eng::AudioListener* listener = nullptr;
  eng::AudioSource* source = nullptr;
};

TEST_F(Audio, PlayingTimeRunsFromTheStartTimeAtThePitchUntilTheClipEnds) {
  source->time = 0.25f;
  source->pitch = 2;
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  engine.RunFrames(10);  // 0.2 s of real time, twice as fast
  // 0.25 at the start plus 0.2 s at pitch 2 gives 0.65.
  EXPECT_NEAR(source->PlaybackTime(), 0.65, 1e-6);
  engine.RunFrames(8);  // 0.97 s into the 1 s clip
  EXPECT_TRUE(source->IsPlaying());
  // The 19th frame brings the time to 0.25 + 0.38 x 2 = 1.01, past the end of the clip.
  engine.RunFrame();
  EXPECT_FALSE(source->IsPlaying());
}

// A voice replaces the main sound; a voice over plays on top; both at a pitch in the range, and
// neither without a source or a clip.
TEST_F(Audio, VoicesPlayAtAPitchInTheirRangeAndNeedASourceAndAClip) {
  const eng::AudioClip rumble = eng::FindAudioClip("rumble");
  eng::Voice(source, eng::FindAudioClip("blip"), 1.5f, 1.6f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->clip.Name(), "blip");
  EXPECT_GE(source->pitch, 1.5f);
  EXPECT_LE(source->pitch, 1.6f);
  // Both ends of the range are equal, so the pitch can be compared exactly. It is set on the
  // source itself, though the clip stays that of the main sound.
  eng::VoiceOver(source, rumble, 0.5f, 0.5f);
  EXPECT_EQ(source->clip.Name(), "blip");
  EXPECT_EQ(source->OneShotCount(), 1u);
  EXPECT_EQ(source->pitch, 0.5f);

  // The empty clip must leave everything alone, the pitch too: it stays at 0.5 and doesn't become
  // 2.
  eng::Voice(source, eng::AudioClip(), 2, 2);
  eng::VoiceOver(source, eng::AudioClip(), 2, 2);
  EXPECT_EQ(source->clip.Name(), "blip");
  EXPECT_EQ(source->OneShotCount(), 1u);
  EXPECT_EQ(source->pitch, 0.5f);
  eng::Voice(nullptr, rumble, 1, 1);
  eng::VoiceOver(nullptr, rumble, 1, 1);
}

// The calls through an unset source: Play with a clip makes it the main sound, PlayOneShot plays
// over it and skips a missing clip; without a source, nothing.
TEST_F(Audio, PlayAndPlayOneShotThroughASourceThatMayBeUnset) {
  const eng::AudioClip rumble = eng::FindAudioClip("rumble");
  eng::Play(source, eng::FindAudioClip("blip"));
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->clip.Name(), "blip");
  eng::PlayOneShot(source, rumble);
  // The empty clip adds no voice, so the count below stays at 1.
  eng::PlayOneShot(source, eng::AudioClip());
  EXPECT_EQ(source->OneShotCount(), 1u);
  EXPECT_EQ(source->clip.Name(), "blip");
  source->Stop();
  // Without a clip argument the source plays the one it already holds, here blip.
  eng::Play(source);
  EXPECT_TRUE(source->IsPlaying());
  eng::Play(nullptr);
  eng::Play(nullptr, rumble);
  eng::PlayOneShot(nullptr, rumble);
}

TEST_F(Audio, LoopingClipWrapsAndPlaysOn) {
  source->loop = true;
  source->Play();
  engine.RunFrames(60);  // 1.2 s of a 1 s clip
  EXPECT_TRUE(source->IsPlaying());
  // 1.2 s less one full pass of 1 s leaves 0.2.
  EXPECT_NEAR(source->PlaybackTime(), 0.2, 1e-6);
}

TEST_F(Audio, PauseHoldsTheTimeUnPauseGoesOnStopEnds) {
  source->Play();
  engine.RunFrames(10);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  engine.RunFrames(10);
  // Still the 0.2 s reached before the pause; the ten paused frames add nothing.
  EXPECT_NEAR(source->PlaybackTime(), 0.2, 1e-6);
  source->UnPause();
  engine.RunFrames(10);
  EXPECT_NEAR(source->PlaybackTime(), 0.4, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  // Asked of the backend as well, since a voice could live on there after the source has let go of
  // it.
  EXPECT_EQ(backend->ActiveCount(), 0u);
}

TEST_F(Audio, OneShotsPlayOverTheMainSoundAndStopWithIt) {
  source->Play();
  source->PlayOneShot(eng::FindAudioClip("blip"), 0.5f);
  source->PlayOneShot(eng::FindAudioClip("rumble"));
  EXPECT_EQ(source->OneShotCount(), 2u);
  engine.RunFrames(10);  // the 0.1 s blip is over
  // Only rumble is left, being 2 s long; the finished blip drops out of the count by itself.
  EXPECT_EQ(source->OneShotCount(), 1u);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.2, 1e-6);  // the main sound was not restarted
  source->Stop();
  EXPECT_EQ(source->OneShotCount(), 0u);
  EXPECT_EQ(backend->ActiveCount(), 0u);
}

TEST_F(Audio, DeactivationSilencesAndPlayOnEnableStartsAgain) {
  // Set after the component was created, so the object is switched off and on to make it take
  // effect.
  source->playOnEnable = true;
  source->Object().SetActive(false);
  source->Object().SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  source->PlayOneShot(eng::FindAudioClip("rumble"));
  engine.RunFrames(5);
  source->Object().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  // Covers the one-shot as well as the main sound.
  EXPECT_EQ(backend->ActiveCount(), 0u);
  source->Play();  // an inactive source stays silent
  EXPECT_EQ(backend->ActiveCount(), 0u);
  source->SetEnabled(true);
  source->Object().SetActive(true);
  // Playback had reached 0.1 s before the object was switched off. Zero shows a fresh start rather
  // than a resumed one.
  EXPECT_NEAR(source->PlaybackTime(), 0.0, 1e-9);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(Audio, VolumeMasterVolumeAndTheListenerMuteReachThePlayingVoice) {
  source->Play();
  const eng::VoiceId voice = source->MainVoice();
  EXPECT_FLOAT_EQ(Gain(voice), 1.0f);
  source->volume = 0.5f;
  eng::AudioListener::SetVolume(0.5f);
  engine.RunFrame();
  // The source's 0.5 times the master's 0.5. The same voice is followed throughout, so the changes
  // reach a sound already playing.
  EXPECT_FLOAT_EQ(Gain(voice), 0.25f);
  listener->SetEnabled(false);  // the pause menu's mute
  engine.RunFrame();
  EXPECT_FLOAT_EQ(Gain(voice), 0.0f);
  EXPECT_TRUE(source->IsPlaying());  // muted, not stopped
  listener->SetEnabled(true);
  source->volume = 7;  // clamped
  engine.RunFrame();
  // The volume of 7 counts as 1, and the master volume of 0.5 still applies.
  EXPECT_FLOAT_EQ(Gain(voice), 0.5f);
  // Comes last because listener must not be used once its object is destroyed.
  engine.Destroy(&listener->Object());  // no ears at all
  engine.RunFrame();
  EXPECT_FLOAT_EQ(Gain(voice), 0.0f);
}

TEST_F(Audio, SceneDataNamesClipsAndAnUnknownClipFailsTheLoad) {
  ASSERT_EQ(engine.LoadSceneNow("radio"), "");
  auto* radio = engine.Find("radio")->GetComponent<eng::AudioSource>();
  EXPECT_EQ(radio->clip.Name(), "rumble");
  EXPECT_TRUE(radio->IsPlaying());
  engine.RunFrames(150);  // 3 s of a 2 s loop
  // 3 s less one pass of 2 s leaves 1.0, with the time running from the load of the scene.
  EXPECT_NEAR(radio->PlaybackTime(), 1.0, 1e-6);
  EXPECT_FLOAT_EQ(Gain(radio->MainVoice()), 0.5f);

  const std::string error = engine.LoadSceneNow("bad_clip");
  EXPECT_NE(error.find("\"purrr\""), std::string::npos) << error;
}

TEST(AudioClips, BadTablesNameTheClipAndTheFault) {
  struct Case {
    const char* text;
    // Searched for within the message, so it may break off early, as the last case does.
    const char* expected;
  };
  const Case cases[] = {
      {R"({"clips": {"purr": {}}})", "clip \"purr\": a clip without a file needs a \"length\""},
      {R"({"clips": {"purr": {"length": 1, "volume": 2}}})", "unknown key \"volume\""},
      {R"({"clips": {"purr": {"file": "../../etc/passwd"}}})", "\"file\" must be a path inside the assets folder"},
      {R"({"clips": {"purr": {"length": -1}}})", "\"length\" must be a number of seconds"},
      {R"({"sounds": {}})", "expected {\"clips\""},
  };
  for (const Case& c : cases) {
    eng::AudioClipTable table;
    const std::string error = eng::AudioClipTable::Parse(c.text, "audio/clips.json", table);
    // The text is passed in directly; the path is there to be named in the message.
    EXPECT_NE(error.find("audio/clips.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
