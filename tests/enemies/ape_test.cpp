/*
 * Runs the Ape enemy through its whole behaviour on two small platforms: waking, chasing along the
 * path graph, choosing and timing jumps, attacking, being stunned, trapped or eaten, and being
 * hidden with its segment. The fixture builds the scene inactive and Start() switches it on. After
 * that a test either lets the Ape steer itself or removes its edge detector, places it with
 * StandAt and calls the decision directly. Progress is read from the status, the animator state,
 * the body's position and the messages that probes record in fktest::Heard().
 */
#include "enemies/ape.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "enemies/ape_edge_detector.h"
#include "enemies/path_graph_component.h"
#include "enemies/transporter.h"
#include "enemy_fixtures.h"

namespace {

using fk::Ape;
using fk::Transporter;
using Status = Ape::EnemyStatus;

// Ground and lava boxes share this layer, so the Ape's ground ray can meet both; their tags tell
// them apart.
constexpr int kGroundLayer = 8;

// Two platforms: A (y 0, x 0..10) with markers 0 (left end, x 1) and 1 (right end, x 9); B (y 5,
// x 11..20) with markers 2 (left end, x 12) and 3 (right end, x 19). Links: 0-1, 2-3, 1 up to 2,
// 2 down to 1. The Ape's body stands at (3, 1), resting; the player at (18, 6).
class ApeFixture : public ::testing::Test {
 protected:
  // The segment is switched off before anything is put in it and stays off until Start(), so the
  // references below are set before the Ape's first frame.
  void SetUp() override {
    segment = world.Make("segment");
    segment->SetActive(false);
    Ground({5, -0.5f, 0}, {10, 1});
    Ground({15.5f, 4.5f, 0}, {9, 1});
    group = world.Make("platformEdgeGroup", segment);
    // A marker's index in this list equals its id. StandAt and the link ids rely on that.
    markers = {Marker(0, {1, 1, 0}, -1), Marker(1, {9, 1, 0}, 1), Marker(2, {12, 6, 0}, -1), Marker(3, {19, 6, 0}, 1)};
    // A link belongs to one marker and leads one way, so each connection is entered twice, once
    // from either end.
    markers[0]->edgeRightID = 1;
    markers[1]->edgeLeftID = 0;
    markers[1]->edgeAboveID = 2;
    markers[2]->edgeRightID = 3;
    markers[2]->edgeBelowID = 1;
    markers[3]->edgeLeftID = 2;
    graph = world.Make("pathGraph", segment)->AddComponent<fk::PathGraphComponent>();
    graph->nodeGroup = group;
    levelManagerObject = world.Make("levelManager", segment, {0, 56, 0});

    apeObject = world.Make("ape", segment);
    ape = apeObject->AddComponent<Ape>();
    body = world.Make("body", apeObject, {3, 1, 0});
    // Kinematic, so gravity does not pull the body down and its place is decided by the Ape's own
    // moves.
    body->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
    auto* anim = body->AddComponent<eng::Animator>();
    anim->SetController("ape");
    body->AddComponent<fk::ApeAnimationEvents>()->apeScript = ape;
    eng::SceneObject* contact = world.Make("contact", body);
    contact->SetTag("Ape");
    auto* contactBox = world.Box(contact, {1, 2});
    auto* relay = contact->AddComponent<fk::ApeColliders>();
    relay->apeScript = ape;
    relay->thorneCatcher = true;
    // The detector sits one unit in front. Turning mirrors the body's x scale, which carries the
    // detector over to the other side.
    eng::SceneObject* detector = world.Make("detector", body, {1, 0, 0});
    world.Box(detector, {0.5f, 1});
    detector->AddComponent<fk::ApeEdgeDetector>()->apeScript = ape;
    trapped = world.Make("apeTrapped", body);
    trapped->SetActive(false);
    ape->myAnim = anim;
    ape->myController = body;
    ape->shadow = world.Make("shadow", body);
    ape->apeColliders = {contactBox};
    ape->apeTrappedObject = trapped;
    ape->levelManager = levelManagerObject;
    ape->runSpeed = 0.1f;
    ape->animSpeed = 1;
    ape->myPathGraph = graph;
    for (Transporter* m : markers) ape->edgeScripts.push_back(m);
    player = world.Player({18, 6, 0});
  }
  void Ground(eng::Vector3 at, eng::Vector2 size) {
    eng::SceneObject* g = world.Make("ground", segment, at);
    g->SetTag("Platforms");
    g->SetLayer(kGroundLayer);
    world.Box(g, size, false);
  }
  Transporter* Marker(int id, eng::Vector3 at, int edgeType) {
    eng::SceneObject* o = world.Make(Transporter::NodeName(id), group, at);
    o->SetTag("PlatformEdge");
    auto* node = o->AddComponent<Transporter>();
    node->id = id;
    node->edgeType = edgeType;
    node->myController = o;
    node->myCollider = world.Box(o, {0.5f, 2});
    return node;
  }
  void Start() {
    segment->SetActive(true);
    world.engine.RunFrame();
  }
  // Started and running, with the edge detector gone so that decisions are made by hand.
  void StartRunningByHand() {
    Start();
    world.engine.Destroy(body->FindChild("detector"));
    ape->status = Status::running;
  }
  // A plant trap's root at (6, 1) that records what the Ape tells it, listed among its traps.
  eng::SceneObject* Plant() {
    eng::SceneObject* plant = world.Make("plantTrapRoot", segment, {6, 1, 0});
    plant->AddComponent<fktest::TargetProbe>();
    ape->plantTraps = {plant};
    return plant;
  }
  eng::Vector3 BodyAt() const { return body->GetTransform().Position(); }
  // The condition is tested before each frame, and the limit keeps a move that never finishes from
  // hanging the test.
  bool RunUntil(const std::function<bool()>& done, int limit = 1000) {
    for (int i = 0; i < limit && !done(); ++i) world.engine.RunFrame();
    return done();
  }
  // Puts the Ape at marker `from` as if it had just touched it, with `to` as its target.
  void StandAt(int from, int to, Status s = Status::idle) {
    body->GetTransform().SetPosition(markers[static_cast<size_t>(from)]->GetTransform().Position());
    ape->status = s;
    ape->onEdge = true;
    ape->currentEdge = markers[static_cast<size_t>(from)];
    ape->currentEdgeValue = from;
    ape->currentEdgePosition = markers[static_cast<size_t>(from)]->GetTransform().Position();
    ape->targetEdge = markers[static_cast<size_t>(to)];
    ape->targetEdgeValue = to;
    ape->targetEdgePosition = markers[static_cast<size_t>(to)]->GetTransform().Position();
  }
  std::string State() const { return ape->myAnim->CurrentState(); }

  fktest::EnemyWorld world;
  eng::SceneObject* segment = nullptr;
  eng::SceneObject* group = nullptr;
  eng::SceneObject* levelManagerObject = nullptr;
  std::vector<Transporter*> markers;
  fk::PathGraphComponent* graph = nullptr;
  eng::SceneObject* apeObject = nullptr;
  eng::SceneObject* body = nullptr;
  eng::SceneObject* trapped = nullptr;
  eng::SceneObject* player = nullptr;
  Ape* ape = nullptr;
};

// Follows one chase from sleep to the upper platform with the detector in place, so markers are
// found by touch and no decision is forced.
TEST_F(ApeFixture, WokenItChasesOverThePathGraphAndClimbsToTheUpperPlatform) {
  eng::SceneObject* wake = world.Make("wakeUp", segment, {7, 1, 0});
  world.Box(wake, {1, 2});
  wake->AddComponent<fk::WakeUpApe>()->ape = ape;
  // Stands in the wake-up zone from the start, to show that a body other than the player's leaves
  // the Ape asleep.
  eng::SceneObject* stranger = world.Make("crate", nullptr, {7, 1, 0});
  world.Body(stranger, {0.5f, 0.5f}, false);
  Start();
  world.RunSeconds(0.2);
  EXPECT_TRUE(wake->ActiveSelf()) << "only the player wakes it";
  EXPECT_EQ(ape->status, Status::resting);

  world.engine.Destroy(stranger);
  player->GetTransform().SetPosition({7, 1, 0});
  world.engine.RunFrame();
  EXPECT_FALSE(wake->ActiveSelf());
  EXPECT_EQ(State(), "restingGetUp");
  // The player has to touch the zone at x 7 to wake the Ape, then goes back up so that the path
  // leads over the climb.
  player->GetTransform().SetPosition({18, 6, 0});
  ASSERT_TRUE(RunUntil([&] { return ape->status == Status::running; }));  // the get-up's DoneResting
  EXPECT_TRUE(ape->pathCheckingActive);
  ASSERT_TRUE(RunUntil([&] { return !ape->waypoints.empty(); }));
  std::vector<eng::Vector3> path;
  for (const auto& w : ape->waypoints) path.push_back(w.position);
  // The path follows the links 0, 1, 2, 3. It begins at marker 0, although the Ape stands at x 3
  // between the first two.
  EXPECT_EQ(path, (std::vector<eng::Vector3>{{1, 1, 0}, {9, 1, 0}, {12, 6, 0}, {19, 6, 0}}));

  ASSERT_TRUE(RunUntil([&] { return ape->status == Status::jumping; }));
  EXPECT_EQ(ape->currentEdgeValue, 1);
  EXPECT_EQ(ape->targetEdgeValue, 2);
  EXPECT_GT(BodyAt().x, 7.0f);
  EXPECT_EQ(State(), "jumpUp");
  EXPECT_EQ(ape->jumpTarget, eng::Vector3(12, 6, 0));
  ASSERT_TRUE(RunUntil([&] { return ape->status == Status::lookAround; }));
  EXPECT_GT(BodyAt().y, 5.0f) << "over the edge when it starts to land";
  // Landing starts before the move has ended, so the body needs this time to settle on the marker
  // at (12, 6).
  world.RunSeconds(0.4);
  EXPECT_NEAR(BodyAt().x, 12, 1e-4f);
  EXPECT_NEAR(BodyAt().y, 6, 1e-4f);
  EXPECT_EQ(ape->currentEdgeValue, 2) << "the landing marker was recorded during the move";
  ASSERT_TRUE(RunUntil([&] { return ape->status == Status::running; }));
  // The player at x 18 is to the right of the landing marker, so the chase goes on that way.
  EXPECT_EQ(ape->direction, 1);
  world.RunSeconds(0.5);
  EXPECT_GT(BodyAt().x, 12.5f);
}

TEST_F(ApeFixture, EdgeDecisionChoosesTheMoveByTheTargetsPlace) {
  struct Case {
    int from, to, edgeType;
    Status status;
    int direction;
    const char* state;
  };
  const Case cases[] = {
      {1, 1, 1, Status::running, -1, "running"},      // right end, no onward target: turns back
      {1, 1, 0, Status::running, 1, "running"},       // middle: runs on
      {1, 2, 1, Status::jumping, 1, "jumpUp"},        // higher: climbs
      {2, 1, -1, Status::jumping, -1, "surfDown"},    // lower, 3 units aside: surfs down
      {0, 1, 1, Status::jumping, 1, "walkAcross"},    // same height right of a right end: across
      {0, 1, 0, Status::running, 1, "running"},       // from a middle marker: only a direction
  };
  Start();
  for (const Case& c : cases) {
    world.engine.Destroy(body->FindChild("detector"));  // decisions by hand only
    // Ends the previous row's move, which would otherwise go on shifting the body and reporting
    // its end during this row.
    eng::Tween::Kill(ape->ApeTweenId());
    markers[static_cast<size_t>(c.from)]->edgeType = c.edgeType;
    ape->direction = 1;
    StandAt(c.from, c.to);
    // No collider is passed, so the decision rests on the fields StandAt has just filled in.
    ape->UpdateCurrentWP(nullptr);
    EXPECT_EQ(ape->status, c.status) << c.from << "->" << c.to << " type " << c.edgeType;
    // The direction column is compared only for rows that end up running.
    if (c.status == Status::running) {
      EXPECT_EQ(ape->direction, c.direction) << c.from << "->" << c.to;
    }
    world.engine.RunFrame();
    EXPECT_EQ(State(), c.state) << c.from << "->" << c.to;
    // Puts the marker's own type back for later rows: even ids are left ends, odd ids right ends.
    markers[static_cast<size_t>(c.from)]->edgeType = c.from % 2 == 0 ? -1 : 1;
  }
}

// Touches of A, B and A in quick succession count as dithering; A, B, C does not. Once seated, the
// Ape waits for a path that differs from the one it had when it got stuck.
TEST_F(ApeFixture, BackAndForthBetweenTwoMarkersWithinHalfASecondSitsItDown) {
  Start();
  world.engine.Destroy(body->FindChild("detector"));
  ape->waypoints = {{{1, 1, 0}, 1}, {{9, 1, 0}, 1}};
  // Hands over the marker's collider as the detector would, so the touch is recorded along with
  // its time.
  auto touch = [&](int i) { ape->UpdateCurrentWP(markers[static_cast<size_t>(i)]->myCollider.Get()); };
  ape->status = Status::running;
  world.RunSeconds(1);
  touch(0);
  world.engine.RunFrame();
  touch(1);
  world.engine.RunFrame();
  touch(2);
  EXPECT_EQ(ape->status, Status::running) << "A, B, C is no dithering";
  // A full second puts the earlier touches outside the half-second window, so the next three are
  // judged alone.
  world.RunSeconds(1);
  touch(0);
  world.engine.RunFrame();
  touch(1);
  world.engine.RunFrame();
  // Whatever move the touch of marker 1 began, the third touch has to find a running Ape.
  ape->status = Status::running;
  touch(0);
  world.engine.RunFrame();
  ASSERT_EQ(ape->status, Status::stuck);
  EXPECT_EQ(State(), "restingSitDown");
  world.RunSeconds(2);
  EXPECT_EQ(ape->status, Status::stuck) << "seated while the path stays the same";
  // A different list of waypoints is what ends the sitting; two seconds with the old one did not.
  ape->waypoints = {{{9, 1, 0}, 1}, {{12, 6, 0}, 1}};
  world.engine.RunFrame();
  EXPECT_EQ(State(), "restingGetUp");
  world.RunSeconds(0.6);
  EXPECT_EQ(ape->status, Status::running);
}

TEST_F(ApeFixture, TurnsAroundAtMostOnceEveryTwoSeconds) {
  Start();
  world.engine.Destroy(body->FindChild("detector"));
  // Lets more than two seconds pass first, so that the first turn cannot be held back by the
  // limit.
  world.RunSeconds(2.5);
  ape->status = Status::running;
  ape->direction = 1;
  ape->TurnAround();
  EXPECT_EQ(ape->direction, -1);
  EXPECT_EQ(body->GetTransform().LocalScale().x, -1);
  world.RunSeconds(1.9);
  ape->TurnAround();
  EXPECT_EQ(ape->direction, -1);
  // 2.1 s after the accepted turn, but only 0.2 s after the refused one: a refused call must not
  // start the wait again.
  world.RunSeconds(0.2);
  ape->TurnAround();
  EXPECT_EQ(ape->direction, 1);
}

// The ray trails the body by 0.4 when it walks left. The ground ends at x 0, so the body turns at
// -0.4; the lava ends at x 2, so there it turns at 1.6.
TEST_F(ApeFixture, TheGroundRayTurnsItAtThePlatformsEndAndBeforeLava) {
  struct Case {
    bool lava;
    float turnedBefore;  // the body's x when the ray behind the detector lost the ground
  };
  for (const Case& c : {Case{false, -0.4f}, Case{true, 1.6f}}) {
    eng::SceneObject* lava = nullptr;
    if (c.lava) {
      lava = world.Make("lava", segment, {1, -0.5f, 0});
      lava->SetTag("Lava");
      lava->SetLayer(kGroundLayer);
      // The box reaches up to y 0.1, just above the ground's top at 0, so a ray from above meets
      // the lava first.
      world.Box(lava, {2, 1.2f}, false);
    }
    if (!segment->ActiveSelf()) Start();
    ape->edgeScripts.clear();  // markers touched are no markers of this Ape: only the ray steers
    // Puts the last turn far enough back that the two-second limit cannot delay the one expected
    // here.
    ape->lastTurnAround = -10;
    body->GetTransform().SetPosition({4, 1, 0});
    ape->direction = -1;
    ape->StartRunning(false, false);
    ASSERT_TRUE(RunUntil([&] { return ape->direction == 1; }, 200)) << c.lava;
    // The window is wider on the low side, since the Ape is walking left and covers up to 0.1 in a
    // frame before it turns.
    EXPECT_LT(BodyAt().x, c.turnedBefore + 0.15f) << c.lava;
    EXPECT_GT(BodyAt().x, c.turnedBefore - 0.25f) << c.lava;
    EXPECT_EQ(body->GetTransform().LocalScale().x, 1);
    if (lava != nullptr) world.engine.Destroy(lava);
  }
}

// The jump starts at (9, 1). The speeds fit a base plus 0.03 for each unit that the distance,
// clamped to 7..17, falls short of 17. Up, the base is 1.0, so 4.2 counts as 7 and gives 1.3;
// down, it is 0.8, so 3.4 counts as 7 and gives 1.1. The last two rows show that 2.75 aside is
// still a jump down and 2.76 a surf.
TEST_F(ApeFixture, MoveChoiceAndSpeedFollowTheDistances) {
  struct Case {
    eng::Vector3 target;
    const char* state;
    float speed;  // animSpeed after the move started; 0: not checked
  };
  const Case cases[] = {
      {{13, 4, 0}, "walkAcross", 0},      // 4 aside, 3 up: across
      {{12, 4, 0}, "jumpUp", 1.3f},       // 3 aside, 3 up, 4.2 away: clamped to 7
      {{9, 21, 0}, "jumpUp", 1.0f},       // 20 away: clamped to 17
      {{11.75f, -1, 0}, "jumpDownStart", 0.8f + 10 * 0.03f},
      {{11.76f, -1, 0}, "surfDown", 0.8f + 10 * 0.03f},
  };
  Start();
  world.engine.Destroy(body->FindChild("detector"));
  for (const Case& c : cases) {
    eng::Tween::Kill(ape->ApeTweenId());
    StandAt(1, 2);
    // The marker is moved as well as the stored target position, so both describe the same place.
    markers[2]->GetTransform().SetPosition(c.target);
    ape->targetEdgePosition = c.target;
    ape->UpdateCurrentWP(nullptr);
    ASSERT_EQ(ape->status, Status::jumping) << c.state;
    world.engine.RunFrame();
    EXPECT_EQ(State(), c.state);
    if (c.speed > 0) {
      EXPECT_NEAR(ape->animSpeed, c.speed, 1e-4f) << c.state;
    }
    ape->status = Status::idle;
  }
}

// The distance is cut to whole units: 0.9 counts as 0 and takes no time, 8.99 counts as 8 and
// takes 8 * 0.125 = 1 s.
TEST_F(ApeFixture, WalkingAcrossTakesAnEighthOfASecondPerWholeUnit) {
  struct Case {
    float dx, seconds;
  };
  const Case cases[] = {{0.9f, 0}, {8.99f, 1.0f}};
  Start();
  world.engine.Destroy(body->FindChild("detector"));
  for (const Case& c : cases) {
    StandAt(0, 1);
    const eng::Vector3 to{1 + c.dx, 1, 0};
    ape->targetEdgePosition = to;
    ape->WalkAcross();
    const double start = world.Now();
    ASSERT_TRUE(RunUntil([&] { return eng::Vector3::Distance(BodyAt(), to) < 1e-4f; }));
    EXPECT_NEAR(world.Now() - start, c.seconds, 0.03) << c.dx;
    // Waits for the end of the move to be reported, so that it cannot arrive during the next case.
    ASSERT_TRUE(RunUntil([&] { return ape->status == Status::lookAround; }));
    ape->status = Status::idle;
    eng::Tween::Kill(ape->ApeTweenId());
  }
}

TEST_F(ApeFixture, LookAroundIsShortAndForwardInHardMode) {
  struct Case {
    const char* mode;
    float seconds;
  };
  for (const Case& c : {Case{"hard", 0.1f}, Case{"normal", 1.0f}}) {
    // The mode is set in the stored setting and in the Ape's own copy, so the two agree whichever
    // is read.
    fk::Write(fk::keys::kGameMode, std::string(c.mode));
    ape->currentGameMode = c.mode;
    ape->status = Status::jumping;
    if (!segment->ActiveSelf()) Start();
    world.engine.Destroy(body->FindChild("detector"));
    // Set again, because the first pass runs a start frame in between and the Ape's own logic may
    // change the status.
    ape->status = Status::jumping;
    ape->JumpIsComplete();
    world.engine.RunFrame();
    EXPECT_EQ(State(), "lookForward");
    EXPECT_EQ(ape->direction, 1) << "faces the player";
    // Checks 0.05 s before and after the expected end, which pins the duration without depending
    // on the exact frame.
    world.RunSeconds(c.seconds - 0.05f);
    EXPECT_EQ(ape->status, Status::lookAround) << c.mode;
    world.RunSeconds(0.1);
    EXPECT_NE(ape->status, Status::lookAround) << c.mode;
  }
}

// The player is put on the Ape to start the attack and then moved far to the left, so the turn to
// -1 shows that the Ape looks for the player again after the blow.
TEST_F(ApeFixture, AGroundAttackEndsInChestBeatingAndTheNextDecision) {
  Start();
  world.engine.Destroy(body->FindChild("detector"));
  ape->status = Status::running;
  player->GetTransform().SetPosition(BodyAt());
  world.engine.RunFrame();
  ASSERT_EQ(ape->status, Status::attacking);
  EXPECT_TRUE(ape->playerContact);
  world.engine.RunFrame();
  EXPECT_EQ(State(), "attack");
  const float x = BodyAt().x;
  player->GetTransform().SetPosition({-10, 1, 0});
  world.RunSeconds(0.7);
  // Compared exactly: a running Ape would have moved 0.1 in a single frame.
  EXPECT_EQ(BodyAt().x, x) << "stands while it attacks";
  EXPECT_EQ(State(), "lookBeatChest");
  EXPECT_EQ(ape->direction, -1);
  world.RunSeconds(1);
  EXPECT_FALSE(ape->attacking);
  EXPECT_EQ(ape->status, Status::running);
}

// The second hit comes at 4 s and starts the five seconds again, so at 8.9 s the Ape is still
// stunned and at 9.1 s it runs. The task counts one stun, not two hits.
TEST_F(ApeFixture, AStunLastsFiveSecondsAfterTheLastHitAndCountsOnce) {
  fktest::SegmentReports reports(world);
  reports.TaskOf(fk::MissionTaskType::SonicAttackApes);
  ape->lm = reports.lm;
  Start();
  ape->status = Status::running;
  apeObject->SendMessage(eng::Name("Attacked"));
  EXPECT_EQ(ape->status, Status::attacked);
  // The contact colliders are off for as long as the stun lasts and come back with the running
  // status.
  EXPECT_FALSE(ape->apeColliders[0]->Enabled());
  world.RunSeconds(4);
  apeObject->SendMessage(eng::Name("Attacked"));
  apeObject->SendMessage(eng::Name("Attacking"), 3.0f);
  EXPECT_FALSE(ape->attacking) << "a stunned Ape does not attack";
  world.RunSeconds(4.9);
  EXPECT_EQ(ape->status, Status::attacked);
  world.RunSeconds(0.2);
  EXPECT_EQ(ape->status, Status::running);
  EXPECT_TRUE(ape->apeColliders[0]->Enabled());
  EXPECT_EQ(reports.Progress(), 1);
}

// The first catch runs its full 1.5 s and ends in an escape; the second is cut short by the
// eating. The plant is told about either outcome by a message.
TEST_F(ApeFixture, APlantHoldsItForOneAndAHalfSecondsUnlessItIsEaten) {
  fktest::SegmentReports reports(world);
  ape->lm = reports.lm;
  eng::SceneObject* plant = Plant();
  StartRunningByHand();
  apeObject->SendMessage(eng::Name("TrappedByPlant"), eng::ObjectRef(plant));
  EXPECT_EQ(ape->status, Status::chewed);
  EXPECT_TRUE(trapped->ActiveSelf());
  world.RunSeconds(0.3);
  // The plant is at x 6, so the Ape is held half a unit to its left, facing it.
  EXPECT_NEAR(BodyAt().x, 5.5f, 1e-4f) << "pulled to the plant";
  EXPECT_EQ(body->GetTransform().LocalScale().x, 1);
  // 1.6 s after the catch, just past the end of the hold.
  world.RunSeconds(1.3);
  EXPECT_EQ(State(), "escape");
  EXPECT_FALSE(trapped->ActiveSelf());
  EXPECT_EQ(fktest::Heard(), std::vector<std::string>{"plantTrapRoot:ApeEscaped"});
  world.RunSeconds(0.35);
  EXPECT_EQ(ape->status, Status::running);

  // Caught again and eaten within the hold.
  ape->TrappedByPlant(plant);
  world.RunSeconds(0.5);
  apeObject->SendMessage(eng::Name("GettingEatenByPlant"));
  EXPECT_EQ(ape->status, Status::eaten);
  EXPECT_EQ(fktest::Heard().back(), "plantTrapRoot:EatApe");
  // This also passes the 1.5 s mark of the second catch, where an escape would start if the eating
  // had not cancelled it.
  world.RunSeconds(1.2);  // the eaten animation ends with EatenByPlant
  EXPECT_NE(State(), "escape");
  EXPECT_EQ(body->GetTransform().LocalScale(), eng::Vector3(0, 0, 0));
  EXPECT_EQ(reports.lm->enemiesDefeated, 1);
  world.RunSeconds(1.1);
  EXPECT_FALSE(body->ActiveSelf());
}

// The vine covers x 3 to 7. Its probe records each TakeDamage message, so one second inside must
// bring exactly four.
TEST_F(ApeFixture, ThornsSlowItToATiptoeAndTakeDamageEveryQuarterSecond) {
  eng::SceneObject* vine = world.Make("vine", segment, {5, 1, 0});
  vine->SetTag("LavaFlow");
  world.Box(vine, {4, 2});
  vine->AddComponent<fktest::TargetProbe>();
  Start();
  world.engine.Destroy(body->FindChild("detector"));
  ape->status = Status::running;
  ape->direction = 1;
  body->GetTransform().SetPosition({4, 1, 0});
  world.RunSeconds(0.1);
  ASSERT_TRUE(ape->inThornes);
  EXPECT_TRUE(ape->tipToeing);
  EXPECT_EQ(State(), "tiptoe");
  const float x = BodyAt().x;
  world.engine.RunFrame();
  // The normal step is the runSpeed of 0.1 a frame.
  EXPECT_NEAR(BodyAt().x - x, 0.05f, 1e-4f) << "half speed";
  fktest::Heard().clear();
  world.RunSeconds(1.0);
  EXPECT_EQ(fktest::Heard(), std::vector<std::string>(4, "vine:TakeDamage"));
  body->GetTransform().SetPosition({-5, 1, 0});  // out of the thorns
  // Gives the Ape time to leave its tiptoe. What was recorded meanwhile is thrown away, so the
  // next second shows whether damage really stopped.
  world.RunSeconds(0.5);
  fktest::Heard().clear();
  world.RunSeconds(1.0);
  EXPECT_TRUE(fktest::Heard().empty());
  EXPECT_FALSE(ape->tipToeing);
  EXPECT_EQ(State(), "running");
}

}  // namespace

namespace {

// Only the sign of the given number counts, and 0 means right. The direction also becomes the
// body's x scale, so a 0 would flatten the body and a -3 would stretch it.
TEST_F(ApeFixture, SetDirectionFromLevelTextKeepsAUnitFacing) {
  struct Case {
    int given, direction;
  };
  const Case cases[] = {{1, 1}, {-1, -1}, {0, 1}, {-3, -1}, {4, 1}};
  Start();
  for (const Case& c : cases) {
    apeObject->SendMessage(eng::Name("SetDirection"), c.given);
    EXPECT_EQ(ape->direction, c.direction) << c.given;
    EXPECT_EQ(body->GetTransform().LocalScale().x, static_cast<float>(c.direction)) << c.given;
  }
}

// The tween id must cover the surf as well, or stopping the Ape's tweens would leave the body
// sliding.
TEST_F(ApeFixture, StoppingTheApesTweensStopsASurfToo) {
  Start();
  world.engine.Destroy(body->FindChild("detector"));
  // With no running speed, a change of position can come only from the surf.
  ape->runSpeed = 0;
  StandAt(2, 1);  // down and three units aside: a surf
  ape->UpdateCurrentWP(nullptr);
  ASSERT_EQ(ape->status, Status::jumping);
  world.RunSeconds(0.1);
  EXPECT_EQ(State(), "surfDown");
  const eng::Vector3 at = BodyAt();
  eng::Tween::Kill(ape->ApeTweenId());
  world.RunSeconds(0.4);
  EXPECT_EQ(BodyAt(), at);
}

// What follows the eating of a held Ape: it is eaten once, its eating runs to its end and the
// segment counts it once.
enum class AfterEating { eatenAgain, sonicHit, stunEnds };

class ApeEaten : public ApeFixture, public ::testing::WithParamInterface<AfterEating> {};

// In the three cases something that would normally change the status arrives while the Ape is
// being eaten. The eating has to win and its messages and counts must not be repeated.
TEST_P(ApeEaten, ItIsEatenAndCountedOnce) {
  fktest::SegmentReports reports(world);
  ape->lm = reports.lm;
  eng::SceneObject* plant = Plant();
  StartRunningByHand();
  if (GetParam() == AfterEating::stunEnds) {
    // The eating starts 4.5 + 0.2 = 4.7 s after the hit, so the stun's end at 5 s falls inside it.
    ape->Attacked();  // the stun ends 0.3 s into the eating
    world.RunSeconds(4.5);
  }
  ape->TrappedByPlant(plant);
  world.RunSeconds(0.2);
  apeObject->SendMessage(eng::Name("GettingEatenByPlant"));
  world.RunSeconds(0.2);
  if (GetParam() == AfterEating::eatenAgain) apeObject->SendMessage(eng::Name("GettingEatenByPlant"));
  if (GetParam() == AfterEating::sonicHit) apeObject->SendMessage(eng::Name("Attacked"));
  // Half a second into the eating the stun's end has passed too; it must neither set the Ape
  // running nor switch its colliders on again.
  world.RunSeconds(0.3);
  EXPECT_EQ(ape->status, Status::eaten);
  EXPECT_EQ(State(), "eaten");
  EXPECT_FALSE(ape->apeColliders[0]->Enabled());
  world.RunSeconds(1.5);
  EXPECT_EQ(body->GetTransform().LocalScale(), eng::Vector3(0, 0, 0));
  EXPECT_EQ(reports.lm->enemiesDefeated, 1);
  EXPECT_EQ(std::count(fktest::Heard().begin(), fktest::Heard().end(), "plantTrapRoot:EatApe"), 1);
  // Waits for the body to be switched off; the status stays eaten, so the Ape cannot return to the
  // chase.
  world.RunSeconds(1);
  EXPECT_FALSE(body->ActiveSelf());
  EXPECT_EQ(ape->status, Status::eaten);
}

// gtest allows only letters, digits and underscores in these names, and they have to differ from
// each other.
std::string EatenCaseName(const ::testing::TestParamInfo<AfterEating>& info) {
  static const char* const kNames[] = {"EatenAgain", "SonicHit", "StunEnds"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, ApeEaten,
                         ::testing::Values(AfterEating::eatenAgain, AfterEating::sonicHit, AfterEating::stunEnds),
                         EatenCaseName);

// Hiding the segment for a second (a bonus room) and showing it again: what was under way
// goes on, on its own clock.
enum class Underway { chase, stun, catching, stuck };

class ApeHidden : public ApeFixture, public ::testing::WithParamInterface<Underway> {
 protected:
  // Time goes on in the world while the segment is off, so waits that began before the hiding are
  // a second further on when it returns.
  void HideForASecond() {
    segment->SetActive(false);
    world.RunSeconds(1);
    segment->SetActive(true);
  }
};

TEST_P(ApeHidden, WhatWasUnderWayGoesOn) {
  eng::SceneObject* plant = Plant();
  StartRunningByHand();
  // Standing still, the Ape cannot reach a marker and begin a move that would disturb what the
  // case checks.
  ape->runSpeed = 0;
  switch (GetParam()) {
    case Underway::chase:
      ape->DoneResting();
      ASSERT_TRUE(RunUntil([&] { return !ape->waypoints.empty(); }));
      HideForASecond();
      EXPECT_TRUE(ape->pathCheckingActive);
      // The old path is emptied, so a filled list proves that a new request was answered after the
      // return.
      ape->waypoints.clear();
      EXPECT_TRUE(RunUntil([&] { return !ape->waypoints.empty(); }, 100)) << "the path requests go on";
      break;
    case Underway::stun:
      ape->Attacked();
      world.RunSeconds(1);
      HideForASecond();
      // 1 + 1 + 2.9 = 4.9 s after the hit, with the hidden second counted.
      world.RunSeconds(2.9);
      EXPECT_EQ(ape->status, Status::attacked);
      world.RunSeconds(0.2);
      EXPECT_EQ(ape->status, Status::running) << "5 s after the hit";
      EXPECT_FALSE(ape->attacked);
      EXPECT_TRUE(ape->apeColliders[0]->Enabled());
      break;
    case Underway::catching:
      ape->TrappedByPlant(plant);
      world.RunSeconds(0.2);
      HideForASecond();
      // 0.2 + 1 + 0.2 = 1.4 s after the catch, still inside the hold. The next 0.2 s pass its end
      // at 1.5.
      world.RunSeconds(0.2);
      EXPECT_EQ(ape->status, Status::chewed);
      EXPECT_TRUE(fktest::Heard().empty());
      world.RunSeconds(0.2);
      EXPECT_EQ(fktest::Heard(), std::vector<std::string>{"plantTrapRoot:ApeEscaped"}) << "1.5 s after the catch";
      world.RunSeconds(0.35);
      EXPECT_EQ(ape->status, Status::running);
      break;
    case Underway::stuck:
      ape->waypoints = {{{1, 1, 0}, 1}, {{9, 1, 0}, 1}};
      // Being stuck ends when the current path differs from the previous one, so the two are made
      // equal first.
      ape->previousWaypoints = ape->waypoints;
      ape->ApeIsStuck();
      world.RunSeconds(0.2);
      HideForASecond();
      world.RunSeconds(0.2);
      EXPECT_EQ(ape->status, Status::stuck) << "the path has not changed";
      ape->waypoints = {{{9, 1, 0}, 1}, {{12, 6, 0}, 1}};
      world.RunSeconds(0.2);
      EXPECT_EQ(State(), "restingGetUp");
      world.RunSeconds(0.5);
      EXPECT_EQ(ape->status, Status::running);
      break;
  }
}

std::string UnderwayCaseName(const ::testing::TestParamInfo<Underway>& info) {
  static const char* const kNames[] = {"Chase", "Stun", "Catch", "Stuck"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, ApeHidden,
                         ::testing::Values(Underway::chase, Underway::stun, Underway::catching, Underway::stuck),
                         UnderwayCaseName);

}  // namespace
