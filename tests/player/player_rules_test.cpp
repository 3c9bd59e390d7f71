// The Fuzzlet's facing, a stick bound to the jump, the tutorial's gems and the exit's last step,
// in a small level built in code.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "play/tutorial_level.h"
#include "player/player_controller.h"
#include "player/player_world.h"

namespace {

using fktest::PlayerWorld;

constexpr int kAxis01 = 0, kAxis02 = 1;  // pad axis slots

TEST(Facing, TheSpriteTurnsWithTheWalkAndTheShadowAndSonicAttackFollow) {
  PlayerWorld w;
  w.Box("floor", {10, -0.5f}, {20, 1});  // from x = 0 to 20
  w.gc->sonicAttackCount = 2;
  fktest::Fuzzlet& f = w.Spawn({10, 0, 0});
  w.Run(3);
  struct Step {
    float stick;
    float scaleX;
    int sonicDirection;
  };
  for (const Step& s : {Step{-1, -0.28f, -1}, Step{1, 0.28f, 1}}) {
    SCOPED_TRACE(s.stick);
    w.pad.Axis(kAxis01, s.stick);
    w.Run(10);
    w.pad.Axis(kAxis01, 0);
    w.Run(30);  // standing still keeps the way it last walked
    EXPECT_FLOAT_EQ(f.sprite->GetTransform().LocalScale().x, s.scaleX);
    EXPECT_FLOAT_EQ(f.sprite->GetTransform().LocalScale().y, 0.28f);
    const float from = f.Position().x;
    w.Press(eng::KeyCode::JoystickButton2);
    w.Run(5);
    ASSERT_TRUE(f.projectile->Flying());
    EXPECT_EQ(f.projectile->direction, s.sonicDirection);
    EXPECT_EQ(f.projectile->Object().GetTransform().Position().x > from, s.sonicDirection > 0);
    f.projectile->Object().SetActive(false);  // no wall to stop it here
  }
  // Facing left at the floor's left end with only rays 3 and 4 on the ground: the shadow sits
  // on the other side from when it faces right.
  w.pad.Axis(kAxis01, -1);
  w.Run(2);
  w.pad.Axis(kAxis01, 0);
  f.object->GetTransform().SetPosition({-0.05f, 0, 0});
  w.Run(3);
  ASSERT_EQ(f.body->groundContacts, 100011);
  EXPECT_FLOAT_EQ(f.shadow->GetTransform().LocalPosition().x, -0.7f);
}

// The peak and the jumps used while the jump is held for a second, by the kind of binding.
TEST(JumpBinding, AStickHeldOnTheJumpJumpsOnceAndAsHighAsAHeldButton) {
  struct Result {
    float peak = 0;
    int jumpsLeft = 0;
  };
  auto run = [](bool stick) {
    PlayerWorld w;
    if (stick) {
      w.platform.Stores().Encrypted().SetString("j_jump", "Axis02 -");
      w.controllers->LoadControls();
    }
    w.Box("floor", {0, -0.5f}, {30, 1});
    fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
    w.Run(3);
    Result r;
    if (stick) w.pad.Axis(kAxis02, -1);
    if (!stick) w.pad.Hold(eng::KeyCode::JoystickButton0, true);
    for (int i = 0; i < PlayerWorld::kFramesPerSecond; ++i) {
      w.Run(1);
      r.peak = std::max(r.peak, f.Position().y);
    }
    r.jumpsLeft = f.jump->jumpsLeft;
    return r;
  };
  const Result button = run(false);
  const Result stick = run(true);
  EXPECT_EQ(button.jumpsLeft, 2);                // one jump, landed, and standing
  EXPECT_EQ(stick.jumpsLeft, button.jumpsLeft);  // no double jump at once, no re-jump on landing
  EXPECT_GT(button.peak, 1.0f);
  EXPECT_NEAR(stick.peak, button.peak, 0.01f);
}

TEST(TutorialGems, SquishesAndTrappedApesThrowTheTutorialsGems) {
  struct Case {
    const char* name;
    const char* tag;
    std::vector<int> colours;
    std::vector<std::string> thrown;
  };
  const Case cases[] = {
      {"glommer", "Glommer", {1}, {"1:2"}},
      {"apeTrapped", "Ape", {3, 2, 3, 3}, {"3:-1", "2:-2", "3:1", "3:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w(false);
    eng::RegisterComponent<fk::TutorialLevel>();
    w.Box("floor", {0, -0.5f}, {30, 1});
    eng::SceneObject* tutorial = w.engine.CreateObject("tutorial");
    tutorial->SetActive(false);
    auto* level = tutorial->AddComponent<fk::TutorialLevel>();
    level->SetEnabled(false);  // its gem pools only
    std::vector<eng::Ref<eng::BoxCollider>>* pools[] = {&level->redGemObject, &level->greenGemObject,
                                                        &level->blueGemObject, &level->yellowGemObject};
    for (int colour = 0; colour < 4; ++colour) {
      for (int i = 0; i < 10; ++i) {
        eng::SceneObject* gem = w.engine.CreateObject("gem" + std::to_string(colour) + "_" + std::to_string(i));
        gem->SetActive(false);
        auto* probe = gem->AddComponent<fktest::GemProbe>();
        probe->colour = colour;
        probe->thrown = &w.gemsThrown;
        pools[colour]->push_back(gem->AddComponent<eng::BoxCollider>());
      }
    }
    tutorial->SetActive(true);
    fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
    f.pc->tutorial = tutorial;
    w.Run(2);
    for (int colour : c.colours) w.random->Ints({colour});
    w.Trigger(c.name, c.tag, {0.2f, 0.3f});
    w.Run(1);
    EXPECT_EQ(w.gemsThrown, c.thrown);
  }
}

TEST(LevelExit, TheExitDisablesThePlayersBodyAndWalk) {
  PlayerWorld w;
  w.Box("floor", {0, -0.5f}, {30, 1});
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  w.gc->playerControllerScript = f.pc;
  w.Run(3);
  w.gc->GameOver();
  EXPECT_FALSE(f.body->Enabled());
  EXPECT_FALSE(f.pc->horizMoveScript->Enabled());
}

}  // namespace
