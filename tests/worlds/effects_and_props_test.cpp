// The Fuzzlet's effects and the bonus rooms' props in a shipped world scene, with every service
// the game runs with: the death puff where it dies, the dust of its landings, and a spaceship
// bonus room's turning props and its cards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/whole_game.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_controller.h"
#include "player/player_controller.h"

namespace {

using fktest::Game;

// The scene's root objects of one name, active or not.
std::vector<eng::SceneObject*> RootsNamed(const eng::Engine& engine, const std::string& name) {
  std::vector<eng::SceneObject*> out;
  for (eng::SceneObject* root : engine.Roots()) {
    if (root->GetName() == name) out.push_back(root);
  }
  return out;
}

eng::SceneObject* Child(eng::SceneObject& parent, const std::string& name) {
  for (eng::SceneObject* child : parent.Children()) {
    if (child->GetName() == name) return child;
  }
  return nullptr;
}

// The first object of a name under a root, depth first.
eng::SceneObject* Under(eng::SceneObject& root, const std::string& name) {
  for (eng::SceneObject* child : root.Children()) {
    if (child->GetName() == name) return child;
    if (eng::SceneObject* found = Under(*child, name)) return found;
  }
  return nullptr;
}

float Alpha(eng::SceneObject& puff) { return puff.GetComponent<eng::SpriteRenderer>()->GetMaterial().GetColor().a; }

TEST(PlayerEffects, TheDeathPuffBurstsWhereTheFuzzletDiesOnceAndFadesWhileTheBodyDropsAway) {
  Game game;
  eng::LogCapture log;
  game.Load("04 canyon", 21);
  game.engine.RunFrames(60);
  EXPECT_TRUE(RootsNamed(game.engine, "deathPuff(Clone)").empty());
  const eng::Vector3 diedAt = game.PlayerAt();
  for (int hit = 0; hit < 5; ++hit) game.gc->AddPlayerHit();
  ASSERT_EQ(static_cast<int>(game.player->GetComponent<fk::PlayerController>()->status), 3);

  std::vector<eng::SceneObject*> puffs = RootsNamed(game.engine, "deathPuff(Clone)");
  ASSERT_EQ(puffs.size(), 1u);
  eng::SceneObject& puff = *puffs[0];
  EXPECT_TRUE(puff.ActiveInHierarchy());
  EXPECT_NEAR(puff.GetTransform().Position().x, diedAt.x, 1e-4);
  EXPECT_NEAR(puff.GetTransform().Position().y, diedAt.y + 0.8f, 1e-4);
  eng::SceneObject* main = Child(puff, "mainSmoke");
  eng::SceneObject* ring = Child(puff, "shockwave");
  ASSERT_TRUE(main && ring);
  const float ringStart = ring->GetTransform().LocalScale().x;

  game.engine.RunFrames(15);  // 0.3 s: swelling, the ring growing
  EXPECT_GT(main->GetTransform().LocalScale().x, 1.1f);
  EXPECT_GT(ring->GetTransform().LocalScale().x, ringStart + 1);
  EXPECT_TRUE(ring->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(*main), 1.0f);

  game.engine.RunFrames(30);  // 0.9 s: every tween done, the ring switched off
  EXPECT_NEAR(main->GetTransform().LocalScale().x, 1.5f, 1e-3);
  EXPECT_NEAR(Alpha(*main), 0.0f, 1e-4);
  const eng::Vector3 corners[] = {{-2, 2, 1}, {2, 2, 1}, {2, -2, 1}, {-2, -2, 1}};
  for (int i = 0; i < 4; ++i) {
    eng::SceneObject* small = Child(puff, "smallSmoke" + std::to_string(i));
    ASSERT_NE(small, nullptr) << i;
    EXPECT_NEAR(small->GetTransform().LocalPosition().x, corners[i].x, 1e-3) << i;
    EXPECT_NEAR(small->GetTransform().LocalPosition().y, corners[i].y, 1e-3) << i;
    EXPECT_NEAR(Alpha(*small), 0.0f, 1e-4) << i;
  }
  EXPECT_FALSE(ring->ActiveSelf());
  const float ringEnd = ring->GetTransform().LocalScale().x;
  // The puff stayed where the Fuzzlet died; the body dropped away below it.
  EXPECT_NEAR(puff.GetTransform().Position().y, diedAt.y + 0.8f, 1e-4);
  EXPECT_LT(game.PlayerAt().y, diedAt.y - 3);

  // One death, one puff: the lava reaching the dead body makes no second one, and the switched-off
  // ring grows no more.
  game.player->SendMessage(eng::Name("DeathByRisingLava"));
  game.engine.RunFrames(30);
  EXPECT_EQ(RootsNamed(game.engine, "deathPuff(Clone)").size(), 1u);
  EXPECT_FLOAT_EQ(ring->GetTransform().LocalScale().x, ringEnd);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST(PlayerEffects, ALandingFromAJumpRaisesDustAtTheFeetThatPlaysOutAndReplaysOnTheNextLanding) {
  Game game;
  eng::LogCapture log;
  game.Load("03 underground", 11);
  game.engine.RunFrames(60);
  EXPECT_TRUE(RootsNamed(game.engine, "landingDust(Clone)").empty());  // made at the first landing

  eng::SceneObject* dust = nullptr;
  for (int landing = 0; landing < 2; ++landing) {
    game.Script("1: down JoystickButton0\n12: up JoystickButton0\n");
    int frames = 0;
    for (; frames < 120; ++frames) {
      game.engine.RunFrame();
      const std::vector<eng::SceneObject*> found = RootsNamed(game.engine, "landingDust(Clone)");
      if (!found.empty() && found[0]->ActiveSelf()) {
        ASSERT_EQ(found.size(), 1u);
        ASSERT_TRUE(dust == nullptr || dust == found[0]) << "one dust object, enabled again";
        dust = found[0];
        break;
      }
    }
    ASSERT_LT(frames, 120) << "landing " << landing << " raised no dust";
    EXPECT_GT(frames, 20) << "the dust waits for the landing";
    EXPECT_EQ(game.Mode(), eng::MovementMode::Idle);
    EXPECT_NEAR(dust->GetTransform().Position().x, game.PlayerAt().x, 1e-3);
    EXPECT_NEAR(dust->GetTransform().Position().y, game.PlayerAt().y, 1e-3);
    auto* animator = dust->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(0), "puff");
    EXPECT_LT(animator->NormalizedTime(0), 0.1f) << "played from its start";
    game.engine.RunFrames(31);  // 0.62 s
    EXPECT_TRUE(dust->ActiveSelf());
    game.engine.RunFrames(3);  // past 0.66 s
    EXPECT_FALSE(dust->ActiveSelf());
  }
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST(BonusRoomProps, ASpaceshipRoomTurnsItsFanAndPlanetAndItsJumpCardGivesWayOnTheFirstJump) {
  Game game;
  eng::LogCapture log;
  game.Load("06 spaceship", 41);
  game.engine.RunFrames(60);
  game.gc->EnterBonusRoomRequest();
  game.engine.RunFrames(100);  // the room is in and the Fuzzlet with it
  ASSERT_TRUE(game.gc->bonusRoomActive);
  eng::SceneObject* room = game.gc->rewardRoom.Get();
  ASSERT_NE(room, nullptr);
  eng::SceneObject* blades = Under(*room, "blades");
  eng::SceneObject* planet = Under(*room, "planet");
  eng::SceneObject* jumpCard = Under(*room, "jumpCard");
  eng::SceneObject* climbCard = Under(*room, "climbCard");
  ASSERT_TRUE(blades && planet && jumpCard && climbCard);
  EXPECT_TRUE(jumpCard->ActiveInHierarchy());
  EXPECT_FALSE(climbCard->ActiveSelf());

  const float bladesAt = blades->GetTransform().LocalEulerAngles().z;
  const float planetAt = planet->GetTransform().LocalEulerAngles().z;
  game.engine.RunFrames(10);  // 0.2 s: the fan 9 degrees a step clockwise, the planet 8 a second the other way
  auto turned = [](float from, float to) {
    float d = to - from;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
  };
  EXPECT_NEAR(turned(bladesAt, blades->GetTransform().LocalEulerAngles().z), -90, 0.5f);
  EXPECT_NEAR(turned(planetAt, planet->GetTransform().LocalEulerAngles().z), 1.6f, 0.1f);
  EXPECT_TRUE(jumpCard->ActiveSelf()) << "no jump yet";

  game.Script("1: down JoystickButton0\n6: up JoystickButton0\n");
  game.engine.RunFrames(3);
  EXPECT_FALSE(jumpCard->ActiveSelf());
  EXPECT_TRUE(climbCard->ActiveInHierarchy());
  game.engine.RunFrames(60);
  EXPECT_TRUE(climbCard->ActiveInHierarchy()) << "the climb card stays as a sign";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

}  // namespace
