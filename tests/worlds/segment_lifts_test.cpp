// The lifts of the shipped segments, mirrored too, in their world scenes with the real Fuzzlet:
// standing on a lift at its lower ledge, the Fuzzlet is carried up beside the hull, keeping its
// footing all the way, takes the gem that hangs on the way, and walks off onto the upper ledge.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/shipped_segment.h"
#include "common/shipped_worlds.h"
#include "common/whole_game.h"
#include "level_objects/traps.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/platformer/character_core.h"
#include "play/game_controller.h"

namespace {

using fktest::ShippedSegment;

struct LiftCase {
  const fktest::WorldInfo* world;
  std::string segment;
  bool flipped;
};

std::vector<LiftCase> LiftCases() {
  std::vector<LiftCase> out;
  for (const fktest::WorldInfo& w : fktest::kWorlds) {
    for (const std::string& n : fktest::ShippedSegments(w.world)) {
      if (!fktest::Places(std::string("LEVELS/") + w.world + "/segments/" + n, "movingPlatform")) continue;
      for (bool flipped : {false, true}) out.push_back({&w, n, flipped});
    }
  }
  return out;
}

class SegmentLift : public ::testing::TestWithParam<LiftCase> {};

TEST_P(SegmentLift, CarriesTheFuzzletUpToTheLedgeAboveAndPastItsGem) {
  const LiftCase& c = GetParam();
  ShippedSegment s(c.world->world, c.segment, fktest::SegmentAlone(c.flipped));
  ASSERT_NE(s.segment, nullptr);
  eng::LogCapture log;
  for (const char* group : {"enemies", "hazards"}) {
    if (eng::SceneObject* g = s.segment->FindChild(group)) g->SetActive(false);
  }
  auto* lift = s.Find<fk::Platform>("lifts/movingPlatform");
  ASSERT_NE(lift, nullptr);
  eng::SceneObject* gem = s.segment->FindChild("lifts/gemGreen");
  ASSERT_NE(gem, nullptr);
  // It turns half a unit past each of its two ledges.
  const float low = lift->platformRange.x + 0.5f, high = lift->platformRange.y - 0.5f;
  ASSERT_LT(low, high);
  auto liftAt = [&] { return lift->GetTransform().Position(); };
  // Wait for the lift under its lower ledge, then step onto it.
  ASSERT_TRUE(s.RunFramesUntil(600, [&] { return lift->direction == 1 && liftAt().y < low - 0.3f; }));
  s.StandAt(liftAt() + eng::Vector3(0, 0.05f, 0), 2);
  auto* core = s.game.player->GetComponent<eng::CharacterCore>();
  ASSERT_TRUE(core->Grounded()) << "standing on the lift";
  const float dx = s.game.PlayerAt().x - liftAt().x;
  const int gems = s.game.gc->gemsCollected;

  for (int f = 0; f < 400 && liftAt().y < high + 0.3f; ++f) {
    s.game.engine.RunFrame();
    ASSERT_TRUE(core->Grounded()) << "footing lost at frame " << f << ", at y " << s.game.PlayerAt().y;
    ASSERT_NEAR(s.game.PlayerAt().y, liftAt().y, 0.06f) << "frame " << f;
    ASSERT_NEAR(s.game.PlayerAt().x - liftAt().x, dx, 0.01f) << "frame " << f;
  }
  EXPECT_NEAR(s.game.PlayerAt().y, high + 0.3f, 0.1f) << "carried up past the ledge above";
  EXPECT_GT(s.game.gc->gemsCollected, gems) << "the gem on the way is taken";
  EXPECT_FALSE(gem->ActiveSelf());

  // Off toward the middle of the segment while the lift is above the ledge, down onto it.
  const float inward = liftAt().x > 0 ? -1.0f : 1.0f;
  s.game.Script("1: axis Axis01 " + std::to_string(static_cast<int>(inward)) + "\n25: axis Axis01 0");
  s.game.engine.RunFrames(60);
  EXPECT_TRUE(core->Grounded());
  EXPECT_NEAR(s.game.PlayerAt().y, high, 0.03f) << "on the upper ledge";
  EXPECT_GT(std::abs(s.game.PlayerAt().x - liftAt().x), 1.6f) << "off the lift";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SegmentLift, ::testing::ValuesIn(LiftCases()),
                         [](const ::testing::TestParamInfo<LiftCase>& p) {
                           return std::string(p.param.world->world) + "_" + p.param.segment + (p.param.flipped ? "_mirrored" : "");
                         });

}  // namespace
