// The sounds the shipped templates and scenes wire: each event of a placed object plays its clip
// once, on the engine set up as the executable sets it up.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/whole_game.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "level_objects/reward_controller.h"
#include "play/game_controller.h"

namespace {

// Table-driven: for each row the template is placed, the named clip's starts are counted, the
// event is fired, and the count is read again one frame later.
TEST(ShippedSounds, EachEventOfAPlacedObjectPlaysItsClipOnce) {
  struct Case {
    const char* templ;
    const char* clip;
    // Receives the root of the placed copy, so an event meant for a child has to find that child
    // itself.
    std::function<void(eng::SceneObject&)> event;
  };
  const Case cases[] = {
      {"PLAYER/Player", "portal", [](eng::SceneObject& o) { o.SendMessage(eng::Name("PlayEnterPortalSound")); }},
      {"LEVELS/common/breakableBlock", "blockBreak",
       [](eng::SceneObject& o) { o.SendMessage(eng::Name("BreakBlockNow")); }},
      // The worm is the child of its controller.
      {"LEVELS/common/sandworm", "enemyBite",
       [](eng::SceneObject& o) { o.FindChild("sandworm")->SendMessage(eng::Name("Attacking"), 1.0f); }},
      {"LEVELS/common/sandworm", "squish", [](eng::SceneObject& o) { o.FindChild("sandworm")->SendMessage(eng::Name("Squished"), 1); }},
      // A barrier that is on sounds as it comes on again, not as it goes off.
      {"LEVELS/common/electricityBarrier", "barrier",
       [](eng::SceneObject& o) {
         o.SendMessage(eng::Name("ToggleElectricity"));
         o.SendMessage(eng::Name("ToggleElectricity"));
       }},
  };
  for (const Case& c : cases) {
    // A new game per row keeps the start counts apart; the sandworm template appears in two rows.
    fktest::Game game;
    // Placed as a scene places it.
    const std::string scene = std::string(R"({"objects": [{"name": "placed", "instance": ")") + c.templ + "\"}]}";
    eng::SceneLoader::Result placed;
    ASSERT_EQ(eng::SceneLoader::LoadSceneText(game.engine, scene, c.templ, placed), "") << c.templ;
    ASSERT_EQ(placed.roots.size(), 1u);
    // The loaded root serves as the source for a second copy, and the event is sent to that copy.
    eng::SceneObject* root = game.engine.Instantiate(placed.roots[0]);
    root->SetActive(true);
    game.engine.RunFrames(2);
    // The cast is to a reference, so a backend of another type throws here instead of giving a
    // null pointer.
    auto& backend = dynamic_cast<eng::HeadlessAudioBackend&>(eng::AudioSystem::Current()->Backend());
    // This zero is the baseline: without it, a clip that starts on placement could be mistaken for
    // the event's sound.
    ASSERT_EQ(backend.Starts(c.clip), 0) << c.templ;
    c.event(*root);
    game.engine.RunFrames(1);
    EXPECT_EQ(backend.Starts(c.clip), 1) << c.templ << " " << c.clip;
  }
}

// Looks up the current audio system on each call, so call it while the test's game is alive and
// keep no reference past it.
eng::HeadlessAudioBackend& Backend() {
  return dynamic_cast<eng::HeadlessAudioBackend&>(eng::AudioSystem::Current()->Backend());
}

TEST(ShippedSounds, TheFinalBossComputerCallsOutTheSecondsLeftOnceEach) {
  fktest::Game game;
  game.Load("06 spaceship", 44);
  game.engine.RunFrames(2);
  // Ten seconds and a bit left: "ten" once, then "nine" once.
  game.gc->bossTimer = eng::Time::time() + 10.2f;
  // With 10.2 seconds on the timer, the ten mark lies 0.2 seconds ahead and the nine mark 1.2.
  // These frames must pass the first and stop short of the second; the next 50 must pass the
  // second.
  game.engine.RunFrames(30);
  EXPECT_EQ(Backend().Starts("countdown10"), 1);
  EXPECT_EQ(Backend().Starts("countdown9"), 0);
  game.engine.RunFrames(50);
  // Checked again after the longer run, since a cue repeated on every frame below its mark would
  // raise this count.
  EXPECT_EQ(Backend().Starts("countdown10"), 1);
  EXPECT_EQ(Backend().Starts("countdown9"), 1);
}

// Each scene is loaded twice with different level codes, so the code has to decide the music: 11
// and 14 share a scene but expect different clips.
TEST(ShippedSounds, EachWorldsBossLevelPlaysItsBossLoopAndItsClimbsTheWorldsMusic) {
  struct Case {
    const char* scene;
    int levelCode;
    const char* music;
  };
  const Case cases[] = {{"03 underground", 11, "music_underground"}, {"03 underground", 14, "music_bossUnderground"},
                        {"04 canyon", 21, "music_canyon"},           {"04 canyon", 24, "music_bossCanyon"},
                        {"05 jungle", 31, "music_jungle"},           {"05 jungle", 34, "music_bossJungle"},
                        {"06 spaceship", 41, "music_spaceship"},     {"06 spaceship", 44, "music_bossSpaceship"}};
  for (const Case& c : cases) {
    fktest::Game game;
    game.Load(c.scene, c.levelCode);
    game.engine.RunFrames(2);
    const eng::AudioSource* music = game.gc->music.Get();
    ASSERT_NE(music, nullptr) << c.scene;
    EXPECT_EQ(music->clip.Name(), c.music) << c.scene << " " << c.levelCode;
    // A source can hold the right clip without having been started, so the name alone is not
    // enough.
    EXPECT_TRUE(music->IsPlaying()) << c.scene << " " << c.levelCode;
  }
}

TEST(ShippedSounds, EveryGemOfTheWorldAndTutorialScenesHasItsPickupSound) {
  for (const char* scene : {"03 underground", "04 canyon", "05 jungle", "06 spaceship", "07_tutorialUnderground",
                            "08_tutorialCanyon", "09_tutorialJungle", "10_tutorialSpaceship"}) {
    fktest::Game game;
    // Loaded directly, without a level code, and the test runs no frames: the sources must already
    // be wired once the scene is loaded.
    ASSERT_EQ(game.engine.LoadSceneNow(scene), "");
    int gems = 0;
    std::vector<fk::RewardController*> items;  // the pools wait inactive
    for (eng::SceneObject* root : game.engine.Roots()) {
      for (fk::RewardController* item : root->GetComponentsInChildren<fk::RewardController>(true)) items.push_back(item);
    }
    for (const fk::RewardController* item : items) {
      // A search limited to position 0 is a prefix test: "gemGreen" passes, while a name with
      // "gem" further in is skipped.
      if (item->Object().GetName().rfind("gem", 0) != 0) continue;
      ++gems;
      const eng::AudioSource* audio = item->myAudio.Get();
      // The null test comes first, so a gem without a source is reported and the loop goes on to
      // the others.
      EXPECT_TRUE(audio != nullptr && audio->clip.Name() == "pickupGem") << scene << " " << item->Object().GetName();
    }
    // Guards against an empty pass: if no names matched the prefix, the loop above would check
    // nothing.
    EXPECT_GE(gems, 40) << scene;
  }
}

}  // namespace
