// The shipped segments' enemies in a real window under a private Xvfb display, photographed at
// their moments: an Ape chasing the Fuzzlet down its path graph in the Jungle, a SpaceCat
// glowing out on a transporter pad and a space door slid open by its computer in the Spaceship,
// an Underground segment's bonus portal open and the room it took the Fuzzlet into, a sand
// worm coming out of the other end of its tunnel in the Canyon, a Jungle lift carrying the
// Fuzzlet and a Spaceship portal opened by its cans and its cat caught in a barrier.
// With FK_SCREENSHOT_DIR set the pictures are kept there (scripts/screenshots.sh); otherwise
// they go to a temporary folder.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/shipped_segment.h"
#include "common/space_cat_zap.h"
#include "enemies/ape.h"
#include "enemies/sand_worm.h"
#include "enemies/space_cat.h"
#include "enemies/tunnel_controller.h"
#include "level_objects/space_door.h"
#include "level_objects/traps.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "platform/backend/sdl/game_window.h"

namespace {

class SegmentWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    const std::string error = window.Open(s.game.engine, s.game.folder.Path(), missing);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
  }
  void TearDown() override { window.Close(); }

  void Photograph(const std::string& name) { window.Photograph(name); }
  // The Fuzzlet beside an open portal, with the camera caught up, photographed as `name`; false
  // when the portal took it into its room instead.
  bool PhotographBeside(const eng::SceneObject& portal, float gap, const std::string& name) {
    const eng::Vector3 at = portal.GetTransform().Position();
    s.StandAt(at + eng::Vector3(at.x < 0 ? gap : -gap, -0.8f, 0), 60);
    if (s.game.gc->bonusRoomActive) return false;
    Photograph(name);
    return true;
  }
  // A world's first level as its run assembly builds it, with the lava still, so that a long
  // moment is not a death.
  void FirstLevel(const char* scene, int level) {
    s.game.Load(scene, level);
    s.game.engine.RunFrames(5);
    if (s.game.gc->lavaLayer) s.game.gc->lavaLayer->SetActive(false);
  }

  fktest::ShippedSegment s;
  fktest::GameWindow window;
};

TEST_F(SegmentWindow, AnApeChasingTheFuzzletDownItsPathGraph) {
  s.Place("Jungle", "section001_LR", fktest::SegmentAlone());
  auto* ape = s.Find<fk::Ape>("enemies/ape");
  ASSERT_NE(ape, nullptr);
  s.StandAt({4.5f, 0, 0}, 40);  // into the wake-up trigger, two ledges below the Ape
  // Photographed as it comes down onto the Fuzzlet's ledge.
  ASSERT_TRUE(s.RunFramesUntil(600, [&] {
    const eng::Vector3 at = ape->myController->GetTransform().Position();
    return ape->status == fk::Ape::EnemyStatus::running && at.y < 4.5f;
  }));
  Photograph("ape_chase");
}

TEST_F(SegmentWindow, ASpaceCatGlowingOutOnATransporterPad) {
  s.Place("Spaceship", "section001_RL", fktest::SegmentAlone());
  auto* cat = s.Find<fk::SpaceCat>("enemies/spaceCat");
  ASSERT_NE(cat, nullptr);
  s.StandAt({3, -13, 0}, 2);  // through the segment's entry trigger
  s.StandAt({-4.8f, 0, 0}, 40);  // three ledges below the cat, out of the shooters' lines
  ASSERT_TRUE(s.RunFramesUntil(600, [&] { return cat->status == fk::SpaceCat::EnemyStatus::transporting; }));
  s.engine.RunFrames(6);
  EXPECT_TRUE(cat->transporterGlow->Object().ActiveInHierarchy());
  Photograph("spacecat_teleport");
}

TEST_F(SegmentWindow, ASpaceDoorSlidOpenByItsComputer) {
  s.Place("Spaceship", "section001_RL", fktest::SegmentAlone());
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
  EXPECT_TRUE(x > 1.8f && x < 7.2f) << "photographed as it slides in behind its frame, at " << x;
  Photograph("space_door_open");
}

// The first Underground segment that keeps its portal: its enemies beaten and its cans taken,
// the portal stands open; the Fuzzlet walks into it and plays on in the bonus room.
TEST_F(SegmentWindow, ABonusRoomIsEnteredThroughItsSegmentsPortal) {
  FirstLevel("03 underground", 11);
  fk::LevelManager* lm = nullptr;
  for (const auto& segment : s.game.gc->levelObjectsArray) {
    auto* candidate = segment ? segment->GetComponent<fk::LevelManager>() : nullptr;
    if (lm == nullptr && candidate != nullptr && candidate->portal) lm = candidate;
  }
  ASSERT_NE(lm, nullptr);
  if (eng::SceneObject* enemies = lm->Object().FindChild("enemies")) enemies->SetActive(false);
  if (eng::SceneObject* hazards = lm->Object().FindChild("hazards")) hazards->SetActive(false);
  for (int i = 0; i < lm->totalEnemiesInLevelEasy; ++i) lm->GotEnemy();
  for (const auto& can : lm->QTC) {
    if (!can->ActiveInHierarchy()) continue;
    s.StandAt(can->GetTransform().Position() - eng::Vector3(0, 0.5f, 0), 3);
  }
  eng::SceneObject* portal = lm->portal.Get();
  ASSERT_TRUE(portal->ActiveSelf()) << "opened by the last can";
  ASSERT_TRUE(PhotographBeside(*portal, 1.2f, "bonus_portal_open"));
  s.StandAt(portal->GetTransform().Position() - eng::Vector3(0, 0.8f, 0));
  ASSERT_TRUE(s.RunFramesUntil(200, [&] { return s.game.gc->bonusRoomActive; }));
  s.game.engine.RunFrames(150);  // the room's fade-in and its sign
  ASSERT_TRUE(s.game.gc->rewardRoom);
  EXPECT_TRUE(s.game.gc->rewardRoom->ActiveInHierarchy());
  EXPECT_FALSE(s.game.gc->mainGameplayObject->ActiveSelf());
  Photograph("bonus_room_entered");
}

// The first Canyon segment's worm dives into its tunnel end while the Fuzzlet waits by the
// mate, and is photographed coming out there.
TEST_F(SegmentWindow, ASandWormLeavesItsTunnel) {
  FirstLevel("04 canyon", 21);
  eng::SceneObject* segment = s.game.gc->levelObjectsArray[0].Get();
  ASSERT_NE(segment, nullptr);
  if (eng::SceneObject* hazards = segment->FindChild("hazards")) hazards->SetActive(false);
  eng::SceneObject* enemies = segment->FindChild("enemies");
  ASSERT_NE(enemies, nullptr);
  std::vector<eng::SceneObject*> ends;
  fk::SandWorm* worm = nullptr;
  for (eng::SceneObject* c : enemies->Children()) {
    if (c->GetComponent<fk::TunnelController>() != nullptr) ends.push_back(c);
    if (worm == nullptr && c->GetComponentInChildren<fk::SandWorm>() != nullptr) worm = c->GetComponentInChildren<fk::SandWorm>();
  }
  ASSERT_EQ(ends.size(), 2u);
  ASSERT_NE(worm, nullptr);
  // The other worms keep away, so that the one coming out is alone on its ledge.
  for (eng::SceneObject* c : enemies->Children()) {
    fk::SandWorm* other = c->GetComponentInChildren<fk::SandWorm>();
    if (other != nullptr && other != worm) c->SetActive(false);
  }
  const float home = worm->GetTransform().Position().y;
  eng::SceneObject* mate = std::abs(ends[0]->GetTransform().Position().y - home) < 0.01f ? ends[1] : ends[0];
  const eng::Vector3 exit = mate->GetTransform().Position();
  auto* t = mate->GetComponent<fk::TunnelController>();
  // On the mate's ledge, a little way along it from the end, so the worm comes out in view.
  const float left = t->edgeLeft->GetTransform().Position().x, right = t->edgeRight->GetTransform().Position().x;
  const float wait = exit.x - left > right - exit.x ? exit.x - 3.0f : exit.x + 3.0f;
  s.StandAt({wait, exit.y - 0.4f, 0});
  ASSERT_TRUE(s.RunFramesUntil(600, [&] { return worm->status == fk::SandWorm::EnemyStatus::exitingHole; }))
      << "the worm came out of the mate (status " << static_cast<int>(worm->status) << ")";
  s.game.engine.RunFrames(14);  // most of the way out
  EXPECT_NEAR(worm->GetTransform().Position().y, exit.y, 0.01f) << "at the mate's end";
  EXPECT_EQ(s.game.gc->playerHealth, s.game.gc->playerHealthMax) << "the Fuzzlet waited out of its reach";
  Photograph("sandworm_tunnel");
}

// The lift of Jungle section005_LR carrying the Fuzzlet up by the hull, halfway to the ledge above.
TEST_F(SegmentWindow, ALiftCarriesTheFuzzlet) {
  s.Place("Jungle", "section005_LR", fktest::SegmentAlone());
  if (eng::SceneObject* enemies = s.Group("enemies")) enemies->SetActive(false);
  auto* lift = s.Find<fk::Platform>("lifts/movingPlatform");
  ASSERT_NE(lift, nullptr);
  auto liftY = [&] { return lift->GetTransform().Position().y; };
  ASSERT_TRUE(s.RunFramesUntil(600, [&] { return lift->direction == 1 && liftY() < lift->platformRange.x + 0.2f; }));
  s.StandAt(lift->GetTransform().Position() + eng::Vector3(0, 0.05f, 0));
  const float middle = (lift->platformRange.x + lift->platformRange.y) / 2;
  ASSERT_TRUE(s.RunFramesUntil(300, [&] { return liftY() > middle; }));
  EXPECT_TRUE(s.Grounded());
  EXPECT_NEAR(s.game.PlayerAt().y, liftY(), 0.06f) << "riding it";
  Photograph("moving_platform");
}

// A Spaceship segment's portal, opened once its cans are taken and its cat caught by the barrier.
TEST_F(SegmentWindow, ASpaceshipPortalOpenedByItsCansAndItsCaughtCat) {
  s.Place("Spaceship", "section001_RL", fktest::SegmentInFirstSlot());
  fk::LevelManager* lm = s.lm;
  ASSERT_NE(lm, nullptr);
  ASSERT_TRUE(lm->portal);
  auto* cat = s.Find<fk::SpaceCat>("enemies/spaceCat");
  ASSERT_NE(cat, nullptr);
  for (eng::SceneObject* e : s.Group("enemies")->Children()) e->SetActive(e == &cat->Object() || e->GetName() == "laser");
  for (const auto& can : lm->QTC) {
    if (can->ActiveInHierarchy()) s.StandAt(can->GetTransform().Position() - eng::Vector3(0, 0.5f, 0), 3);
  }
  ASSERT_TRUE(fktest::ZapCat(s.engine, *cat));
  eng::SceneObject* portal = lm->portal.Get();
  ASSERT_TRUE(portal->ActiveSelf()) << "opened by the catch";
  EXPECT_TRUE(PhotographBeside(*portal, 1.4f, "spaceship_portal_open"));
}

}  // namespace
