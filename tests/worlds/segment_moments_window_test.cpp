// The shipped segments' enemies in a real window under a private Xvfb display, photographed at
// their moments: an Ape chasing the Fuzzlet down its path graph in the Jungle, a SpaceCat
// glowing out on a transporter pad and a space door slid open by its computer in the Spaceship.
// With FK_SCREENSHOT_DIR set the pictures are kept there (scripts/screenshots.sh); otherwise
// they go to a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "enemies/ape.h"
#include "enemies/space_cat.h"
#include "level_objects/space_door.h"
#include "platform/backend/sdl/game_window.h"
#include "shipped_segment.h"

namespace {

namespace fs = std::filesystem;

class SegmentWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    const std::string error = fktest::StartWindowDisplay(xvfb, missing);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    runner = std::make_unique<eng::SdlRunner>(s.game.engine, fktest::GameWindowOptions(s.game.folder.Path()));
    ASSERT_EQ(runner->Open(), "");
    folder = fktest::PictureFolder(s.game.folder.Path() / "shots");
  }
  void TearDown() override { runner.reset(); }

  void Photograph(const std::string& name) { fktest::Photograph(*runner, folder, name); }

  eng::testing::XvfbDisplay xvfb;
  fktest::ShippedSegment s;
  std::unique_ptr<eng::SdlRunner> runner;
  fs::path folder;
};

TEST_F(SegmentWindow, AnApeChasingTheFuzzletDownItsPathGraph) {
  s.Place("05 jungle", 31, "Jungle/segments/section001_LR");
  auto* ape = s.Find<fk::Ape>("enemies/ape");
  ASSERT_NE(ape, nullptr);
  s.StandAt({4.5f, 0, 0}, 40);  // into the wake-up trigger, two ledges below the Ape
  // Photographed as it comes down onto the Fuzzlet's ledge.
  ASSERT_TRUE(s.RunUntil([&] {
    const eng::Vector3 at = ape->myController->GetTransform().Position();
    return ape->status == fk::Ape::EnemyStatus::running && at.y < 4.5f;
  }, 600));
  Photograph("ape_chase");
}

TEST_F(SegmentWindow, ASpaceCatGlowingOutOnATransporterPad) {
  s.Place("06 spaceship", 41, "Spaceship/segments/section001_RL");
  auto* cat = s.Find<fk::SpaceCat>("enemies/spaceCat");
  ASSERT_NE(cat, nullptr);
  s.StandAt({3, -13, 0}, 2);  // through the segment's entry trigger
  s.StandAt({-4.8f, 0, 0}, 40);  // three ledges below the cat, out of the shooters' lines
  ASSERT_TRUE(s.RunUntil([&] { return cat->status == fk::SpaceCat::EnemyStatus::transporting; }, 600));
  s.RunUntil([] { return false; }, 6);
  EXPECT_TRUE(cat->transporterGlow->Object().ActiveInHierarchy());
  Photograph("spacecat_teleport");
}

TEST_F(SegmentWindow, ASpaceDoorSlidOpenByItsComputer) {
  s.Place("06 spaceship", 41, "Spaceship/segments/section001_RL");
  auto* computer = s.Find<fk::ComputerSwitch>("hazards/computer");
  auto* door = s.Find<fk::SpaceDoor>("hazards/spaceDoor");
  ASSERT_NE(computer, nullptr);
  ASSERT_NE(door, nullptr);
  s.StandAt({3, -13, 0}, 2);
  s.StandAt({5, -9, 0}, 2);     // at the computer, which opens the hatch
  s.StandAt({3.6f, -9, 0}, 22);  // and a step back, so that its light is in view
  EXPECT_EQ(computer->engaged, -1);
  EXPECT_FALSE(door->myCollider->Enabled());
  const float x = door->Object().GetTransform().Position().x;
  EXPECT_TRUE(x < -0.6f && x > -3.9f) << "photographed as it slides in along the ledge, at " << x;
  Photograph("space_door_open");
}

}  // namespace
