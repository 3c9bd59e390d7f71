// Lava spouts: the wait, rumble and gush cycle, the falling column with its splash, sound by
// distance, the editor's panel operations, restarts, and the column pieces' blockers.

#include <gtest/gtest.h>

#include "level_objects/lava_flow.h"
#include "level_objects/lava_flow_segment.h"
#include "level_scene.h"

namespace {

using fk::LavaFlow;
using fktest::LevelScene;

// A spout at `at` with its column, splash and sounds; created inactive so tests set values first.
LavaFlow* MakeSpout(LevelScene& scene, eng::Vector3 at = {0, 0, 0}) {
  // The root stays inactive until a test activates it, because activation runs the spout's set-up:
  // it places the splash group from flowLength and starts the delay. Values set afterwards miss
  // that first set-up.
  eng::SceneObject* root = scene.Create("lavaSpout");
  root->SetActive(false);
  root->GetTransform().SetPosition(at);
  auto* spout = root->AddComponent<LavaFlow>();
  eng::SceneObject* column = scene.Create("column", root);
  spout->lavaHead = scene.Create("head", column);
  // Head, body pieces and tail are siblings under the column, so their local y values share one
  // origin and can be compared directly, as the spacing checks do.
  for (int i = 0; i < LavaFlow::kBodyPieces; ++i) spout->lavaBody.push_back(scene.Create("body" + std::to_string(i), column));
  spout->lavaTail = scene.Create("tail", column);
  spout->splashGroup = scene.Create("splashGroup", root);
  eng::SceneObject* splash = scene.Create("splash", spout->splashGroup.Get());
  // Hidden from the start, so a splash found active later was switched on by the spout. The group
  // carries the position at the column's end, while this child carries only visibility.
  splash->SetActive(false);
  spout->splashObject = splash;
  auto* splashAnim = splash->AddComponent<eng::Animator>();
  splashAnim->SetController("lavaSplash");
  spout->splashAnim = splashAnim;
  auto* anim = root->AddComponent<eng::Animator>();
  anim->SetController("lavaSpout");
  spout->spoutAnim = anim;
  // Gush and rumble have separate sources, since their volumes have different caps and are read at
  // different moments.
  spout->myAudio = scene.Create("gush", root)->AddComponent<eng::AudioSource>();
  spout->rumbleAudio = scene.Create("rumble", root)->AddComponent<eng::AudioSource>();
  spout->horizontalOffset = scene.Create("offset", root);
  return spout;
}

// Steps until the spout reaches `state`; the number of steps taken.
int StepsUntil(LevelScene& scene, LavaFlow& spout, LavaFlow::FlowState state, int limit = 2000) {
  // A step is 0.02 s, so the default limit is 40 s of game time. Reaching the limit only ends the
  // loop; it reports nothing, so callers must check the state or a later value. A spout already in
  // the state takes no step.
  int steps = 0;
  while (spout.state != state && steps < limit) {
    scene.RunSteps(1);
    ++steps;
  }
  return steps;
}

// One scene per test, for tests that build a single spout. The SpoutSound tests use the free
// helpers instead, because they need a new scene for each case.
class Spouts : public ::testing::Test {
 protected:
  // The leading :: is needed: inside the class the member name hides the free function, and this
  // call would otherwise look up the member, which takes no arguments.
  LavaFlow* MakeSpout() { return ::MakeSpout(scene); }
  static float Y(const eng::ObjectRef& piece) { return piece->GetTransform().LocalPosition().y; }
  int ShownBody(const LavaFlow& spout) const {
    // Counts each piece's own active flag, so the result tells what the spout did to the pieces
    // and does not depend on whether the column or root is active.
    int n = 0;
    for (const auto& piece : spout.lavaBody) n += piece->ActiveSelf() ? 1 : 0;
    return n;
  }
  int StepsUntil(LavaFlow& spout, LavaFlow::FlowState state, int limit = 2000) {
    return ::StepsUntil(scene, spout, state, limit);
  }

  LevelScene scene;
};

TEST_F(Spouts, RumbleStartsOnTheFirstIdleStepAndTheGushComesAfterTheTimeBetween) {
  LavaFlow* spout = MakeSpout();
  spout->flowDelay = 0;
  spout->timeBetweenFlows = 0.5f;
  spout->Object().SetActive(true);
  StepsUntil(*spout, LavaFlow::FlowState::idle);
  // On entering idle the spout sets nextFlow to the current time plus timeBetweenFlows.
  // Subtracting the 0.5 s again gives the moment idle began, without recording it separately.
  const float idleAt = spout->nextFlow - 0.5f;
  scene.RunSteps(1);
  EXPECT_TRUE(spout->spoutRumbling);
  // Either answer is accepted, because one step after the trigger the animator may still be
  // blending into the shake state.
  EXPECT_TRUE(spout->spoutAnim->IsInTransition() || spout->spoutAnim->IsInState("lavaSpoutShake"));
  StepsUntil(*spout, LavaFlow::FlowState::startFlow);
  // The tolerance is just over one 0.02 s step, since a state change can only be seen on a step
  // boundary.
  EXPECT_NEAR(scene.Now() - idleAt, 0.5f, 0.021f);
  EXPECT_FALSE(spout->spoutRumbling);
  EXPECT_TRUE(spout->lavaHead->ActiveSelf());
  EXPECT_EQ(Y(spout->lavaHead), 0);  // nothing moves in the gush's first step
}

TEST(SpoutSound, FollowsThePlayersDistanceAtRumbleAndGush) {
  struct Case {
    float distance, rumble, gush;
  };
  // The expected volumes fit a ramp of 0.4 per unit inside 25 units, with caps of 0.25 for the
  // rumble and 0.5 for the gush. At 24.5 both give 0.2; at 24 the ramp gives 0.4, which only the
  // rumble cap cuts; at 20 both are capped; at 30 both are silent.
  for (const Case c : {Case{30, 0, 0}, Case{24, 0.25f, 0.4f}, Case{20, 0.25f, 0.5f}, Case{24.5f, 0.2f, 0.2f}}) {
    SCOPED_TRACE(c.distance);
    LevelScene scene;
    // The spout stands at the origin, so the player's x is the distance between them.
    scene.AddPlayer({c.distance, 0, 0});
    LavaFlow* spout = MakeSpout(scene);
    spout->flowDelay = 0;
    // Longer than the 0.5 s wait with which the rumble starts on the first idle step, so the loop
    // below steps until it really starts and reads the volume right then.
    spout->timeBetweenFlows = 1.5f;
    spout->Object().SetActive(true);
    StepsUntil(scene, *spout, LavaFlow::FlowState::idle);
    while (!spout->spoutRumbling) scene.RunSteps(1);
    EXPECT_NEAR(spout->rumbleAudio->volume, c.rumble, 1e-5f);
    StepsUntil(scene, *spout, LavaFlow::FlowState::startFlow);
    EXPECT_NEAR(spout->myAudio->volume, c.gush, 1e-5f);
  }
}

TEST_F(Spouts, GushShowsBodyPiecesEveryFourthStepAndEndsWithTheTailAbove) {
  LavaFlow* spout = MakeSpout();
  spout->flowDelay = 0;
  spout->timeBetweenFlows = 0.5f;
  spout->flowDuration = 0.5f;
  // Long enough that the column is still falling when the 0.5 s gush ends, so the tail can be
  // checked on its way down.
  spout->flowLength = 40;
  spout->Object().SetActive(true);
  StepsUntil(*spout, LavaFlow::FlowState::flowing);
  spout->timeBetweenFlows = 5;  // one gush in this test
  // The head falls half a unit a step. Four steps make the two units between pieces, so the first
  // body piece has no room until the fifth step.
  for (int step = 1; step <= 4; ++step) {
    scene.RunSteps(1);
    EXPECT_EQ(ShownBody(*spout), 0) << step;
  }
  scene.RunSteps(1);  // the fifth flowing step
  ASSERT_EQ(ShownBody(*spout), 1);
  // After five steps the head is at -2.5 and the new piece follows two units above it, at -0.5.
  // Four steps later the next piece appears two units above that one.
  EXPECT_EQ(Y(spout->lavaBody[0]), -0.5f);
  EXPECT_EQ(Y(spout->lavaHead), -2.5f);
  scene.RunSteps(4);
  EXPECT_EQ(ShownBody(*spout), 2);
  EXPECT_EQ(Y(spout->lavaBody[0]) - Y(spout->lavaBody[1]), -2.0f);
  StepsUntil(*spout, LavaFlow::FlowState::idle);
  // Index of the body piece shown last. The assertion stops the test before a negative index could
  // be cast to size_t and used on the vector.
  const int last = spout->currentLavaSegment;
  ASSERT_GE(last, 0);
  EXPECT_TRUE(spout->lavaTail->ActiveSelf());
  EXPECT_EQ(Y(spout->lavaTail), Y(spout->lavaBody[static_cast<size_t>(last)]) + 2);
  // The column falls on while the spout waits; every piece is gone once it passed the end.
  scene.RunSeconds(2);
  // Two seconds are 100 steps, or 50 units at half a unit a step, which takes even the tail past
  // the 40-unit end.
  EXPECT_EQ(ShownBody(*spout), 0);
  EXPECT_FALSE(spout->lavaTail->ActiveSelf());
  EXPECT_FALSE(spout->splashing);
}

TEST_F(Spouts, ShortColumnSplashesAtItsEndAndHidesTheHeadJustAbove) {
  LavaFlow* spout = MakeSpout();
  spout->flowLength = 6;
  spout->flowDelay = 0;
  spout->timeBetweenFlows = 0.5f;
  spout->flowDuration = 3;
  spout->Object().SetActive(true);
  // Checked before any step has run: activation alone must move the splash group to the end of the
  // column.
  EXPECT_EQ(spout->splashGroup->GetTransform().LocalPosition(), eng::Vector3(0, -6, 0));
  StepsUntil(*spout, LavaFlow::FlowState::flowing);
  std::vector<float> headYs;
  bool splashSeenWith = false;
  // Ends only when the spout hides the head. The 3 s gush is far longer than the 6-unit fall, so
  // the head gets there while lava still flows.
  while (spout->lavaHead->ActiveSelf()) {
    scene.RunSteps(1);
    // The flag limits these checks to the first step with a splash, when the head is at -4, two
    // units above the end at -6. On later steps the head has moved on and the check would fail.
    if (spout->splashing && !splashSeenWith) {
      splashSeenWith = true;
      EXPECT_EQ(Y(spout->lavaHead), -4);
      EXPECT_TRUE(spout->splashObject->ActiveSelf());
    }
    headYs.push_back(Y(spout->lavaHead));
  }
  EXPECT_TRUE(splashSeenWith);
  // The position is stored after the step that hides the head, so the last entry is where it
  // vanished: -5, one unit above the end.
  EXPECT_EQ(headYs.back(), -5);
}

TEST(SpoutSound, GushFadeWaitsASecondOnlyForColumnsLongerThanTwenty) {
  // 20 is the longest column that fades at once; 22 is the next length the editor panel can set,
  // as it moves in twos.
  for (int length : {20, 22}) {
    SCOPED_TRACE(length);
    LevelScene scene;
    scene.AddPlayer({0, 0, 0});
    LavaFlow* spout = MakeSpout(scene);
    spout->flowLength = length;
    spout->flowDelay = 0;
    spout->timeBetweenFlows = 0.5f;
    spout->flowDuration = 0.5f;
    spout->Object().SetActive(true);
    StepsUntil(scene, *spout, LavaFlow::FlowState::flowing);
    spout->timeBetweenFlows = 5;  // no second gush while the first one fades
    EXPECT_NEAR(spout->myAudio->volume, 0.5f, 1e-5f);
    StepsUntil(scene, *spout, LavaFlow::FlowState::idle);
    scene.RunSeconds(0.5f);
    if (length == 20) {
      EXPECT_LT(spout->myAudio->volume, 0.2f);  // fading since the gush ended
    } else {
      EXPECT_NEAR(spout->myAudio->volume, 0.5f, 1e-5f);
      // 1.25 s after the gush ended: the one-second wait is over and the fade has run for about
      // 0.25 s.
      scene.RunSeconds(0.75f);
      EXPECT_LT(spout->myAudio->volume, 0.25f);
    }
    scene.RunSeconds(1);
    EXPECT_NEAR(spout->myAudio->volume, 0, 1e-5f);
  }
}

TEST_F(Spouts, EditorPanelKeepsItsLimits) {
  LavaFlow* spout = MakeSpout();
  spout->flowLength = 8;
  spout->flowDelay = 0.05f;
  spout->flowDuration = 0.5f;
  spout->timeBetweenFlows = 1;
  spout->Object().SetActive(true);
  // Length moves in steps of 2 and stops at 6, so the second decrease changes nothing. The splash
  // group must follow each accepted change at once, without a step.
  EXPECT_EQ(spout->DecreaseFlowLength(), 6);
  EXPECT_EQ(spout->splashGroup->GetTransform().LocalPosition().y, -6);
  EXPECT_EQ(spout->DecreaseFlowLength(), 6);
  EXPECT_EQ(spout->splashGroup->GetTransform().LocalPosition().y, -6);
  EXPECT_EQ(spout->IncreaseFlowLength(), 8);
  EXPECT_EQ(spout->splashGroup->GetTransform().LocalPosition().y, -8);
  // The delay moves by 0.1, so 0.05 would become -0.05 and is held at 0. The duration and the time
  // between flows move by 0.5 and stop at 0.5.
  EXPECT_EQ(spout->DecreaseInitialDelay(), 0);
  EXPECT_NEAR(spout->IncreaseInitialDelay(), 0.1f, 1e-6f);
  EXPECT_EQ(spout->DecreaseFlowDuration(), 0.5f);
  EXPECT_EQ(spout->IncreaseFlowDuration(), 1.0f);
  EXPECT_EQ(spout->DecreaseTimeBetween(), 0.5f);
  EXPECT_EQ(spout->DecreaseTimeBetween(), 0.5f);
  EXPECT_EQ(spout->IncreaseTimeBetween(), 1.0f);

  // Each turn subtracts 90 degrees, and from 0 it wraps to 270, so four turns lead back to the
  // start. Each quarter turn has its own offset, listed in the order the turns reach them.
  const std::pair<int, eng::Vector3> turns[] = {{270, {-1, -1, 0}}, {180, {0, -2, 0}}, {90, {1, -1, 0}}, {0, {0, 0, 0}}};
  for (const auto& [rotation, offset] : turns) {
    spout->RotateClockwise();
    EXPECT_EQ(spout->spoutRotation, rotation);
    EXPECT_EQ(spout->horizontalOffset->GetTransform().LocalPosition(), offset);
    EXPECT_NEAR(spout->Object().GetTransform().LocalEulerAngles().z, static_cast<float>(rotation), 1e-3f);
  }
  // Only the four quarter turns are expected values. From 45 the subtraction gives -45, which is
  // not wrapped, and the offset stays at zero.
  spout->spoutRotation = 45;
  spout->RotateClockwise();
  EXPECT_EQ(spout->spoutRotation, -45);
  EXPECT_EQ(spout->horizontalOffset->GetTransform().LocalPosition(), eng::Vector3(0, 0, 0));
}

TEST_F(Spouts, EditorModeHoldsTheSpoutUntilARestartWithoutIt) {
  LavaFlow* spout = MakeSpout();
  spout->editorMode = true;
  spout->flowDelay = 0;
  spout->timeBetweenFlows = 0.5f;
  spout->Object().SetActive(true);
  // Without editor mode the spout would have gushed after 0.5 s, so two seconds are enough to show
  // that it is held.
  scene.RunSeconds(2);
  EXPECT_EQ(spout->state, LavaFlow::FlowState::editor);
  EXPECT_FALSE(spout->lavaHead->ActiveSelf());
  spout->editorMode = false;  // the panel opens: creation set-up again, still held
  // Clearing editorMode is not enough to release the spout: set-up leaves the state at editor, and
  // only the restart below reads the cleared flag and starts the cycle.
  spout->SetUp();
  spout->TurnOnSplash();
  EXPECT_EQ(spout->state, LavaFlow::FlowState::editor);
  EXPECT_TRUE(spout->splashObject->ActiveSelf());
  spout->RestartLavaFlow();  // an import
  StepsUntil(*spout, LavaFlow::FlowState::flowing, 100);
  EXPECT_EQ(spout->state, LavaFlow::FlowState::flowing);
  // Sets editorMode again by itself and hides the column within the call, so no step is run before
  // the checks.
  spout->EditorEndFlow();
  EXPECT_TRUE(spout->editorMode);
  EXPECT_EQ(spout->state, LavaFlow::FlowState::editor);
  EXPECT_FALSE(spout->lavaHead->ActiveSelf());
}

TEST_F(Spouts, ReenablingMidGushHidesTheColumnAndStartsOverWithTheDelay) {
  LavaFlow* spout = MakeSpout();
  spout->flowDelay = 1;
  spout->timeBetweenFlows = 0.5f;
  // Two seconds are 100 steps, while the head needs about 56 to come within two units of the
  // 30-unit end. The spout is therefore still gushing when the splash begins.
  spout->flowDuration = 2;
  spout->flowLength = 30;
  spout->Object().SetActive(true);
  StepsUntil(*spout, LavaFlow::FlowState::flowing);
  scene.RunSteps(20);
  while (!spout->splashing) scene.RunSteps(1);
  ASSERT_GT(ShownBody(*spout), 0);
  spout->Object().SetActive(false);
  // Off and on again with no step between, so the reset checked below must happen in the enabling
  // itself.
  spout->Object().SetActive(true);
  EXPECT_EQ(spout->state, LavaFlow::FlowState::delay);
  EXPECT_EQ(ShownBody(*spout), 0);
  EXPECT_FALSE(spout->lavaHead->ActiveSelf());
  const float restart = scene.Now();
  StepsUntil(*spout, LavaFlow::FlowState::startFlow);
  // The full 1 s delay plus the 0.5 s wait, as on a first start.
  EXPECT_NEAR(scene.Now() - restart, 1.5f, 0.05f);
  // The restarted column splashes again at its end.
  StepsUntil(*spout, LavaFlow::FlowState::flowing);
  while (spout->lavaHead->ActiveSelf()) scene.RunSteps(1);
  EXPECT_TRUE(spout->splashObject->ActiveSelf());

  // Deactivated while it waits and enabled again: the earlier begin does not cut the delay short.
  spout->Object().SetActive(false);
  spout->Object().SetActive(true);
  // Half of the 1 s delay passes before the next restart. A leftover begin would bring idle 0.5 s
  // after it, far outside the 0.05 s allowed around 1 s.
  scene.RunSeconds(0.5f);
  spout->Object().SetActive(false);
  spout->Object().SetActive(true);
  const float second = scene.Now();
  StepsUntil(*spout, LavaFlow::FlowState::idle);
  EXPECT_NEAR(scene.Now() - second, 1.0f, 0.05f);
}

TEST(LavaPieces, BlockerSwitchesOffTheHurtingColliderUntilEnabledAgain) {
  LevelScene scene;
  // At y 3 the piece spans 2.5 to 3.5, clear of the platform and blocker, whose top is at 0.5. The
  // first check thus shows the collider on before any contact.
  eng::SceneObject* piece = scene.Mover("piece", {0, 3, 0}, {1, 1}, true, "LavaFlow");
  auto* segment = piece->AddComponent<fk::LavaFlowSegment>();
  segment->myCollider = piece->GetComponent<eng::BoxCollider>();
  scene.Block("platform", {0, 0, 0}, {2, 1});
  eng::SceneObject* blocker = scene.Mover("disableLavaCollider", {0, 0, 0}, {2, 1}, true);
  blocker->GetComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Static);
  scene.RunSteps(1);
  EXPECT_TRUE(segment->myCollider->Enabled());
  // The piece now spans 0 to 1 and overlaps the blocker by half a unit. Two steps leave room for
  // the contact to be found and reported.
  piece->GetTransform().SetPosition({0, 0.5f, 0});
  scene.RunSteps(2);
  EXPECT_FALSE(segment->myCollider->Enabled());
  segment->EnableCollider();  // the animation event
  EXPECT_TRUE(segment->myCollider->Enabled());
  piece->SetActive(false);
  // Switched off by hand while the piece is inactive, so only the activation that follows can have
  // switched it on again.
  segment->myCollider->SetEnabled(false);
  piece->SetActive(true);
  EXPECT_TRUE(segment->myCollider->Enabled());
}

}  // namespace
