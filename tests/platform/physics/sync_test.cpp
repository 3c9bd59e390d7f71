// What the physics step brings into the world before it steps: only what changed, but every
// change, whether it came through a collider's own fields, its object, its parents or its cells.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <box2d/b2_world.h>

#include "physics_test_util.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/tilemap.h"

namespace eng::test {
namespace {

std::string NameAt(Vector2 p) {
  Collider* c = Physics::OverlapPoint(p);
  return c ? c->Object().GetName() : "(none)";
}

struct FieldCase {
  const char* name;
  Motion motion;
  std::function<void(BoxCollider&)> change;
  std::function<void()> before, after;  // what queries see before and after the change
};

class PhysicsFieldChange : public ::testing::TestWithParam<FieldCase> {};

// A settled collider (through several steps) whose field is written directly.
TEST_P(PhysicsFieldChange, TakesEffectAtTheNextStep) {
  const FieldCase& fc = GetParam();
  TestWorld w;
  SceneObject* o = w.Box("Box", {0, 0}, {1, 1}, fc.motion, false);
  w.Step(3);
  fc.before();
  fc.change(*o->GetComponent<BoxCollider>());
  w.Step();
  fc.after();
}

void Hit(Vector2 origin, uint32_t mask, bool hitTriggers, bool expected) {
  QueryFilter filter;
  filter.layerMask = mask;
  filter.hitTriggers = hitTriggers;
  EXPECT_EQ(static_cast<bool>(Physics::Raycast(origin, {1, 0}, 10, filter)), expected) << ToString(origin);
}

std::vector<FieldCase> FieldCases() {
  std::vector<FieldCase> cases;
  for (Motion motion : {Motion::Static, Motion::TransformMoved}) {
    const bool moving = motion != Motion::Static;
    cases.push_back({moving ? "OffsetOfABodysBox" : "OffsetOfAStaticBox", motion,
                     [](BoxCollider& b) { b.offset = {5, 0}; },
                     [] { EXPECT_EQ(NameAt({0, 0}), "Box"); },
                     [] {
                       EXPECT_EQ(NameAt({5, 0}), "Box");
                       EXPECT_EQ(NameAt({0, 0}), "(none)");
                     }});
    cases.push_back({moving ? "SizeOfABodysBox" : "SizeOfAStaticBox", motion,
                     [](BoxCollider& b) { b.size = {4, 4}; },
                     [] { EXPECT_EQ(NameAt({1.5f, 1.5f}), "(none)"); },
                     [] { EXPECT_EQ(NameAt({1.5f, 1.5f}), "Box"); }});
    cases.push_back({moving ? "TriggerFlagOfABodysBox" : "TriggerFlagOfAStaticBox", motion,
                     [](BoxCollider& b) { b.isTrigger = true; },
                     [] { Hit({-5, 0}, kAllLayers, false, true); },
                     [] { Hit({-5, 0}, kAllLayers, false, false); }});
    cases.push_back({moving ? "LayerOfABodysObject" : "LayerOfAStaticObject", motion,
                     [](BoxCollider& b) { b.Object().SetLayer(8); },
                     [] { Hit({-5, 0}, 1u << 8, true, false); },
                     [] { Hit({-5, 0}, 1u << 8, true, true); }});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsFieldChange, ::testing::ValuesIn(FieldCases()),
                         [](const ::testing::TestParamInfo<FieldCase>& p) { return std::string(p.param.name); });

// A body's box sits on a child object, one unit to the right of its parent: moving, mirroring
// and turning the parent (not the body's own object) carry the box along.
TEST(PhysicsSync, ABodysColliderFollowsEveryChangeOfItsParentAndItsOwnScale) {
  TestWorld w;
  SceneObject* rig = w.engine.CreateObject("Rig");
  SceneObject* mover = w.Box("Mover", {1, 0}, {0.5f, 0.5f}, Motion::TransformMoved, false, rig);
  w.Step(2);
  EXPECT_EQ(NameAt({1, 0}), "Mover");

  rig->GetTransform().SetPosition(Vector2{10, 0});
  w.Step();
  EXPECT_EQ(NameAt({11, 0}), "Mover");

  rig->GetTransform().SetLocalScale({-1, 1, 1});
  w.Step();
  EXPECT_EQ(NameAt({9, 0}), "Mover");
  EXPECT_EQ(NameAt({11, 0}), "(none)");

  rig->GetTransform().SetLocalScale({1, 1, 1});
  rig->GetTransform().SetLocalEulerAngles({0, 0, 90});
  w.Step();
  EXPECT_EQ(NameAt({10, 1}), "Mover");

  mover->GetTransform().SetLocalScale({4, 4, 1});
  w.Step();
  EXPECT_EQ(NameAt({10.9f, 1.9f}), "Mover");
}

// The cells of a composite come from its object's Tilemap when it has one, also one added
// after the collider was built; without it, from the cells it was given.
TEST(CompositeCollider, TakesATilemapAddedLaterAndItsOwnCellsWhenTheTilemapGoes) {
  TestWorld w;
  SceneObject* ground = w.engine.CreateObject("Ground");
  ground->AddComponent<CompositeCollider>()->SetCells({{0, 0}}, {1, 1});
  w.Step(2);
  EXPECT_TRUE(Physics::Raycast({0.5f, 5}, {0, -1}));

  auto* tilemap = ground->AddComponent<Tilemap>();
  tilemap->SetTile({5, 0, 0}, "rock");
  w.Step();
  EXPECT_FALSE(Physics::Raycast({0.5f, 5}, {0, -1}));
  EXPECT_TRUE(Physics::Raycast({5.5f, 5}, {0, -1}));

  w.engine.Destroy(tilemap);
  w.Step(2);
  EXPECT_TRUE(Physics::Raycast({0.5f, 5}, {0, -1}));
  EXPECT_FALSE(Physics::Raycast({5.5f, 5}, {0, -1}));
}

// Box2D's own profile of the step is never measured: the step reads no clock for it.
TEST(PhysicsSync, TheStepReadsNoClockForBox2DsProfile) {
  TestWorld w;
  w.physics.SetGravity({0, -9.81f});
  w.Box("Floor", {0, -1}, {10, 1}, Motion::Static, false);
  w.Box("Crate", {0, 2}, {1, 1}, Motion::Dynamic, false)->GetComponent<Rigidbody>()->gravityScale = 1;
  w.Step(20);
  const b2Profile& profile = w.physics.Box2D().GetProfile();
  EXPECT_EQ(profile.step, 0.0f);
  EXPECT_EQ(profile.solve, 0.0f);
  EXPECT_EQ(profile.broadphase, 0.0f);
}

}  // namespace
}  // namespace eng::test
