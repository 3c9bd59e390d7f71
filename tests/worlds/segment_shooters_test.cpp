// The shooters of the shipped segments in their world scenes: every shooter and spout shooter
// of every world finds the scene's reward pool, a Canyon boulder let loose by its breakable
// block squishes the spout shooter guarding its ledge, which drops its rewards (and a sand worm
// under it, which counts toward the portal), and a Spaceship shooter stops firing once the
// Fuzzlet walks out of its range.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/shipped_segment.h"
#include "common/shipped_worlds.h"
#include "common/whole_game.h"
#include "enemies/enemy_shooter.h"
#include "enemies/enemy_spout_shooter.h"
#include "enemies/projectile_straight_pool_controller.h"
#include "enemies/sand_worm.h"
#include "level_objects/ai_generate_rewards.h"
#include "level_objects/falling_object.h"
#include "level_objects/reward_pool_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/level_manager.h"

namespace {

using fktest::ShippedSegment;

// The reward dropper a shooter uses: on its `rewardsScript` object, or on itself without one.
template <class Shooter>
const fk::AIGenerateRewards* DropperOf(const Shooter& s) {
  const eng::SceneObject* o = s.rewardsScript ? s.rewardsScript.Get() : &s.Object();
  return o->GetComponent<fk::AIGenerateRewards>();
}

// The climbing and boss segments of every world, placed in the world's scene: each shooter's
// dropper is set and has found the scene's "rewardPoolController".
TEST(ShippedShooters, EveryShooterOfEveryWorldDropsRewardsFromItsScenesPool) {
  int shooters = 0;
  for (const fktest::WorldInfo& w : fktest::kWorlds) {
    fktest::Game game;
    game.Load(w.scene, w.level);
    game.engine.RunFrames(2);
    eng::SceneObject* pool = game.engine.Find("rewardPoolController");
    for (const std::string& file : fktest::SegmentFiles(w.world)) {
        const std::string path = std::string("LEVELS/") + w.world + "/" + file;
        eng::SceneObject* source = game.engine.LoadTemplate(path);
        ASSERT_NE(source, nullptr) << path;
        eng::SceneObject* segment = game.engine.Instantiate(source, {0, 600, 0});
        auto check = [&](const auto* s) {
          ++shooters;
          ASSERT_NE(pool, nullptr) << w.scene << " holds " << path << "'s shooters but no reward pool";
          const fk::AIGenerateRewards* dropper = DropperOf(*s);
          ASSERT_NE(dropper, nullptr) << path << ": " << s->Object().GetName() << " has no reward dropper";
          EXPECT_EQ(dropper->rewardPoolScript.Get(), pool->GetComponent<fk::RewardPoolController>()) << path;
          EXPECT_GT(dropper->RewardQuantity, 0) << path;
        };
        for (const auto* s : segment->GetComponentsInChildren<fk::EnemyShooter>(true)) check(s);
        for (const auto* s : segment->GetComponentsInChildren<fk::EnemySpoutShooter>(true)) check(s);
        game.engine.Destroy(segment);
    }
  }
  EXPECT_GT(shooters, 40);
}

// The copies of the scene's reward pool that stand waiting to be taken.
int WaitingRewards(eng::Engine& engine) {
  int n = 0;
  eng::SceneObject* pool = engine.Find("rewardPoolController");
  for (const auto& ref : pool->GetComponent<fk::RewardPoolController>()->rewardObjectPool) n += ref && ref->ActiveInHierarchy() ? 1 : 0;
  return n;
}

struct SpoutCase {
  std::string segment;
  bool flipped;
};
class CanyonSpout : public ::testing::TestWithParam<SpoutCase> {};

TEST_P(CanyonSpout, TheBoulderLetLooseByItsBlockSquishesTheSpoutShooterWhichDropsItsRewards) {
  ShippedSegment s("Canyon", GetParam().segment, fktest::SegmentAlone(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  eng::SceneObject* spout = s.segment->FindChild("enemies/spoutShooter");
  eng::SceneObject* boulder = s.segment->FindChild("hazards/fallingBlockTrap/fallingBlock");
  eng::SceneObject* block = s.segment->FindChild("breakables/breakableBlock");
  ASSERT_NE(spout, nullptr);
  ASSERT_NE(boulder, nullptr);
  ASSERT_NE(block, nullptr);
  for (eng::SceneObject* e : s.segment->FindChild("enemies")->Children()) e->SetActive(e == spout);
  s.game.engine.RunFrames(60);
  ASSERT_TRUE(spout->ActiveInHierarchy()) << "the spout stands while the boulder is held";
  EXPECT_EQ(WaitingRewards(s.game.engine), 0);

  // The Fuzzlet breaks the block from its far side; the boulder drops onto the spout beside it.
  const eng::Vector3 b = block->GetTransform().Position();
  const float away = spout->GetTransform().Position().x > b.x ? -1.0f : 1.0f;
  s.StandAt({b.x + 0.4f * away, b.y - 0.5f, 0}, 2);
  ASSERT_TRUE(s.RunFramesUntil(240, [&] { return !spout->ActiveInHierarchy(); })) << "the boulder squishes the spout";
  EXPECT_EQ(WaitingRewards(s.game.engine), 3) << "it drops its three rewards";
  auto* falling = boulder->GetComponent<fk::FallingObject>();
  ASSERT_TRUE(s.RunFramesUntil(120, [&] { return falling->status == fk::FallingObject::ObjectStatus::Idle; }));
  EXPECT_NEAR(boulder->GetTransform().Position().y, b.y, 0.01f) << "landed on the spout's ledge";
}

// section001_RC: a worm led under the boulder trap, onto the block's ledge beside it, is crushed
// when the block breaks, and counts as the segment's defeated enemy.
TEST(CanyonBoulder, SquishesASandWormUnderItWhichCountsForThePortal) {
  ShippedSegment s("Canyon", "section001_RC", fktest::SegmentAlone());
  ASSERT_NE(s.segment, nullptr);
  eng::SceneObject* spout = s.segment->FindChild("enemies/spoutShooter");
  if (spout) spout->SetActive(false);
  auto* worm = s.Find<fk::SandWorm>("enemies/sandworm");
  ASSERT_NE(worm, nullptr);
  eng::SceneObject* block = s.segment->FindChild("breakables/breakableBlock");
  ASSERT_NE(block, nullptr);
  const eng::Vector3 b = block->GetTransform().Position();
  s.StandAt({b.x - 0.4f, b.y - 0.5f, 0}, 1);  // breaks the block
  for (int f = 0; f < 240 && worm->status != fk::SandWorm::EnemyStatus::squished; ++f) {
    worm->controller->GetTransform().SetPosition({b.x + 0.3f, b.y, 0});  // held under the falling boulder
    s.engine.RunFrame();
  }
  EXPECT_EQ(worm->status, fk::SandWorm::EnemyStatus::squished) << "crushed by the boulder";
  s.engine.RunFrames(30);
  EXPECT_EQ(s.lm->enemiesDefeated, 1) << "counted once";
}

std::vector<SpoutCase> SpoutCases() {
  std::vector<SpoutCase> out;
  for (const std::string& n : fktest::ShippedSegments("Canyon")) {
    if (!fktest::Places("LEVELS/Canyon/segments/" + n, "spoutShooter")) continue;
    for (bool flipped : {false, true}) out.push_back({n, flipped});
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(Shipped, CanyonSpout, ::testing::ValuesIn(SpoutCases()),
                         [](const ::testing::TestParamInfo<SpoutCase>& p) {
                           return p.param.segment + (p.param.flipped ? "_mirrored" : "");
                         });

// section001_RL: the upper shooter stands at (3.5, 3.7) facing left; its range covers the ledge
// at 3 from x 1 to 2.5. A Fuzzlet standing there is fired at over and over; walking out of the
// range (a "GunTarget"), it is fired at no more.
TEST(SpaceshipShooter, WalkingOutOfItsRangeStopsItsFire) {
  ShippedSegment s("Spaceship", "section001_RL", fktest::SegmentAlone());
  ASSERT_NE(s.segment, nullptr);
  eng::LogCapture log;
  s.segment->FindChild("hazards")->SetActive(false);
  std::vector<fk::EnemyShooter*> shooters = s.segment->GetComponentsInChildren<fk::EnemyShooter>();
  ASSERT_EQ(shooters.size(), 2u);
  fk::EnemyShooter* shooter = shooters[0]->GetTransform().Position().y > 0 ? shooters[0] : shooters[1];
  ASSERT_NEAR(shooter->GetTransform().Position().x, 3.5f, 0.01f);
  eng::SceneObject* range = shooter->Object().FindChild("targeting");
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetTag(), "GunTarget");
  for (eng::SceneObject* e : s.segment->FindChild("enemies")->Children()) e->SetActive(e == &shooter->Object());
  auto* pool = s.game.engine.Find("projectileStraightPoolController")->GetComponent<fk::ProjectileStraightPoolController>();
  int shots = 0, last = pool->LastSlot();
  auto count = [&] {
    if (pool->LastSlot() != last) ++shots;
    last = pool->LastSlot();
  };

  s.StandAt({1.5f, 3, 0}, 3);
  for (int f = 0; f < 360; ++f) {
    s.game.engine.RunFrame();
    count();
    // Stood back in place after each hit, so that the push does not carry it off.
    if (s.game.PlayerAt().x > 2.2f || s.game.PlayerAt().x < 1.2f) s.StandAt({1.5f, 3, 0}, 1);
  }
  EXPECT_GE(shots, 2) << "in range it fires again and again";

  // Out along the ledge below, out of the range's height: once a wind-up under way has fired,
  // no shot follows.
  s.StandAt({3.5f, 0, 0}, 3);
  for (int f = 0; f < 120; ++f) {
    s.game.engine.RunFrame();
    count();
  }
  const int before = shots;
  for (int f = 0; f < 360; ++f) {
    s.game.engine.RunFrame();
    count();
  }
  EXPECT_EQ(shots, before) << "out of range it holds its fire";
  EXPECT_EQ(shooter->EnemyStatus, fk::EnemyShooter::Status::idle);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

}  // namespace
