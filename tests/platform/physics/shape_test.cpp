/*
 * Checks how collider shapes and the layer table behave, through the physics queries and the log
 * lines they leave. Outline tracing and the layer table are called directly; the collider tests
 * build objects in a TestWorld, step it, and then ask Physics what lies at a point or along a ray.
 * A field, scale or tile written by a test is brought into the world by a step, so the queries
 * come after w.Step. Where a refusal is expected, a LogCapture is alive before the bad data is
 * written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "physics_test_util.h"
#include "platform/core/log.h"
#include "platform/physics/chain_collider.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/physics.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/tile_outline.h"
#include "platform/render/tilemap.h"

namespace eng::test {
namespace {

// NaN makes ordered comparisons false, so a check such as size <= 0 lets it through. That is why
// it gets cases of its own beside the zero sizes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Shoelace formula: half the sum of the cross products of neighbouring points, with the last point
// joined to the first by the modulo. Counter-clockwise loops come out positive and clockwise ones
// negative: (0,0), (1,0), (1,1), (0,1) gives (0 + 1 + 1 + 0) / 2 = 1. An empty list gives 0, since
// the loop body with its modulo never runs.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a * 0.5f;
}

// ---- outlines of tile cells ----

struct OutlineCase {
  const char* name;
  std::vector<CellCoord> cells;
  std::vector<int> vertexCounts;  // per loop
  std::vector<float> areas;       // signed: outer outlines positive, holes negative
};

class TileOutlines : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(TileOutlines, MergeCellsIntoSeamlessLoops) {
  const OutlineCase& oc = GetParam();
  // Unit cells at the origin put the corners on small whole numbers, so the areas are exact and
  // can be compared below without a tolerance.
  auto loops = TraceCellOutlines(oc.cells, {1, 1}, {0, 0});
  std::vector<int> counts;
  std::vector<float> areas;
  for (const auto& l : loops) {
    counts.push_back(static_cast<int>(l.size()));
    areas.push_back(SignedArea(l));
  }
  // The order of the loops is left open. Counts and areas are matched as two separate lists, so a
  // mismatch does not tell which loop it belongs to.
  EXPECT_THAT(counts, ::testing::UnorderedElementsAreArray(oc.vertexCounts));
  EXPECT_THAT(areas, ::testing::UnorderedElementsAreArray(oc.areas));
}

// The vertex counts show that collinear points are merged: five cells in a row give 4 corners, not
// 12. The ring of eight cells gives an outer loop of area 9 and a hole of -1, which add up to the
// 8 filled cells. Cells that touch only at a corner must give two loops of 4, not one loop that
// passes twice through the shared point.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileOutlines,
    ::testing::Values(
        OutlineCase{"OneCell", {{0, 0}}, {4}, {1}},
        OutlineCase{"Row", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {4}, {5}},
        OutlineCase{"LShape", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, {6}, {4}},
        OutlineCase{"RingWithHole",
                    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
                    {4, 4},
                    {9, -1}},
        OutlineCase{"DiagonalNeighboursStayApart", {{0, 0}, {1, 1}}, {4, 4}, {1, 1}},
        OutlineCase{"Empty", {}, {}, {}}),
    [](const ::testing::TestParamInfo<OutlineCase>& p) { return std::string(p.param.name); });

TEST(TileOutlines, CellSizeOriginAndOutwardOffset) {
  // Two cells 0.5 wide and 2 high from (10, 20) cover x 10 to 11 and y 20 to 22. The last argument
  // pushes each side out by 0.01, hence 9.99 to 11.01 and 19.99 to 22.01.
  auto loops = TraceCellOutlines({{0, 0}, {1, 0}}, {0.5f, 2}, {10, 20}, 0.01f);
  ASSERT_EQ(loops.size(), 1u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (Vector2 v : loops[0]) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  EXPECT_FLOAT_EQ(minX, 9.99f);
  EXPECT_FLOAT_EQ(maxX, 11.01f);
  EXPECT_FLOAT_EQ(minY, 19.99f);
  EXPECT_FLOAT_EQ(maxY, 22.01f);
}

// A tilemap stand-in: the composite reads the cells from a component on its object.
class FakeTilemap : public Component, public TileCellSource {
  FK_COMPONENT(FakeTilemap)
 public:
  std::vector<CellCoord> cells;
  // Goes up by hand whenever a test edits cells after the collider has been built; nothing here
  // ties the two fields together.
  uint64_t version = 1;
  void FilledCells(std::vector<CellCoord>& out) const override { out = cells; }
  Vector2 CellSize() const override { return {1, 1}; }
  uint64_t CellsVersion() const override { return version; }
};
void FakeTilemap::Describe(ClassBuilder<FakeTilemap>&) {}

TEST(CompositeCollider, BoxPushedAlongARowOfTilesNeverStopsOnASeam) {
  TestWorld w;
  w.physics.SetGravity({0, -20});
  SceneObject* ground = w.engine.CreateObject("Ground");
  auto* tilemap = ground->AddComponent<FakeTilemap>();
  // 42 cells, x -2 to 39, whose tops lie at y = 0, so the unit box starts resting on them with its
  // centre at 0.5.
  for (int x = -2; x < 40; ++x) tilemap->cells.push_back({x, -1});
  ground->AddComponent<CompositeCollider>();
  SceneObject* box = w.Box("Box", {0, 0.5f}, {1, 1}, Motion::Dynamic, false);
  auto* rb = box->GetComponent<Rigidbody>();
  rb->gravityScale = 1;
  // Without turning or friction, a loss of speed or a change of height can only come from the
  // ground's outline.
  rb->freezeRotation = true;
  box->GetComponent<BoxCollider>()->friction = 0;
  w.Step(10);
  constexpr float kSpeed = 6;
  float lastX = box->GetTransform().Position().x;
  for (int i = 0; i < 200; ++i) {
    // The speed is set anew before each step, so a single snag cannot hide in the average. The
    // vertical part is passed through to leave gravity and the ground contact at work.
    rb->SetVelocity({kSpeed, rb->Velocity().y});
    w.Step();
    const float x = box->GetTransform().Position().x;
    // At 0.02 s a step the box should advance 0.12, and less than 0.108 counts as caught. 200
    // steps carry it about 24 units, well short of the row's end at x = 40.
    ASSERT_GT(x - lastX, kSpeed * 0.02f * 0.9f) << "caught at x " << x;
    ASSERT_NEAR(box->GetTransform().Position().y, 0.5f, 0.03f);
    lastX = x;
  }
  // The tilemap changes: the composite rebuilds from the new cells.
  tilemap->cells.clear();
  tilemap->version++;
  w.Step(20);
  EXPECT_LT(box->GetTransform().Position().y, -0.5f);
}

// ---- bad data: refused with a log line, never reaching Box2D ----

struct BadCase {
  const char* name;
  // Runs once, after the object is placed at (1, 1) and before the steps. It may hold expectations
  // of its own, as the ray case does.
  std::function<void(TestWorld&, SceneObject&)> spoil;
  const char* logFragment;
};

class PhysicsBadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(PhysicsBadData, IsRefusedWithALogLine) {
  TestWorld w;
  // Must exist before spoil runs: the ray cast is made inside spoil, not during the steps.
  LogCapture logs;
  SceneObject* o = w.engine.CreateObject("Broken");
  o->GetTransform().SetPosition({1, 1, 0});
  GetParam().spoil(w, *o);
  w.Step(3);
  EXPECT_TRUE(logs.Contains(GetParam().logFragment)) << logs.All();
  // The query goes to the object's own position, where the zero-size and NaN boxes, for instance,
  // would be centred.
  EXPECT_EQ(Physics::OverlapPoint({1, 1}), nullptr);
  // The world goes on working.
  w.Box("Fine", {5, 5}, {1, 1}, Motion::Static, false);
  EXPECT_NE(Physics::OverlapPoint({5, 5}), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsBadData,
    ::testing::Values(
        BadCase{"CollinearPolygon",
                [](TestWorld&, SceneObject& o) {
                  // All four points lie on y = 0, so there are enough of them but they enclose no
                  // area.
                  o.AddComponent<PolygonCollider>()->points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
                },
                "PolygonCollider of \"Broken\" refused: degenerate polygon"},
        BadCase{"TwoPointPolygon",
                [](TestWorld&, SceneObject& o) { o.AddComponent<PolygonCollider>()->points = {{0, 0}, {1, 1}}; },
                "refused: a polygon needs at least 3 points"},
        BadCase{"SelfIntersectingPolygon",
                [](TestWorld&, SceneObject& o) {
                  // The edges (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1).
                  o.AddComponent<PolygonCollider>()->points = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
                },
                "self-intersecting polygon"},
        BadCase{"ZeroSizeBox", [](TestWorld&, SceneObject& o) { o.AddComponent<BoxCollider>()->size = {0, 1}; },
                "BoxCollider of \"Broken\" refused: zero-size box"},
        BadCase{"NaNOffset",
                [](TestWorld&, SceneObject& o) { o.AddComponent<BoxCollider>()->offset = {kNaN, 0}; },
                "refused: size or offset is not a number"},
        BadCase{"NaNPolygonPoint",
                [](TestWorld&, SceneObject& o) {
                  o.AddComponent<PolygonCollider>()->points = {{0, 0}, {1, 0}, {kNaN, 1}};
                },
                "refused: a point is not a number"},
        BadCase{"NaNRadius", [](TestWorld&, SceneObject& o) { o.AddComponent<CircleCollider>()->radius = kNaN; },
                "radius or offset is not a number"},
        BadCase{"ShortLoop",
                [](TestWorld&, SceneObject& o) {
                  auto* c = o.AddComponent<ChainCollider>();
                  c->loop = true;
                  // Three distinct points that are not in line, but none more than about 0.0022
                  // from another, so the outline is too small to use although its point count is
                  // fine.
                  c->points = {{0, 0}, {0.001f, 0}, {0.002f, 0.001f}};
                },
                "degenerate outline"},
        BadCase{"NaNMovePosition",
                [](TestWorld& w, SceneObject& o) {
                  o.AddComponent<Rigidbody>()->bodyType = BodyType::Kinematic;
                  o.GetComponent<Rigidbody>()->MovePosition({kNaN, 0});
                  w.Box("Other", {-4, -4}, {1, 1}, Motion::Static, false);
                },
                "move of \"Broken\" to (nan"},
        BadCase{"NaNVelocity",
                [](TestWorld&, SceneObject& o) { o.AddComponent<Rigidbody>()->SetVelocity({0, kNaN}); },
                "velocity (0, nan"},
        BadCase{"NaNRay",
                [](TestWorld&, SceneObject&) { EXPECT_FALSE(Physics::Raycast({kNaN, 0}, {1, 0})); },
                "ray cast from (nan"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(PhysicsBadData, RefusedColliderComesBackWhenItsDataIsMended) {
  TestWorld w;
  LogCapture logs;
  SceneObject* o = w.engine.CreateObject("Mended");
  auto* box = o->AddComponent<BoxCollider>();
  box->size = {0, 0};
  w.Step(5);
  // The bad size stays for five steps, so a refusal repeated at each step would count 5.
  EXPECT_EQ(logs.Count("refused"), 1) << "logged once, not every step";
  box->size = {2, 2};
  w.Step();
  // The mended box reaches from -1 to 1 on both axes. A point near its corner shows that the full
  // size is in use, not just some shape at the centre.
  EXPECT_EQ(Physics::OverlapPoint({0.9f, 0.9f}), box);
}

// Shrunk on every axis, squashed flat along one (a stream of no length yet), almost gone (a
// shrink tween's last frames), or by its parent's scale: no shape, no contacts, no log line, and back when it grows.
TEST(PhysicsShapes, AColliderShrunkToNothingHasNoContactsAndComesBackWhenItGrows) {
  // Scales of zero on both axes, on y only and on x only, then one that leaves the box of size 2
  // just 0.0002 wide.
  for (const Vector3 shrunk : {Vector3{0, 0, 0}, Vector3{1, 0, 1}, Vector3{0, 1, 1}, Vector3{1e-4f, 1e-4f, 1}}) {
    for (const bool byParent : {false, true}) {
      TestWorld w;
      LogCapture logs;
      SceneObject* parent = w.engine.CreateObject("Parent");
      SceneObject* o = w.engine.CreateObject("Shrunk");
      o->SetParent(parent);
      auto* box = o->AddComponent<BoxCollider>();
      box->size = {2, 2};
      w.Step();
      ASSERT_EQ(Physics::OverlapPoint({0.9f, 0.9f}), box);
      // The collider ends up with the same world scale either way; with the parent scaled, nothing
      // on the collider's own object has changed.
      SceneObject* scaled = byParent ? parent : o;
      scaled->GetTransform().SetLocalScale(shrunk);
      w.Step(3);
      EXPECT_EQ(Physics::OverlapPoint({0, 0}), nullptr);
      // Shrinking is an ordinary state and not bad data, so it must stay silent, unlike a size of
      // zero in the collider's own field.
      EXPECT_EQ(logs.Count("refused"), 0) << logs.All();
      scaled->GetTransform().SetLocalScale({1, 1, 1});
      w.Step();
      EXPECT_EQ(Physics::OverlapPoint({0.9f, 0.9f}), box);
    }
  }
}

// ---- the layer table ----

TEST(LayerTable, LoadsNamesAndIgnoredPairs) {
  LayerTable t;
  // LoadText returns the error text, and an empty one means success. An ignored pair may name its
  // layers or number them, and may pair a layer with itself.
  ASSERT_EQ(t.LoadText(R"({
      // comments are allowed
      "layers": {"8": "Ground", "9": "Player", "18": "Hazards"},
      "ignore": [["Player", "Hazards"], [8, 8]]
    })", "layers.json"), "");
  EXPECT_EQ(t.NameToLayer("Player"), 9);
  EXPECT_EQ(t.LayerName(18), "Hazards");
  // The file lists the pair once, as Player and Hazards, yet it must hold in both orders.
  EXPECT_FALSE(t.Meets(9, 18));
  EXPECT_FALSE(t.Meets(18, 9));
  EXPECT_FALSE(t.Meets(8, 8));
  EXPECT_TRUE(t.Meets(8, 9));
  EXPECT_EQ(t.GetMask({"Ground", "Hazards"}), (1u << 8) | (1u << 18));
}

TEST(LayerTable, BadFilesAreRefusedNamingTheKeyAndKeepTheTable) {
  struct Bad {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"layers": {"32": "Sky"}})", "layers.json: \"layers\": \"32\" is not a layer from 0 to 31"},
      {R"({"layers": {"x": "Sky"}})", "\"x\" is not a layer"},
      {R"({"layers": {"3": 5}})", "\"3\" must name the layer with a text"},
      {R"({"layers": {"3": "A", "4": "A"}})", "the name \"A\" is used twice"},
      {R"({"ignore": [["Nobody", 1]]})", "\"ignore\" entry 0: no layer named \"Nobody\""},
      {R"({"ignore": [[1]]})", "\"ignore\" entry 0 must be a pair of layers"},
      {R"({"ignore": [[1, 40]]})", "40 is not a layer from 0 to 31"},
      {R"({"colours": {}})", "unknown key \"colours\""},
      {R"({"layers": )", "layers.json: [json.exception.parse_error"},
  };
  for (const Bad& bad : cases) {
    LayerTable t;
    // Marks the table with a setting that the texts below do not contain, so a load that resets
    // the table before failing shows up.
    t.SetMeets(1, 2, false);
    const std::string error = t.LoadText(bad.text, "layers.json");
    EXPECT_THAT(error, ::testing::HasSubstr(bad.error)) << bad.text;
    EXPECT_FALSE(t.Meets(1, 2)) << "unchanged after a failed load";
  }
}

TEST(LayerTable, TheProjectTableLoads) {
  LayerTable t;
  EXPECT_EQ(t.LoadFile(std::string(FK_ASSETS_DIR) + "/physics/layers.json"), "");
  EXPECT_EQ(t.NameToLayer("Ground"), 8);
  EXPECT_EQ(t.LoadFile("/nonexistent/layers.json"), "/nonexistent/layers.json: cannot be read");
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Removes the tile it hits, as a breakout ball does: the cell holding p - 0.01 n.
class TileBreaker : public Component {
  FK_COMPONENT(TileBreaker)
 public:
  Tilemap* tilemap = nullptr;
  std::vector<Vector3Int> removed;
  void OnCollisionEnter(const Collision& c) override {
    // Compares the objects by address, so tilemap must be set before the first contact arrives.
    if (&c.collider->Object() != &tilemap->Object()) return;
    for (const ContactPoint& p : c.contacts) {
      // The contact point lies on the border between two cells. Stepping back against the normal
      // picks the struck one: a hit on a top face at y = 1 with normal (0, 1) looks up y = 0.99,
      // which is row 0 and not the empty row 1.
      const Vector3Int cell = tilemap->WorldToCell(p.point - p.normal * 0.01f);
      removed.push_back(cell);
      tilemap->SetTile(cell, "");
    }
  }
};
void TileBreaker::Describe(ClassBuilder<TileBreaker>&) {}

TEST(CompositeCollider, FollowsTheTilemapOnItsMirroredObject) {
  TestWorld w;
  w.physics.SetGravity({0, -9.81f});
  SceneObject* segment = w.engine.CreateObject("Segment");
  SceneObject* ground = w.engine.CreateObject("Ground", segment);
  auto* tilemap = ground->AddComponent<Tilemap>();
  for (int x = 1; x <= 6; ++x) tilemap->SetTile({x, 0}, "rock");
  ground->AddComponent<CompositeCollider>();
  segment->GetTransform().SetLocalScale({-1, 1, 1});  // tiles now cover x -7..-1

  SceneObject* ball = w.engine.CreateObject("Ball");
  // The middle of mirrored cell 3. With radius 0.4 the ball has 0.1 to spare on each side of the
  // one-unit gap it opens, so it can drop without touching the neighbours.
  ball->GetTransform().SetPosition({-3.5f, 3, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<CircleCollider>()->radius = 0.4f;
  auto* breaker = ball->AddComponent<TileBreaker>();
  breaker->tilemap = tilemap;
  w.Step(60);
  // The ball landed on the tile under it (cell 3 mirrored to x -4..-3) and broke it.
  ASSERT_EQ(breaker->removed.size(), 1u);
  EXPECT_EQ(breaker->removed[0], (Vector3Int{3, 0, 0}));
  EXPECT_FALSE(tilemap->HasTile({3, 0}));
  // The rebuilt outline has a gap there: the ball falls through it.
  w.Step(60);
  EXPECT_LT(ball->GetTransform().Position().y, -2.0f);
  EXPECT_TRUE(Physics::Raycast({-5.5f, 5}, {0, -1}));
  // The ball has fallen straight down and lies in the path of this ray, so its collider is passed
  // along to be left out. The ray at -5.5 meets cell 5, which still stands.
  EXPECT_FALSE(Physics::Raycast({-3.5f, 5}, {0, -1}, kInfiniteDistance, kAllLayers, ball->GetComponent<Collider>()));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Box2D asserts when a body's turning inertia rounds away (a small shape far from its body).
TEST(PhysicsBodies, SmallShapeFarFromItsBodyKeepsStillInsteadOfTrippingBox2D) {
  TestWorld w;
  w.physics.SetGravity({0, -9.81f});
  SceneObject* body = w.engine.CreateObject("Body");
  body->AddComponent<Rigidbody>();
  SceneObject* far = w.engine.CreateObject("Far", body);
  // Per unit of mass, the offset adds 20000² = 4e8 to the inertia about the body's origin, where
  // neighbouring floats are 32 apart. The box's own share is only about 0.0004, so it is lost once
  // the offset is subtracted again.
  far->GetTransform().SetLocalPosition({20000, 0, 0});
  far->AddComponent<BoxCollider>()->size = {0.05f, 0.05f};
  w.Step(10);
  // The shape must remain in the world: dropping it would also avoid the assert, but would lose
  // the collider.
  EXPECT_TRUE(far->GetComponent<BoxCollider>()->InWorld());
  EXPECT_LT(body->GetTransform().Position().y, -0.01f) << "it still falls";
  EXPECT_FLOAT_EQ(body->GetTransform().LocalEulerAngles().z, 0);
}

}  // namespace
}  // namespace eng::test
