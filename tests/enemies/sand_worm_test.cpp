/*
 * Drives a sand worm through patrolling, turning, biting, diving and dying, and checks the tunnel
 * ends that decide where it can dive. The worm changes state on triggers and messages and leaves
 * timed states after set durations, so tests run frames and look just before and just after each
 * limit. Tunnel ends refer to each other by id and by object, and an end without a partner is its
 * own mate. The second half covers the editor side, where pairing, deleting and renumbering must
 * keep both ends of a pair in agreement.
 */
#include "enemies/sand_worm.h"

#include <gtest/gtest.h>

#include "enemies/tunnel_controller.h"
#include "enemy_fixtures.h"
#include "platform/physics/circle_collider.h"

namespace {

using fk::SandWorm;
using fk::TunnelController;
using Status = SandWorm::EnemyStatus;

class SandWormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    wormObject = world.Make("sandworm", nullptr, {0, 0, 0});
    // Inactive until Start(), so the colliders, animator, sounds and durations are in place before
    // the worm first runs.
    wormObject->SetActive(false);
    worm = wormObject->AddComponent<SandWorm>();
    worm->boxCollider = world.Body(wormObject, {1, 1}, false);
    worm->circleCollider = wormObject->AddComponent<eng::CircleCollider>();
    worm->circleCollider->radius = 0.4f;
    auto* anim = wormObject->AddComponent<eng::Animator>();
    anim->SetController("sandworm");
    worm->myAnim = anim;
    worm->walkSpeed = 0.1f;
    worm->turnSpeed = 0.5f;
    worm->tunnelDuration = 0.4f;
    worm->attackingDuration = 0.6f;
    worm->attackAudio = world.Make("bite", wormObject)->AddComponent<eng::AudioSource>();
    auto clip = std::make_shared<eng::AudioClipData>();
    clip->name = "bite";
    // A length above zero lets the bite test see the source as playing.
    clip->length = 0.3;
    worm->attackAudio->clip = eng::AudioClip(clip);
    worm->deathAudio = world.Make("death", wormObject)->AddComponent<eng::AudioSource>();
    player = world.Player({20, 0, 0});
  }
  void Start() {
    wormObject->SetActive(true);
    world.engine.RunFrame();
  }
  eng::SceneObject* Edge(const char* name, float x) {
    eng::SceneObject* e = world.Make(name, nullptr, {x, 0, 0});
    // The tag only says that this is a turning point. The object's name tells which walking
    // direction it stops, so tests can place a "rightEdge" anywhere.
    e->SetTag("TurnAround");
    world.Box(e, {0.5f, 2});
    return e;
  }
  TunnelController* Tunnel(int id, eng::Vector3 at) {
    eng::SceneObject* t = world.Make("tunnel" + std::to_string(id), nullptr, at);
    t->SetTag("Tunnel");
    auto* end = t->AddComponent<TunnelController>();
    // Starts out unpaired, which means being its own mate in both id and object. Pair() must set
    // all four fields to join two ends.
    end->id = end->mateID = id;
    end->tunnelMate = t;
    end->myCollider = world.Box(t, {0.5f, 2});
    return end;
  }
  static void Pair(TunnelController* a, TunnelController* b) {
    a->tunnelMate = &b->Object();
    a->mateID = b->id;
    b->tunnelMate = &a->Object();
    b->mateID = a->id;
  }
  float X() const { return wormObject->GetTransform().Position().x; }
  // Returns true at once if the worm is already in that state, and false when the frame limit runs
  // out, so a worm that never gets there fails the test instead of hanging it.
  bool RunUntil(Status s, int limit = 400) {
    for (int i = 0; i < limit && worm->status != s; ++i) world.engine.RunFrame();
    return worm->status == s;
  }

  fktest::EnemyWorld world;
  eng::SceneObject* wormObject = nullptr;
  eng::SceneObject* player = nullptr;
  SandWorm* worm = nullptr;
};

TEST_F(SandWormFixture, TurnsOnlyAtTheEdgeItWalksTowardAndCanBeSquishedOnlyThen) {
  Edge("rightEdge", 3);
  Edge("rightEdge", -2);  // behind it while it walks right, ahead once it walks left
  Start();
  EXPECT_EQ(wormObject->GetTransform().LocalScale().x, 1);
  ASSERT_TRUE(RunUntil(Status::turning));
  EXPECT_GT(X(), 2.0f);
  // The name is what marks the worm as squishable, so it must change for the turn and change back
  // when patrolling resumes. DyingWorm uses the same name to skip the turn.
  EXPECT_EQ(wormObject->GetName(), "sandwormIdle");
  // The walking direction is already reversed while the worm still stands; it moves that way only
  // after the turn.
  EXPECT_EQ(worm->direction, -1);
  EXPECT_FALSE(worm->boxCollider->Enabled());
  EXPECT_EQ(worm->myAnim->CurrentState(), "turningEnter");
  const float turnedAt = X();
  // Shorter than the turnSpeed of 0.5, so the worm is still turning at this point.
  world.RunSeconds(0.4);
  EXPECT_EQ(X(), turnedAt) << "stands while turning";
  ASSERT_TRUE(RunUntil(Status::patrolling));
  EXPECT_EQ(wormObject->GetName(), "sandworm");
  EXPECT_TRUE(worm->boxCollider->Enabled());
  EXPECT_EQ(wormObject->GetTransform().LocalScale().x, -1);
  EXPECT_EQ(worm->myAnim->CurrentState(), "turningFlip");
  world.RunSeconds(1.0);
  EXPECT_LT(X(), turnedAt - 0.8f);
  // Walking left into the second "rightEdge": no turn.
  world.RunSeconds(6.0);
  // The edge stands at -2, so a patrolling worm left of -2.5 has gone through it without reacting.
  EXPECT_EQ(worm->status, Status::patrolling);
  EXPECT_LT(X(), -2.5f);
}

TEST_F(SandWormFixture, DivesThroughTheTunnelWhenItsMateIsNearerThePlayer) {
  TunnelController* left = Tunnel(0, {1, 0, 0});
  TunnelController* right = Tunnel(1, {10, 0, 0});
  Pair(left, right);
  // From the near end at 1 the player is 13 away, from the far end at 10 only 4, so diving brings
  // the worm closer.
  player->GetTransform().SetPosition({14, 0, 0});
  Start();
  ASSERT_TRUE(RunUntil(Status::enteringHole));
  EXPECT_EQ(worm->targetTunnel.Get(), &right->Object());
  EXPECT_EQ(worm->myAnim->CurrentState(), "tunnelEnter");
  const double entered = world.Now();
  ASSERT_TRUE(RunUntil(Status::exitingHole));
  // The dive lasts tunnelDuration, 0.4 s; the margin allows for time advancing in whole frames.
  EXPECT_NEAR(world.Now() - entered, 0.4, 0.021);
  EXPECT_EQ(wormObject->GetTransform().Position(), eng::Vector3(10, 0, 0));
  EXPECT_EQ(worm->direction, 1) << "faces the player";
  EXPECT_EQ(worm->myAnim->CurrentState(), "tunnelExit");
  // The worm must hold its place while it climbs out and may crawl on only once it patrols again.
  world.RunSeconds(0.2);
  EXPECT_EQ(X(), 10);
  ASSERT_TRUE(RunUntil(Status::patrolling));
  world.RunSeconds(0.5);
  EXPECT_GT(X(), 10.2f);
}

TEST_F(SandWormFixture, CrawlsPastATunnelWhoseMateIsNoNearerAndAsksAgainEveryFifthOfASecond) {
  TunnelController* here = Tunnel(0, {1, 0, 0});
  TunnelController* there = Tunnel(1, {10, 0, 0});
  Pair(here, there);
  // The player is 3 from this end and 6 from the far one, so the worm stays. At x = 12 the
  // distances become 11 and 2, and it dives.
  player->GetTransform().SetPosition({4, 0, 0});
  worm->walkSpeed = 0.01f;  // stays in the tunnel's trigger a while
  Start();
  // Long enough for several checks, all of which must give the same refusal.
  world.RunSeconds(1.5);
  EXPECT_EQ(worm->status, Status::patrolling);
  EXPECT_EQ(worm->currentTunnel.Get(), &here->Object());
  // The player walks past the far end: the next check, at most 0.2 s later, dives.
  player->GetTransform().SetPosition({12, 0, 0});
  // One checking interval of 0.2 s plus a little for frame steps.
  world.RunSeconds(0.22);
  EXPECT_EQ(worm->status, Status::enteringHole);
}

// Ends less than 4 apart in height are compared by x distance to the player, others by height. In
// the height cases the mate counts at y + 5 and the player at y + 2, so a mate at 4 and a player
// at 7 both give 9. Only a strictly smaller distance makes the worm dive.
TEST_F(SandWormFixture, TunnelDecisionComparesHeightsForEndsFourOrMoreApart) {
  struct Case {
    eng::Vector3 mate, player;
    bool dives;
  };
  // The worm stands at (0, 0) beside its end at (0, 0).
  const Case cases[] = {
      {{8, 0, 0}, {9, 0, 0}, true},     // level ends: by x
      {{8, 0, 0}, {4, 0, 0}, false},    // equal distances stay
      {{8, 3.9f, 0}, {9, 0, 0}, true},  // still level: by x
      {{0, 4, 0}, {0, 7, 0}, true},     // mate exit 9 vs player middle 9: 0 < 9
      {{0, 4, 0}, {0, 1, 0}, false},    // |9 - 3| = 6 is not below |0 - 3| = 3
      {{0, -6, 0}, {0, -6, 0}, true},   // |-1 + 4| = 3 < |0 + 4| = 4
  };
  TunnelController* here = Tunnel(0, {0, 0, 0});
  TunnelController* there = Tunnel(1, {50, 50, 0});
  Start();
  worm->walkSpeed = 0;
  for (const Case& c : cases) {
    there->Object().GetTransform().SetPosition(c.mate);
    player->GetTransform().SetPosition(c.player);
    // A dive in the previous case leaves the worm in enteringHole, so each case has to begin from
    // patrolling again. TunnelMate() is called directly and decides without a frame having to run.
    worm->status = Status::patrolling;
    worm->currentTunnel = &here->Object();
    worm->TunnelMate(&there->Object());
    EXPECT_EQ(worm->status == Status::enteringHole, c.dives) << c.mate.x << "," << c.mate.y;
  }
  worm->status = Status::patrolling;
  worm->TunnelMate(&here->Object());  // an unpaired end answers with itself
  EXPECT_EQ(worm->status, Status::patrolling);
}

TEST_F(SandWormFixture, BiteFacesThePlayerByScaleAndCrawlsOnAfterwards) {
  Start();
  player->GetTransform().SetPosition({-3, 0, 0});
  // The player and the value sent both point left while the worm walks right. Only the scale turns
  // for the bite; direction keeps 1, so the worm can resume its old course.
  wormObject->SendMessage(eng::Name("Attacking"), -3.0f);
  EXPECT_EQ(worm->status, Status::attacking);
  EXPECT_EQ(wormObject->GetTransform().LocalScale().x, -1);
  EXPECT_EQ(worm->direction, 1);
  EXPECT_TRUE(worm->attackAudio->IsPlaying());
  const float x = X();
  world.RunSeconds(0.5);
  EXPECT_EQ(X(), x);
  // Together with the 0.5 s above this makes 0.62 s, just past the attackingDuration of 0.6, and
  // the scale again follows the walking direction.
  world.RunSeconds(0.12);
  EXPECT_EQ(worm->status, Status::patrolling);
  EXPECT_EQ(wormObject->GetTransform().LocalScale().x, 1);
}

// A worm squishable at once (named "sandwormIdle"), reporting to a segment.
struct DyingWorm {
  DyingWorm() : object(world.Make("sandwormIdle")), reports(world) {
    worm = object->AddComponent<SandWorm>();
    worm->boxCollider = world.Body(object, {1, 1}, false);
    anim = object->AddComponent<eng::Animator>();
    anim->SetController("sandworm");
    worm->myAnim = anim;
    // Sets up the mission task whose progress a sonic hit should advance; squishes are read from
    // the segment's defeat count instead.
    reports.TaskOf(fk::MissionTaskType::SonicAttackSandWorms);
    worm->lm = reports.lm;
    world.engine.RunFrame();
  }
  // Has to be declared first, since members are initialised in this order and both object and
  // reports are built from it.
  fktest::EnemyWorld world;
  eng::SceneObject* object;
  fktest::SegmentReports reports;
  SandWorm* worm = nullptr;
  eng::Animator* anim = nullptr;
};

// The two deaths share state, collider and timing but report to different counters: a squish adds
// one defeat, a sonic hit one step of task progress, and neither touches the other's.
TEST(SandWormDeath, SquishCountsSonicHitSubmitsAndBothRemoveTheWormASecondLater) {
  struct Case {
    const char* message;
    const char* state;
    int kills, progress;
  };
  const Case cases[] = {{"Squished", "squished", 1, 0}, {"SonicHit", "sonicHit", 0, 1}};
  for (const Case& c : cases) {
    // A fresh world for each case, so counts and removal timers cannot carry over.
    DyingWorm w;
    w.object->SendMessage(eng::Name(c.message), 1);
    EXPECT_EQ(w.worm->status, Status::squished);
    EXPECT_FALSE(w.worm->boxCollider->Enabled());
    EXPECT_EQ(w.anim->CurrentState(), c.state);
    EXPECT_EQ(w.reports.lm->enemiesDefeated, c.kills) << c.message;
    EXPECT_EQ(w.reports.Progress(), c.progress) << c.message;
    // Still there at 0.9 s and gone at 1.02 s, which brackets the one-second delay.
    w.world.RunSeconds(0.9);
    EXPECT_TRUE(w.object->ActiveSelf());
    w.world.RunSeconds(0.12);
    EXPECT_FALSE(w.object->ActiveSelf());
  }
}

// The first hit settles the outcome. A second message before the next frame must not count again,
// switch to the other counter or bring the worm back into an attack.
TEST(SandWormDeath, ASquishOrASonicHitIsFinal) {
  struct Case {
    const char* first;
    const char* second;  // in the same step
    int kills, progress;
  };
  const Case cases[] = {{"Squished", "Squished", 1, 0}, {"Squished", "SonicHit", 1, 0},
                        {"Squished", "Attacking", 1, 0}, {"SonicHit", "SonicHit", 0, 1},
                        {"SonicHit", "Squished", 0, 1},  {"SonicHit", "Attacking", 0, 1}};
  for (const Case& c : cases) {
    DyingWorm w;
    w.object->SendMessage(eng::Name(c.first), 1);
    // Attacking carries a float and the other messages an int, so the argument has to be chosen by
    // message.
    if (std::string(c.second) == "Attacking") w.object->SendMessage(eng::Name(c.second), 5.0f);
    else w.object->SendMessage(eng::Name(c.second), 1);
    EXPECT_EQ(w.worm->status, Status::squished) << c.first << ", " << c.second;
    EXPECT_FALSE(w.worm->boxCollider->Enabled()) << c.first << ", " << c.second;
    EXPECT_EQ(w.reports.lm->enemiesDefeated, c.kills) << c.first << ", " << c.second;
    EXPECT_EQ(w.reports.Progress(), c.progress) << c.first << ", " << c.second;
    // Runs past the one-second delay to show that the second message did not cancel the removal.
    w.world.RunSeconds(1.1);
    EXPECT_FALSE(w.object->ActiveSelf());
  }
}

TEST_F(SandWormFixture, LavaRemovesItUncounted) {
  eng::SceneObject* lava = world.Make("lava", nullptr, {1, 0, 0});
  lava->SetTag("LavaFlow");
  world.Box(lava, {0.5f, 2});
  Start();
  // Half a second is less than the delay after a squish, so the worm must vanish on contact with
  // the lava and not through that slower path.
  world.RunSeconds(0.5);
  EXPECT_FALSE(wormObject->ActiveSelf());
}

TEST_F(SandWormFixture, MirroringFlipsTheWormItsMarkersAndItsTunnelsEdges) {
  eng::SceneObject* controller = world.Make("controller");
  wormObject->SetParent(controller, false);
  wormObject->GetTransform().SetLocalPosition({2, 1, 0});
  worm->controller = controller;
  worm->walkRangeLeft = world.Make("left", controller, {-3, 0.5f, 0});
  worm->walkRangeRight = world.Make("right", controller, {5, 1.5f, 2});
  // Keeps the worm exactly at its local position through the frame in Start(), so the mirrored
  // value can be compared exactly.
  worm->walkSpeed = 0;
  Start();
  worm->FlipEnemy(false);
  EXPECT_EQ(worm->flipped, -1);
  EXPECT_EQ(worm->direction, -1);
  EXPECT_EQ(wormObject->GetTransform().LocalScale().x, -1);
  EXPECT_EQ(controller->GetTransform().LocalScale(), eng::Vector3(-1, 1, 1));
  // The markers trade sides as well as signs: the left one's x of -3 becomes 3 on the right, and
  // the right one's 5 becomes -5 on the left. Both end with the right marker's y and z.
  EXPECT_EQ(worm->walkRangeRight->GetTransform().LocalPosition(), eng::Vector3(3, 1.5f, 2));
  EXPECT_EQ(worm->walkRangeLeft->GetTransform().LocalPosition(), eng::Vector3(-5, 1.5f, 2));
  EXPECT_EQ(wormObject->GetTransform().LocalPosition(), eng::Vector3(-2, 1, 0));

  TunnelController* end = Tunnel(0, {});
  end->edgeLeft = world.Make("edgeL", &end->Object(), {-2, 0, 0});
  end->edgeRight = world.Make("edgeR", &end->Object(), {3, 1, 0});
  // Here the two edges exchange their whole local positions, with no change of sign.
  end->FlipTunnel();
  EXPECT_EQ(end->edgeLeft->GetTransform().LocalPosition(), eng::Vector3(3, 1, 0));
  EXPECT_EQ(end->edgeRight->GetTransform().LocalPosition(), eng::Vector3(-2, 0, 0));
}

TEST_F(SandWormFixture, EditorSetsItIdleAtTheCentreAndStartsItForTestPlay) {
  Start();
  wormObject->GetTransform().SetLocalPosition({4, 2, 0});
  worm->InitializeSandworm();
  EXPECT_EQ(worm->status, Status::idle);
  EXPECT_FALSE(worm->boxCollider->Enabled());
  EXPECT_FALSE(worm->circleCollider->Enabled());
  // Gives the recentring time to happen. Only x goes to 0; the height of 2 is kept.
  world.RunSeconds(0.12);
  EXPECT_EQ(wormObject->GetTransform().LocalPosition(), eng::Vector3(0, 2, 0));
  worm->walkRangeLeft = world.Make("left", nullptr, {-1, 0, 0});
  worm->walkRangeRight = world.Make("right", nullptr, {1, 0, 0});
  // Places the markers at -4 and 6; the call after it moves the right one a single unit left, to
  // 5.
  worm->EditorSetup(-4, 6);
  worm->MoveRightRangeLeft();
  EXPECT_EQ(worm->walkRangeLeft->GetTransform().LocalPosition().x, -4);
  EXPECT_EQ(worm->walkRangeRight->GetTransform().LocalPosition().x, 5);
  eng::SceneObject* testPlayer = world.Make("editorPlayer");
  // The player passed in must replace the one from the fixture, and the colliders and state that
  // were switched off for editing come back.
  worm->BeginTestPlay(testPlayer);
  EXPECT_EQ(worm->status, Status::patrolling);
  EXPECT_TRUE(worm->boxCollider->Enabled());
  EXPECT_EQ(worm->player.Get(), testPlayer);
}

// ---- tunnel ends ----------------------------------------------------------------------------

class TunnelEnds : public ::testing::Test {
 protected:
  // Builds five unpaired ends with ids 1 to 5, so ends[i] has id i + 1: ends[1] is end 2 and
  // ends[3] is end 4.
  void SetUp() override {
    group = world.Make("TunnelGroup");
    for (int id = 1; id <= 5; ++id) {
      eng::SceneObject* o = world.Make("tunnel", group);
      auto* end = o->AddComponent<TunnelController>();
      end->mytext = world.Make("label", o)->AddComponent<eng::TextMesh>();
      end->PrepTunnelForEditor(id);
      ends.push_back(end);
    }
  }
  fktest::EnemyWorld world;
  eng::SceneObject* group = nullptr;
  std::vector<TunnelController*> ends;
};

TEST_F(TunnelEnds, PairingTellsBothEndsAndARepairingFreesTheOldMate) {
  ends[1]->SetMate(&ends[3]->Object());
  EXPECT_EQ(ends[1]->mateID, 4);
  EXPECT_EQ(ends[3]->mateID, 2);
  EXPECT_EQ(ends[3]->tunnelMate.Get(), &ends[1]->Object());
  EXPECT_EQ(ends[1]->mytext->text, "ID: 2\nMate: 4");
  // End 2 leaves 4 for 5. End 4 must become its own mate again, or it would still send worms to an
  // end that no longer answers back.
  ends[1]->SetMate(&ends[4]->Object());
  EXPECT_FALSE(ends[3]->Paired());
  EXPECT_EQ(ends[3]->tunnelMate.Get(), &ends[3]->Object());
  EXPECT_EQ(ends[4]->mateID, 2);
  ends[0]->SetMate(&ends[4]->Object());  // 5 leaves 2 for 1
  EXPECT_FALSE(ends[1]->Paired());
  EXPECT_EQ(ends[1]->tunnelMate.Get(), &ends[1]->Object());
  EXPECT_EQ(ends[4]->mateID, 1);
  EXPECT_EQ(ends[0]->mateID, 5);
  // The old mate and the new one are the same end here, so releasing the old mate must not undo
  // the pairing.
  ends[4]->SetMate(&ends[0]->Object());  // pairing the same two again keeps them paired
  EXPECT_EQ(ends[0]->mateID, 5);
  EXPECT_EQ(ends[0]->tunnelMate.Get(), &ends[4]->Object());
  EXPECT_EQ(ends[4]->tunnelMate.Get(), &ends[0]->Object());
  EXPECT_EQ(ends[4]->mateID, 1);
}

// Ends 2 and 4 are paired. Deleting 3 turns 4 into 3, so the pair reads 2 and 3; deleting 4 leaves
// end 2 as its own mate. Unpaired ends keep a mate id equal to their new id.
TEST_F(TunnelEnds, DeletingAnEndRenumbersTheOthersAndTheirMates) {
  struct Case {
    int deleted;
    std::vector<int> ids, mates;  // of the remaining ends, in order
  };
  const Case cases[] = {{3, {1, 2, 3, 4}, {1, 3, 2, 4}}, {4, {1, 2, 3, 4}, {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    // Restores the ids and clears the pairs changed by the previous case before 2 and 4 are joined
    // again.
    for (size_t i = 0; i < ends.size(); ++i) ends[i]->PrepTunnelForEditor(static_cast<int>(i) + 1);
    ends[1]->SetMate(&ends[3]->Object());
    std::vector<TunnelController*> left;
    for (TunnelController* end : ends) {
      if (end->id != c.deleted) left.push_back(end);
    }
    for (TunnelController* end : left) end->UpdateID(c.deleted);
    std::vector<int> ids, mates;
    for (TunnelController* end : left) {
      ids.push_back(end->id);
      mates.push_back(end->mateID);
    }
    EXPECT_EQ(ids, c.ids) << c.deleted;
    EXPECT_EQ(mates, c.mates) << c.deleted;
  }
}

TEST_F(TunnelEnds, EditorSetupFindsTheMateInTheGroupByIdAndAnswersAWorm) {
  // Only the id is set, so EditorSetup() has to search the group for end 3 and fill in the object
  // reference.
  ends[0]->mateID = 3;
  ends[0]->EditorSetup();
  EXPECT_EQ(ends[0]->tunnelMate.Get(), &ends[2]->Object());
  EXPECT_EQ(ends[0]->mytext->text, "ID: 1\nMate: 3");
  ends[0]->StartMateSelect();
  EXPECT_EQ(ends[0]->mytext->text, "Select\nmate");

  eng::SceneObject* wormObject = world.Make("sandworm");
  auto* worm = wormObject->AddComponent<SandWorm>();
  eng::LogCapture log;
  // The end replies by calling back to the worm that asked. Nothing about TunnelMate may be
  // logged, and without a player to compare distances with, the worm keeps patrolling.
  ends[0]->ReturnMate(wormObject);
  EXPECT_FALSE(log.Contains("TunnelMate")) << log.All();
  EXPECT_EQ(worm->status, SandWorm::EnemyStatus::patrolling) << "no player known: crawls on";
}

}  // namespace
