/*
 * Runs small scripted scenes through the physics world and checks which contact callbacks both
 * sides of a pair receive, and in which step. A scene is built from boxes that carry a ContactLog;
 * the test moves an object or ends its contact, steps the world, and then reads the logged entries
 * (what, other, step, contacts). A log's onEvent hook lets a test act from inside a callback,
 * which is how colliders get switched off in the middle of a step. Objects are placed, and layers
 * assigned, before the first step, because moving a body-less static collider later is a logged
 * special case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_util.h"
#include "platform/core/log.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/physics.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- the pair table: {trigger, solid} x {static, kinematic, transform-moved, dynamic} ----

struct Side {
  Motion motion;
  bool trigger;
};
struct PairCase {
  Side a, b;
};

// Builds names such as trigger_static_vs_solid_dynamic. GoogleTest accepts only letters, digits
// and underscores in parameter names, so a hyphen in a motion name has to be replaced or the suite
// would fail to register.
std::string CaseName(const ::testing::TestParamInfo<PairCase>& info) {
  auto side = [](const Side& s) {
    std::string m = MotionName(s.motion);
    for (char& ch : m) {
      if (ch == '-') ch = '_';
    }
    return std::string(s.trigger ? "trigger_" : "solid_") + m;
  };
  return side(info.param.a) + "_vs_" + side(info.param.b);
}

// Gives the full ordered product, (2 x 4) squared = 64 cases. A mixed pair therefore appears both
// ways round, so each kind of side is tested as A and as B. Four of the cases are static against
// static and expect silence.
std::vector<PairCase> AllPairs() {
  std::vector<PairCase> out;
  const Motion motions[] = {Motion::Static, Motion::Kinematic, Motion::TransformMoved, Motion::Dynamic};
  for (bool ta : {true, false}) {
    for (Motion ma : motions) {
      for (bool tb : {true, false}) {
        for (Motion mb : motions) out.push_back({{ma, ta}, {mb, tb}});
      }
    }
  }
  return out;
}

class ContactPairTable : public ::testing::TestWithParam<PairCase> {};

// The mover (A, unless A is static) approaches the other box for 10 steps, holds for 10 and
// backs away for 16: one enter, stays while they overlap, one exit, on both sides.
TEST_P(ContactPairTable, EnterStayExitOverAScriptedOverlap) {
  const PairCase pc = GetParam();
  TestWorld w;
  SceneObject* a = w.Box("A", {-3.1f, 0}, {1, 1}, pc.a.motion, pc.a.trigger);
  SceneObject* b = w.Box("B", {0, 0}, {1, 1}, pc.b.motion, pc.b.trigger);
  // A static A cannot be driven, so B approaches from the right instead and the direction flips.
  // If both are static, motion ends up Static and drive does nothing.
  const bool aMoves = pc.a.motion != Motion::Static;
  SceneObject* mover = aMoves ? a : b;
  const Motion motion = aMoves ? pc.a.motion : pc.b.motion;
  const float dir = aMoves ? 1.0f : -1.0f;  // toward the other
  constexpr float kPerStep = 0.25f;

  // Sets the motion for the coming step, so it must run before each Step. A body is given its
  // velocity every time, including 0 while holding, since it would otherwise keep its last speed.
  // A transform-moved object is shifted directly and is left untouched while holding.
  auto drive = [&](float velocity) {
    if (motion == Motion::Static) return;
    if (motion == Motion::TransformMoved) {
      if (velocity != 0) mover->GetTransform().Translate({velocity * static_cast<float>(kFixedStep), 0, 0});
    } else {
      mover->GetComponent<Rigidbody>()->SetVelocity({velocity, 0});
    }
  };
  // Units per second that yield 0.25 units per step. With unit boxes 3.1 apart, eight steps leave
  // the centres 1.1 apart and nine leave 0.85, so undisturbed boxes first overlap at step 9. Ten
  // steps end at 0.6, well inside.
  const float speed = dir * kPerStep / static_cast<float>(kFixedStep);
  for (int i = 0; i < 10; ++i) {
    drive(speed);
    w.Step();
  }
  for (int i = 0; i < 10; ++i) {
    drive(0);
    w.Step();
  }
  // Sixteen steps back add 4 units, taking undisturbed boxes from 0.6 to 4.6 apart. They still
  // overlap after the first of these steps (0.85) and are clear after the second (1.1), which
  // leaves room for the exit to be logged.
  for (int i = 0; i < 16; ++i) {
    drive(-speed);
    w.Step();
  }

  const bool bothStatic = pc.a.motion == Motion::Static && pc.b.motion == Motion::Static;
  // One trigger is enough to make the whole pair a trigger pair: the solid side is then expected
  // to hear trigger callbacks too, with no collision ones.
  const bool trigger = pc.a.trigger || pc.b.trigger;
  const std::string kind = trigger ? "trigger" : "collision";
  // A dynamic body pushed by a solid may drift apart before the retreat.
  const bool pushed = !trigger && (pc.a.motion == Motion::Dynamic || pc.b.motion == Motion::Dynamic);
  for (SceneObject* o : {a, b}) {
    SCOPED_TRACE(o->GetName());
    const auto& log = o->GetComponent<ContactLog>()->entries;
    if (bothStatic) {
      EXPECT_THAT(log, IsEmpty());
      continue;
    }
    // An enter, at least one stay and an exit. This must stop the test on failure, because the
    // checks below index the entry before the last.
    ASSERT_GE(log.size(), 3u) << ::testing::PrintToString(o->GetComponent<ContactLog>()->Whats());
    EXPECT_EQ(log.front().what, kind + " enter");
    EXPECT_LE(log.front().step, 10);
    EXPECT_EQ(log.back().what, kind + " exit");
    if (!pushed) {
      // Steps 1 to 10 approach and 11 to 20 hold, so an exit by step 20 would mean the contact was
      // lost while the boxes still overlapped.
      EXPECT_GT(log.back().step, 20);
    }
    for (size_t i = 1; i + 1 < log.size(); ++i) {
      EXPECT_EQ(log[i].what, kind + " stay");
      EXPECT_EQ(log[i].step, log[i - 1].step + 1) << "a stay at every step";
    }
    // The exit belongs to the step right after the last stay, so no step passes without a callback
    // between enter and exit.
    EXPECT_EQ(log.back().step, log[log.size() - 2].step + 1);
    EXPECT_EQ(log.front().other, o == a ? "B" : "A");
    if (!trigger) {
      // Normals point from the other collider toward the receiver: A sits left of B.
      ASSERT_FALSE(log.front().contacts.empty());
      EXPECT_NEAR(log.front().contacts[0].normal.x, o == a ? -1.0f : 1.0f, 1e-3f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContactPairTable, ::testing::ValuesIn(AllPairs()), CaseName);

// ---- disabling inside callbacks ----

TEST(PhysicsContacts, ColliderDisabledInItsOwnEnterGetsNoStayAndOneExit) {
  TestWorld w;
  SceneObject* player = w.Box("Player", {-2, 0}, {1, 1}, Motion::Kinematic, false);
  SceneObject* pickup = w.Box("Pickup", {0, 0}, {1, 1}, Motion::Static, true);
  auto* log = pickup->GetComponent<ContactLog>();
  // The hook sees the exit as well, so it filters on the enter. The disabling happens while the
  // step is still handing out callbacks.
  log->onEvent = [](ContactLog& self, const ContactLog::Entry& e, Collider&) {
    if (e.what == "trigger enter") self.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  w.Step();
  player->GetTransform().SetPosition({0, 0, 0});
  w.Step(5);
  EXPECT_THAT(log->Whats(), ElementsAre("trigger enter Player", "trigger exit Player"));
  // Equal step numbers show that the exit was delivered in the step of the enter, not held back
  // until the next one. The exact list above also rules out a stay in the four steps that follow.
  EXPECT_EQ(log->entries[0].step, log->entries[1].step);
  // The player saw an enter and its exit, or nothing at all, never a lone half.
  const auto* playerLog = player->GetComponent<ContactLog>();
  EXPECT_EQ(playerLog->Count("trigger enter"), playerLog->Count("trigger exit"));
  EXPECT_EQ(playerLog->Count("trigger stay"), 0);

  // Enabled again while still overlapping: the contact begins again.
  log->onEvent = nullptr;
  // The hook has to be cleared first, or it would disable the collider again on the new enter and
  // an exit would be the last entry.
  pickup->GetComponent<BoxCollider>()->SetEnabled(true);
  w.Step();
  EXPECT_EQ(log->entries.back().what, "trigger enter");
}

TEST(PhysicsContacts, CollectorDisabledOnTheFirstOfTwoOverlappingPickupsGetsNoSecondCallback) {
  TestWorld w;
  SceneObject* player = w.Box("Player", {-5, 0}, {1, 1}, Motion::TransformMoved, false);
  SceneObject* first = w.Box("Pickup1", {0, 0}, {1, 1}, Motion::Static, true);
  SceneObject* second = w.Box("Pickup2", {0.2f, 0}, {1, 1}, Motion::Static, true);
  auto* playerLog = player->GetComponent<ContactLog>();
  playerLog->onEvent = [](ContactLog& self, const ContactLog::Entry& e, Collider&) {
    // Entering a portal switches the player's collider off.
    if (e.what == "trigger enter") self.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  w.Step();
  player->GetTransform().SetPosition({0.1f, 0, 0});  // into both in one step
  w.Step(3);
  ASSERT_EQ(playerLog->Count("trigger enter"), 1) << ::testing::PrintToString(playerLog->Whats());
  EXPECT_EQ(playerLog->Count("trigger exit"), 1);
  // Which of the two pairs is handled first is not fixed here, so the test reads from the player's
  // log which pickup it entered and treats the remaining one as the other.
  const std::string got = playerLog->entries[0].other;
  SceneObject* entered = got == "Pickup1" ? first : second;
  SceneObject* other = got == "Pickup1" ? second : first;
  // The second pair was overlapping in the same step, but it must be dropped for both sides once
  // the player's collider is off. Its pickup hears neither an enter nor an exit.
  EXPECT_THAT(other->GetComponent<ContactLog>()->entries, IsEmpty());
  // The pickup whose pair the player entered hears only a balanced contact.
  const auto* enteredLog = entered->GetComponent<ContactLog>();
  EXPECT_EQ(enteredLog->Count("trigger enter"), enteredLog->Count("trigger exit"));
}

TEST(PhysicsContacts, PickupDisabledInItsFirstCallbackGetsNoSecondInThatStep) {
  TestWorld w;
  SceneObject* pickup = w.Box("Pickup", {0, 0}, {1, 1}, Motion::Static, true);
  SceneObject* m1 = w.Box("M1", {-5, 0}, {1, 1}, Motion::TransformMoved, false);
  SceneObject* m2 = w.Box("M2", {5, 0}, {1, 1}, Motion::TransformMoved, false);
  auto* log = pickup->GetComponent<ContactLog>();
  log->onEvent = [](ContactLog& self, const ContactLog::Entry& e, Collider&) {
    if (e.what == "trigger enter") self.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  w.Step();
  // Both movers land on the pickup in one step, so two pairs are due when the first callback
  // disables it. They also overlap each other, being 0.4 apart, which is why the checks count
  // trigger entries only.
  m1->GetTransform().SetPosition({-0.2f, 0, 0});
  m2->GetTransform().SetPosition({0.2f, 0, 0});
  w.Step(2);
  EXPECT_EQ(log->Count("trigger enter"), 1) << ::testing::PrintToString(log->Whats());
  EXPECT_EQ(log->Count("trigger exit"), 1);
  for (SceneObject* m : {m1, m2}) {
    const auto* ml = m->GetComponent<ContactLog>();
    // One mover may have a matched enter and exit and the other nothing, or both may have nothing.
    // Equal counts cover these outcomes without depending on the order of the pairs.
    EXPECT_EQ(ml->Count("trigger enter"), ml->Count("trigger exit")) << m->GetName();
  }
}

// ---- exits when a collider goes away ----

struct Ending {
  const char* name;
  // Ends the contact from the mover's side. A plain function pointer suffices because the lambdas
  // below capture nothing.
  void (*end)(SceneObject& mover);
  // True where the mover's object stays active and keeps its ContactLog, so it can still receive
  // its own exit. False where the whole object is deactivated or destroyed; then only the zone
  // hears it.
  bool moverHearsExit;
};

class PhysicsContactEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(PhysicsContactEnding, EndsTheContactWithAnExitAtOnce) {
  TestWorld w;
  SceneObject* zone = w.Box("Zone", {0, 0}, {2, 2}, Motion::Static, true);
  SceneObject* mover = w.Box("Mover", {0.5f, 0}, {1, 1}, Motion::Kinematic, false);
  w.Step(3);
  auto* zoneLog = zone->GetComponent<ContactLog>();
  ASSERT_THAT(zoneLog->Whats(), ElementsAre("trigger enter Mover", "trigger stay Mover", "trigger stay Mover"));
  std::string otherName;
  // Reads the other collider's object and enabled state during the exit, so the collider must
  // still be usable at that moment, even when it is being destroyed.
  zoneLog->onEvent = [&](ContactLog&, const ContactLog::Entry& e, Collider& other) {
    if (e.what == "trigger exit") otherName = other.Object().GetName() + (other.Enabled() ? "" : " (disabled)");
  };
  auto* moverLog = mover->GetComponent<ContactLog>();
  const size_t moverBefore = moverLog->entries.size();
  GetParam().end(*mover);
  // The exit came inside the call, before any further step.
  ASSERT_EQ(zoneLog->entries.size(), 4u);
  EXPECT_EQ(zoneLog->entries.back().what, "trigger exit");
  EXPECT_FALSE(otherName.empty());
  // Requires exactly one new entry, and that it is the exit. Comparing with the size before the
  // call keeps the enter and stays of the first three steps out of the result.
  const bool moverExit = moverLog->entries.size() == moverBefore + 1 && moverLog->entries.back().what == "trigger exit";
  EXPECT_EQ(moverExit, GetParam().moverHearsExit);
  w.Step(3);
  EXPECT_EQ(zoneLog->entries.size(), 4u) << "no callbacks after the exit";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PhysicsContactEnding,
    ::testing::Values(
        Ending{"DisableCollider", [](SceneObject& m) { m.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        Ending{"DeactivateObject", [](SceneObject& m) { m.SetActive(false); }, false},
        Ending{"DestroyObject", [](SceneObject& m) { Engine::Current().Destroy(&m); }, false},
        Ending{"DestroyCollider", [](SceneObject& m) { Engine::Current().Destroy(m.GetComponent<BoxCollider>()); }, true}),
    [](const ::testing::TestParamInfo<Ending>& p) { return std::string(p.param.name); });

// ---- solid contacts ----

TEST(PhysicsContacts, FallingBallReportsPointsAndNormalsOnBothSides) {
  TestWorld w;
  w.physics.SetGravity({0, -9.81f});
  SceneObject* ground = w.Box("Ground", {0, -0.5f}, {10, 1}, Motion::Static, false);
  SceneObject* ball = w.engine.CreateObject("Ball");
  ball->GetTransform().SetPosition({1, 2, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<CircleCollider>()->radius = 0.5f;
  auto* ballLog = ball->AddComponent<ContactLog>();
  w.Step(100);
  ASSERT_GE(ballLog->entries.size(), 1u);
  const auto& enter = ballLog->entries.front();
  EXPECT_EQ(enter.what, "collision enter");
  EXPECT_EQ(enter.other, "Ground");
  // A circle meets a flat face in a single point. The ground's top is at -0.5 + 0.5 = 0 and the
  // ball falls straight down at x = 1, so that point is (1, 0).
  ASSERT_EQ(enter.contacts.size(), 1u);
  EXPECT_NEAR(enter.contacts[0].point.x, 1.0f, 1e-2f);
  EXPECT_NEAR(enter.contacts[0].point.y, 0.0f, 3e-2f);
  EXPECT_NEAR(enter.contacts[0].normal.y, 1.0f, 1e-4f);
  const auto& groundEnter = ground->GetComponent<ContactLog>()->entries.at(0);
  EXPECT_NEAR(groundEnter.contacts.at(0).normal.y, -1.0f, 1e-4f);
  // Resting: stays every step, and the ball's transform follows its body.
  EXPECT_EQ(ballLog->entries.back().what, "collision stay");
  // The rest height is the ground's top at 0 plus the radius of 0.5.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 3e-2f);
}

TEST(PhysicsContacts, LayersThatDoNotMeetNeitherTouchNorCollide) {
  TestWorld w;
  w.physics.SetGravity({0, -9.81f});
  w.physics.SetLayersMeet(8, 9, false);
  SceneObject* ground = w.Box("Ground", {0, -0.5f}, {10, 1}, Motion::Static, false);
  ground->SetLayer(8);
  SceneObject* body = w.Box("Body", {0, 1}, {1, 1}, Motion::Dynamic, false);
  body->GetComponent<Rigidbody>()->gravityScale = 1;
  body->SetLayer(9);
  // Lies from y = -1.5 to -0.5, overlapping the ground and in the path of the falling body, so the
  // body has to pass both a solid and a trigger of layer 8 in silence. It is kinematic because two
  // static colliders would not report a contact with each other.
  SceneObject* zone = w.Box("Zone", {0, -1}, {4, 1}, Motion::Kinematic, true);
  zone->SetLayer(8);
  w.Step(60);
  EXPECT_LT(body->GetTransform().Position().y, -3.0f) << "fell through the ground";
  EXPECT_THAT(body->GetComponent<ContactLog>()->entries, IsEmpty());
  // The ground may hear the zone, which shares its layer, but must not hear the body.
  for (const auto& e : ground->GetComponent<ContactLog>()->entries) EXPECT_EQ(e.other, "Zone");
  // Layer 8 meets itself: the kinematic zone still touches the static ground.
  EXPECT_FALSE(zone->GetComponent<ContactLog>()->entries.empty());
}

TEST(PhysicsContacts, StaticColliderMovedAfterItsFirstStepIsLoggedOnceAndMeetsNoStatic) {
  TestWorld w;
  SceneObject* wall = w.Box("Wall", {5, 0}, {1, 1}, Motion::Static, false);
  SceneObject* zone = w.Box("Zone", {0, 0}, {1, 1}, Motion::Static, true);
  LogCapture logs;
  w.Step();
  EXPECT_EQ(logs.Count("moved without a body"), 0) << "placing before the first step is set-up";
  // Five moves of -1 bring the wall from x = 5 to 0, right on top of the zone. The warning must
  // still appear once, not five times, and the overlap of two statics stays silent.
  for (int i = 0; i < 5; ++i) {
    wall->GetTransform().Translate({-1, 0, 0});
    w.Step();
  }
  EXPECT_EQ(logs.Count("collider of \"Wall\" moved without a body"), 1) << logs.All();
  EXPECT_THAT(zone->GetComponent<ContactLog>()->entries, IsEmpty());
  // The move itself is kept: queries find the wall where it now is.
  std::vector<Collider*> found;
  // The point lies inside both boxes, which now cover -0.5 to 0.5, and the trigger zone counts as
  // a hit too. The next query probes the wall's old place, 4.5 to 5.5, where nothing may remain.
  EXPECT_EQ(Physics::OverlapPointAll({0.3f, 0}, {}, found), 2);
  EXPECT_EQ(Physics::OverlapPoint({4.9f, 0}), nullptr);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST(PhysicsContacts, CopiesOfATemplateTakePartAndTheTemplateDoesNot) {
  TestWorld w;
  SceneObject* pickup = w.engine.CreateTemplateObject("Gem");
  auto* box = pickup->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {0.5f, 0.5f};
  pickup->AddComponent<ContactLog>();
  SceneObject* player = w.Box("Player", {0, 0}, {1, 1}, Motion::Kinematic, false);
  w.Step();
  EXPECT_EQ(Physics::OverlapPoint({0, 0}), player->GetComponent<BoxCollider>()) << "the template is out of play";
  // This copy covers 0.2 plus or minus 0.25 and so overlaps the player's box, while the one at x =
  // 5 is far from it. Only the first may log an enter.
  SceneObject* a = w.engine.Instantiate(pickup, Vector3{0.2f, 0, 0});
  SceneObject* b = w.engine.Instantiate(pickup, Vector3{5, 0, 0});
  w.Step();
  EXPECT_THAT(a->GetComponent<ContactLog>()->Whats(), ElementsAre("trigger enter Player"));
  EXPECT_THAT(b->GetComponent<ContactLog>()->entries, IsEmpty());
  EXPECT_THAT(pickup->GetComponent<ContactLog>()->entries, IsEmpty());
  // Each copy needs a serial of its own. If the value were carried over from the template, the two
  // copies would compare equal.
  EXPECT_NE(a->GetComponent<BoxCollider>()->State().serial, b->GetComponent<BoxCollider>()->State().serial);
}

}  // namespace
}  // namespace eng::test
