/*
 * Takes the space cat through its states: waiting, walking, teleporting between pads, shooting,
 * being zapped or stunned, defeat and refresh. The fixture wires a level segment while it is
 * switched off, so a test can add lasers, zappers or a reset position before Start switches it on
 * and runs the first frame. From then on the tests wake the cat or set its status by hand, run
 * frames until a condition holds, and read its status, its position and the animator's state.
 * Positions are those of the controller object, which carries the cat's body, visible shape, glow
 * and detector as children.
 */
#include "enemies/space_cat.h"

#include <gtest/gtest.h>

#include "enemies/laser_controller.h"
#include "enemies/path_graph_component.h"
#include "enemies/space_cat_parts.h"
#include "enemies/transporter.h"
#include "enemy_fixtures.h"
#include "platform/render/sprite_renderer.h"

namespace {

using fk::SpaceCat;
using fk::Transporter;
using Status = SpaceCat::EnemyStatus;

constexpr int kGroundLayer = 8, kPlayerLayer = 9;

// Platform A (y 0, x -5..5) with pad 0, a right end, at (3, 1); platform B (y 5, x 10..20) with
// pad 1, a left end, at (12, 6). The pads link both ways. The cat stands at (0, 1) facing right,
// waiting; the player at (15, 6) on platform B.
class SpaceCatFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    segment = world.Make("segment");
    segment->SetActive(false);
    Ground({0, -0.5f, 0}, {10, 1});
    Ground({15, 4.5f, 0}, {10, 1});
    group = world.Make("transporterGroup", segment);
    // The last argument is the edge type: 1 for the right end of a platform, -1 for a left end.
    pads = {Pad(0, {3, 1, 0}, 1), Pad(1, {12, 6, 0}, -1)};
    // Each pad names the other by id, which gives the link up from pad 0 and the one down from pad
    // 1.
    pads[0]->edgeAboveID = 1;
    pads[1]->edgeBelowID = 0;
    graph = world.Make("pathGraph", segment)->AddComponent<fk::PathGraphComponent>();
    graph->nodeGroup = group;

    controller = world.Make("spaceCat", segment, {0, 1, 0});
    controller->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
    eng::SceneObject* bodyObject = world.Make("catBody", controller);
    cat = bodyObject->AddComponent<SpaceCat>();
    bodyObject->SetTag("SpaceCat");
    cat->myCollider = world.Box(bodyObject, {1, 1.5f});
    geo = world.Make("geo", controller);
    auto* anim = geo->AddComponent<eng::Animator>();
    anim->SetController("spacecat");
    // Sits on the animator's object so that events in the animation reach the cat, which is on
    // another child. The laser is fired this way.
    geo->AddComponent<fk::SpaceCatAnimationEvents>()->catScript = cat;
    eng::SceneObject* glowObject = world.Make("glow", controller);
    glow = glowObject->AddComponent<eng::SpriteRenderer>();
    glowObject->SetActive(false);
    // The offset is local, so turning the cat by setting the controller's x scale to -1 also moves
    // the detector to its other side.
    eng::SceneObject* detector = world.Make("detector", controller, {1, 0, 0});
    world.Box(detector, {0.5f, 1});
    detector->AddComponent<fk::SpaceCatEdgeDetector>()->catScript = cat;
    cat->myAnim = anim;
    cat->myGeo = geo;
    cat->myController = controller;
    cat->transporterGlow = glow;
    cat->runSpeed = 0.05f;
    cat->myPathGraph = graph;
    for (Transporter* p : pads) cat->edgeScripts.push_back(p);
    player = world.Player({15, 6, 0});
    player->SetLayer(kPlayerLayer);
  }
  // The position is the box's centre: at y -0.5 with a height of 1 the walking surface lies at y
  // 0.
  void Ground(eng::Vector3 at, eng::Vector2 size) {
    eng::SceneObject* g = world.Make("ground", segment, at);
    g->SetTag("Platforms");
    g->SetLayer(kGroundLayer);
    world.Box(g, size, false);
  }
  Transporter* Pad(int id, eng::Vector3 at, int edgeType) {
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
  // Tests the condition before each frame and once more at the end, so at most limit frames run
  // and a condition that already holds costs none. The condition is called many times and must not
  // change anything.
  bool RunUntil(const std::function<bool()>& done, int limit = 1000) {
    for (int i = 0; i < limit && !done(); ++i) world.engine.RunFrame();
    return done();
  }
  eng::Vector3 At() const { return controller->GetTransform().Position(); }
  std::string State() const { return cat->myAnim->CurrentState(); }

  fktest::EnemyWorld world;
  eng::SceneObject* segment = nullptr;
  eng::SceneObject* group = nullptr;
  std::vector<Transporter*> pads;
  fk::PathGraphComponent* graph = nullptr;
  eng::SceneObject* controller = nullptr;
  eng::SceneObject* geo = nullptr;
  eng::SpriteRenderer* glow = nullptr;
  eng::SceneObject* player = nullptr;
  SpaceCat* cat = nullptr;
};

// The player stands on platform B, which the pads make reachable, so it is the waiting status that
// keeps the cat from moving or asking the graph for a path.
TEST_F(SpaceCatFixture, AWaitingCatStaysStillAndAsksNothing) {
  Start();
  world.RunSeconds(1);
  EXPECT_EQ(cat->status, Status::waiting);
  EXPECT_EQ(At(), eng::Vector3(0, 1, 0));
  EXPECT_EQ(graph->Graph()->PendingRequestCount(), 0);
  EXPECT_FALSE(cat->pathCheckingActive);
}

struct TeleportCase {
  const char* mode;
  // For example, a change of 0.03 a step gives 1 / 0.03 = 33.3, so 34 steps, and 0.06 gives 16.7,
  // so 17.
  int stepsEachWay;  // 1 / the glow's change per step, rounded up
};

class SpaceCatTeleports : public SpaceCatFixture, public ::testing::WithParamInterface<TeleportCase> {};

// Follows one whole teleport: woken by the trigger, a walk to pad 0, the glow growing there, the
// jump to pad 1, the glow fading, a look around, and the walk on.
TEST_P(SpaceCatTeleports, WokenItWalksToThePadAndTeleportsTowardThePlayer) {
  // Written before Start, because the cat picks up its mode-dependent values as it starts.
  fk::Write(fk::keys::kGameMode, std::string(GetParam().mode));
  eng::SceneObject* wake = world.Make("wake", segment, {-3, 1, 0});
  world.Box(wake, {1, 2});
  wake->AddComponent<fk::WakeUpCat>()->cat = cat;
  Start();
  // The player only visits the trigger, which covers x -3.5 to -2.5 and so does not touch the cat.
  // He then goes back to platform B, so that the way to him leads over the pads.
  player->GetTransform().SetPosition({-3, 1, 0});
  world.engine.RunFrame();
  EXPECT_FALSE(wake->ActiveSelf());
  player->GetTransform().SetPosition({15, 6, 0});
  EXPECT_EQ(cat->status, Status::walking);
  EXPECT_EQ(State(), "walkingSlower");
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::transporting; }));
  EXPECT_EQ(cat->currentEdgeValue, 0);
  EXPECT_EQ(cat->targetEdgeValue, 1);
  EXPECT_LT(std::abs(At().x - 3), 1.75f);
  // During the teleport the cat cannot be touched and its shape is hidden; only the glow shows
  // where it is.
  EXPECT_FALSE(cat->myCollider->Enabled());
  EXPECT_TRUE(glow->Object().ActiveSelf());
  EXPECT_FALSE(geo->ActiveSelf());
  // One step a frame: the teleport began in this frame's step, and the glow grows from the next.
  const int64_t begun = world.engine.PhysicsStepCount();
  // The position changes in one jump, when the glow has reached its full strength, so an exact
  // comparison finds the very step of arrival.
  ASSERT_TRUE(RunUntil([&] { return At() == eng::Vector3(12, 6, 0); }));
  EXPECT_EQ(world.engine.PhysicsStepCount() - begun, GetParam().stepsEachWay) << "steps out";
  const int64_t arrived = world.engine.PhysicsStepCount();
  ASSERT_TRUE(RunUntil([&] { return !glow->Object().ActiveSelf(); }));
  EXPECT_EQ(world.engine.PhysicsStepCount() - arrived, GetParam().stepsEachWay) << "steps in";
  // A limit of 1 means the look around must begin no later than one frame after the glow has gone.
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::lookAround; }, 1));
  EXPECT_TRUE(geo->ActiveSelf());
  EXPECT_EQ(State(), "lookForward");
  cat->TransportRequest();  // no new teleport while it looks
  EXPECT_EQ(cat->status, Status::lookAround);
  // The collider is not back at once on arrival; it must be on again within this time.
  world.RunSeconds(0.3);
  EXPECT_TRUE(cat->myCollider->Enabled());
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::walking; }));
  EXPECT_EQ(cat->direction, 1) << "leaves the left-end pad to the right";
}

// The mode becomes part of each test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, SpaceCatTeleports,
                         ::testing::Values(TeleportCase{"normal", 34}, TeleportCase{"hard", 17}),
                         [](const auto& p) { return std::string(p.param.mode); });

// Checks both the place of the turn and the pause after it, in which losing the ground must not
// turn the cat again.
TEST_F(SpaceCatFixture, ItTurnsWhereTheGroundEndsAtMostOnceInTwoSeconds) {
  Start();
  cat->direction = -1;
  eng::LogCapture log;
  cat->StartWalking();
  ASSERT_TRUE(RunUntil([&] { return cat->direction == 1; }, 300));
  // Platform A ends at x -5. With the controller at -5.5 and the detector 1 to its right, a ray
  // 0.5 to the left of that falls at -5.5 + 1 - 0.5 = -5.
  EXPECT_NEAR(At().x, -5.5f, 0.1f) << "the ray 0.5 behind the detector lost the ground";
  EXPECT_EQ(log.Count("Turning around now"), 1);
  EXPECT_EQ(controller->GetTransform().LocalScale().x, 1);
  world.RunSeconds(1);
  EXPECT_EQ(log.Count("Turning around now"), 1);
}

// Shows when a cut link counts. Between pads at heights 1 and 6 it stops the teleport and the cat
// walks away; between pads at the same height, with the target to the right of a right end, the
// cat teleports all the same.
TEST_F(SpaceCatFixture, ACutLinkBetweenHeightsTurnsItAwayInsteadOfTeleporting) {
  Start();
  // The link is cut in two places, in the graph and in the pad's own flag.
  graph->Graph()->DisableConnection(0, 1);
  pads[0]->DisableConnection(1);
  cat->waypoints = {{{3, 1, 0}, 1}, {{12, 6, 0}, 1}};
  cat->status = Status::idle;
  controller->GetTransform().SetPosition({2.5f, 1, 0});
  cat->onEdge = true;
  // Called directly with pad 0's collider, as if the cat had just come to the pad, so neither the
  // walk nor a path search takes part.
  cat->UpdateCurrentWP(pads[0]->myCollider.Get());
  EXPECT_EQ(cat->status, Status::walking);
  EXPECT_EQ(cat->direction, -1);
  EXPECT_EQ(controller->GetTransform().LocalScale().x, -1);

  // Same height, right of a right end: the flag is not read.
  pads[1]->GetTransform().SetPosition({9, 1, 0});
  cat->waypoints = {{{3, 1, 0}, 1}, {{9, 1, 0}, 1}};
  // The first half left the cat walking, so it is put back to idle before the second call.
  cat->status = Status::idle;
  cat->UpdateCurrentWP(pads[0]->myCollider.Get());
  EXPECT_EQ(cat->status, Status::transporting);
}

// For each case two chains of graph nodes are grown from pad 0, with a switcher at the end of
// each, and the cat must pick the one with the shorter path.
TEST_F(SpaceCatFixture, WithNoWayToThePlayerItHeadsForTheSwitcherWithTheFewestWaypoints) {
  struct Case {
    int nearHops, farHops;  // extra graph nodes between pad 0 and each switcher
    int chosen;
  };
  // Pad 0 counts as a waypoint too. Two hops each give 3 against 3, and the first switcher wins
  // the tie; 3 and 1 hops give 4 against 2, so the second wins; 99 and 120 give 100 and 121, both
  // too many, so the result is -1.
  const Case cases[] = {{2, 2, 0}, {3, 1, 1}, {99, 120, -1}};  // 100 waypoints: never
  player->GetTransform().SetPosition({40, 40, 0});
  Start();
  eng::PathGraph& g = *graph->Graph();
  g.AddNode(99, {40, 40, 0});  // the player's node: unreachable
  cat->status = Status::idle;
  // Ids go on rising through the cases, because the nodes of earlier cases stay in the graph. The
  // pads use 0 and 1, the player's node 99.
  int next = 100;
  for (const Case& c : cases) {
    std::vector<eng::ObjectRef> switchers;
    for (int hops : {c.nearHops, c.farHops}) {
      int from = 0;
      eng::Vector3 at{3, 1, 0};
      for (int i = 0; i < hops; ++i) {
        at = at + eng::Vector3(0, -0.5f, 0);
        // The first chain stands 100 to the right and the second 150, so the two are clear of each
        // other and of the platforms.
        g.AddNode(next, at + eng::Vector3(static_cast<float>(switchers.size()) * 50 + 100, 0, 0));
        g.AddConnection(from, next, false, 1);
        from = next++;
      }
      eng::SceneObject* s = world.Make("switchGroup", nullptr, g.FindNode(from)->position);
      switchers.push_back(s);
    }
    cat->switchers = switchers;
    cat->StopResting();
    // The target is compared only where a switcher is expected; with -1 there is none to head for.
    ASSERT_TRUE(RunUntil([&] { return !cat->findingClosestSwitcher && cat->closestSwitcher == c.chosen &&
                                      (c.chosen < 0 || cat->currentTarget == SpaceCat::Targets::switcher); },
                         600))
        << c.nearHops << " " << c.farHops << ": chose " << cat->closestSwitcher;
    // Puts the cat back for the next case. Stopping its routines cuts the path check short, so its
    // flag is cleared by hand to let StopResting start a new one.
    cat->status = Status::idle;
    cat->StopAllRoutines();
    cat->pathCheckingActive = false;
    world.engine.RunFrames(3);
  }
}

// The first catch must give one defeated enemy, 250 points and one step of mission progress. A
// later catch zaps the cat again but leaves all three as they are.
TEST_F(SpaceCatFixture, ElectricityScoresOnlyTheFirstCatchAndPullsItToTheZapper) {
  fktest::SegmentReports reports(world);
  reports.TaskOf(fk::MissionTaskType::CatchSpaceCatsWithElectricity);
  // The cat reports its catch to this object, so it is set before the segment starts.
  cat->lm = reports.lm;
  cat->scoreValue = 250;
  eng::SceneObject* zapper = world.Make("beam", segment, {-2, 1, 0});
  zapper->SetTag("Lava");
  world.Box(zapper, {0.5f, 3});
  Start();
  cat->direction = -1;
  cat->StartWalking();
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::zapped; }));
  EXPECT_EQ(reports.lm->enemiesDefeated, 1);
  EXPECT_EQ(reports.gc->score, 250);
  EXPECT_EQ(reports.Progress(), 1);
  // The two waits add up to 1.46 and 1.52 s after the catch, one on each side of the 1.5 s limit.
  world.RunSeconds(1.46);
  EXPECT_EQ(cat->status, Status::zapped) << "the zap lasts 1.5 s";
  world.RunSeconds(0.06);
  EXPECT_NE(cat->status, Status::zapped);
  // Caught again: no second score.
  cat->status = Status::idle;
  // Switching the zapper off for a frame ends the old contact, so that switching it on again makes
  // a new catch.
  zapper->SetActive(false);
  world.engine.RunFrame();
  zapper->SetActive(true);
  controller->GetTransform().SetPosition({-2, 1, 0});
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::zapped; }, 20));
  EXPECT_EQ(reports.lm->enemiesDefeated, 1);
  EXPECT_EQ(reports.gc->score, 250);
  EXPECT_EQ(reports.Progress(), 1);
}

// The cat keeps nine tenths of its distance in each step: from 10 to 9, then 8.1, then 7.29. The
// first value also shows that the pull starts in the step of the catch and not one later.
TEST_F(SpaceCatFixture, TheZapperPullsItATenthOfTheGapInTheStepOfTheCatchAndEachStepAfter) {
  eng::SceneObject* zapper = world.Make("beam", segment, {-2, 1, 0});
  zapper->SetTag("Lava");
  // Centred at -2, the box covers x -12 to 8, so it reaches the middle of the cat placed at 8.
  world.Box(zapper, {20, 3});  // reaches the cat 10 to its right
  zapper->SetActive(false);
  Start();
  controller->GetTransform().SetPosition({8, 1, 0});
  world.engine.RunFrame();
  zapper->SetActive(true);
  std::vector<float> gaps;
  for (int step = 0; step < 3; ++step) {
    world.engine.RunFrame();  // one step a frame
    gaps.push_back(At().x - (-2.0f));
  }
  EXPECT_EQ(cat->status, Status::zapped);
  ASSERT_EQ(gaps.size(), 3u);
  EXPECT_FLOAT_EQ(gaps[0], 9);
  EXPECT_FLOAT_EQ(gaps[1], 8.1f);
  EXPECT_FLOAT_EQ(gaps[2], 7.29f);
}

// A new hit restarts the five seconds and does not add to them. The second comes at 3 s, so the
// stun ends at 8: the cat is still stunned at 7.9 and walks at 8.1. The end of the first stun, at
// 5 s, must not free it.
TEST_F(SpaceCatFixture, ASecondSonicHitExtendsTheStunAndTheMissionCountsOnce) {
  fktest::SegmentReports reports(world);
  reports.TaskOf(fk::MissionTaskType::SonicAttackSpaceCats);
  cat->lm = reports.lm;
  Start();
  cat->StopResting();
  world.engine.RunFrame();
  cat->Attacked();
  EXPECT_EQ(cat->status, Status::attacked);
  EXPECT_FALSE(cat->myCollider->Enabled());
  const eng::Vector3 at = At();
  world.RunSeconds(3);
  EXPECT_EQ(At(), at) << "stands while stunned";
  cat->Attacked();
  world.RunSeconds(4.9);
  EXPECT_EQ(cat->status, Status::attacked);
  world.RunSeconds(0.2);
  EXPECT_EQ(cat->status, Status::walking);
  EXPECT_TRUE(cat->myCollider->Enabled());
  EXPECT_EQ(reports.Progress(), 1);
  cat->Attacked();
  EXPECT_EQ(reports.Progress(), 1) << "once per cat";
}

// Switching the segment off cuts the stun short, so its end must not depend on having run without
// a break. It is due by the clock, and hidden time counts: 1 + 1 + 2.9 = 4.9 s is still stunned,
// 5.1 s is not.
TEST_F(SpaceCatFixture, AStunCutOffByAHiddenSegmentEndsWhenDueOrWithTheRefresh) {
  eng::SceneObject* laserObject = world.Make("laser", segment);
  laserObject->SetActive(false);
  cat->laser = laserObject;
  cat->resetPosition = world.Make("reset", segment, {-4, 1, 0});
  Start();
  cat->StopResting();
  world.engine.RunFrame();

  // Hidden for a bonus room and shown again: the stun still ends 5 s after the hit.
  cat->Attacked();
  world.RunSeconds(1);
  segment->SetActive(false);
  world.RunSeconds(1);
  segment->SetActive(true);
  world.RunSeconds(2.9);
  EXPECT_EQ(cat->status, Status::attacked);
  world.RunSeconds(0.2);
  EXPECT_FALSE(cat->attacked);
  EXPECT_EQ(cat->status, Status::walking);

  // Refreshed after the bonus room: the refresh ends the stun, and the cat fires again.
  cat->Attacked();
  segment->SetActive(false);
  world.RunSeconds(1);
  segment->SetActive(true);
  segment->BroadcastMessage(eng::Name("RefreshRequest"));
  EXPECT_FALSE(cat->attacked);
  // A refreshed cat first rests for about half a second, so after 0.6 s it is walking again.
  world.RunSeconds(0.6);
  EXPECT_EQ(cat->status, Status::walking);
  EXPECT_TRUE(cat->myCollider->Enabled());
  // A direct call shows that nothing left over from the stun still holds back the laser.
  cat->FireLaser();
  EXPECT_TRUE(laserObject->ActiveSelf());
  for (int step = 0; step < 250; ++step) {  // the old stun does not come back
    world.engine.RunFrame();
    ASSERT_NE(cat->status, Status::attacked) << step;
  }
}

// The shot runs from the trigger around the cat to the animation, whose event switches the laser
// on, then to the beam's contact with the player.
TEST_F(SpaceCatFixture, APlayerInLineIsShotAndTheBeamHitsHimOnce) {
  eng::SceneObject* laserObject = world.Make("laser", segment);
  laserObject->SetActive(false);
  auto* beamController = laserObject->AddComponent<fk::LaserController>();
  eng::SceneObject* beam = world.Make("beam", laserObject);
  beamController->laser = beam;
  beamController->laserBase = world.Make("base", beam);
  beamController->laserTip = world.Make("tip", beam);
  // Centred 4 ahead and 8 wide, the shot reaches from the beam's origin to 8 units in front of it.
  eng::SceneObject* shot = world.Make("shot", beam, {4, 0, 0});
  world.Body(shot, {8, 0.5f}, true);
  shot->AddComponent<fk::LaserShot>()->myController = laserObject;
  cat->laser = laserObject;
  cat->gunPosition = world.Make("gun", controller, {0.5f, 0, 0});
  eng::SceneObject* range = world.Make("range", controller, {3, 0, 0});
  // Around the cat at x 0 this covers -1 to 7, so the player at 4 is in range, and at 15 he is
  // not.
  world.Box(range, {8, 3});
  range->AddComponent<fk::ShootingTrigger>()->catScript = cat;
  fk::Write(fk::keys::kGameMode, std::string("normal"));
  Start();
  EXPECT_EQ(cat->reloadDuration, 2) << "normal mode reloads in 2 s";
  cat->status = Status::idle;
  player->GetTransform().SetPosition({4, 1, 0});
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::shooting; }, 10));
  EXPECT_EQ(State(), "shootingLow");
  ASSERT_TRUE(RunUntil([&] { return laserObject->ActiveSelf(); }, 30)) << "FireLaser from the animation";
  ASSERT_TRUE(RunUntil([&] { return !fktest::Heard().empty(); }, 10));
  EXPECT_EQ(fktest::Heard(), std::vector<std::string>{"Player:HitByLaser"});
  // The laser goes off with the hit, so the beam cannot strike the player a second time.
  EXPECT_FALSE(laserObject->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return cat->status != Status::shooting; }, 60));
  // The reload time is kept as a moment on the game clock, the shot plus 2 s, so taking the 2 away
  // gives the time of the first shot.
  const double firstShot = cat->timeUntilReloaded - 2;
  cat->status = Status::idle;
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::shooting; }, 200));
  // The cat does not shoot at the very moment it has reloaded, so the gap may be up to 0.26 s off.
  EXPECT_NEAR(world.Now() - firstShot, 2.0, 0.26);
}

// A defeat in mid-teleport is kept until the cat has arrived. Taken at once, it would leave the
// cat on the wrong pad with its shape hidden and its collider off.
TEST_F(SpaceCatFixture, DefeatDuringATeleportWaitsForItsEnd) {
  Start();
  cat->StopResting();
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::transporting; }));
  segment->BroadcastMessage(eng::Name("EnemyDefeated"));
  EXPECT_EQ(cat->status, Status::transporting);
  ASSERT_TRUE(RunUntil([&] { return cat->status == Status::defeated; }));
  EXPECT_EQ(At(), eng::Vector3(12, 6, 0)) << "the teleport finished";
  EXPECT_EQ(State(), "idle");
  const eng::Vector3 at = At();
  world.RunSeconds(2);
  EXPECT_EQ(At(), at);
  EXPECT_EQ(cat->status, Status::defeated);
}

// A refresh has no effect on a cat that still waits. A defeated one goes back to its reset
// position and rests there with its collider off, still at 0.4 s but no longer at 0.6 s, and then
// walks and looks for paths again.
TEST_F(SpaceCatFixture, ARefreshedCatStartsAgainFromItsResetPosition) {
  cat->resetPosition = world.Make("reset", segment, {-4, 1, 0});
  Start();
  cat->RefreshRequest();
  EXPECT_EQ(cat->status, Status::waiting) << "a waiting cat is not refreshed";
  cat->StopResting();
  cat->EnemyDefeated();
  ASSERT_EQ(cat->status, Status::defeated);
  eng::LogCapture log;
  segment->BroadcastMessage(eng::Name("RefreshRequest"));
  EXPECT_TRUE(log.Contains("*** REFRESHING THE CAT NOW"));
  EXPECT_EQ(cat->status, Status::resting);
  EXPECT_EQ(At(), eng::Vector3(-4, 1, 0));
  EXPECT_FALSE(cat->myCollider->Enabled());
  world.RunSeconds(0.4);
  EXPECT_EQ(cat->status, Status::resting);
  world.RunSeconds(0.2);
  EXPECT_EQ(cat->status, Status::walking);
  EXPECT_TRUE(cat->pathCheckingActive);
}

}  // namespace
