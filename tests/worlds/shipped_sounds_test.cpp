// The sounds the shipped templates wire: each event of a placed object plays its clip once, on
// the engine set up as the executable sets it up.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/whole_game.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"

namespace {

TEST(ShippedSounds, EachEventOfAPlacedObjectPlaysItsClipOnce) {
  struct Case {
    const char* templ;
    const char* clip;
    std::function<void(eng::SceneObject&)> event;
  };
  const Case cases[] = {
      {"PLAYER/Player", "portal", [](eng::SceneObject& o) { o.SendMessage(eng::Name("PlayEnterPortalSound")); }},
      {"LEVELS/common/breakableBlock", "blockBreak",
       [](eng::SceneObject& o) { o.SendMessage(eng::Name("BreakBlockNow")); }},
      {"LEVELS/common/sandworm", "enemyBite", [](eng::SceneObject& o) { o.SendMessage(eng::Name("Attacking"), 1.0f); }},
      {"LEVELS/common/sandworm", "squish", [](eng::SceneObject& o) { o.SendMessage(eng::Name("Squished"), 1); }},
      // A barrier that is on sounds as it comes on again, not as it goes off.
      {"LEVELS/common/electricityBarrier", "barrier",
       [](eng::SceneObject& o) {
         o.SendMessage(eng::Name("ToggleElectricity"));
         o.SendMessage(eng::Name("ToggleElectricity"));
       }},
  };
  for (const Case& c : cases) {
    fktest::Game game;
    // Placed as a scene places it.
    const std::string scene = std::string(R"({"objects": [{"name": "placed", "instance": ")") + c.templ + "\"}]}";
    eng::SceneLoader::Result placed;
    ASSERT_EQ(eng::SceneLoader::LoadSceneText(game.engine, scene, c.templ, placed), "") << c.templ;
    ASSERT_EQ(placed.roots.size(), 1u);
    eng::SceneObject* root = game.engine.Instantiate(placed.roots[0]);
    root->SetActive(true);
    game.engine.RunFrames(2);
    auto& backend = dynamic_cast<eng::HeadlessAudioBackend&>(eng::AudioSystem::Current()->Backend());
    ASSERT_EQ(backend.Starts(c.clip), 0) << c.templ;
    c.event(*root);
    game.engine.RunFrames(1);
    EXPECT_EQ(backend.Starts(c.clip), 1) << c.templ << " " << c.clip;
  }
}

}  // namespace
