// Gems and cans: ejection arcs, landing, the rest with its blink, pickups counted by the
// GameController, the enemy reward pool and the pickup flashes.

#include <gtest/gtest.h>

#include "level_objects/ai_generate_rewards.h"
#include "level_objects/collect_reward_item.h"
#include "level_objects/reward_controller.h"
#include "level_objects/reward_pool_controller.h"
#include "level_scene.h"
#include "play/level_manager.h"
#include "play/play_scene.h"

namespace {

using fktest::LevelScene;

// Builds gems, a reward pool and pickup flashes in a headless world, steps the engine and reads
// the result from component fields and transforms. AnimateGem starts a flight, and the landing,
// the timed rest and the pickup follow from the frames run after it, so the tests launch first and
// step afterwards. Tests of flight and rest use a LevelScene, while those that check counts and
// scores use the RewardPickups fixture, whose play scene has a GameController. Player contact is
// made by moving the player's transform onto a gem and running frames.
const eng::Vector2 kBaseSpeed{0.05f, -0.04f};
const eng::Vector2 kBaseTop{0.5f, 0.6f};

// A gem of the pools: a kinematic trigger with its resting graphic and alternate graphic.
fk::RewardController* MakeGem(eng::Engine& engine, const std::string& name, eng::Vector3 at) {
  eng::SceneObject* gem = engine.CreateObject(name);
  // The gem stays inactive until its collider, renderer, alternate graphic and speeds are
  // assigned, so whatever the controller does on activation finds them set.
  gem->SetActive(false);
  gem->GetTransform().SetPosition(at);
  gem->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  auto* box = gem->AddComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->size = {0.5f, 0.5f};
  // A child object has its own active flag, so the blink can switch this graphic off while the gem
  // itself stays active.
  eng::SceneObject* alt = engine.CreateObject(name + "/alt", gem);
  auto* gc = gem->AddComponent<fk::RewardController>();
  gc->myCollider = box;
  gc->myRenderer = gem->AddComponent<eng::SpriteRenderer>();
  gc->altQTC = alt;
  gc->gemSpeed = kBaseSpeed;
  gc->gemTopSpeed = kBaseTop;
  gc->scoreValue = 50;
  gem->SetActive(true);
  return gc;
}

TEST(Rewards, EjectionDirectionsStartFromTheBaseSpeedsEveryTime) {
  // Expected state straight after AnimateGem, before a frame has moved the gem or changed its
  // motion.
  struct Case {
    int direction;
    eng::Vector2 motion, speed, top;
    int spin;
  };
  // Negative directions mirror x: -1 turns the speed 0.05 into -0.05 and the top 0.5 into -0.5.
  // Direction 4 zeroes both x values, which is what keeps its fall exactly vertical.
  const Case cases[] = {
      {0, {0, 0.6f}, {0.05f, -0.04f}, {0.5f, 0.6f}, 1},
      {3, {0.2f, -0.15f}, {0.05f, -0.04f}, {0.15f, 0.18f}, 1},
      {4, {0, 0}, {0, -0.04f}, {0, 0.18f}, -1},
      {-1, {-0.2f, 0.4f}, {-0.05f, -0.04f}, {-0.5f, 0.6f}, -1},
      {-2, {-0.6f, 0.2f}, {-0.05f, -0.04f}, {-0.5f, 0.12f}, -1},
      {-3, {-0.2f, -0.15f}, {-0.05f, -0.04f}, {-0.15f, 0.18f}, -1},
  };
  LevelScene scene;
  fk::RewardController* gem = MakeGem(scene.Engine(), "gemRed", {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    // If the factors did compound, direction 3 would shrink its x top from 0.15 to 0.045 on the
    // second round.
    for (int twice = 0; twice < 2; ++twice) {  // a second ejection must not compound the factors
      // Back to the origin, because the sideways check below reads the sign of x after ten steps.
      gem->Object().GetTransform().SetPosition({0, 0, 0});
      gem->AnimateGem(c.direction);
      EXPECT_TRUE(gem->Flying());
      EXPECT_NEAR(gem->GemMotion.x, c.motion.x, 1e-6f);
      EXPECT_NEAR(gem->GemMotion.y, c.motion.y, 1e-6f);
      EXPECT_NEAR(gem->gemSpeed.x, c.speed.x, 1e-6f);
      EXPECT_NEAR(gem->gemSpeed.y, c.speed.y, 1e-6f);
      EXPECT_NEAR(gem->gemTopSpeed.x, c.top.x, 1e-6f);
      EXPECT_NEAR(gem->gemTopSpeed.y, c.top.y, 1e-6f);
      EXPECT_EQ(gem->turnDirection, c.spin);
      EXPECT_EQ(gem->Object().GetTransform().LocalScale(), eng::Vector3(1.5f, 1.5f, 1.5f));
      scene.RunSteps(10);
      const float x = gem->Object().GetTransform().Position().x;
      if (c.direction == 4) {
        EXPECT_EQ(x, 0);  // straight down, no sideways motion at all
        EXPECT_LT(gem->Object().GetTransform().Position().y, 0);
      } else {
        // Direction 0 starts with no x motion, yet it drifts right because its x speed of 0.05 is
        // added step by step.
        EXPECT_EQ(x > 0, c.direction >= 0) << x;
      }
    }
  }
  // An unknown direction keeps the motion and spin and starts from the base speeds.
  gem->AnimateGem(2);
  // No frame runs between the two calls, so the motion is still the untouched (0.6, 0.2) of
  // direction 2.
  gem->AnimateGem(9);
  EXPECT_EQ(gem->GemMotion, eng::Vector2(0.6f, 0.2f));
  EXPECT_EQ(gem->gemSpeed, kBaseSpeed);
}

TEST(Rewards, FlightAddsMotionThenAcceleratesWithinTheTopSpeedAndSpins) {
  LevelScene scene;
  fk::RewardController* gem = MakeGem(scene.Engine(), "gemRed", {0, 0, 0});
  gem->AnimateGem(-2);  // x top -0.5 collapses the x range; y top 0.12
  scene.RunSteps(1);
  // The position shows the launch motion in full. Had the clamp come before the move, one step
  // would have given (-0.5, 0.12) instead.
  const eng::Vector3 p = gem->Object().GetTransform().Position();
  EXPECT_NEAR(p.x, -0.6f, 1e-5f);
  EXPECT_NEAR(p.y, 0.2f, 1e-5f);
  EXPECT_NEAR(gem->GemMotion.x, -0.5f, 1e-6f);  // a negative top speed is the motion itself
  EXPECT_NEAR(gem->GemMotion.y, 0.12f, 1e-6f);  // 0.2 - 0.04 clamped to 0.12
  // Spin -1 turns the gem by -20 degrees in a step, which reads back as 340.
  EXPECT_NEAR(gem->Object().GetTransform().LocalEulerAngles().z, 340, 1e-3f);
  // From 0.12 the y motion loses 0.04 a step and reaches -0.12 after six steps; the remaining
  // steps show that it holds there.
  scene.RunSteps(60);
  EXPECT_NEAR(gem->GemMotion.y, -0.12f, 1e-6f);  // falls no faster than |top|
}

TEST(Rewards, LandingTurnsAnUpsideDownGemTheRightWayUp) {
  struct Case {
    // A flip adds 180 degrees: 90 becomes 270, and 220 becomes 400, read as 40. The pair 220 and
    // 221 pins the upper end of the flipped range, and 30 lies below its lower end.
    float angle, after;
  };
  for (const Case c : {Case{90, 270}, Case{30, 30}, Case{220, 40}, Case{221, 221}}) {
    SCOPED_TRACE(c.angle);
    LevelScene scene;
    scene.Block("floor", {0, 0, 0}, {10, 1});
    fk::RewardController* gem = MakeGem(scene.Engine(), "gemRed", {0, 2, 0});
    gem->AnimateGem(4);
    // Set after AnimateGem, which gives direction 4 a spin of -1 and would overwrite an earlier
    // value.
    gem->turnDirection = 0;  // hold the angle under test while it falls
    gem->turnValue = c.angle;
    // 80 steps are 1.6 s: ample for a fall of under two units, and far too short for the rest to
    // run out.
    scene.RunSteps(80);
    ASSERT_FALSE(gem->Flying());
    EXPECT_TRUE(gem->timeOutActive);
    EXPECT_NEAR(gem->Object().GetTransform().LocalEulerAngles().z, c.after, 1e-3f);
  }
}

TEST(Rewards, UntakenGemRestsEightSecondsBlinkingInTheLastTwo) {
  LevelScene scene;
  scene.Block("floor", {0, 0, 0}, {10, 1});
  fk::RewardController* gem = MakeGem(scene.Engine(), "gemRed", {0, 1.5f, 0});
  gem->AnimateGem(4);
  eng::SceneObject* alt = gem->altQTC.Get();
  while (gem->Flying()) scene.RunSteps(1);
  // The rest is timed from the first step on which the gem no longer flies. Times are sampled once
  // per 0.02 s step, hence the tolerances of 0.021.
  const float landed = scene.Now();
  std::vector<float> toggles;
  bool shown = alt->ActiveSelf();
  EXPECT_TRUE(shown);
  // The nine-second bound ends the loop with a failed check if the gem never hides.
  while (gem->Object().ActiveSelf() && scene.Now() < landed + 9) {
    scene.RunSteps(1);
    if (alt->ActiveSelf() != shown) {
      shown = alt->ActiveSelf();
      toggles.push_back(scene.Now() - landed);
    }
  }
  EXPECT_FALSE(gem->Object().ActiveSelf());
  EXPECT_NEAR(scene.Now() - landed, 8, 0.021f);
  // Two seconds of blinking at 0.1 s make about 20 toggles; 19 leaves room for one lost at the
  // end.
  ASSERT_GE(toggles.size(), 19u);
  EXPECT_GE(toggles.front(), 6 - 0.021f);
  // The last interval is left out, as the end of the rest can cut it short.
  for (size_t i = 1; i + 1 < toggles.size(); ++i) EXPECT_NEAR(toggles[i] - toggles[i - 1], 0.1f, 0.021f);
  EXPECT_FALSE(gem->timeOutActive);
  EXPECT_FALSE(gem->myCollider->Enabled());
}

TEST(Rewards, AGemTakenAgainFromItsPoolStartsAFreshLife) {
  // What the gem was doing when its pool threw it again.
  enum class Before { resting, popping };
  for (Before before : {Before::resting, Before::popping}) {
    SCOPED_TRACE(before == Before::resting ? "resting" : "popping");
    LevelScene scene;
    scene.Block("floor", {0, 0, 0}, {10, 1});
    // Parked well off the floor, so the player touches nothing until it is moved onto the gem.
    scene.AddPlayer({20, 0, 0});
    fk::RewardController* gem = MakeGem(scene.Engine(), "gemRed", {0, 1.5f, 0});
    gem->AnimateGem(4);
    while (gem->Flying()) scene.RunSteps(1);
    if (before == Before::resting) {
      // A rest timer that survived the relaunch would hide the gem 0.5 s later, at about step 25
      // of the 60 checked below.
      scene.RunSeconds(7.5f);  // blinking, half a second to go
    } else {
      // The player is put on the resting gem to start its pop; the disabled collider confirms the
      // pickup before the relaunch.
      scene.player->GetTransform().SetPosition(gem->Object().GetTransform().Position());
      scene.RunSteps(2);
      ASSERT_FALSE(gem->myCollider->Enabled()) << "taken";
      scene.player->GetTransform().SetPosition({20, 0, 0});
    }
    // From y 30 the gem rises and sinks back over 30 steps, then falls 0.6 a step, so after 60
    // steps it is still near y 12.6.
    gem->Object().GetTransform().SetPosition({0, 30, 0});
    gem->AnimateGem(0);
    eng::SceneObject* alt = gem->altQTC.Get();
    for (int step = 0; step < 60; ++step) {  // 1.2 s of flight, well above the floor
      scene.RunSteps(1);
      // These three checks catch leftovers of the earlier life: the rest timer would hide the gem,
      // the blink would switch the alternate graphic, and the pop would change the scale.
      ASSERT_TRUE(gem->Object().ActiveSelf()) << step;
      ASSERT_TRUE(alt->ActiveSelf()) << "no blink while it flies, step " << step;
      ASSERT_EQ(gem->Object().GetTransform().LocalScale(), eng::Vector3(1.5f, 1.5f, 1.5f)) << step;
    }
    EXPECT_TRUE(gem->Flying());
    EXPECT_FALSE(gem->timeOutActive);
    EXPECT_TRUE(gem->myCollider->Enabled());
  }
}

// Runs pickups against a play scene, whose GameController keeps the counts and the score. SetUp
// gives the player a kinematic trigger body and parks it at x 20, clear of the items the tests
// place.
class RewardPickups : public ::testing::Test {
 protected:
  void SetUp() override {
    fk::RegisterLevelObjectsComponents();
    scene.Start();
    scene.player->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
    scene.player->AddComponent<eng::BoxCollider>()->isTrigger = true;
    scene.player->GetTransform().SetPosition({20, 0, 0});
  }
  void MovePlayer(eng::Vector3 to) { scene.player->GetTransform().SetPosition(to); }
  fktest::PlayScene scene;
};

TEST_F(RewardPickups, FlyingGemCannotBeTakenLandedOneIsCountedAndPops) {
  auto& engine = scene.world.engine;
  auto* floor = engine.CreateObject("floor");
  floor->SetTag("Platforms");
  floor->AddComponent<eng::BoxCollider>()->size = {10, 1};
  fk::RewardController* gem = MakeGem(engine, "gemBlue", {0, 3, 0});
  // MakeGem leaves this reference alone, so the gem must have found the scene's controller by
  // itself.
  ASSERT_EQ(gem->gc.Get(), scene.gc);
  gem->AnimateGem(4);
  MovePlayer({0, 2.5f, 0});  // in its way while it flies
  // In five frames the gem falls 0.04 + 0.08 + 0.12 + 0.16 = 0.4 to y 2.6, level with the player,
  // and still is not taken.
  scene.world.engine.RunFrames(5);
  EXPECT_TRUE(gem->Flying());
  while (gem->Flying()) engine.RunFrames(1);
  EXPECT_EQ(scene.gc->gemsCollected, 0);

  // The player leaves before it returns, so that the landed gem gets a new contact and not one
  // begun in flight.
  MovePlayer({20, 0, 0});
  engine.RunFrames(2);
  MovePlayer({0, 1, 0});  // the next touch
  engine.RunFrames(2);
  // One blue gem counts as five gems, while the score comes from the scoreValue of 50 set in
  // MakeGem.
  EXPECT_EQ(scene.gc->gemsCollected, 5);
  EXPECT_EQ(scene.gc->score, 50);
  EXPECT_FALSE(gem->myCollider->Enabled());
  EXPECT_FALSE(gem->myRenderer->IsVisible());
  EXPECT_TRUE(gem->altQTC->ActiveSelf());
  engine.RunFrames(5);  // the pop: 1.25 times the flying scale
  EXPECT_NEAR(gem->Object().GetTransform().LocalScale().x, 1.875f, 1e-3f);
  // Enough frames to end the pop. The count is read again afterwards to show that one gem is
  // counted once.
  engine.RunFrames(25);
  EXPECT_FALSE(gem->Object().ActiveSelf());
  EXPECT_EQ(scene.gc->gemsCollected, 5);
}

TEST_F(RewardPickups, HangingCanCountsForItsSegmentAndWithoutAControllerStillHides) {
  auto& engine = scene.world.engine;
  auto* segment = engine.CreateObject("segment");
  auto* lm = segment->AddComponent<fk::LevelManager>();
  // The can is never launched: it can be taken where it hangs, without a landing first.
  fk::RewardController* can = MakeGem(engine, "QTC_hanging", {0, 0, 0});
  can->lm = lm;
  MovePlayer({0, 0, 0});
  engine.RunFrames(2);
  EXPECT_EQ(scene.gc->qtcCollected, 1);
  EXPECT_EQ(scene.gc->score, 50);
  EXPECT_EQ(lm->cansCollected, 1);

  fk::RewardController* lone = MakeGem(engine, "QTC_hanging", {5, 0, 0});
  // Cleared after MakeGem, since activation fills this reference when the scene has a controller.
  lone->gc = nullptr;  // a scene without a game controller
  MovePlayer({5, 0, 0});
  engine.RunFrames(40);
  EXPECT_EQ(scene.gc->qtcCollected, 1);
  EXPECT_FALSE(lone->Object().ActiveSelf());
}

TEST(RewardPool, CopiesAreUsedInTurnAtTheEnemysSide) {
  LevelScene scene;
  eng::SceneObject* prefab = scene.Engine().CreateTemplateObject("reward");
  prefab->AddComponent<fktest::PlayerRecorder>();
  eng::SceneObject* poolObject = scene.Create("rewardPoolController");
  // Inactive until the prefab is assigned, because the pool makes its copies on activation; the
  // size is checked without running a frame.
  poolObject->SetActive(false);
  auto* pool = poolObject->AddComponent<fk::RewardPoolController>();
  pool->rewardPrefab = prefab;
  poolObject->SetActive(true);
  ASSERT_EQ(pool->rewardObjectPool.size(), 30u);
  EXPECT_EQ(poolObject->ChildCount(), 30);
  for (const auto& copy : pool->rewardObjectPool) EXPECT_FALSE(copy->ActiveSelf());

  eng::SceneObject* shooter = scene.Create("shooter");
  shooter->GetTransform().SetPosition({10, 4, 0});
  auto* rewards = shooter->AddComponent<fk::AIGenerateRewards>();
  // The shooter was given no pool, so this shows that the component looks it up itself.
  ASSERT_EQ(rewards->rewardPoolScript.Get(), pool);
  rewards->GenerateRewards(-1);
  // currentPrefab is the index of the copy used last, so three rewards end at 2.
  EXPECT_EQ(pool->currentPrefab, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pool->rewardObjectPool[static_cast<size_t>(i)]->ActiveSelf());
    // Rewards appear two units to the side given by the direction: 10 - 2 = 8 here, and 1 + 2 = 3
    // for the direct call further down.
    EXPECT_EQ(pool->rewardObjectPool[static_cast<size_t>(i)]->GetTransform().Position(), eng::Vector3(8, 4, 0));
  }
  EXPECT_EQ(fktest::PlayerMessages().size(), 3u);
  EXPECT_EQ(fktest::PlayerMessages()[0], "reward:StartBounce(-1)") << "a copy keeps the name its pickup is counted by";

  for (int i = 0; i < 9; ++i) rewards->GenerateRewards(0);  // 27 more: 30 in all
  EXPECT_EQ(pool->currentPrefab, 29);
  pool->GenerateRewards({1, 2, 1, 1});
  EXPECT_EQ(pool->currentPrefab, 0);  // the 31st is the first copy again, moved
  EXPECT_EQ(pool->rewardObjectPool[0]->GetTransform().Position(), eng::Vector3(3, 2, 0));

  eng::SceneObject* lone = scene.Create("lone");
  lone->SetActive(false);
  auto* noPool = lone->AddComponent<fk::AIGenerateRewards>();
  // The pool goes before the lone object is activated, so its lookup on activation finds none.
  scene.Engine().Destroy(poolObject);
  lone->SetActive(true);
  EXPECT_FALSE(noPool->rewardPoolScript);
  noPool->GenerateRewards(1);  // nothing to ask, nothing happens
}

TEST_F(RewardPickups, EachKindOfPickupFlashesItsOwnPoolAtTheItemWithZeroDepth) {
  auto& engine = scene.world.engine;
  // A pointer to the GameController field lets one loop fill five differently named groups.
  struct Pool { const char* item; eng::ObjectRef fk::GameController::*group; };
  const Pool pools[] = {{"QTC_hanging", &fk::GameController::collectQTCGroup},
                        {"gemRed", &fk::GameController::collectGemGroupRed},
                        {"gemGreen", &fk::GameController::collectGemGroupGreen},
                        {"gemBlue", &fk::GameController::collectGemGroupBlue},
                        {"gemYellow", &fk::GameController::collectGemGroupYellow}};
  std::vector<fk::CollectRewardItem*> flashes;
  for (const Pool& p : pools) {
    eng::SceneObject* group = engine.CreateObject(std::string(p.item) + "Flashes");
    auto* pool = group->AddComponent<fk::CollectRewardItem>();
    eng::SceneObject* flash = engine.CreateObject("flash", group);
    pool->qtcFlashObject.push_back(flash);
    pool->qtcParticle.push_back(flash->AddComponent<eng::ParticleSystem>());
    scene.gc->*p.group = group;
    flashes.push_back(pool);
  }
  float x = 1;
  for (const Pool& p : pools) {
    eng::SceneObject* item = engine.CreateObject(p.item);
    // Each item has its own x, from 1 to 5, so a flash played by the wrong pool shows up as a
    // wrong position. The depth of 5 must come back as 0.
    item->GetTransform().SetPosition({x, 2, 5});
    scene.gc->AddCollectedItem(item);
    x += 1;
  }
  engine.CreateObject("gemPurple")->GetTransform().SetPosition({9, 9, 0});
  // With one flash per pool, a flash wrongly played here would move that flash to (9, 9) and fail
  // the position checks below.
  scene.gc->AddCollectedItem(engine.Find("gemPurple"));  // not a pickup: no flash
  for (size_t i = 0; i < flashes.size(); ++i) {
    EXPECT_EQ(flashes[i]->currentQTC, 0) << pools[i].item;
    EXPECT_EQ(flashes[i]->qtcFlashObject[0]->GetTransform().Position(), eng::Vector3(static_cast<float>(i + 1), 2, 0))
        << pools[i].item;
    EXPECT_TRUE(flashes[i]->qtcParticle[0]->IsPlaying()) << pools[i].item;
  }
}

TEST(RewardFlashes, EachPickupPlaysTheNextFlashWhereTheItemWas) {
  LevelScene scene;
  auto* flashes = scene.Create("qtcFlashes")->AddComponent<fk::CollectRewardItem>();
  for (int i = 0; i < 3; ++i) {
    eng::SceneObject* flash = scene.Create("flash" + std::to_string(i));
    flashes->qtcFlashObject.push_back(flash);
    flashes->qtcParticle.push_back(flash->AddComponent<eng::ParticleSystem>());
  }
  // Four pickups over three flashes use indices 0, 1, 2 and 0 again: flash 0 moves on from x 0 to
  // x 3, and flash 2 stays at x 2.
  for (int i = 0; i < 4; ++i) flashes->CollectingQTC({static_cast<float>(i), 1, 0});
  EXPECT_EQ(flashes->currentQTC, 0);
  EXPECT_EQ(flashes->qtcFlashObject[0]->GetTransform().Position(), eng::Vector3(3, 1, 0));
  EXPECT_EQ(flashes->qtcFlashObject[2]->GetTransform().Position(), eng::Vector3(2, 1, 0));
  EXPECT_TRUE(flashes->qtcParticle[2]->IsPlaying());
}

}  // namespace
