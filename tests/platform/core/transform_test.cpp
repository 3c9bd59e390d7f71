/*
 * Checks positions, rotations and scales through a hierarchy of objects, and the searches that
 * walk the same hierarchy. Each test builds a small tree in a fresh engine, changes local values
 * and compares world values worked out by hand. Values stored as given are compared exactly, while
 * results that pass through a parent go through ExpectNear.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "recorder.h"

namespace {

class Transforms : public coretest::CoreTest {};

// Compares with a tolerance of 0.0001 per axis, since a rotation by 90 degrees leaves small float
// rounding errors.
void ExpectNear(eng::Vector3 a, eng::Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, ValuesReadBackAsSetAndAnglesNormalise) {
  eng::Transform& t = engine.CreateObject("o")->GetTransform();
  t.SetLocalPosition({3, -7, 2});
  t.SetLocalScale({-1, 1, 1});
  EXPECT_EQ(t.LocalPosition(), eng::Vector3(3, -7, 2));
  EXPECT_EQ(t.LocalScale(), eng::Vector3(-1, 1, 1));
  struct Case { float set, read; };
  // Angles read back from 0 up to but not including 360: -90 becomes 270, 765 becomes 45, and both
  // 360 and -360 become 0. The comparison is exact, so wrapping must not add rounding to these
  // values.
  for (Case c : {Case{-90, 270}, Case{360, 0}, Case{720 + 45, 45}, Case{-360, 0}, Case{180, 180}, Case{-0.5f, 359.5f}}) {
    t.SetLocalEulerAngles({0, 0, c.set});
    EXPECT_EQ(t.LocalEulerAngles().z, c.read) << c.set;
  }
}

TEST_F(Transforms, WorldValuesFollowParentsIncludingMirroring) {
  eng::SceneObject* segment = engine.CreateObject("segment");
  eng::SceneObject* platform = engine.CreateObject("platform", segment);
  segment->GetTransform().SetLocalPosition({0, 28, 0});
  platform->GetTransform().SetLocalPosition({5, 1, 0});
  ExpectNear(platform->GetTransform().Position(), {5, 29, 0});
  // Mirrors the child's x offset about the segment: 5 becomes -5, while y stays 28 + 1.
  segment->GetTransform().SetLocalScale({-1, 1, 1});
  ExpectNear(platform->GetTransform().Position(), {-5, 29, 0});
  EXPECT_EQ(platform->GetTransform().LossyScale(), eng::Vector3(-1, 1, 1));
  // Scale applies first, then rotation, then the parent's position: (5, 1) is mirrored to (-5, 1),
  // turned by 90 degrees to (-1, -5) and moved up 28 to (-1, 23). Another order would give another
  // point.
  segment->GetTransform().SetLocalEulerAngles({0, 0, 90});
  ExpectNear(platform->GetTransform().Position(), {-1, 23, 0});
  // Setting a world position goes through the parent's inverse.
  platform->GetTransform().SetPosition({2, 30, 0});
  ExpectNear(platform->GetTransform().Position(), {2, 30, 0});
  ExpectNear(segment->GetTransform().InverseTransformPoint({2, 30, 0}), platform->GetTransform().LocalPosition());
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlaceOnRequest) {
  eng::SceneObject* a = engine.CreateObject("a");
  eng::SceneObject* b = engine.CreateObject("b");
  a->GetTransform().SetLocalPosition({10, 0, 0});
  b->GetTransform().SetLocalPosition({1, 1, 0});
  // With true the world place stays and the local position is recomputed: 1 - 10 = -9 in x.
  b->SetParent(a, true);
  ExpectNear(b->GetTransform().Position(), {1, 1, 0});
  ExpectNear(b->GetTransform().LocalPosition(), {-9, 1, 0});
  // With false the local position stays, so (-9, 1) is now read as a world position and the object
  // jumps.
  b->SetParent(nullptr, false);
  ExpectNear(b->GetTransform().Position(), {-9, 1, 0});
  EXPECT_EQ(engine.Roots().back(), b);
}

TEST_F(Transforms, DirectionsAndVersions) {
  eng::SceneObject* a = engine.CreateObject("a");
  eng::SceneObject* b = engine.CreateObject("b", a);
  a->GetTransform().SetLocalEulerAngles({0, 0, 90});
  ExpectNear(b->GetTransform().Right(), {0, 1, 0});
  // A child's version must also rise when only its parent moves, since its world values change
  // with it.
  const uint64_t before = b->GetTransform().Version();
  a->GetTransform().Translate({1, 0, 0});
  EXPECT_GT(b->GetTransform().Version(), before);
  eng::LogCapture log;
  b->GetTransform().SetLocalPosition({NAN, 0, 0});  // refused: a NaN would spread to everything below
  EXPECT_EQ(b->GetTransform().LocalPosition(), eng::Vector3(0, 0, 0));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"b\": refused a position that is not a number"));
}

TEST_F(Transforms, FindByNameTagAndComponent) {
  eng::SceneObject* a = engine.CreateObject("a");
  eng::SceneObject* b = engine.CreateObject("b", a);
  eng::SceneObject* c = engine.CreateObject("c", b);
  b->SetTag("Enemy");
  c->SetTag("Enemy");
  c->AddComponent<coretest::Recorder>();
  EXPECT_EQ(engine.Find("c"), c);
  // Both b and c carry the tag; the one higher in the tree is returned.
  EXPECT_EQ(engine.FindWithTag("Enemy"), b);
  EXPECT_EQ(engine.FindAllWithTag("Enemy").size(), 2u);
  EXPECT_EQ(a->GetComponentInChildren<coretest::Recorder>(), c->GetComponent<coretest::Recorder>());
  EXPECT_EQ(engine.FindObjectOfType<coretest::Recorder>(), c->GetComponent<coretest::Recorder>());
  EXPECT_EQ(a->FindChild("b/c"), c);
  // Switching off b hides c from the searches although c's own state is untouched. Passing true to
  // GetComponentInChildren includes inactive objects again.
  b->SetActive(false);
  EXPECT_EQ(engine.Find("c"), nullptr);
  EXPECT_EQ(engine.FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<coretest::Recorder>(), nullptr);
  EXPECT_NE(a->GetComponentInChildren<coretest::Recorder>(true), nullptr);
  // The search upwards starts at the object itself, and here it succeeds although c is inactive
  // through its parent.
  EXPECT_EQ(c->GetComponentInParent<coretest::Recorder>(), c->GetComponent<coretest::Recorder>());
}

}  // namespace
