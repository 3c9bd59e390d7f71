// Electricity barriers: beam length by the right electrode, switching with its sparks, link
// gating in the segment's path graph, self-toggle and auto-toggle timers, boss flicker, and the
// editor's start-state operations.

#include <gtest/gtest.h>

#include <memory>

#include "level_objects/electricity.h"
#include "level_objects/electricity_controller.h"
#include "level_scene.h"
#include "platform/pathgraph/path_graph.h"
#include "play/level_manager.h"

namespace {

using fk::ElectricityController;
using fktest::LevelScene;

// Holds the path graph, the level manager that was given it, and a builder for barriers. Tests set
// a barrier's fields while it is inactive, activate it, run the scene, and then read the switch,
// the beam, the sparks and the graph links.
class Barriers : public ::testing::Test {
 protected:
  Barriers() {
    graph = std::make_shared<eng::PathGraph>();
    for (int id = 1; id <= 6; ++id) graph->AddNode(id, {static_cast<float>(id), 0, 0});
    // Each pair of nodes gets two connections, one for each direction, so a test can tell a
    // one-way cut from a cut both ways.
    for (auto [a, b] : {std::pair{3, 4}, {4, 3}, {5, 6}, {6, 5}, {1, 2}, {2, 1}}) graph->AddConnection(a, b, false, 1);
    eng::SceneObject* segment = scene.Create("section001_CC");
    // The segment is made inactive before the manager is added, and no test activates it. Barriers
    // reach the manager only through their levelManager pointer.
    segment->SetActive(false);
    lm = segment->AddComponent<fk::LevelManager>();
    lm->SetPathGraph(graph);
  }

  // A barrier under the segment, inactive so that tests set its values first.
  ElectricityController* MakeBarrier(bool beamOn, bool withManager = true) {
    // The root is created without a parent, so it can be activated although the manager's object
    // stays inactive.
    eng::SceneObject* root = scene.Create("electricityBarrier");
    root->SetActive(false);
    auto* barrier = root->AddComponent<ElectricityController>();
    eng::SceneObject* beam = scene.Create("beam", root);
    // The beam's own flag is set before the barrier wakes, because a bonus room barrier takes its
    // starting state from it.
    beam->SetActive(beamOn);
    barrier->electricityScaler = beam;
    for (int i = 0; i < ElectricityController::kSegments; ++i) {
      eng::SceneObject* segment = scene.Create("segment" + std::to_string(i), beam);
      auto* e = segment->AddComponent<fk::Electricity>();
      auto* anim = segment->AddComponent<eng::Animator>();
      anim->SetController("electricity");
      e->myAnim = anim;
      // The start positions are spread by 0.2 from one segment to the next: 0, 0.2, 0.4 and so on.
      e->animStartPosition = 0.2f * static_cast<float>(i);
      barrier->electricity.push_back(segment);
    }
    barrier->rightElectrode = scene.Create("rightElectrode", root);
    // x 41 is the widest setting in the length test, with five segments shown.
    barrier->rightElectrode->GetTransform().SetLocalPosition({41, 0, 0});
    // The sixth character of the name, '1' or '2', decides which spark field receives the
    // animator. Both sparks start hidden, so seeing them later means the barrier switched them on.
    for (const char* name : {"spark1", "spark2"}) {
      eng::SceneObject* s = scene.Create(name, root);
      s->SetActive(false);
      auto* anim = s->AddComponent<eng::Animator>();
      anim->SetController("electricitySpark");
      (name[5] == '1' ? barrier->spark1 : barrier->spark2) = anim;
    }
    for (const char* name : {"electricityEmitterLeft", "electricityEmitterRight"}) {
      barrier->emitters.push_back(scene.Create(name, root)->AddComponent<eng::SpriteRenderer>());
    }
    // The boss and editor tests leave the manager unset.
    if (withManager) barrier->levelManager = lm;
    return barrier;
  }
  // Looks at the connection from a to b only; the way back is a separate connection. The pair must
  // be one linked in the constructor, since the result is dereferenced directly.
  bool Cut(int a, int b) const { return graph->FindConnection(a, b)->disabled; }
  bool BeamShown(const ElectricityController& b) const { return b.electricityScaler->ActiveSelf(); }
  bool SparksShown(const ElectricityController& b) const {
    // Both sparks must be active, so one alone counts as not shown.
    return b.spark1->Object().ActiveSelf() && b.spark2->Object().ActiveSelf();
  }

  LevelScene scene;
  // Kept beside the manager's copy of the pointer so that tests can read the disabled flags
  // straight from the graph.
  std::shared_ptr<eng::PathGraph> graph;
  fk::LevelManager* lm = nullptr;
};

// Moves the right electrode through a table of positions, then to a position outside the table,
// then to the ends of its range.
TEST_F(Barriers, LengthSetsTheSegmentsShownAndTheBeamWidth) {
  struct Case {
    int electrode;
    int shown;
    float scale;
  };
  // Each row gives the electrode's x, the segments shown and the beam's x scale. The length is x -
  // 1, so x 5 means length 4. The scale drops whenever a segment is added, as the same width is
  // shared by more pieces: 0.42 at x 7 with one, 0.295 at x 9 with two.
  const Case cases[] = {{5, 1, 0.25f}, {7, 1, 0.42f}, {9, 2, 0.295f}, {19, 3, 0.474f}, {23, 4, 0.438f},
                        {31, 4, 0.607f}, {33, 5, 0.518f}, {41, 5, 0.651f}};
  ElectricityController* barrier = MakeBarrier(true);
  barrier->Object().SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.electrode);
    barrier->SetRightElectrode(c.electrode);
    int shown = 0;
    for (size_t i = 0; i < barrier->electricity.size(); ++i) {
      const bool active = barrier->electricity[i]->ActiveSelf();
      shown += active;
      EXPECT_EQ(active, static_cast<int>(i) < c.shown);  // from the left
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(barrier->electricityScaler->GetTransform().LocalScale(), eng::Vector3(c.scale, 1, 1));
  }
  // x 20 gives length 19, not in the table: all five, width kept.
  barrier->SetRightElectrode(20);
  for (const auto& s : barrier->electricity) EXPECT_TRUE(s->ActiveSelf());
  // 0.651 is left over from the last row of the table, x 41.
  EXPECT_EQ(barrier->electricityScaler->GetTransform().LocalScale().x, 0.651f);

  barrier->SetRightElectrode(5);
  // x 5 is the lower end, so shrinking there changes nothing.
  barrier->ShrinkElectricity();
  EXPECT_EQ(barrier->rightElectrode->GetTransform().LocalPosition().x, 5);
  for (int i = 0; i < 20; ++i) barrier->GrowElectricity();
  EXPECT_EQ(barrier->rightElectrode->GetTransform().LocalPosition().x, 41);
  EXPECT_EQ(barrier->electricityScaler->GetTransform().LocalScale().x, 0.651f);
}

TEST_F(Barriers, StartingOnCutsItsLinksHalfASecondAfterTheSegmentStarts) {
  ElectricityController* barrier = MakeBarrier(true);
  // An entry is node A, node B and a kind: 0 cuts A to B only, 2 cuts both ways. Fractions are
  // dropped, not rounded, so 5.7 and 6.2 mean nodes 5 and 6; rounding would make both 6, which is
  // no link.
  barrier->electTranspMatches = {{3, 4, 0}, {5.7f, 6.2f, 2}, {1, 1, 2}};
  barrier->Object().SetActive(true);
  EXPECT_TRUE(barrier->electricityIsOn);
  // 0.4 s and then 0.6 s lie on either side of the half second after which the first cut is made.
  scene.RunSeconds(0.4f);
  EXPECT_FALSE(Cut(3, 4));
  scene.RunSeconds(0.2f);
  EXPECT_TRUE(Cut(3, 4));
  EXPECT_FALSE(Cut(4, 3));  // one way for kind 0
  EXPECT_TRUE(Cut(5, 6));
  EXPECT_TRUE(Cut(6, 5));
  EXPECT_FALSE(Cut(1, 2));  // A = B is no link

  barrier->ToggleElectricity();  // off: at once, links back
  EXPECT_FALSE(BeamShown(*barrier));
  EXPECT_FALSE(Cut(3, 4));
  EXPECT_FALSE(Cut(6, 5));

  barrier->ToggleElectricity();  // on: links cut at once, the beam after the sparks
  EXPECT_TRUE(Cut(3, 4));
  EXPECT_TRUE(SparksShown(*barrier));
  EXPECT_FALSE(BeamShown(*barrier));
  // The sparks run for half a second before the beam replaces them; 0.52 s is one step past that.
  scene.RunSeconds(0.52f);
  EXPECT_TRUE(BeamShown(*barrier));
  EXPECT_FALSE(SparksShown(*barrier));

  // Off again within the half second: the beam stays hidden, the sparks stay until the next switch-on.
  barrier->ToggleElectricity();
  barrier->ToggleElectricity();
  scene.RunSeconds(0.2f);
  // This comes 0.2 s into the spark time. By the check, 0.7 s after the switch-on, the beam would
  // be showing if the pending switch-on had not been dropped.
  barrier->ToggleElectricity();
  scene.RunSeconds(0.5f);
  EXPECT_FALSE(BeamShown(*barrier));
  EXPECT_TRUE(SparksShown(*barrier));
}

TEST_F(Barriers, NegativeFirstLinkSkipsOnlyTheInitialGating) {
  ElectricityController* barrier = MakeBarrier(true);
  // The negative first entry holds back the cut at the start for the whole list, including the
  // valid 3 to 4 entry after it.
  barrier->electTranspMatches = {{-1, -1, 0}, {3, 4, 2}};
  barrier->Object().SetActive(true);
  scene.RunSeconds(1);
  EXPECT_FALSE(Cut(3, 4));
  // The barrier began on, so the first call switches it off and the second on again, and that
  // second one cuts the links.
  barrier->ToggleElectricity();
  barrier->ToggleElectricity();
  EXPECT_TRUE(Cut(3, 4));
  EXPECT_TRUE(Cut(4, 3));
}

// Covers both starting states. The two passes share one scene and graph, so the first barrier is
// still there during the second pass.
TEST_F(Barriers, BonusRoomBarrierStartsAsItsBeamShowsAndNeverGates) {
  for (bool beamOn : {true, false}) {
    SCOPED_TRACE(beamOn);
    ElectricityController* barrier = MakeBarrier(beamOn);
    barrier->electTranspMatches = {{3, 4, 2}};
    barrier->bonusRoom = true;
    barrier->Object().SetActive(true);
    EXPECT_EQ(barrier->electricityIsOn, beamOn);
    scene.RunSeconds(1);
    barrier->ToggleElectricity();  // the first flip switches it the other way
    EXPECT_EQ(barrier->electricityIsOn, !beamOn);
    // 0.6 s outlasts the sparks, so the beam has caught up with the switch in either direction.
    scene.RunSeconds(0.6f);
    EXPECT_EQ(BeamShown(*barrier), !beamOn);
    EXPECT_FALSE(Cut(3, 4));
    EXPECT_FALSE(Cut(4, 3));
  }
}

TEST_F(Barriers, AutoToggleTimerAlternatesWithoutTouchingThePathGraph) {
  ElectricityController* barrier = MakeBarrier(true);
  // For the auto toggle the first entry is a timetable in milliseconds: delay, time on, time off.
  // The second is a real link, there to show that the timer leaves it alone.
  barrier->electTranspMatches = {{1500, 2000, 1000}, {3, 4, 2}};
  barrier->Object().SetActive(true);
  barrier->SetUpAutoToggle();
  barrier->SetUpAutoToggle();  // asked again: still one timetable
  EXPECT_TRUE(barrier->autoTrigger);
  // Sample the switch state every 0.1 s for 8 s.
  std::vector<std::pair<float, bool>> changes;
  bool on = barrier->electricityIsOn;
  const float start = scene.Now();
  while (scene.Now() - start < 8) {
    // Five steps are 0.1 s, so a change may be noticed up to 0.1 s late; the 0.11 tolerance below
    // allows for that.
    scene.RunSteps(5);
    if (barrier->electricityIsOn != on) {
      on = barrier->electricityIsOn;
      changes.emplace_back(scene.Now() - start, on);
    }
  }
  // Must stop the test on failure, because the checks below index four changes.
  ASSERT_GE(changes.size(), 4u);
  EXPECT_NEAR(changes[0].first, 3.5f, 0.11f);  // 1.5 s delay, then 2 s on
  EXPECT_FALSE(changes[0].second);
  EXPECT_NEAR(changes[1].first, 4.5f, 0.11f);  // 1 s off
  EXPECT_NEAR(changes[2].first, 6.5f, 0.11f);
  EXPECT_NEAR(changes[3].first, 7.5f, 0.11f);
  // The fourth change, at 7.5 s, switched the barrier on, so it is on at this point and the links
  // are open all the same.
  EXPECT_FALSE(Cut(3, 4));
  EXPECT_FALSE(Cut(4, 3));
}

TEST_F(Barriers, SelfTogglePeriodSwitchesTheBarrierInTurn) {
  ElectricityController* barrier = MakeBarrier(false);
  // The period is in seconds. The samples at 0.9, 1.1 and 2.1 s see the barrier off, on and off
  // again, and unlike the auto toggle each switch also moves the links.
  barrier->selfToggle = 1;
  barrier->electTranspMatches = {{3, 4, 0}};
  barrier->Object().SetActive(true);
  scene.RunSeconds(0.9f);
  EXPECT_FALSE(barrier->electricityIsOn);
  scene.RunSeconds(0.2f);
  EXPECT_TRUE(barrier->electricityIsOn);
  EXPECT_TRUE(Cut(3, 4));
  scene.RunSeconds(1);
  EXPECT_FALSE(barrier->electricityIsOn);
  EXPECT_FALSE(Cut(3, 4));
}

TEST_F(Barriers, BossBarrierFlickersItsEmittersWhileOnAndGreysThemWhenOff) {
  // Scripted random values make the flicker exact: the first step shows 0.5 as the glow's x scale
  // and 0.8 as the emitters' red.
  scene.world.random->Floats({0.5f, 0.8f, 0.5f, 0.9f});
  ElectricityController* barrier = MakeBarrier(true, false);  // the editor scene: boss from the timer
  eng::SceneObject* glow = scene.Create("glow", &barrier->Object());
  // Different values on each axis show that the flicker changes x and leaves y at 2 and z at 3.
  glow->GetTransform().SetLocalScale({1, 2, 3});
  barrier->glow = glow;
  barrier->electTranspMatches = {{100, 100, 100}};
  barrier->Object().SetActive(true);
  EXPECT_TRUE(barrier->bossLevel);
  EXPECT_EQ(barrier->glowScale, eng::Vector3(1, 2, 3));
  ASSERT_EQ(barrier->emitters.size(), 2u);
  scene.RunSteps(1);
  EXPECT_EQ(glow->GetTransform().LocalScale(), eng::Vector3(0.5f, 2, 3));
  EXPECT_FLOAT_EQ(barrier->emitters[1]->GetColor().r, 0.8f);
  barrier->SetUpAutoToggle();
  scene.RunSeconds(0.25f);  // on for 0.1 s after 0.1 s: now off, greyed
  EXPECT_FALSE(barrier->electricityIsOn);
  EXPECT_FLOAT_EQ(barrier->emitters[0]->GetColor().r, 0.45f);
  EXPECT_FLOAT_EQ(barrier->emitters[0]->GetColor().a, 1);
}

TEST_F(Barriers, EditorStartStateShowsAndHidesTheBeam) {
  ElectricityController* barrier = MakeBarrier(true, false);
  barrier->Object().SetActive(true);
  // Capturing begins after the activation, so the count covers only the calls made from here on.
  eng::LogCapture log;
  barrier->UpdateElectricityStartState();
  EXPECT_EQ(log.Count("update at "), 1);
  EXPECT_FALSE(barrier->startOn);
  EXPECT_FALSE(BeamShown(*barrier));
  // Turning the start state back on goes through the sparks first, as a normal switch-on does.
  barrier->UpdateElectricityStartState();
  EXPECT_TRUE(SparksShown(*barrier));
  EXPECT_FALSE(BeamShown(*barrier));
  scene.RunSeconds(0.52f);
  EXPECT_TRUE(barrier->startOn);
  EXPECT_TRUE(BeamShown(*barrier));
  barrier->SetElectricityState("False");
  EXPECT_FALSE(barrier->startOn);
  EXPECT_FALSE(BeamShown(*barrier));
  EXPECT_TRUE(barrier->electricityIsOn);  // the start state is not the switch
  // Setting the state by its text shows the beam at once, with no spark time to wait for.
  barrier->SetElectricityState("True");
  EXPECT_TRUE(BeamShown(*barrier));
}

}  // namespace
