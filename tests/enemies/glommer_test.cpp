/*
 * Drives a Glommer through its states in a headless world and checks its status, position, facing,
 * animation and sounds after a counted number of frames. The fixture builds the enemy inactive, so
 * a test first adjusts fields and then calls Start to activate it. Control then comes from moving
 * the player in or out of the detection box, from messages such as Squished, Attacked and
 * Attacking, or from direct calls. The last two tests cover the chain that lets one enemy in when
 * its predecessor goes.
 */
#include "enemies/glommer.h"

#include <gtest/gtest.h>

#include "enemy_fixtures.h"
#include "platform/tween/tween.h"

namespace {

using fk::Glommer;
using Status = Glommer::EnemyStatus;

// Sets no samples, just a name, by which the tests tell which sound was chosen, and a length of
// half a second.
eng::AudioClip Clip(const char* name) {
  auto data = std::make_shared<eng::AudioClipData>();
  data->name = name;
  data->length = 0.5;
  return eng::AudioClip(data);
}

// A Glommer at the origin: body at local (0, -2.3), markers at x -4 and +4, a detection box
// spanning them, facing left; the player far away.
class GlommerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = world.Make("glommer");
    // Stays inactive until Start, so a test can still change the wind-up time, the level manager
    // or the body's position before the enemy wakes.
    root->SetActive(false);
    g = root->AddComponent<Glommer>();
    // Centred on the root, so it covers x -7 to 7, and with the offset below y -4 to 0. A player
    // at (3, -2) is inside; one at x 10 or 40 is outside.
    g->myTriggerCollider = world.Box(root, {14, 4});
    g->myTriggerCollider->offset = {0, -2};
    body = world.Make("body", root, {0, -2.3f, 0});
    body->SetTag("Glommer");
    g->myBodyCollider = world.Body(body, {1.5f, 1.5f}, false);
    g->enemyObject = body;
    auto* animator = body->AddComponent<eng::Animator>();
    animator->SetController("glommer");
    g->anim = animator;
    g->rangeLeft = world.Make("rangeLeft", root, {-4, -2.3f, 0});
    // Height and depth differ from the left marker's on purpose: the mirroring test needs this to
    // see which marker's values are kept.
    g->rangeRight = world.Make("rangeRight", root, {4, -1, 0.5f});
    g->rangeLeftObject = world.Make("leftGui", g->rangeLeft.Get());
    g->rangeRightObject = world.Make("rightGui", g->rangeRight.Get());
    g->myAudio = root->AddComponent<eng::AudioSource>();
    for (const char* n : {"growl", "windUp", "charge", "bite", "miss", "hit"}) g->mySounds.push_back(Clip(n));
    g->direction = -1;
    // Far outside the box, so nothing is charged until a test moves the player.
    player = world.Player({40, 0, 0});
  }
  // The extra frame lets the enemy settle into its starting state before the test acts on it.
  void Start() {
    root->SetActive(true);
    world.engine.RunFrame();
  }
  // World position, but it equals the local one while the root stays unscaled at the origin.
  float BodyX() const { return body->GetTransform().Position().x; }
  std::string State() const { return g->anim->CurrentState(); }
  // Runs physics steps until the Glommer's status is `s` (at most `limit` steps).
  bool RunUntil(Status s, int limit = 500) {
    // The status is checked before stepping, so one that already holds returns at once without
    // running a frame. The default limit of 500 frames is 10 seconds at 0.02 each. The check after
    // the loop catches a status reached on the very last step.
    for (int i = 0; i < limit; ++i) {
      if (g->status == s) return true;
      world.engine.RunFrame();
    }
    return g->status == s;
  }

  fktest::EnemyWorld world;
  eng::SceneObject* root = nullptr;
  eng::SceneObject* body = nullptr;
  eng::SceneObject* player = nullptr;
  Glommer* g = nullptr;
};

TEST_F(GlommerFixture, ChargesPastTheMarkerAheadPausesAndWalksHome) {
  Start();
  EXPECT_EQ(body->GetTransform().LocalScale().x, 1) << "faces left at positive scale";
  player->GetTransform().SetPosition({3, -2, 0});
  world.engine.RunFrame();
  ASSERT_EQ(g->status, Status::preCharging);
  // The player at x 3 is right of the body at 0, so it turns from -1 to 1, and the x scale becomes
  // the negative of the direction.
  EXPECT_EQ(g->direction, 1);
  EXPECT_EQ(body->GetTransform().LocalScale().x, -1);
  EXPECT_EQ(State(), "preCharge");
  EXPECT_EQ(g->myAudio->clip.Name(), "windUp");
  const double windUpStart = world.Now();
  // Were the player still inside, the return would turn into another charge and the walk home
  // below would not finish.
  player->GetTransform().SetPosition({40, 0, 0});  // leaves the box

  ASSERT_TRUE(RunUntil(Status::charging));
  // The tolerance is one 0.02 second frame plus rounding, since RunUntil sees the change at frame
  // boundaries.
  EXPECT_NEAR(world.Now() - windUpStart, 0.5, 0.021);
  EXPECT_EQ(g->myAudio->clip.Name(), "charge");
  ASSERT_TRUE(RunUntil(Status::postCharging));
  // The charge ends on the first step that reaches or passes the marker at x 4, so a small
  // overshoot is allowed.
  EXPECT_GE(BodyX(), 4.0f);
  EXPECT_LT(BodyX(), 4.5f);
  EXPECT_EQ(State(), "miss");
  const float stoppedAt = BodyX();
  world.RunSeconds(0.5);
  EXPECT_EQ(BodyX(), stoppedAt) << "pauses for postChargeTime";

  ASSERT_TRUE(RunUntil(Status::returning));
  EXPECT_EQ(g->direction, -1);
  EXPECT_EQ(State(), "walking");
  const float x0 = BodyX();
  world.engine.RunFrame();
  // One frame of 0.02 seconds moves it 0.1, a walking speed of 5 units per second.
  EXPECT_NEAR(BodyX(), x0 - 0.1f, 1e-4f);
  ASSERT_TRUE(RunUntil(Status::idle));
  // Compared exactly: steps of 0.1 from an arbitrary stopping point would rarely hit home, so the
  // last one has to land on it rather than near it.
  EXPECT_EQ(body->GetTransform().LocalPosition(), eng::Vector3(0, -2.3f, 0));
  EXPECT_EQ(g->direction, -1);
  EXPECT_EQ(body->GetTransform().LocalScale().x, 1);
  EXPECT_EQ(State(), "idle");
}

TEST_F(GlommerFixture, APlayerWhoStaysInTheBoxIsChargedAgainOnceItReturns) {
  Start();
  // Inside the box and short of the left marker, so the charge runs past the player to x -4 and
  // leaves it on the body's right.
  player->GetTransform().SetPosition({-3, -2, 0});
  ASSERT_TRUE(RunUntil(Status::postCharging));
  EXPECT_LE(BodyX(), -4.0f);
  ASSERT_TRUE(RunUntil(Status::preCharging));
  EXPECT_EQ(g->direction, 1) << "the player now stands right of the body";
  EXPECT_LT(BodyX(), -3.5f) << "the wind-up starts where the return began";
}

// The wind-up the scene sets stays a duration: every charge waits for it, also after the first.
TEST_F(GlommerFixture, EveryChargeWaitsForTheScenesWindUp) {
  g->statusWaitTime = 1.2f;
  Start();
  player->GetTransform().SetPosition({-3, -2, 0});
  // The player is never moved out of the box, so the second round begins by itself when the first
  // return starts.
  for (int charge = 0; charge < 2; ++charge) {
    ASSERT_TRUE(RunUntil(Status::preCharging)) << charge;
    const double windUpStart = world.Now();
    ASSERT_TRUE(RunUntil(Status::charging)) << charge;
    EXPECT_NEAR(world.Now() - windUpStart, 1.2, 0.021) << charge;
    ASSERT_TRUE(RunUntil(Status::postCharging)) << charge;
  }
  EXPECT_EQ(g->statusWaitTime, 1.2f);
}

TEST_F(GlommerFixture, ABiteStopsTheChargeAndItWalksHomeASecondLater) {
  Start();
  player->GetTransform().SetPosition({3, -2, 0});
  ASSERT_TRUE(RunUntil(Status::charging));
  player->GetTransform().SetPosition({40, 0, 0});
  // Takes the body away from home, so that the bite is followed by a walk and not by idling on the
  // spot.
  world.engine.RunFrames(2);
  const float x = BodyX();
  // The argument is the target's x position: one unit left of the body turns it to -1, although it
  // was charging right.
  root->SendMessage(eng::Name("Attacking"), x - 1.0f);
  EXPECT_EQ(g->status, Status::attacking);
  EXPECT_EQ(g->direction, -1);
  EXPECT_EQ(State(), "attacking");
  EXPECT_EQ(g->myAudio->clip.Name(), "bite");
  root->SendMessage(eng::Name("Attacking"), x + 1.0f);  // ignored while biting
  EXPECT_EQ(g->direction, -1);
  // After 0.9 seconds it still bites on the spot; 0.2 more passes the one second mark and leaves a
  // few frames of walking left, towards home at 0.
  world.RunSeconds(0.9);
  EXPECT_EQ(g->status, Status::attacking);
  EXPECT_EQ(BodyX(), x);
  world.RunSeconds(0.2);
  EXPECT_EQ(g->status, Status::returning);
  EXPECT_LT(BodyX(), x);
}

TEST_F(GlommerFixture, ABiteExactlyAtHomeGoesStraightToIdle) {
  Start();
  // The body never left x 0, so there is no way to walk: after the second it skips returning and
  // takes back its initial direction.
  g->Attacking(5);
  EXPECT_EQ(g->direction, 1);
  world.RunSeconds(1.1);
  EXPECT_EQ(g->status, Status::idle);
  EXPECT_EQ(g->direction, -1);
  EXPECT_EQ(State(), "attacking") << "no idle cross-fade from home";
}

TEST_F(GlommerFixture, GrowlVolumeFallsWithDistance) {
  struct Case {
    float distance, volume;
  };
  // The cases fit (20 - distance) / 2 held between 0 and 1: 10 gives 5, cut to 1; 19 gives 0.5; 30
  // gives -5, raised to 0. The nearest, 10, is still outside the detection box, so the status
  // stays idle.
  const Case cases[] = {{10, 1}, {18, 1}, {19, 0.5f}, {20, 0}, {30, 0}};
  Start();
  for (const Case& c : cases) {
    player->GetTransform().SetPosition({c.distance, 0, 0});
    world.random->Floats({1.05f, 8.0f});  // pitch, then the next growl's delay
    // Makes a growl due in the next frame; otherwise the 8 second delay drawn in the previous case
    // would hold it back.
    g->nextGrowl = 0;
    const double now = world.Now();
    world.engine.RunFrame();
    EXPECT_FLOAT_EQ(g->myAudio->volume, c.volume) << c.distance;
    EXPECT_FLOAT_EQ(g->myAudio->pitch, 1.05f);
    EXPECT_EQ(State(), "lookAround");
    EXPECT_NEAR(g->nextGrowl, now + 8.0, 0.05);
    EXPECT_EQ(g->status, Status::idle);
  }
}

TEST_F(GlommerFixture, SquishCountsForTheSegmentAndPicksTheAnimationByThePlayersSide) {
  struct Case {
    float playerX;
    int direction;
    const char* state;
  };
  // A player within half a unit counts as the middle. Beyond that, the same sign for the player's
  // side and the direction means front: -2 with -1 is front, 2 with -1 is back.
  const Case cases[] = {{0.5f, -1, "squishMiddle"}, {-2, -1, "squishFront"}, {2, -1, "squishBack"},
                        {2, 1, "squishFront"}, {-2, 1, "squishBack"}};
  fktest::SegmentReports reports(world);
  g->lm = reports.lm;
  Start();
  int expectedCount = 0;
  for (const Case& c : cases) {
    root->SetActive(true);
    g->status = Status::idle;  // squished is final: each case starts a live Glommer again
    // The previous squish switched both colliders off, so they must be on again for the checks
    // below to prove anything.
    g->myBodyCollider->SetEnabled(true);
    g->myTriggerCollider->SetEnabled(true);
    g->direction = c.direction;
    // Height 30 keeps the player out of the detection box, so x alone matters here.
    player->GetTransform().SetPosition({c.playerX, 30, 0});
    // Sent to the body, as a contact would find it, and passed up to the Glommer on the root.
    body->SendMessageUpwards(eng::Name("Squished"), 1);
    EXPECT_EQ(g->status, Status::squished);
    EXPECT_EQ(State(), c.state) << c.playerX << " " << c.direction;
    EXPECT_FALSE(g->myBodyCollider->Enabled());
    EXPECT_FALSE(g->myTriggerCollider->Enabled());
    EXPECT_EQ(g->myAudio->clip.Name(), "hit");
    // The manager's count runs on over the cases, so the expected value grows by one in each.
    EXPECT_EQ(reports.lm->enemiesDefeated, ++expectedCount);
    // Still shown at 0.7 seconds, gone by 0.8.
    world.RunSeconds(0.7);
    EXPECT_TRUE(root->ActiveSelf());
    world.RunSeconds(0.1);
    EXPECT_FALSE(root->ActiveSelf());
  }
}

TEST_F(GlommerFixture, ASonicHitIsAMissionItemButNoKillAndShrinksItAway) {
  fktest::SegmentReports reports(world);
  reports.TaskOf(fk::MissionTaskType::SonicAttackGlommers);
  g->lm = reports.lm;
  Start();
  root->SendMessage(eng::Name("Attacked"), -1);
  EXPECT_EQ(g->status, Status::squished);
  // Only the scale turns: the direction field keeps its -1, which otherwise goes with a scale of
  // 1.
  EXPECT_EQ(body->GetTransform().LocalScale().x, -1) << "faces the attacker";
  EXPECT_EQ(g->direction, -1);
  EXPECT_EQ(State(), "hitBySonicAttack");
  EXPECT_EQ(reports.lm->enemiesDefeated, 0);
  EXPECT_EQ(reports.Progress(), 1);
  world.RunSeconds(0.8);
  EXPECT_TRUE(root->ActiveSelf());
  // The shrinking comes late: more than half the height is left at 0.8 seconds, and none at 1.0.
  EXPECT_GT(body->GetTransform().LocalScale().y, 0.5f);
  world.RunSeconds(0.2);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(body->GetTransform().LocalScale().y, 0);
}

TEST_F(GlommerFixture, ASquishOrASonicHitIsFinal) {
  struct Case {
    const char* first;
    const char* second;  // in the same step
    int kills, items;
  };
  const Case cases[] = {
      {"Squished", "Squished", 1, 0},  {"Squished", "Attacked", 1, 0}, {"Squished", "Attacking", 1, 0},
      {"Attacked", "Squished", 0, 1}, {"Attacked", "Attacked", 0, 1}, {"Attacking", "Squished", 1, 0},
  };
  fktest::SegmentReports reports(world);
  reports.TaskOf(fk::MissionTaskType::SonicAttackGlommers);
  // Well above the two items these cases add, so the task cannot be completed midway and disturb
  // the progress count.
  fk::Write(fk::keys::kTaskQuantity[0], 20);
  g->lm = reports.lm;
  Start();
  for (const Case& c : cases) {
    root->SetActive(true);
    g->status = Status::idle;
    // A sonic hit leaves the body shrunk to zero height, which would carry over into the next
    // case.
    body->GetTransform().SetLocalScale({1, 1, 1});
    g->myBodyCollider->SetEnabled(true);
    g->myTriggerCollider->SetEnabled(true);
    // Counts accumulate over the loop, so each case is judged by its difference from here.
    const int kills = reports.lm->enemiesDefeated, items = reports.Progress();
    for (const char* message : {c.first, c.second}) {
      // Attacking takes a float position, the other messages an int, so the argument type has to
      // follow the message.
      if (std::string(message) == "Attacking") root->SendMessage(eng::Name(message), 5.0f);
      else root->SendMessage(eng::Name(message), 1);
    }
    EXPECT_EQ(g->status, Status::squished) << c.first << ", " << c.second;
    EXPECT_FALSE(g->myBodyCollider->Enabled()) << c.first << ", " << c.second;
    EXPECT_EQ(reports.lm->enemiesDefeated - kills, c.kills) << c.first << ", " << c.second;
    EXPECT_EQ(reports.Progress() - items, c.items) << c.first << ", " << c.second;
    // Longer than both the 0.8 second squish and the 1 second sonic removal, and past the end of a
    // bite, which must not bring a squished enemy back to returning or idle.
    world.RunSeconds(1.1);
    EXPECT_FALSE(root->ActiveSelf()) << c.first << ", " << c.second;
    EXPECT_EQ(g->status, Status::squished) << c.first << ", " << c.second;
  }
}

TEST_F(GlommerFixture, MirroringTwiceWithExtraItemsRestoresItAndWithoutLeavesTheMarkers) {
  // Done before Start because home is taken from the body's place then; off centre, a mirrored
  // home of -1 differs from the original 1.
  body->GetTransform().SetLocalPosition({1, -2.3f, 0});
  Start();
  g->FlipEnemy(false);
  EXPECT_EQ(g->direction, 1);
  EXPECT_EQ(g->initialPosition, -1);
  EXPECT_EQ(body->GetTransform().LocalPosition(), eng::Vector3(-1, -2.3f, 0));
  EXPECT_EQ(root->GetTransform().LocalScale().x, -1);
  EXPECT_EQ(g->rangeLeft->GetTransform().LocalPosition().x, -4);
  EXPECT_EQ(g->myTriggerCollider->offset.x, 0);
  g->FlipEnemy(false);

  g->myTriggerCollider->offset.x = 1.5f;
  g->FlipEnemy(true);
  EXPECT_EQ(g->rangeRight->GetTransform().LocalPosition(), eng::Vector3(4, -1, 0.5f));
  // The left marker takes the right one's mirrored x together with its height and depth, while the
  // right one keeps its own height and depth.
  EXPECT_EQ(g->rangeLeft->GetTransform().LocalPosition(), eng::Vector3(-4, -1, 0.5f));
  EXPECT_EQ(g->myTriggerCollider->offset.x, -1.5f);
  // Makes the range uneven, as 4 and -4 would look the same after a swap. One flip gives -6 and 4,
  // the second brings back -4 and 6.
  g->rangeRight->GetTransform().SetLocalPosition({6, -1, 0.5f});
  g->FlipEnemy(true);
  g->FlipEnemy(true);
  EXPECT_EQ(g->rangeRight->GetTransform().LocalPosition().x, 6);
  EXPECT_EQ(g->rangeLeft->GetTransform().LocalPosition().x, -4);
  // The sixth flip in all, an even number, so direction, home, scales and box offset must be back
  // at their starting values.
  g->FlipEnemy(true);
  EXPECT_EQ(g->direction, -1);
  EXPECT_EQ(g->initialDirection, -1);
  EXPECT_EQ(g->initialPosition, 1);
  EXPECT_EQ(body->GetTransform().LocalScale().x, 1);
  EXPECT_EQ(root->GetTransform().LocalScale().x, 1);
  EXPECT_EQ(g->myTriggerCollider->offset.x, 1.5f);
}

TEST_F(GlommerFixture, EditorOperationsMoveHomeMarkersAndFacing) {
  Start();
  g->InitializeGlommer();
  EXPECT_FALSE(g->myTriggerCollider->Enabled());
  EXPECT_TRUE(g->rangeLeftObject->ActiveSelf());
  // Moves home along with the body; otherwise the enemy would later walk back to the old place.
  g->NudgeGlommer(2);
  EXPECT_EQ(g->initialPosition, 2);
  EXPECT_EQ(body->GetTransform().LocalPosition().x, 2);
  // Each marker call shifts by one unit towards the middle: -4 to -3 and 4 to 3.
  g->MoveLeftRangeRight();
  g->MoveRightRangeLeft();
  EXPECT_EQ(g->rangeLeft->GetTransform().LocalPosition().x, -3);
  EXPECT_EQ(g->rangeRight->GetTransform().LocalPosition().x, 3);
  g->UpdateDirection(1);
  EXPECT_EQ(g->initialDirection, 1);
  EXPECT_EQ(body->GetTransform().LocalScale().x, -1);
  // A different object from the fixture's player, which shows that the reference comes from the
  // argument.
  eng::SceneObject* testPlayer = world.Make("editorPlayer");
  g->BeginTestPlay(testPlayer);
  EXPECT_EQ(g->player.Get(), testPlayer);
  EXPECT_TRUE(g->myTriggerCollider->Enabled());
  EXPECT_TRUE(g->myBodyCollider->Enabled());
  EXPECT_FALSE(g->rangeLeftObject->ActiveSelf());
  EXPECT_FALSE(g->rangeRightObject->ActiveSelf());
}

TEST(NextGlommerTest, TheNextOnePopsInWhenThisOneGoes) {
  fktest::EnemyWorld world;
  eng::SceneObject* first = world.Make("first");
  eng::SceneObject* second = world.Make("second");
  // A mirrored enemy: the pop must grow from and to a negative x scale, or it would come out
  // facing the other way.
  second->GetTransform().SetLocalScale({-1, 1, 1});
  second->SetActive(false);
  auto* chain = first->AddComponent<fk::NextGlommer>();
  chain->nextGlommer = second;
  auto* pop = second->AddComponent<fk::NextGlommer>();
  pop->myController = second;
  // Switching the first one off is itself the trigger; the second is active at once, at a
  // hundredth of its scale.
  first->SetActive(false);
  ASSERT_TRUE(second->ActiveSelf());
  EXPECT_EQ(second->GetTransform().LocalScale(), eng::Vector3(-0.01f, 0.01f, 0.01f));
  world.RunSeconds(0.6);
  EXPECT_EQ(second->GetTransform().LocalScale(), eng::Vector3(-1, 1, 1));
}

TEST(NextGlommerTest, HidingTheSegmentNeitherLetsTheNextOneInNorPopsThisOneAgain) {
  fktest::EnemyWorld world;
  eng::SceneObject* segment = world.Make("segment");
  eng::SceneObject* first = world.Make("first", segment);
  eng::SceneObject* second = world.Make("second", segment);
  second->SetActive(false);
  auto* chain = first->AddComponent<fk::NextGlommer>();
  chain->myController = first;
  chain->nextGlommer = second;
  // Lets the first one's own pop finish, so that a repeated pop would show as a smaller scale
  // below.
  world.RunSeconds(0.6);
  ASSERT_EQ(first->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));

  // Hiding the parent disables the first one's component too, but the object's own active flag
  // stays set, and that is what separates this from a real removal.
  segment->SetActive(false);  // a bonus room
  segment->SetActive(true);
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(first->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  first->SetActive(false);  // removed after a squish
  EXPECT_TRUE(second->ActiveSelf());
}

}  // namespace
