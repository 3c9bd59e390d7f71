/*
 * Checks the physics queries (rays, overlaps, shape casts, body casts) by building a small world
 * in each test and comparing the name, distance, point or normal of what is hit. The ray, overlap
 * and shape cast tests share one row of boxes along +x, so their expected numbers follow from the
 * faces of those boxes. The body cast tests set a kinematic box above a ground instead. The
 * mirroring tests hang all colliders under one root, flip its x scale and expect queries, triggers
 * and landings to follow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/edge_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/polygon_collider.h"

namespace eng::test {
namespace {

// Turns a miss into "(none)", so hits and misses compare as plain strings; Object() is reached
// only when there is a hit.
std::string NameOf(const RaycastHit& hit) { return hit ? hit.Object()->GetName() : "(none)"; }

// Three boxes on a line along +x, a trigger between them, and a wall on layer 8.
struct RayScene : TestWorld {
  // Boxes are placed by their centre, so the faces towards the origin lie at x 2.5, 4.5, 6.5, 8.5
  // and 2999.5. Moving or resizing a box changes expected values in several tests below.
  RayScene() {
    Box("Near", {3, 0}, {1, 1}, Motion::Static, false);
    Box("Zone", {5, 0}, {1, 1}, Motion::Static, true);
    Box("Far", {7, 0}, {1, 1}, Motion::Static, false);
    Box("Wall", {9, 0}, {1, 4}, Motion::Static, false)->SetLayer(8);
    // Out of reach for the rays of length 100, so only an unlimited ray can find it.
    Box("Distant", {3000, 0}, {1, 1}, Motion::Static, false);
  }
};

// A null ignore leaves every collider in play; otherwise it names an object of RayScene.
// expectedDistance is not compared when the ray misses.
struct RayCase {
  const char* name;
  Vector2 origin, direction;
  float distance;
  uint32_t mask;
  const char* ignore;
  bool hitTriggers;
  const char* expected;
  float expectedDistance;
};

class PhysicsRaycast : public ::testing::TestWithParam<RayCase> {};

TEST_P(PhysicsRaycast, FirstHit) {
  const RayCase rc = GetParam();
  RayScene s;
  QueryFilter filter;
  filter.layerMask = rc.mask;
  filter.hitTriggers = rc.hitTriggers;
  if (rc.ignore) filter.ignore = s.engine.Find(rc.ignore)->GetComponent<BoxCollider>();
  RaycastHit hit = Physics::Raycast(rc.origin, rc.direction, rc.distance, filter);
  EXPECT_EQ(NameOf(hit), rc.expected);
  if (hit) {
    EXPECT_NEAR(hit.distance, rc.expectedDistance, 1e-3f);
  }
}

// Distances run from the origin of the ray to the face it meets: StartsInsideIgnored gives 4.5 -
// 3.2 = 1.3, Backwards meets the far side of Wall at 20 - 9.5 = 10.5, and Unlimited gives 2999.5 -
// 100 = 2899.5. A ray starting inside a collider hits it at 0, even with no length, while a zero
// direction hits nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRaycast,
    ::testing::Values(
        RayCase{"Nearest", {0, 0}, {1, 0}, 100, kAllLayers, nullptr, true, "Near", 2.5f},
        RayCase{"DirectionNeedNotBeUnit", {0, 0}, {10, 0}, 100, kAllLayers, nullptr, true, "Near", 2.5f},
        RayCase{"TooShort", {0, 0}, {1, 0}, 2.4f, kAllLayers, nullptr, true, "(none)", 0},
        RayCase{"IgnoredCollider", {0, 0}, {1, 0}, 100, kAllLayers, "Near", true, "Zone", 4.5f},
        RayCase{"TriggersSkipped", {0, 0}, {1, 0}, 100, kAllLayers, "Near", false, "Far", 6.5f},
        RayCase{"LayerMask", {0, 0}, {1, 0}, 100, 1u << 8, nullptr, true, "Wall", 8.5f},
        RayCase{"StartsInside", {3.2f, 0.1f}, {1, 0}, 100, kAllLayers, nullptr, true, "Near", 0},
        RayCase{"ZeroLengthStartsInside", {3.2f, 0.1f}, {1, 0}, 0, kAllLayers, nullptr, true, "Near", 0},
        RayCase{"StartsInsideIgnored", {3.2f, 0}, {1, 0}, 100, kAllLayers, "Near", true, "Zone", 1.3f},
        RayCase{"Unlimited", {100, 0}, {1, 0}, kInfiniteDistance, kAllLayers, nullptr, true, "Distant", 2899.5f},
        RayCase{"Backwards", {20, 0}, {-1, 0}, kInfiniteDistance, kAllLayers, nullptr, true, "Wall", 10.5f},
        RayCase{"ZeroDirection", {0, 0}, {0, 0}, 100, kAllLayers, nullptr, true, "(none)", 0}),
    [](const ::testing::TestParamInfo<RayCase>& p) { return std::string(p.param.name); });

TEST(PhysicsQueries, RaycastAllListsEachColliderOnceNearestFirst) {
  RayScene s;
  std::vector<RaycastHit> hits;
  QueryFilter filter;
  // Four and not five, because Distant lies beyond the length of 100. The default filter lets the
  // trigger and the wall on layer 8 through.
  ASSERT_EQ(Physics::RaycastAll({3.2f, 0}, {1, 0}, 100, filter, hits), 4);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(NameOf(h));
  EXPECT_THAT(names, ::testing::ElementsAre("Near", "Zone", "Far", "Wall"));
  EXPECT_FLOAT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-4f);
}

TEST(PhysicsQueries, OverlapsOfPointBoxAndCircle) {
  RayScene s;
  auto name = [](Collider* c) { return c ? c->Object().GetName() : std::string("(none)"); };
  EXPECT_EQ(name(Physics::OverlapPoint({3.4f, 0.4f})), "Near");
  EXPECT_EQ(name(Physics::OverlapPoint({4, 0})), "(none)");
  // Spans x 3.4 to 4.4: it overlaps Near, which ends at 3.5, and stops short of Zone at 4.5. The
  // next box spans 3.6 to 4.4 and fits into the gap.
  EXPECT_EQ(name(Physics::OverlapBox({3.9f, 0}, {1, 0.2f})), "Near");
  EXPECT_EQ(name(Physics::OverlapBox({4, 0}, {0.8f, 0.2f})), "(none)");
  // Turned by 45 degrees the box reaches Near with its corner.
  EXPECT_EQ(name(Physics::OverlapBox({1.9f, 0}, {1, 1})), "(none)");
  // The angle is in degrees. Unturned, the box ends at x 2.4; its half diagonal of about 0.707
  // takes the corner to 2.607, past the face at 2.5.
  EXPECT_EQ(name(Physics::OverlapBox({1.9f, 0}, {1, 1}, 45)), "Near");
  // The wall is 4 high, so its top is at y 2, exactly 1 below the circle's centre.
  EXPECT_EQ(name(Physics::OverlapCircle({9, 3}, 1.1f)), "Wall");
  EXPECT_EQ(name(Physics::OverlapCircle({9, 3}, 0.9f)), "(none)");
  std::vector<Collider*> all;
  EXPECT_EQ(Physics::OverlapCircleAll({4, 0}, 1.6f, {}, all), 2);  // Near and Zone
  QueryFilter noTriggers;
  noTriggers.hitTriggers = false;
  EXPECT_EQ(Physics::OverlapCircleAll({4, 0}, 1.6f, noTriggers, all), 1);
}

TEST(PhysicsQueries, ShapeCastsStopAtTheFirstColliderOnTheWay) {
  RayScene s;
  RaycastHit box = Physics::BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 10);
  EXPECT_EQ(NameOf(box), "Near");
  // The distance is how far the shape travels: its leading face starts at x 0.5 and meets Near at
  // 2.5.
  EXPECT_NEAR(box.distance, 2.0f, 0.01f);
  EXPECT_NEAR(box.normal.x, -1.0f, 1e-3f);
  // At y 2 the circle's lowest point is 1.5, so it clears the unit boxes, whose tops are at 0.5.
  // It touches the wall at 8.5 with its centre at 8.
  RaycastHit circle = Physics::CircleCast({0, 2}, 0.5f, {1, 0}, 20);
  EXPECT_EQ(NameOf(circle), "Wall");
  EXPECT_NEAR(circle.distance, 8.0f, 0.01f);
  EXPECT_FALSE(Physics::CircleCast({0, 2}, 0.5f, {1, 0}, 7.5f));
  // Already overlapping: hit at distance 0.
  RaycastHit inside = Physics::BoxCast({3, 0}, {0.5f, 0.5f}, 0, {1, 0}, 10);
  EXPECT_EQ(NameOf(inside), "Near");
  EXPECT_FLOAT_EQ(inside.distance, 0);
}

TEST(PhysicsQueries, BodyCastSkipsItsOwnColliders) {
  TestWorld w;
  w.Box("Ground", {0, -1}, {10, 1}, Motion::Static, false);
  SceneObject* body = w.Box("Body", {0, 1}, {1, 1}, Motion::Kinematic, false);
  // A child with a collider and no Rigidbody of its own; the cast must move it along with the body
  // and never report it. The body's box alone would give a distance of 1.0.
  SceneObject* feet = w.engine.CreateObject("Feet", body);
  feet->GetTransform().SetLocalPosition({0, -0.6f, 0});
  feet->AddComponent<BoxCollider>()->size = {0.8f, 0.2f};
  std::vector<RaycastHit> hits;
  ASSERT_EQ(body->GetComponent<Rigidbody>()->Cast({0, -1}, 5, hits, {}), 1);
  EXPECT_EQ(NameOf(hits[0]), "Ground");
  // The feet reach down to y 0.3, the ground's top is at -0.5.
  EXPECT_NEAR(hits[0].distance, 0.8f, 0.01f);
}

TEST(PhysicsQueries, ACastAwayFromATouchingSurfaceDoesNotHitIt) {
  TestWorld w;
  w.Box("Ground", {0, -1}, {10, 1}, Motion::Static, false);   // top at y -0.5
  SceneObject* body = w.Box("Body", {0, 0.01f}, {1, 1}, Motion::Kinematic, false);  // 0.01 above it
  Physics::SyncTransforms();
  std::vector<RaycastHit> hits;
  // The body's underside is at y -0.49, just above the ground. A hit reported here would block a
  // body from leaving or moving along the surface it rests on.
  EXPECT_EQ(body->GetComponent<Rigidbody>()->Cast({0, 1}, 2, hits, {}), 0);  // lifting off
  EXPECT_EQ(body->GetComponent<Rigidbody>()->Cast({1, 0}, 2, hits, {}), 0);  // sliding along
  ASSERT_EQ(body->GetComponent<Rigidbody>()->Cast({0, -1}, 2, hits, {}), 1);  // landing
  EXPECT_NEAR(hits[0].distance, 0.01f, 0.01f);
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
}

// ---- a mirrored segment ----

// A segment with a platform at x 5, a trigger at x 3, a wedge and a row of tiles at x 2..6.
struct Segment : TestWorld {
  SceneObject* root;
  Segment() {
    root = engine.CreateObject("Segment");
    Box("Platform", {5, 0}, {1, 1}, Motion::Static, false, root);
    // A layer of its own keeps the trigger out of the rays with mask 1u, which would otherwise
    // meet it before the platform.
    Box("Trigger", {3, 0}, {1, 1}, Motion::Static, true, root)->SetLayer(18);
    SceneObject* tiles = engine.CreateObject("Tiles", root);
    auto* composite = tiles->AddComponent<CompositeCollider>();
    std::vector<CellCoord> cells;
    // Four cells of size 1 fill x 2 to 6 and y -4 to -3, so the walkable top is at y -3.
    for (int x = 2; x < 6; ++x) cells.push_back({x, -4});
    composite->SetCells(cells, {1, 1});
    SceneObject* wedge = engine.CreateObject("Wedge", root);
    // The slope follows y = x - 8, which gives the 1.5 expected at x 9.5.
    wedge->AddComponent<PolygonCollider>()->points = {{8, 0}, {10, 0}, {10, 2}};
  }
};

TEST(PhysicsMirroring, MirroredSegmentMirrorsEveryColliderAlsoAfterCreation) {
  Segment s;
  s.Step();
  EXPECT_NEAR(Physics::Raycast({0, 0}, {1, 0}, 20, 1u).point.x, 4.5f, 1e-4f);
  // x 4 is the gap between the trigger, ending at 3.5, and the platform, starting at 4.5, so the
  // ray falls through to the tiles.
  EXPECT_EQ(NameOf(Physics::Raycast({4, 10}, {0, -1})), "Tiles");
  EXPECT_NEAR(Physics::Raycast({9.5f, 10}, {0, -1}).point.y, 1.5f, 1e-4f);

  // Flipped only after a step has run with the colliders in their first place, so existing shapes
  // have to be rebuilt or moved.
  s.root->GetTransform().SetLocalScale({-1, 1, 1});
  s.Step();
  const RaycastHit platform = Physics::Raycast({0, 0}, {-1, 0}, 20, 1u);
  EXPECT_EQ(NameOf(platform), "Platform");
  EXPECT_NEAR(platform.point.x, -4.5f, 1e-4f);
  EXPECT_NEAR(platform.normal.x, 1.0f, 1e-4f);
  // The old side must be empty; a shape left behind at x 5 would show up here.
  EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, 20, 1u));
  // The tiles and the wedge mirrored too.
  EXPECT_EQ(NameOf(Physics::Raycast({-4, 10}, {0, -1})), "Tiles");
  EXPECT_FALSE(Physics::Raycast({4, 10}, {0, -1}, kInfiniteDistance, 1u));
  EXPECT_NEAR(Physics::Raycast({-9.5f, 10}, {0, -1}).point.y, 1.5f, 1e-4f);

  // The trigger at local x 3 now fires for a body at x -3.
  SceneObject* visitor = s.Box("Visitor", {-3, 0.2f}, {0.5f, 0.5f}, Motion::Kinematic, false);
  s.Step();
  EXPECT_THAT(visitor->GetComponent<ContactLog>()->Whats(), ::testing::ElementsAre("trigger enter Trigger"));
}

TEST(PhysicsMirroring, BodyLandsOnMirroredTilesFromAbove) {
  // A mirror reverses the outline's winding; the solid side must stay inside the tiles.
  Segment s;
  // Both this and the gravityScale below are needed, as the test world has no gravity and its
  // boxes ignore it.
  s.physics.SetGravity({0, -9.81f});
  s.root->GetTransform().SetLocalScale({-1, 1, 1});
  SceneObject* crate = s.Box("Crate", {-4, 0}, {0.5f, 0.5f}, Motion::Dynamic, false);
  crate->GetComponent<Rigidbody>()->gravityScale = 1;
  s.Step(150);
  // The crate's centre rests half its height above the tiles' top, at y -2.75.
  EXPECT_NEAR(crate->GetTransform().Position().y, -3 + 0.25f, 0.03f);
  // The first contact being the tiles shows that the crate fell cleanly between the mirrored
  // trigger and platform.
  EXPECT_EQ(crate->GetComponent<ContactLog>()->entries.front().other, "Tiles");
}

}  // namespace
}  // namespace eng::test
