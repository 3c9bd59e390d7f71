// The body controller over fixture levels with real colliders: ground contacts, walls,
// ceilings, one-way platforms, gravity pointing up, the ignored collider, disabling and riding
// a moving platform.

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/platformer/platformer_world.h"

namespace {

using eng::Vector2;
using test::PlatformerWorld;

struct LedgeCase {
  const char* level;
  float x;          // body centre
  float floorTop;   // where the feet stand
  int pattern;
};

class GroundContacts : public ::testing::TestWithParam<LedgeCase> {};

// Rays sit at -0.38, -0.19, 0, 0.19 and 0.38 from the centre of the 0.8-wide body. The ledge's
// floor starts at x = 5 and runs right; the narrow gap is one 0.25 tile at x 4.75..5.
TEST_P(GroundContacts, PatternByHowFarTheBodyHangsOver) {
  const LedgeCase& c = GetParam();
  PlatformerWorld w;
  w.Level(c.level);
  auto& ch = w.Spawn({c.x, c.floorTop});
  w.Step();
  EXPECT_EQ(ch.body->groundContacts, c.pattern) << c.level << " at x " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Ledge, GroundContacts,
    ::testing::Values(LedgeCase{"ledge", 2.0f, 1.0f, 100000},     // nothing below
                      LedgeCase{"ledge", 4.7f, 1.0f, 100001},     // only the right end
                      LedgeCase{"ledge", 4.9f, 1.0f, 100011},     // the two rightmost
                      LedgeCase{"ledge", 5.5f, 1.0f, 111111},     // all five
                      LedgeCase{"narrow_gap", 4.875f, 0.25f, 111011}));  // the middle one over the gap

TEST(BodyController, StandsOnTheFloorAndReportsItBelow) {
  PlatformerWorld w;
  w.Level("floor_wall");
  auto& ch = w.Spawn({3, 1.3f});
  w.Step(30);
  EXPECT_NEAR(ch.Position().y, 1.0f, 1e-4f);
  EXPECT_TRUE(ch.body->collisionState.onGround);
  EXPECT_TRUE(ch.body->collisionState.collidingBelow);
  EXPECT_FALSE(ch.body->collisionState.collidingAbove);
  EXPECT_EQ(ch.body->groundContacts, 111111);
}

TEST(BodyController, RaysPassThroughTheIgnoredColliderOnly) {
  PlatformerWorld w;
  w.Level("ledge");
  auto& ch = w.Spawn({2, 1});  // over the void
  // A solid collider of the body's own on the ground layer: every ray starts inside it.
  eng::SceneObject* own = w.engine.CreateObject("OwnSolid", ch.object);
  own->SetLayer(test::kGroundLayer);
  auto* box = own->AddComponent<eng::BoxCollider>();
  box->size = {1, 2};
  eng::Physics::SyncTransforms();

  ch.body->ignoredCollider = box;
  w.Step();
  EXPECT_EQ(ch.body->groundContacts, 100000);
  EXPECT_LT(ch.Position().y, 1.0f);  // falling: the own collider does not hold the body

  ch.body->ignoredCollider = nullptr;
  w.Step();
  EXPECT_EQ(ch.body->groundContacts, 111111);
}

TEST(BodyController, WallStopsAWalkFlushWithItsFace) {
  PlatformerWorld w;
  w.Level("floor_wall");  // the wall's face is x = 25
  auto& ch = w.Spawn({22, 1});
  w.Stick(1);
  w.Step(60);
  EXPECT_NEAR(ch.Position().x + PlatformerWorld::kBodyWidth / 2, 25.0f, 1e-3f);
  EXPECT_TRUE(ch.body->collisionState.collidingRight);
  EXPECT_FALSE(ch.body->collisionState.collidingLeft);
  EXPECT_EQ(ch.core->velocity.x, 0.0f);
  EXPECT_EQ(ch.core->movementMode, eng::MovementMode::Walking);  // still pushing
}

TEST(BodyController, CeilingEndsTheRiseAtItsUnderside) {
  PlatformerWorld w;
  w.Level("ceiling");  // floor top 1, ceiling underside 4
  auto& ch = w.Spawn({3, 1});
  w.Step(5);
  ch.jump->StartJump();
  float top = 0;
  bool hit = false;
  for (int i = 0; i < 40; ++i) {
    w.Step();
    top = std::max(top, ch.Position().y + PlatformerWorld::kBodyHeight);
    hit = hit || ch.body->collisionState.collidingAbove;
  }
  EXPECT_TRUE(hit);
  EXPECT_NEAR(top, 4.0f, 1e-3f);
  EXPECT_TRUE(ch.body->collisionState.onGround);  // back down
}

TEST(BodyController, OneWayPlatformLetsTheBodyUpAndHoldsItFromAbove) {
  PlatformerWorld w;
  w.Level("one_way");  // floor top 1, platform cells 3..6 with its top at 4
  auto& ch = w.Spawn({5, 1});
  w.Step(5);
  ch.jump->StartJump();
  w.Step(80);
  EXPECT_NEAR(ch.Position().y, 4.0f, 1e-3f);
  EXPECT_TRUE(ch.body->collisionState.onGround);
  EXPECT_EQ(ch.body->groundContacts, 111111);
}

TEST(BodyController, GravityUpFallsToTheCeilingAndKeepsTheGroundPattern) {
  PlatformerWorld w;
  w.Level("ceiling");
  auto& ch = w.Spawn({3, 1});
  w.Step(5);
  ASSERT_EQ(ch.body->groundContacts, 111111);
  ch.body->gravityUp = true;
  w.Step(3);
  EXPECT_GT(ch.Position().y, 1.05f);               // left the floor
  EXPECT_EQ(ch.body->groundContacts, 111111);      // no rays below: the last pattern stays
  w.Step(40);
  EXPECT_NEAR(ch.Position().y + PlatformerWorld::kBodyHeight, 4.0f, 1e-3f);
  EXPECT_TRUE(ch.body->collisionState.onGround);
  EXPECT_TRUE(ch.body->collisionState.collidingAbove);
  EXPECT_FALSE(ch.body->collisionState.collidingBelow);
  EXPECT_EQ(ch.core->movementMode, eng::MovementMode::Idle);
}

TEST(BodyController, DisabledBodyNeitherMovesNorCollides) {
  PlatformerWorld w;
  w.Level("ledge");
  auto& ch = w.Spawn({2, 3});  // in the air over the void
  ch.body->SetEnabled(false);
  w.Stick(1);
  w.Step(20);
  EXPECT_EQ(ch.Position(), Vector2(2, 3));
  EXPECT_EQ(ch.body->Move({0, -5}), Vector2(0, 0));
  const auto& s = ch.body->collisionState;
  EXPECT_FALSE(s.onGround || s.collidingAbove || s.collidingBelow || s.collidingLeft || s.collidingRight);

  // Standing on the floor, then switched off: the state reads nothing touching.
  ch.body->SetEnabled(true);
  ch.Place({7, 1});
  w.Stick(0);
  w.Step(5);
  ASSERT_TRUE(ch.body->collisionState.onGround);
  ch.body->SetEnabled(false);
  w.Step();
  EXPECT_FALSE(ch.body->collisionState.onGround);
  EXPECT_EQ(ch.Position(), Vector2(7, 1));
}

// A kinematic platform 2 wide over the ledge level's void (x 1 to 3), its top at `top`, on the
// ground layer, moved by its transform as the game's lifts and hatches are.
eng::SceneObject* Lift(PlatformerWorld& w, float top) {
  eng::SceneObject* lift = w.engine.CreateObject("Lift");
  lift->SetLayer(test::kGroundLayer);
  lift->GetTransform().SetPosition({2, top - 0.25f, 0});
  lift->AddComponent<eng::Rigidbody>()->bodyType = eng::BodyType::Kinematic;
  lift->AddComponent<eng::BoxCollider>()->size = {2, 0.5f};
  eng::Physics::SyncTransforms();
  return lift;
}

struct RideCase {
  const char* name;
  Vector2 step;  // the lift's move per physics step
};
class RideLift : public ::testing::TestWithParam<RideCase> {};

// The lift moves every step, before the body's own move or after it alike; the body standing on
// it keeps its place on it and its footing at every step.
TEST_P(RideLift, TheBodyStandingOnItIsCarriedAndStaysGrounded) {
  const Vector2 v = GetParam().step;
  PlatformerWorld w;
  w.Level("ledge");
  eng::SceneObject* lift = Lift(w, 3);
  auto& ch = w.Spawn({2, 3});
  w.Step(5);
  ASSERT_TRUE(ch.body->collisionState.onGround);
  const Vector2 offset = ch.Position() - lift->GetTransform().Position().XY();
  for (int i = 0; i < 60; ++i) {
    lift->GetTransform().SetPosition(lift->GetTransform().Position() + eng::Vector3(v.x, v.y, 0));
    w.Step();
    const Vector2 now = ch.Position() - lift->GetTransform().Position().XY();
    ASSERT_NEAR(now.x, offset.x, 0.06f) << "step " << i;
    ASSERT_NEAR(now.y, offset.y, 0.06f) << "step " << i;
    ASSERT_TRUE(ch.body->collisionState.onGround) << "step " << i;
    ASSERT_EQ(ch.core->movementMode, eng::MovementMode::Idle) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Lift, RideLift,
                         ::testing::Values(RideCase{"rising", {0, 0.05f}}, RideCase{"sinking", {0, -0.05f}},
                                           RideCase{"sliding", {0.02f, 0}}),
                         [](const ::testing::TestParamInfo<RideCase>& p) { return std::string(p.param.name); });

// A lift rising toward a ceiling takes the body only as far as the ceiling lets it; a body
// beside the lift, on other ground, is not taken along.
TEST(BodyController, ARisingLiftCarriesOnlyWhatStandsOnItAndNoHigherThanTheCeiling) {
  PlatformerWorld w;
  w.Level("ledge");
  eng::SceneObject* lift = Lift(w, 1);
  eng::SceneObject* ceiling = w.engine.CreateObject("Ceiling");
  ceiling->SetLayer(test::kGroundLayer);
  ceiling->GetTransform().SetPosition({2, 5, 0});  // its underside at 4.5
  ceiling->AddComponent<eng::BoxCollider>()->size = {2, 1};
  const test::Character rider = w.Spawn({2, 1});  // copied: the next spawn may move the list
  const test::Character other = w.Spawn({7, 1}, "Other");
  w.Step(5);
  for (int i = 0; i < 30; ++i) {
    lift->GetTransform().SetPosition(lift->GetTransform().Position() + eng::Vector3(0, 0.05f, 0));
    w.Step();
  }
  EXPECT_NEAR(rider.Position().y, 2.5f, 0.06f) << "up with the lift, a step behind it at most";
  EXPECT_NEAR(other.Position().y, 1, 1e-4f) << "left where it stood";
  for (int i = 0; i < 30; ++i) {
    lift->GetTransform().SetPosition(lift->GetTransform().Position() + eng::Vector3(0, 0.05f, 0));
    w.Step();
  }
  const float top = rider.Position().y + PlatformerWorld::kBodyHeight;
  EXPECT_LE(top, 4.5f + 1e-3f) << "held under the ceiling";
  EXPECT_GT(top, 4.3f) << "taken up to it";
}

}  // namespace
