/*
 * Runs the Ape_Backup enemy and two small test figures in a simulated world and compares states,
 * positions, times and log lines after a number of frames. The Ape tests place the two markers and
 * the player, call Start() once, then either call a move directly or let frames pass until a
 * condition holds. Between cases they put the status back to idle by hand, because one Ape serves
 * the whole table.
 */
#include "enemies/ape_backup.h"

#include <gtest/gtest.h>

#include "enemies/transporter.h"
#include "enemy_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using fk::Ape_Backup;
using fk::Transporter;
using Status = Ape_Backup::EnemyStatus;

// The variant on its body at (1, 1) beside its animator, a level-manager object at y 0 and two
// markers: 0 a right end at (1, 1), 1 a left end placed by each test.
class ApeBackupFixture : public ::testing::Test {
 protected:
  // The body stays inactive until Start(), so the animator, markers and manager are in place
  // before the Ape runs its first frame. The markers link to each other by id: 0 has 1 on its
  // right and 1 has 0 on its left.
  void SetUp() override {
    manager = world.Make("levelManager");
    body = world.Make("apeBody", nullptr, {1, 1, 0});
    body->SetActive(false);
    ape = body->AddComponent<Ape_Backup>();
    auto* anim = body->AddComponent<eng::Animator>();
    anim->SetController("ape_backup");
    ape->myAnim = anim;
    ape->myController = body;
    ape->levelManager = manager;
    ape->runSpeed = 0.1f;
    from = Marker(0, {1, 1, 0}, 1);
    to = Marker(1, {9, 1, 0}, -1);
    from->edgeRightID = 1;
    to->edgeLeftID = 0;
    ape->edgeScripts = {from, to};
    player = world.Player({5, 1, 0});
  }
  Transporter* Marker(int id, eng::Vector3 at, int edgeType) {
    eng::SceneObject* o = world.Make(Transporter::NodeName(id), nullptr, at);
    auto* t = o->AddComponent<Transporter>();
    t->id = id;
    t->edgeType = edgeType;
    return t;
  }
  void Start() {
    body->SetActive(true);
    world.engine.RunFrame();
  }
  // Fills in the Ape's record of its marker without moving the body; a test that needs the body
  // there has to place it too.
  void StandAtFrom() {
    ape->currentEdge = from;
    ape->currentEdgeValue = 0;
    ape->currentEdgePosition = from->GetTransform().Position();
  }
  // Tests the condition before each frame, so one that already holds costs no time, and gives up
  // after `limit` frames.
  bool RunUntil(const std::function<bool()>& done, int limit = 500) {
    for (int i = 0; i < limit && !done(); ++i) world.engine.RunFrame();
    return done();
  }
  std::string State() const { return ape->myAnim->CurrentState(); }

  fktest::EnemyWorld world;
  eng::SceneObject* manager = nullptr;
  eng::SceneObject* body = nullptr;
  eng::SceneObject* player = nullptr;
  Ape_Backup* ape = nullptr;
  Transporter* from = nullptr;
  Transporter* to = nullptr;
};

// The gap is cut to whole units: 7.5 counts as 7 and takes 7 * 0.07 = 0.49 s, 8.2 counts as 8 and
// takes 0.56 s. The even 8 also lowers the animation speed to 0.9.
TEST_F(ApeBackupFixture, JumpsAcrossInSeventyMillisecondsPerWholeUnitSlowerOverEvenGaps) {
  struct Case {
    float gap, seconds, speed;
  };
  const Case cases[] = {{7.5f, 0.49f, 1.0f}, {8.2f, 0.56f, 0.9f}};
  Start();
  for (const Case& c : cases) {
    // The previous case left the body at its target, so it goes back to the start.
    body->GetTransform().SetPosition({1, 1, 0});
    to->GetTransform().SetPosition({1 + c.gap, 1, 0});
    StandAtFrom();
    ape->targetEdge = to;
    ape->targetEdgePosition = to->GetTransform().Position();
    ape->status = Status::running;
    ape->JumpAcross();
    EXPECT_EQ(ape->status, Status::jumping);
    ASSERT_TRUE(RunUntil([&] { return State() == "walkAcross"; })) << "the run-up's JumpAcrossNow";
    EXPECT_NEAR(ape->animSpeed, c.speed, 1e-5f);
    // The clock starts at the crossing itself, after the run-up, which is not part of the expected
    // time.
    const double start = world.Now();
    ASSERT_TRUE(RunUntil([&] { return eng::Vector3::Distance(body->GetTransform().Position(), ape->targetEdgePosition) < 1e-4f; }));
    EXPECT_NEAR(world.Now() - start, c.seconds, 0.03) << c.gap;
    ape->status = Status::idle;
  }
}

// The two rises lie on either side of the limit: 3.4 is still crossed, 3.5 is climbed.
TEST_F(ApeBackupFixture, AnsweredPathsJumpAcrossToSlightlyHigherMarkersAndUpToHigherOnes) {
  struct Case {
    float rise;
    const char* state;
  };
  const Case cases[] = {{3.4f, "jumpAcrossPre"}, {3.5f, "jumpUp"}};
  Start();
  for (const Case& c : cases) {
    // Stops the move begun by the previous case, which would otherwise go on carrying the body.
    eng::Tween::Kill(eng::TweenId(std::string("ape0")));
    to->GetTransform().SetPosition({4, 1 + c.rise, 0});
    StandAtFrom();
    ape->status = Status::running;
    ape->PathFound({{{1, 1, 0}, 1}, {{4, 1 + c.rise, 0}, 1}});
    EXPECT_EQ(ape->status, Status::jumping) << c.rise;
    world.engine.RunFrame();
    EXPECT_EQ(State(), c.state) << c.rise;
    ape->status = Status::idle;
  }
  // An empty answer sits it down and asks again.
  ape->status = Status::running;
  ape->PathFound({});
  EXPECT_EQ(ape->status, Status::resting);
}

// With the manager at y 0, a player at 26 is too high and one at 25.5 is in reach, while -1.5 is
// too low. An Ape told to rest then sits down and stays down.
TEST_F(ApeBackupFixture, RestsWhileThePlayerIsOutsideTheSegmentsBand) {
  player->GetTransform().SetPosition({5, 26, 0});
  Start();
  world.RunSeconds(1.5);
  EXPECT_EQ(ape->status, Status::resting);
  EXPECT_EQ(State(), "resting") << "no get-up with the player 26 above";
  player->GetTransform().SetPosition({5, 25.5f, 0});
  ASSERT_TRUE(RunUntil([&] { return ape->status == Status::running; }, 200));  // get-up, then DoneResting
  player->GetTransform().SetPosition({5, -1.5f, 0});
  world.RunSeconds(0.3);
  ape->RestNow();
  EXPECT_EQ(ape->status, Status::resting);
  EXPECT_EQ(State(), "restingSitDown");
}

// The figures start near opposite ends, 47.5 and 0.5, so that five frames are enough. The
// unmirrored one must keep its y scale of 1.
TEST(TestFigures, TestRunTurnsUpsideDownOnlyWhenStartedMirrored) {
  struct Case {
    float scaleX;
    float yScaleAfterTurn;
  };
  for (const Case& c : {Case{1, 1}, Case{-1, -1}}) {
    fktest::EnemyWorld world;
    eng::SceneObject* figure = world.Make("figure", nullptr, {c.scaleX > 0 ? 47.5f : 0.5f, 0, 0});
    figure->GetTransform().SetLocalScale({c.scaleX, 1, 1});
    world.random->Floats({5});
    auto* run = figure->AddComponent<fk::TestRun>();
    run->runSpeed = 0.2f;
    world.engine.RunFrames(5);
    EXPECT_EQ(figure->GetTransform().LocalScale().y, c.yScaleAfterTurn) << c.scaleX;
    EXPECT_TRUE(run->walking);
  }
}

// The logger is at y 2. A shooter 2 below it gives the squashed line, one only 1 below gives the
// damage line. The shooter's box is 4 high, so it overlaps the logger in both cases.
TEST(TestFigures, TestCrapLogsWhatHitsIt) {
  struct Case {
    float shooterY;
    const char* line;
  };
  for (const Case& c : {Case{0.0f, "SQUISHED 'EM"}, Case{1.0f, "DAMAGED"}}) {
    fktest::EnemyWorld world;
    eng::SceneObject* logger = world.Make("logger", nullptr, {0, 2, 0});
    world.Body(logger, {1, 1}, true);
    logger->AddComponent<fk::testCrap>();
    eng::LogCapture log;
    world.Box(world.Make("FixedShooterHigh", nullptr, {0, c.shooterY, 0}), {1, 4});
    world.engine.RunFrames(2);
    EXPECT_TRUE(log.Contains(c.line)) << log.All();
    if (c.shooterY == 0) {
      // Made solid, the logger meets the crate as a collision instead of a trigger contact, and
      // the line carries the crate's name.
      logger->GetComponent<eng::BoxCollider>()->isTrigger = false;
      world.Box(world.Make("crate", nullptr, {0.5f, 2, 0}), {1, 1}, false);
      world.engine.RunFrames(2);
      EXPECT_TRUE(log.Contains("Collider hit: crate")) << log.All();
    }
  }
}

}  // namespace
