// The Fuzzlet's short poses and their sounds: each event the player already signals (a hit, a
// fatal hit, a shield, a squish, a sonic attack) plays its pose on the animator's pose layer, and
// its sound once, then the pose gives way to the movement again (death excepted).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/scene_object.h"
#include "player/player_controller.h"
#include "player/player_world.h"

namespace {

using fktest::PlayerWorld;
constexpr int kPose = fk::PlayerController::kPoseLayer;

int Starts(const std::string& clip) {
  auto& backend = dynamic_cast<eng::HeadlessAudioBackend&>(eng::AudioSystem::Current()->Backend());
  return backend.Starts(clip);
}

TEST(Poses, EachSignalPlaysItsPoseAndSoundOnceThenTheMovementShowsAgain) {
  struct Case {
    const char* pose;
    const char* sound;  // started once by the event
    std::function<void(PlayerWorld&)> event;
    bool holds;  // the pose stays (death)
  };
  const Case cases[] = {
      {"hurt", "hurt", [](PlayerWorld& w) { w.player.object->SendMessage(eng::Name("HitByLaser")); }, false},
      {"death", "death", [](PlayerWorld& w) { w.player.object->SendMessage(eng::Name("DieNow")); }, true},
      {"shield", "shield",
       [](PlayerWorld& w) {
         w.gc->shieldCount = 1;
         w.Press(eng::KeyCode::JoystickButton1);
       },
       false},
      {"sonicAttack", "sonicAttack",
       [](PlayerWorld& w) {
         w.gc->sonicAttackCount = 1;
         w.Press(eng::KeyCode::JoystickButton2);
       },
       false},
      // A squished enemy's collider goes off at once, as the Glommer's does.
      {"squish", nullptr,
       [](PlayerWorld& w) {
         eng::SceneObject* glommer = w.Trigger("glommer", "Glommer", {0.2f, 0.3f});
         w.Run(1);
         glommer->SetActive(false);
       },
       false},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.Box("floor", {0, -0.5f}, {30, 1});
    fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
    w.Run(2);
    ASSERT_EQ(f.anim->CurrentState(kPose), "none");
    c.event(w);
    w.Run(1);
    EXPECT_EQ(f.anim->CurrentState(kPose), c.pose) << c.pose;
    if (c.sound != nullptr) {
      EXPECT_EQ(Starts(c.sound), 1) << c.pose;
    }
    w.Seconds(1.2f);
    EXPECT_EQ(f.anim->CurrentState(kPose), c.holds ? c.pose : "none") << c.pose;
    if (c.sound != nullptr) {
      EXPECT_EQ(Starts(c.sound), 1) << c.pose << " played again";
    }
  }
}

TEST(Poses, NothingReplacesTheDeathPoseButTheEditorsReset) {
  PlayerWorld w;
  w.Box("floor", {0, -0.5f}, {30, 1});
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  w.Run(2);
  f.pc->DieNow();
  f.pc->PlayPose("hurt");
  w.Run(1);
  EXPECT_EQ(f.anim->CurrentState(kPose), "death");
  f.object->SendMessage(eng::Name("ResetFur"));
  EXPECT_EQ(f.anim->CurrentState(kPose), "none");
}

}  // namespace
