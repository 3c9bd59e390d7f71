/*
 * Exercises the shooting enemies and the pools their projectiles come from, in a small engine
 * world built in code. The fixture makes one template for each projectile kind and gives it to
 * that kind's pool controller, whose copies are ready after the first frame, so the tests run a
 * frame before they look at a copy. Shots come from an enemy, after a wind-up or a squash, or
 * straight from GenerateProjectile, whose vector carries x, y and, in the place of z, the speed
 * per step. The last test builds a world without pools.
 */
#include <gtest/gtest.h>

#include "enemies/enemy_shooter.h"
#include "enemies/enemy_shooter_targeting.h"
#include "enemies/enemy_spout_shooter.h"
#include "enemies/projectile_bouncing.h"
#include "enemies/projectile_bouncing_pool_controller.h"
#include "enemies/projectile_bouncing_positioner.h"
#include "enemies/projectile_contacts.h"
#include "enemies/projectile_straight.h"
#include "enemies/projectile_straight_pool_controller.h"
#include "enemy_world.h"

namespace {

using namespace fk;

// Both pools at the world origin with code-built templates.
class ShooterFixture : public ::testing::Test {
 protected:
  // A test may still change these settings as long as it does so before its first frame, as the
  // spout test does with the size of the bouncing pool.
  void SetUp() override {
    eng::Engine& e = world.engine;
    // Straight: a root that flies, tagged "Projectiles", with a sensor child.
    eng::SceneObject* straight = e.CreateTemplateObject("straightShot");
    straight->SetTag("Projectiles");
    straight->AddComponent<ProjectileStraight>();
    world.Body(straight, {0.5f, 0.5f}, true);
    eng::SceneObject* sensor = e.CreateTemplateObject("sensor", straight);
    world.Box(sensor, {0.6f, 0.6f});
    sensor->AddComponent<ProjectileContacts>();
    // Bouncing: a root with the positioner, a hopping child with its animator.
    eng::SceneObject* bouncing = e.CreateTemplateObject("bouncingShot");
    auto* positioner = bouncing->AddComponent<ProjectileBouncingPositioner>();
    eng::SceneObject* hopObject = e.CreateTemplateObject("hop", bouncing);
    hopObject->SetTag("Projectiles");
    world.Body(hopObject, {0.5f, 0.5f}, true);
    auto* hop = hopObject->AddComponent<ProjectileBouncing>();
    auto* anim = hopObject->AddComponent<eng::Animator>();
    anim->SetController("projectile_bouncing");
    hop->myAnim = anim;
    hop->BounceName = "hop";
    // The links go both ways: the hop lifts and ends the whole shot through its parent, and the
    // root reaches the hop through projectileScript below.
    hop->parentObject = bouncing;
    hop->fallingValue = 0.1f;
    hop->nudgeValue = 0.2f;
    hop->bouncingProjectile = true;
    positioner->projectileScript = hop;

    straightPool = world.Make("projectileStraightPoolController")->AddComponent<ProjectileStraightPoolController>();
    straightPool->projectile = straight;
    bouncingPool = world.Make("projectileBouncingPoolController")->AddComponent<ProjectileBouncingPoolController>();
    bouncingPool->projectile = bouncing;
    // Two copies are few enough that a third shot in flight finds none free.
    bouncingPool->projectilePool = 2;
  }
  // at() throws on a slot the pool does not have, so a test that skips the first frame stops here
  // instead of reading past the end.
  eng::SceneObject* StraightCopy(int slot) { return straightPool->projectileObjectPool.at(static_cast<size_t>(slot)).Get(); }
  eng::SceneObject* BouncingCopy(int slot) { return bouncingPool->projectileObjectPool.at(static_cast<size_t>(slot)).Get(); }
  // The true also finds the hop in a copy that is switched off, which the eight-second test needs
  // once the shot has ended.
  ProjectileBouncing* Hop(int slot) { return BouncingCopy(slot)->GetComponentInChildren<ProjectileBouncing>(true); }
  eng::SceneObject* Platform(eng::Vector3 at) {
    eng::SceneObject* p = world.Make("platform", nullptr, at);
    p->SetTag("Platforms");
    world.Box(p, {2, 1}, false);
    return p;
  }

  fktest::EnemyWorld world;
  ProjectileStraightPoolController* straightPool = nullptr;
  ProjectileBouncingPoolController* bouncingPool = nullptr;
};

// The trigger's centre is at 10 - 5 = 5 and it is 6 wide, so it covers x 2 to 8: the player at 5
// is inside it, and at 40 far outside.
TEST_F(ShooterFixture, APlayerInTheTriggerStartsAWindUpWhoseEventFires) {
  eng::SceneObject* shooterObject = world.Make("shooter", nullptr, {10, 0, 0});
  auto* shooter = shooterObject->AddComponent<EnemyShooter>();
  auto* anim = shooterObject->AddComponent<eng::Animator>();
  anim->SetController("shooter");
  shooter->myAnim = anim;
  shooter->launchPoint = world.Make("launch", shooterObject, {-1, 0.5f, 0});
  shooter->weaponSpeed = -0.2f;
  shooter->recoveryTime = 1;
  eng::SceneObject* targeting = world.Make("targeting", shooterObject, {-5, 0, 0});
  world.Box(targeting, {6, 3});
  targeting->AddComponent<EnemyShooterTargeting>()->shooterScript = shooter;
  world.engine.RunFrame();
  // The fixture sets no size for this pool, so 15 is the controller's own default.
  ASSERT_EQ(straightPool->projectileObjectPool.size(), 15u);
  EXPECT_EQ(StraightCopy(0)->Parent(), &straightPool->Object());
  EXPECT_FALSE(StraightCopy(0)->ActiveSelf());

  eng::SceneObject* player = world.Player({5, 0, 0});
  world.engine.RunFrame();
  EXPECT_EQ(shooter->EnemyStatus, EnemyShooter::Status::preAttack);
  EXPECT_EQ(anim->CurrentState(), "tempOgrePreAttack");
  world.RunSeconds(0.5);
  ASSERT_TRUE(StraightCopy(0)->ActiveSelf()) << "the wind-up's event fired";
  // The exact frame of the shot is not fixed, so x is read here and only the change is checked: 5
  // frames at -0.2 a step make -1.0.
  const float x = StraightCopy(0)->GetTransform().Position().x;
  EXPECT_NEAR(StraightCopy(0)->GetTransform().Position().y, 0.5f, 1e-5f);
  world.engine.RunFrames(5);
  EXPECT_NEAR(StraightCopy(0)->GetTransform().Position().x, x - 1.0f, 1e-4f);
  EXPECT_EQ(shooter->EnemyStatus, EnemyShooter::Status::preAttack);
  world.RunSeconds(1);
  EXPECT_EQ(shooter->EnemyStatus, EnemyShooter::Status::preAttack) << "idle again and, with the player there, winding up";
  player->GetTransform().SetPosition({40, 0, 0});
  world.RunSeconds(1.5);
  EXPECT_EQ(shooter->EnemyStatus, EnemyShooter::Status::idle);
  // Slots are handed out in order from 0, so a last slot of 1 means two shots left in all.
  EXPECT_EQ(straightPool->LastSlot(), 1);

  shooterObject->SendMessage(eng::Name("Squished"), -1);
  EXPECT_FALSE(shooterObject->ActiveSelf());
}

// The straight pool hands out its slots in a ring: after slot 14 comes slot 0 again, even if that
// shot is still flying.
TEST_F(ShooterFixture, TheSixteenthStraightShotRecallsTheOldest) {
  world.engine.RunFrame();
  for (int i = 0; i < 15; ++i) straightPool->GenerateProjectile({static_cast<float>(i), 2, 0.1f});
  // Compared before another frame runs, since the shot would then have moved by 0.1. The expected
  // z is 0 because the third number went into the speed.
  EXPECT_EQ(StraightCopy(14)->GetTransform().Position(), eng::Vector3(14, 2, 0));
  world.engine.RunFrame();
  straightPool->GenerateProjectile({-3, 1, -0.3f});
  EXPECT_EQ(straightPool->LastSlot(), 0);
  EXPECT_EQ(StraightCopy(0)->GetTransform().Position(), eng::Vector3(-3, 1, 0));
  EXPECT_EQ(StraightCopy(0)->GetComponent<ProjectileStraight>()->projectileSpeed, -0.3f);
  // Only slot 0 is taken back; the other fourteen shots fly on.
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(StraightCopy(i)->ActiveSelf()) << i;
}

// The low shot meets the player at x 3 after about 3 / 0.25 = 12 steps. The high one meets the
// platform, which covers x 5 to 7, after about 20. One second is enough for both.
TEST_F(ShooterFixture, StraightSensorStopsAtPlatformsAndIgnoresThePlayer) {
  world.engine.RunFrame();
  world.Player({3, 0, 0});
  Platform({6, 5, 0});
  straightPool->GenerateProjectile({0, 0, 0.25f});
  straightPool->GenerateProjectile({0, 5, 0.25f});
  eng::SceneObject* low = StraightCopy(0);
  eng::SceneObject* high = StraightCopy(1);
  world.RunSeconds(1);
  EXPECT_TRUE(low->ActiveSelf());
  EXPECT_TRUE(low->Child(0)->ActiveSelf()) << "the player is no business of a straight sensor";
  EXPECT_FALSE(high->Child(0)->ActiveSelf()) << "the platform switched the sensor off";
}

// With an interval of 3 s the first squash starts at 2 s and fires as it ends, at 3 s. The next
// runs from 5 to 6 s, and a third would fire at 9 s.
TEST_F(ShooterFixture, SpoutFiresOneSecondEarlyFirstThenEveryInterval) {
  eng::SceneObject* spoutObject = world.Make("spout", nullptr, {4, 3, 0});
  // Kept switched off until its fields are set, so the spout does not begin its timing with
  // default values.
  spoutObject->SetActive(false);
  auto* spout = spoutObject->AddComponent<EnemySpoutShooter>();
  spout->timeBetweenShots = 3;
  spout->projectileSpeed = 0.05f;
  spout->launchPoint = world.Make("launch", spoutObject, {0, 1, 0});
  bouncingPool->projectilePool = 4;
  spoutObject->SetActive(true);
  world.engine.RunFrame();
  const double start = world.Now();
  // Counts the copies in flight, which equals the shots fired only while none has ended. That
  // holds here: the first shot leaves at 3 s and lasts eight, while the test is over at about
  // 10.06 s.
  auto shotsSoFar = [&] {
    int n = 0;
    for (const auto& ref : bouncingPool->projectileObjectPool) n += ref->ActiveSelf() ? 1 : 0;
    return n;
  };
  world.RunSeconds(1.9);
  EXPECT_NEAR(spoutObject->GetTransform().LocalScale().y, 1, 1e-5f);
  world.RunSeconds(0.6);  // squashing since 2 s
  EXPECT_LT(spoutObject->GetTransform().LocalScale().y, 0.8f);
  EXPECT_LT(spoutObject->GetTransform().Position().y, 2.5f);
  EXPECT_EQ(shotsSoFar(), 0);
  world.RunSeconds(0.54);  // the squash ends at 3 s
  ASSERT_EQ(shotsSoFar(), 1);
  EXPECT_NEAR(world.Now() - start, 3.0, 0.05);
  world.RunSeconds(0.3);
  EXPECT_NEAR(spoutObject->GetTransform().Position().y, 3, 1e-4f);
  world.RunSeconds(2.72);  // next squash began at 5 s, fires at 6 s
  EXPECT_EQ(shotsSoFar(), 2);

  // This brings the clock to about 8.56 s, inside the third squash that began at 8 s. The wait
  // after the defeat then passes 9 s, when its shot was due.
  world.RunSeconds(2.5);  // dies mid-squash: that shot never leaves
  spoutObject->SendMessage(eng::Name("Squished"), 1);
  EXPECT_FALSE(spoutObject->ActiveSelf());
  world.RunSeconds(1.5);
  EXPECT_EQ(shotsSoFar(), 2);
}

// Unlike the straight pool, this one does not take back a shot in flight: a request with no free
// copy is dropped. The first shot starts at 0 and ends at 8 s, so it is checked at 7.9 and 8.02 s;
// the second, started at 1 s, is still flying then.
TEST_F(ShooterFixture, BouncingProjectilesUseFreeCopiesOnlyAndEndAfterEightSeconds) {
  world.engine.RunFrame();
  bouncingPool->GenerateProjectile({0, 10, 0.01f});
  world.RunSeconds(1);
  bouncingPool->GenerateProjectile({0, 20, 0.01f});
  bouncingPool->GenerateProjectile({0, 30, 0.01f});  // lost: no copy free
  // Still 20 and not 30, so the lost third shot did not take over the second copy.
  EXPECT_EQ(BouncingCopy(1)->GetTransform().Position().y, 20);
  EXPECT_TRUE(Hop(0)->Falling) << "the hop's top passed";
  world.RunSeconds(6.9);
  EXPECT_TRUE(BouncingCopy(0)->ActiveSelf());
  world.RunSeconds(0.12);
  EXPECT_FALSE(BouncingCopy(0)->ActiveSelf());
  EXPECT_FALSE(Hop(0)->active);
  EXPECT_TRUE(BouncingCopy(1)->ActiveSelf());
  bouncingPool->GenerateProjectile({5, 5, 0});
  EXPECT_EQ(BouncingCopy(0)->GetTransform().Position(), eng::Vector3(5, 5, 0)) << "a freed copy is reused";
}

// A landing while falling lifts the root by 2.25 times the nudge, 2.25 * 0.2 = 0.45. A landing on
// the way up lifts it by the hop's height plus one nudge, 0.7 + 0.2 = 0.9.
TEST_F(ShooterFixture, LandingLiftsByTheNudgeOrByTheHopHeight) {
  world.engine.RunFrame();
  struct Case {
    bool falling;
    float hopHeight, lift;
  };
  const Case cases[] = {{true, 0, 2.25f * 0.2f}, {false, 0.7f, 0.7f + 0.2f}};
  for (const Case& c : cases) {
    bouncingPool->GenerateProjectile({0, 0, 0});
    ProjectileBouncing* hop = Hop(0);
    // With no fall and a speed of 0, the landing is the only thing that moves the root in the one
    // frame that follows.
    hop->fallingValue = 0;
    hop->Falling = c.falling;
    hop->GetTransform().SetLocalPosition({0, c.hopHeight, 0});
    eng::SceneObject* platform = Platform({0, c.hopHeight, 0});
    world.engine.RunFrame();
    EXPECT_NEAR(BouncingCopy(0)->GetTransform().Position().y, c.lift, 1e-5f) << c.falling;
    // On the way up the hop's height passes into the root, so the child must return to its local
    // origin, or the height would count twice.
    EXPECT_EQ(hop->GetTransform().LocalPosition(), (c.falling ? eng::Vector3(0, c.hopHeight, 0) : eng::Vector3()));
    EXPECT_FALSE(hop->Falling);
    EXPECT_EQ(hop->myAnim->CurrentState(), "hop");
    world.engine.Destroy(platform);
    // Frees the copy so that the next case gets slot 0 again, which Hop(0) relies on.
    hop->ResetNow();
  }
}

// The lava covers x 1.5 to 2.5, and the shot's centre reaches its near edge after 15 steps of 0.1.
// The fall is set to 0 to keep the shot level on the way.
TEST_F(ShooterFixture, LavaEndsABouncingProjectile) {
  world.engine.RunFrame();
  eng::SceneObject* lava = world.Make("lava", nullptr, {2, 0, 0});
  lava->SetTag("LavaFlow");
  world.Box(lava, {1, 4});
  bouncingPool->GenerateProjectile({0, 0, 0.1f});
  Hop(0)->fallingValue = 0;
  world.RunSeconds(0.4);
  EXPECT_FALSE(BouncingCopy(0)->ActiveSelf());
}

TEST(ShooterRewards, SquishDropsRewardsWithTheSideAndFindsNoPoolGracefully) {
  fktest::EnemyWorld world;
  eng::SceneObject* shooterObject = world.Make("shooter");
  auto* shooter = shooterObject->AddComponent<EnemyShooter>();
  shooterObject->AddComponent<fktest::TargetProbe>();
  // Capturing starts before the first frame because that is when the shooter looks for its pool
  // and reports that there is none.
  eng::LogCapture log;
  world.engine.RunFrame();
  EXPECT_TRUE(log.Contains("no \"projectileStraightPoolController\" in the scene")) << log.All();
  shooter->FireNow();  // nothing to fire with
  shooterObject->SendMessage(eng::Name("Squished"), -1);
  EXPECT_EQ(fktest::Heard(), (std::vector<std::string>{"shooter:GenerateRewards -1"}));
  EXPECT_FALSE(shooterObject->ActiveSelf());
}

}  // namespace
