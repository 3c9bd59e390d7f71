// Scripted runs of the character over fixture levels: walking, jumping with the double jump
// and its hooks into the creature, wall clinging and wall jumping.

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/platformer/one_shot_sound_player.h"
#include "platform/platformer/platformer_world.h"

namespace {

using eng::MovementMode;
using test::PlatformerWorld;

// Stands in for the game's creature: records what the jump ability calls on it.
class PlayerController : public eng::Component, public eng::OneShotSoundPlayer {
  FK_COMPONENT(PlayerController)
 public:
  struct Sound {
    int slot;
    float pitch, time, volume;
    bool stop;
  };
  void PlaySoundOneShot(int soundID, float pitch, float time, float volume, bool stopAudio) override {
    sounds.push_back({soundID, pitch, time, volume, stopAudio});
  }
  void DoJump(float duration) { doJumps.push_back(duration); }
  std::vector<Sound> sounds;
  std::vector<float> doJumps;
};
void PlayerController::Describe(eng::ClassBuilder<PlayerController>& c) { c.Method("DoJump", &PlayerController::DoJump); }

class Abilities : public ::testing::Test {
 protected:
  void SetUp() override { eng::RegisterComponent<PlayerController>(); }
  void TearDown() override { eng::Random::SetSource(nullptr); }

  // A character on the floor of "floor_wall" (floor top y = 1, wall face x = 25), settled.
  test::Character& Stand(float x = 3) {
    w.Level("floor_wall");
    auto& ch = w.Spawn({x, 1});
    player = ch.object->AddComponent<PlayerController>();
    ch.jump->playerControllerScript = player;
    w.Step(5);
    return ch;
  }
  // Runs until the character rises no more; returns the highest feet y seen.
  float RiseToApex(test::Character& ch) {
    float top = ch.Position().y;
    w.StepUntil([&] {
      top = std::max(top, ch.Position().y);
      return ch.core->RiseSpeed() <= 0 && ch.core->movementMode != MovementMode::Idle;
    });
    return std::max(top, ch.Position().y);
  }

  PlatformerWorld w;
  PlayerController* player = nullptr;
};

TEST_F(Abilities, WalkReachesItsSpeedInSixStepsAndStopsInFour) {
  auto& ch = Stand();
  ASSERT_EQ(ch.core->movementMode, MovementMode::Idle);
  w.Stick(1);
  for (int step = 1; step <= 6; ++step) {
    w.Step();
    EXPECT_FLOAT_EQ(ch.core->velocity.x, 7.5f * static_cast<float>(step) / 6) << "step " << step;
  }
  w.Step();
  EXPECT_FLOAT_EQ(ch.core->velocity.x, 7.5f);
  EXPECT_EQ(ch.core->movementMode, MovementMode::Walking);
  EXPECT_EQ(ch.core->facing, 1);
  w.Stick(0);
  w.Step(3);
  EXPECT_GT(ch.core->velocity.x, 0);
  w.Step();
  EXPECT_EQ(ch.core->velocity.x, 0);
  EXPECT_EQ(ch.core->movementMode, MovementMode::Idle);
}

TEST_F(Abilities, DisabledWalkStopsTheCharacter) {
  auto& ch = Stand();
  w.Stick(-1);
  w.Step(10);
  ASSERT_LT(ch.core->velocity.x, 0);
  ch.walk->SetEnabled(false);
  const float x = ch.Position().x;
  w.Step(5);
  EXPECT_EQ(ch.core->velocity.x, 0);
  EXPECT_NEAR(ch.Position().x, x, 1e-4f);
  EXPECT_EQ(ch.core->movementMode, MovementMode::Idle);
}

TEST_F(Abilities, JumpAndDoubleJumpReachTheirHeightsAndCallTheCreature) {
  eng::Random::SetSource(std::make_shared<eng::ScriptedRandom>(eng::ScriptedRandom().Floats({1.05f, 1.15f})));
  auto& ch = Stand();
  ch.jump->StartJump();
  w.Step();
  EXPECT_EQ(ch.core->movementMode, MovementMode::Jumping);
  EXPECT_EQ(ch.jump->jumpsLeft, 1);
  EXPECT_NEAR(RiseToApex(ch) - 1.0f, 3.5f, 0.01f);
  EXPECT_TRUE(player->doJumps.empty());  // the first jump since the refill

  const float from = ch.Position().y;
  ch.jump->StartJump();
  w.Step();
  EXPECT_EQ(ch.core->movementMode, MovementMode::Jumping);
  EXPECT_EQ(ch.jump->jumpsLeft, 0);
  EXPECT_NEAR(RiseToApex(ch) - from, 2.5f, 0.01f);
  ASSERT_EQ(player->doJumps.size(), 1u);
  EXPECT_FLOAT_EQ(player->doJumps[0], 0.06f);

  ASSERT_EQ(player->sounds.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto& s = player->sounds[i];
    EXPECT_EQ(s.slot, 6);
    EXPECT_FLOAT_EQ(s.pitch, i == 0 ? 1.05f : 1.15f);
    EXPECT_EQ(s.time, 0);
    EXPECT_EQ(s.volume, 1);
    EXPECT_FALSE(s.stop);
  }

  // A third press in the air is not authorised: no jump, no sound.
  ch.jump->StartJump();
  w.Step();
  EXPECT_EQ(ch.core->movementMode, MovementMode::Falling);
  EXPECT_EQ(player->sounds.size(), 2u);
}

TEST_F(Abilities, CountRefillsOnLandingAndResetGivesTwoJumps) {
  auto& ch = Stand();
  ch.jump->StartJump();
  w.Step();
  RiseToApex(ch);
  ch.jump->StartJump();
  w.Step();
  ASSERT_EQ(ch.jump->jumpsLeft, 0);
  ch.jump->ResetJumpCount();
  EXPECT_EQ(ch.jump->jumpsLeft, 2);
  for (int jump = 0; jump < 2; ++jump) {
    RiseToApex(ch);
    ch.jump->StartJump();
    w.Step();
    EXPECT_EQ(ch.core->movementMode, MovementMode::Jumping) << "jump " << jump;
  }
  EXPECT_EQ(ch.jump->jumpsLeft, 0);
  // DoJump goes with every jump that starts while the jumps left differ from the count: the
  // double jump and the second jump after the reset (the first one started at 2 of 2).
  EXPECT_EQ(player->doJumps.size(), 2u);

  w.StepUntil([&] { return ch.core->Grounded(); });
  EXPECT_EQ(ch.jump->jumpsLeft, 2);
  EXPECT_NEAR(ch.Position().y, 1.0f, 1e-4f);
}

TEST_F(Abilities, ResetJumpCountGivesTwoJumpsWhateverTheConfiguredCount) {
  auto& ch = Stand();
  ch.jump->jumpCount = 1;
  ch.jump->ResetJumpCount();
  EXPECT_EQ(ch.jump->jumpsLeft, 2);
}

TEST_F(Abilities, PressJustBeforeLandingStillJumps) {
  auto& ch = Stand();
  ch.jump->StartJump();
  w.Step();
  RiseToApex(ch);
  ch.jump->StartJump();
  w.Step();
  // Falling with no jump left: a press four steps before touching down is kept.
  w.StepUntil([&] { return ch.core->RiseSpeed() < 0 && ch.Position().y < 1.6f; });
  ASSERT_FALSE(ch.core->Grounded());
  ch.jump->StartJump();
  w.StepUntil([&] { return ch.core->movementMode == MovementMode::Jumping; }, 10);
  EXPECT_EQ(ch.core->movementMode, MovementMode::Jumping);
  EXPECT_EQ(ch.jump->jumpsLeft, 1);
}

TEST_F(Abilities, GroundJumpLastsAFewStepsAfterWalkingOffAnEdge) {
  for (int late : {3, 12}) {
    PlatformerWorld world;
    world.Level("ledge");  // floor from x = 5 rightwards, top y = 1
    auto& ch = world.Spawn({5.6f, 1});
    world.Step(5);
    world.Stick(-1);
    world.StepUntil([&] { return !ch.core->Grounded(); });
    world.Step(late);
    ch.jump->StartJump();
    world.Step();
    EXPECT_EQ(ch.core->movementMode, MovementMode::Jumping) << late;
    // In time it is the ground jump (one left after it); late, the ground jump was gone.
    EXPECT_EQ(ch.jump->jumpsLeft, late == 3 ? 1 : 0) << late;
  }
}

TEST_F(Abilities, StopJumpEndsTheRiseEarly) {
  auto& ch = Stand();
  ch.jump->StartJump();
  w.Step(3);
  ch.jump->StopJump();
  EXPECT_LT(RiseToApex(ch) - 1.0f, 2.0f);
}

// Jumps beside the wall and falls; returns the fastest fall seen and whether it clung.
struct FallRecord {
  float fastest = 0;
  bool clung = false;
};
FallRecord FallBesideWall(PlatformerWorld& w, test::Character& ch, float stick) {
  ch.jump->StartJump();
  w.Stick(stick);
  FallRecord r;
  w.StepUntil([&] {
    r.fastest = std::min(r.fastest, ch.core->velocity.y);
    r.clung = r.clung || ch.core->movementMode == MovementMode::WallClinging;
    return ch.core->Grounded() && ch.core->RiseSpeed() == 0 && r.fastest < 0;
  });
  return r;
}

TEST_F(Abilities, WallClingSlowsTheFall) {
  auto& clinging = Stand(24.2f);
  FallRecord held = FallBesideWall(w, clinging, 1);
  EXPECT_TRUE(held.clung);
  EXPECT_GE(held.fastest, -3.0f - 1e-4f);

  PlatformerWorld other;
  other.Level("floor_wall");
  auto& free = other.Spawn({24.2f, 1});
  other.Step(5);
  FallRecord loose = FallBesideWall(other, free, 0);
  EXPECT_FALSE(loose.clung);
  EXPECT_LT(loose.fastest, -15.0f);
}

TEST_F(Abilities, WallJumpNowActsOnlyInWallClinging) {
  auto& ch = Stand(24.2f);
  // In the air away from the wall, falling: the request is dropped.
  ch.jump->StartJump();
  w.Step();
  RiseToApex(ch);
  ASSERT_EQ(ch.core->movementMode, MovementMode::Falling);
  const int left = ch.jump->jumpsLeft;
  ch.wallJump->WallJumpNow();
  EXPECT_TRUE(ch.wallJump->doWallJumpNow);
  EXPECT_TRUE(ch.wallJump->wallJumpThisFrame);
  w.Step();
  EXPECT_FALSE(ch.wallJump->doWallJumpNow);
  EXPECT_EQ(ch.core->movementMode, MovementMode::Falling);
  EXPECT_EQ(ch.jump->jumpsLeft, left);
  EXPECT_EQ(ch.core->velocity.x, 0);

  // Against the wall, pushing into it: clinging, then the wall jump.
  w.Stick(1);
  w.StepUntil([&] { return ch.core->movementMode == MovementMode::WallClinging; }, 50);
  ASSERT_EQ(ch.core->movementMode, MovementMode::WallClinging);
  ch.wallJump->WallJumpNow();
  w.Step();
  EXPECT_EQ(ch.core->movementMode, MovementMode::WallJumping);
  EXPECT_FALSE(ch.wallJump->doWallJumpNow);
  EXPECT_LT(ch.core->velocity.x, -8.0f);  // pushed away from the wall on the right
  EXPECT_GT(ch.core->RiseSpeed(), 0);
  EXPECT_EQ(ch.jump->jumpsLeft, std::max(left - 1, 0));
  EXPECT_EQ(ch.core->facing, -1);
  // The push carries although the stick still points at the wall.
  w.Step(5);
  EXPECT_LT(ch.Position().x, 24.0f);
}

TEST_F(Abilities, JumpPressOnAWallIsAWallJump) {
  auto& ch = Stand(24.2f);
  w.Stick(1);
  ch.jump->StartJump();
  w.StepUntil([&] { return ch.core->movementMode == MovementMode::WallClinging; }, 80);
  ASSERT_EQ(ch.core->movementMode, MovementMode::WallClinging);
  ch.jump->StartJump();
  w.Step();
  EXPECT_EQ(ch.core->movementMode, MovementMode::WallJumping);
  EXPECT_LT(ch.core->velocity.x, 0);
}

TEST(MovementMode, NumbersTheGameCompares) {
  EXPECT_EQ(static_cast<int>(MovementMode::Idle), 1);
  EXPECT_EQ(static_cast<int>(MovementMode::Walking), 2);
  EXPECT_EQ(static_cast<int>(MovementMode::Falling), 3);
  EXPECT_EQ(static_cast<int>(MovementMode::WallClinging), 9);
  EXPECT_EQ(static_cast<int>(MovementMode::Jumping), 14);
  EXPECT_EQ(static_cast<int>(MovementMode::WallJumping), 17);
}

TEST(CharacterCore, DisabledCoreHoldsStill) {
  PlatformerWorld w;
  w.Level("ledge");
  auto& ch = w.Spawn({2, 4});
  ch.core->SetEnabled(false);
  w.Step(10);
  EXPECT_EQ(ch.Position(), eng::Vector2(2, 4));
  ch.core->SetEnabled(true);
  w.Step(10);
  EXPECT_LT(ch.Position().y, 4.0f);
  EXPECT_EQ(ch.core->movementMode, MovementMode::Falling);
}

}  // namespace
