// The enemies of shipped segments, played in their world scene with the real Fuzzlet, physics
// and path graphs: a Jungle Ape woken on its ledge chases the Fuzzlet over its edge markers and
// either catches it or runs into a plant trap and is fed to it; a SpaceCat teleports between
// its pads toward the Fuzzlet; a computer opens its hatch, and the hatch shut behind the
// Fuzzlet stops the cat.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/shipped_segment.h"
#include "enemies/ape.h"
#include "enemies/space_cat.h"
#include "enemies/transporter.h"
#include "level_objects/plant_trap.h"
#include "level_objects/space_door.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace {

using fktest::ShippedSegment;

using ApeStatus = fk::Ape::EnemyStatus;

// section001_LR: the Ape rests on the ledge at 6 (x 3 to 6); below it the ledge at 3 (x -6 to -1)
// holds a plant trap at x -3.5, and the ledge at 0 (x 2 to 6) the wake-up trigger.
struct ApeCase {
  bool flipped;
};
class ApeChase : public ::testing::TestWithParam<ApeCase> {};

TEST_P(ApeChase, WokenItFollowsItsGraphDownAndCatchesTheFuzzlet) {
  const float m = GetParam().flipped ? -1.0f : 1.0f;
  ShippedSegment s("Jungle", "section001_LR", fktest::SegmentAlone(GetParam().flipped));
  eng::LogCapture log;
  auto* ape = s.Find<fk::Ape>("enemies/ape");
  ASSERT_NE(ape, nullptr);
  s.game.engine.RunFrames(30);
  EXPECT_EQ(ape->status, ApeStatus::resting) << "it sleeps until the Fuzzlet comes near";

  const int health = s.game.gc->playerHealth;
  s.StandAt({4.5f * m, 0, 0}, 3);  // into the wake-up trigger, on the ledge two below the Ape
  std::vector<int> markers;
  ASSERT_TRUE(s.RunFramesUntil(600, [&] {
    if (ape->currentEdgeValue >= 0 && (markers.empty() || markers.back() != ape->currentEdgeValue)) {
      markers.push_back(ape->currentEdgeValue);
    }
    return s.game.gc->playerHealth < health;
  })) << "the Ape reaches the Fuzzlet and hits it";
  // From the rest ledge's left end (12) down to the plant ledge's right end (11), then down to
  // the Fuzzlet's ledge's left end (8): the nearest ends, as the graph links them.
  ASSERT_GE(markers.size(), 3u);
  EXPECT_EQ(std::vector<int>(markers.end() - 3, markers.end()), (std::vector<int>{12, 11, 8}));
  EXPECT_NEAR(ape->myController->GetTransform().Position().y, 1, 0.01f) << "on the Fuzzlet's ledge";
  EXPECT_TRUE(ape->status == ApeStatus::attacking || ape->attacking);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST_P(ApeChase, LuredAcrossAPlantTrapItIsCaughtAndFedToThePlant) {
  const float m = GetParam().flipped ? -1.0f : 1.0f;
  ShippedSegment s("Jungle", "section001_LR", fktest::SegmentAlone(GetParam().flipped));
  eng::LogCapture log;
  auto* ape = s.Find<fk::Ape>("enemies/ape");
  auto* plant = s.Find<fk::PlantTrap>("enemies/plantTrap");
  ASSERT_NE(ape, nullptr);
  ASSERT_NE(plant, nullptr);
  s.StandAt({4.5f * m, 0, 0}, 3);
  s.StandAt({-5.5f * m, 3, 0}, 3);  // beyond the plant on the ledge below the Ape
  ASSERT_TRUE(s.RunFramesUntil(600, [&] { return ape->status == ApeStatus::chewed; })) << "the plant catches it";
  s.game.engine.RunFrames(15);
  EXPECT_NEAR(ape->myController->GetTransform().Position().x, -3 * m, 1e-3f) << "held at the jaws";
  EXPECT_EQ(s.lm->enemiesDefeated, 0);

  // The Fuzzlet drops onto the held Ape's head: the plant eats it and the segment counts it.
  eng::SceneObject* head = ape->apeTrappedObject.Get();
  ASSERT_TRUE(head->ActiveInHierarchy());
  s.StandAt(head->GetTransform().Position() + eng::Vector3(0, 0.3f, 0), 2);
  ASSERT_TRUE(s.RunFramesUntil(300, [&] { return s.lm->enemiesDefeated == 1; }));
  EXPECT_EQ(ape->status, ApeStatus::eaten);
  EXPECT_EQ(plant->status, fk::PlantTrap::EnemyStatus::eating);
  s.game.engine.RunFrames(80);
  EXPECT_FALSE(ape->myController->ActiveSelf()) << "gone";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Jungle, ApeChase, ::testing::Values(ApeCase{false}, ApeCase{true}),
                         [](const ::testing::TestParamInfo<ApeCase>& p) { return p.param.flipped ? "mirrored" : "asPlaced"; });

using CatStatus = fk::SpaceCat::EnemyStatus;

// section001_RL: the cat waits on the ledge at 9 (x 0 to 4) with pads 14 (x 0.5) and 15 (x 3.5);
// the ledge below (x -6 to -3, top 6) has pads 12 (x -5.5) and 13 (x -3.5), linked to 14.
class SpaceCatSegment : public ::testing::TestWithParam<ApeCase> {};

TEST_P(SpaceCatSegment, TheFuzzletEnteringStartsItAndItTeleportsDownThroughAPad) {
  const float m = GetParam().flipped ? -1.0f : 1.0f;
  ShippedSegment s("Spaceship", "section001_RL", fktest::SegmentAlone(GetParam().flipped));
  eng::LogCapture log;
  auto* cat = s.Find<fk::SpaceCat>("enemies/spaceCat");
  ASSERT_NE(cat, nullptr);
  eng::SceneObject* from = s.segment->FindChild("transporterGroup/Transporter14");
  eng::SceneObject* to = s.segment->FindChild("transporterGroup/Transporter13");
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  s.game.engine.RunFrames(30);
  EXPECT_EQ(cat->status, CatStatus::waiting) << "it waits for the Fuzzlet";
  const eng::Vector3 start = cat->myController->GetTransform().Position();

  s.StandAt({3 * m, -13, 0}, 2);  // through the segment's entry trigger
  s.StandAt({4.5f * m, -9, 0}, 3);   // on the second ledge, far below the cat
  EXPECT_EQ(cat->status, CatStatus::walking);
  ASSERT_TRUE(s.RunFramesUntil(400, [&] { return cat->status == CatStatus::transporting; })) << "it reaches a pad";
  EXPECT_NEAR(cat->myController->GetTransform().Position().x, from->GetTransform().Position().x, 1.75f);
  EXPECT_EQ(cat->myController->GetTransform().Position().y, start.y);
  EXPECT_TRUE(cat->transporterGlow->Object().ActiveSelf()) << "it glows out";
  ASSERT_TRUE(s.RunFramesUntil(200, [&] { return cat->myController->GetTransform().Position().y < start.y; }));
  EXPECT_EQ(cat->myController->GetTransform().Position(), to->GetTransform().Position()) << "onto the linked pad";
  ASSERT_TRUE(s.RunFramesUntil(200, [&] { return cat->transportComplete; }));
  EXPECT_FALSE(cat->transporterGlow->Object().ActiveSelf());
  EXPECT_TRUE(cat->myGeo->ActiveSelf());
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST_P(SpaceCatSegment, AFuzzletInLineOnItsLedgeDrawsALaserShot) {
  const float m = GetParam().flipped ? -1.0f : 1.0f;
  ShippedSegment s("Spaceship", "section001_RL", fktest::SegmentAlone(GetParam().flipped));
  eng::LogCapture log;
  auto* cat = s.Find<fk::SpaceCat>("enemies/spaceCat");
  ASSERT_NE(cat, nullptr);
  eng::SceneObject* laser = cat->laser.Get();
  ASSERT_NE(laser, nullptr);
  EXPECT_FALSE(laser->ActiveSelf());
  const int health = s.game.gc->playerHealth;
  s.StandAt({3 * m, -13, 0}, 2);
  s.StandAt({3.5f * m, 9, 0}, 3);  // on the cat's ledge, in its shooting area
  bool fired = false;
  ASSERT_TRUE(s.RunFramesUntil(300, [&] {
    fired = fired || laser->ActiveSelf();
    return s.game.gc->playerHealth < health;
  }));
  EXPECT_TRUE(fired) << "hit by the laser, not by a paw";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// section001_RL: the computer stands at x 5 on the ledge at -9 (x 3 to 6); its hatch spans x -1
// to 4.5 at -6.25, from the ledge at -6 (x -6 to -1) to past the near end of the computer's
// ledge, its frame closing the row from there to the hull, and slides in behind the frame to
// x 7.25 (the mirror side, -7.25, in a mirrored segment).
TEST_P(SpaceCatSegment, TheComputerOpensItsHatchWhichShutsBehindTheFuzzletAndStopsTheCat) {
  const float m = GetParam().flipped ? -1.0f : 1.0f;
  ShippedSegment s("Spaceship", "section001_RL", fktest::SegmentAlone(GetParam().flipped));
  eng::LogCapture log;
  auto* cat = s.Find<fk::SpaceCat>("enemies/spaceCat");
  auto* computer = s.Find<fk::ComputerSwitch>("hazards/computer");
  auto* door = s.Find<fk::SpaceDoor>("hazards/spaceDoor");
  ASSERT_NE(cat, nullptr);
  ASSERT_NE(computer, nullptr);
  ASSERT_NE(door, nullptr);
  auto doorX = [&] { return door->Object().GetTransform().Position().x; };
  EXPECT_FLOAT_EQ(doorX(), 1.75f * m);
  EXPECT_TRUE(door->myCollider->Enabled());

  s.StandAt({3 * m, -13, 0}, 2);
  s.StandAt({5 * m, -9, 0}, 3);  // at the computer
  EXPECT_EQ(computer->engaged, -1) << "opened by the Fuzzlet";
  EXPECT_TRUE(cat->doorOpen) << "the cat now heads for the computer";
  EXPECT_FALSE(door->myCollider->Enabled());
  s.game.engine.RunFrames(30);
  EXPECT_NEAR(doorX(), 7.25f * m, 1e-3f) << "slid in behind its frame";

  // Up through the doorway: the closer above it shuts the hatch and defeats the cat.
  s.StandAt({-0.5f * m, -3.75f, 0}, 2);
  EXPECT_TRUE(door->myCollider->Enabled());
  ASSERT_TRUE(s.RunFramesUntil(200, [&] { return cat->status == CatStatus::defeated; }));
  s.game.engine.RunFrames(20);
  EXPECT_NEAR(doorX(), 1.75f * m, 1e-3f) << "shut again";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Spaceship, SpaceCatSegment, ::testing::Values(ApeCase{false}, ApeCase{true}),
                         [](const ::testing::TestParamInfo<ApeCase>& p) { return p.param.flipped ? "mirrored" : "asPlaced"; });

}  // namespace
