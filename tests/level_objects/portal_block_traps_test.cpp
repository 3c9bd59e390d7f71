// The bonus portal, the breakable block with its gems, the timed trap, the prototype trap
// trigger and the moving platform.

#include <gtest/gtest.h>

#include "level_objects/breakable_block.h"
#include "level_objects/level_objects_components.h"
#include "level_objects/portal_controller.h"
#include "level_objects/traps.h"
#include "level_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "play/level_manager.h"
#include "play/play_scene.h"

namespace {

using fktest::Received;

// Fixture for the tests that need a running play scene. The level manager sits on an inactive
// object and is filled in by hand: it gets the scene's game controller here, and each test adds
// the enemies it wants.
class PlayObjects : public ::testing::Test {
 protected:
  PlayObjects() {
    fk::RegisterLevelObjectsComponents();
    scene.Start();
    // Clearing comes after Start, so messages logged during start-up or by an earlier test cannot
    // show up in the exact list comparisons below.
    Received().clear();
    eng::SceneObject* lmObject = Create("segment");
    lmObject->SetActive(false);  // a level manager that never starts: the test wires it
    lm = lmObject->AddComponent<fk::LevelManager>();
    lm->gc = scene.gc;
  }
  eng::SceneObject* Create(const std::string& name, eng::SceneObject* parent = nullptr) {
    return scene.world.engine.CreateObject(name, parent);
  }
  // Adds a probe that notes the messages its object gets, as "name:Message" or, with an argument,
  // "name:Message 3". Tests compare the whole log, so an extra, missing or reordered message fails
  // them.
  eng::SceneObject* Probe(const std::string& name, bool active = true) {
    eng::SceneObject* o = Create(name);
    o->AddComponent<fktest::MessageProbe>();
    o->SetActive(active);
    return o;
  }
  fktest::PlayScene scene;
  fk::LevelManager* lm = nullptr;
};

TEST_F(PlayObjects, PortalFlashPopsOnEnableAndEnteringResetsTheSegmentAndHandsOverTheCage) {
  // Both enemies carry probes, but a single "ape:ResetNow" is expected later. That is how the test
  // shows that entering the portal resets the ape and passes over spaceCat.
  lm->Enemies = {Probe("ape"), Probe("spaceCat")};
  eng::SceneObject* portal = Create("portal");
  // The portal stays off while its fields are set, because the flash pop begins on enable and
  // needs flashLight by then.
  portal->SetActive(false);
  eng::SceneObject* flash = Create("flash", portal);
  eng::SceneObject* cage = Create("returnCage");
  eng::SceneObject* smoke = Create("returnCageSmoke");
  eng::SceneObject* landing = Create("landing");
  landing->SetActive(false);
  eng::SceneObject* portalCage = Create("portalCage");
  auto* p = portal->AddComponent<fk::PortalController>();
  p->lm = lm;
  p->flashLight = flash;
  p->returnCageObject = cage;
  p->returnCageSmoke = smoke;
  p->landingPlatform = landing;
  p->cageObject = portalCage;
  portal->SetActive(true);
  // Two samples of one pop: at 0.3 s the flash stands at its full scale of 6, and at 0.9 s it has
  // shrunk to zero and its object is switched off.
  scene.RunSeconds(0.3f);
  EXPECT_EQ(p->gc.Get(), scene.gc);
  EXPECT_EQ(flash->GetTransform().LocalScale(), eng::Vector3(6, 6, 1));
  scene.RunSeconds(0.6f);
  EXPECT_EQ(flash->GetTransform().LocalScale(), eng::Vector3(0, 0, 0));
  EXPECT_FALSE(flash->ActiveSelf());

  // Sent by name, so this also proves that EnterPortal is registered as a message; the next test
  // calls the method directly.
  portal->SendMessage(eng::Name("EnterPortal"));
  EXPECT_EQ(Received(), std::vector<std::string>{"ape:ResetNow"});
  // The handover: the game controller now refers to this portal's cage and smoke, the landing
  // platform appears, and the portal's own cage and the portal itself go off.
  EXPECT_EQ(scene.gc->returnCageObject.Get(), cage);
  EXPECT_EQ(scene.gc->returnCageSmoke.Get(), smoke);
  EXPECT_TRUE(landing->ActiveSelf());
  EXPECT_FALSE(portalCage->ActiveSelf());
  EXPECT_FALSE(portal->ActiveSelf());
}

TEST_F(PlayObjects, PortalWithoutLevelManagerOrPiecesLeavesTheControllerAsItWas) {
  eng::SceneObject* earlier = Create("earlierCage");
  // A cage is already registered before the portal is entered, so overwriting it with the portal's
  // unset field would show up as a null here.
  scene.gc->returnCageObject = earlier;
  eng::SceneObject* portal = Create("portal");
  auto* p = portal->AddComponent<fk::PortalController>();
  scene.RunSeconds(0.1f);
  p->EnterPortal();
  EXPECT_EQ(scene.gc->returnCageObject.Get(), earlier);
  EXPECT_FALSE(scene.gc->returnCageSmoke);
  // Even with nothing to hand over and no segment to reset, entering still switches the portal
  // off.
  EXPECT_FALSE(portal->ActiveSelf());
}

struct BlockParts {
  fk::BreakableBlock* block;
  eng::SceneObject *hidden, *turnOn, *smoke;
  eng::ParticleSystem* particles;
  eng::AudioSource* audio;
};

TEST_F(PlayObjects, BlockBreaksOnceOnThePlayerUncoversItsSectionAndThrowsGemsInListOrder) {
  // Gem pools: two red, one blue, each recording "AnimateGem" with its direction.
  auto gem = [&](const std::string& name) {
    eng::SceneObject* o = Probe(name, false);
    // The pools hold colliders rather than objects, which is why the position check further down
    // goes through Object().
    return o->AddComponent<eng::BoxCollider>();
  };
  // Two reds and one blue match exactly what the block's lists ask for, so the log also shows the
  // order in which the red pool is used up.
  scene.gc->redGemObject = {gem("red0"), gem("red1")};
  scene.gc->blueGemObject = {gem("blue0")};

  eng::SceneObject* o = scene.world.engine.CreateObject("block");
  // The block stays off until its lists and references are complete, and the player comes into
  // reach after that, so the break cannot run on half-set fields.
  o->SetActive(false);
  o->GetTransform().SetPosition({0, 0, 0});
  o->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  o->AddComponent<eng::BoxCollider>()->isTrigger = true;
  auto* b = o->AddComponent<fk::BreakableBlock>();
  eng::SceneObject* hidden = Create("hidden");
  eng::SceneObject* turnOn = Create("turnOn");
  turnOn->SetActive(false);
  eng::SceneObject* smoke = Create("smoke");
  smoke->SetActive(false);
  eng::SceneObject* spawn = Create("spawn");
  spawn->GetTransform().SetPosition({2, 5, 0});
  auto* particles = Create("dust")->AddComponent<eng::ParticleSystem>();
  b->hiddenSection = hidden;
  b->hiddenSectionTurnOn = turnOn;
  b->smoke = smoke;
  // The null entry checks that a gap in the particle list is stepped over: the rest of the break
  // must still happen.
  b->particles = {particles, nullptr};
  b->myAudio = o->AddComponent<eng::AudioSource>();
  // The two lists are read in pairs, and a direction of 999 means no gem for that entry. Value 0
  // takes a red and 2 a blue, so the pairs (3, 0), (-2, 2) and (1, 0) give red0, blue0 and red1.
  // Value 1 occurs just beside 999, so its pool can stay empty.
  b->spawnGemsDirection = {999, 3, -2, 999, 1};
  b->spawnGemsValue = {1, 0, 2, 1, 0};
  b->spawnPosition = spawn;
  b->lm = lm;
  o->SetActive(true);

  eng::SceneObject* player = scene.player;
  // The player gets a body and a solid box here, and at x 0.5 it overlaps the block's trigger at
  // the origin. Contact alone causes the first break; no method is called for it.
  player->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  player->AddComponent<eng::BoxCollider>()->isTrigger = false;
  player->GetTransform().SetPosition({0.5f, 0, 0});
  scene.RunSeconds(0.1f);
  const std::vector<std::string> gems{"red0:AnimateGem 3", "blue0:AnimateGem -2", "red1:AnimateGem 1"};
  EXPECT_EQ(Received(), gems);
  // Gems start at the spawn point, not at the block, which stands at the origin.
  EXPECT_EQ(scene.gc->redGemObject[0]->Object().GetTransform().Position(), eng::Vector3(2, 5, 0));
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_TRUE(turnOn->ActiveSelf());
  EXPECT_TRUE(smoke->ActiveSelf());
  EXPECT_TRUE(particles->IsPlaying());
  // The block vanishes by scaling to zero while its object stays active; the object is switched
  // off later, on a timer counted from the break.
  EXPECT_EQ(o->GetTransform().LocalScale(), eng::Vector3(0, 0, 0));
  EXPECT_TRUE(o->ActiveSelf());

  // Touching again, or a second call, throws no more gems; the block is off 1 s after the break.
  player->GetTransform().SetPosition({10, 0, 0});
  // The clock adds up to 0.1 + 0.1 + 0.7 = 0.9 s when the block must still be on, and to 1.1 s
  // when it must be off. A timer restarted by the second touch or call would keep it on past that
  // last check.
  scene.RunSeconds(0.1f);
  player->GetTransform().SetPosition({0.5f, 0, 0});
  b->BreakBlockNow();
  scene.RunSeconds(0.7f);
  EXPECT_EQ(Received(), gems);
  EXPECT_TRUE(o->ActiveSelf());
  scene.RunSeconds(0.2f);
  EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(PlayObjects, BlockWithoutGemsNeedsNoLevelManagerAndAMissingSpawnPointIsReported) {
  struct Case { std::vector<int> directions; bool withSpawn; bool error; };
  // No case has a level manager. The first holds nothing but 999 entries, the second has no
  // directions although two values are set, so the direction list decides whether gems are wanted.
  // The third asks for a real gem and must log an error that names spawnPosition.
  const Case cases[] = {{{999, 999}, false, false}, {{}, false, false}, {{2}, false, true}};
  for (const Case& c : cases) {
    // A new capture for each case keeps one case's error from counting for the next.
    eng::LogCapture log;
    eng::SceneObject* o = Create("block");
    auto* b = o->AddComponent<fk::BreakableBlock>();
    b->myAudio = o->AddComponent<eng::AudioSource>();
    b->spawnGemsDirection = c.directions;
    b->spawnGemsValue = {0, 0};
    b->BreakBlockNow();
    EXPECT_EQ(log.Contains(eng::LogLevel::Error, "spawnPosition"), c.error) << log.All();
    // Checked in the error case too: a missing spawn point costs the gems, not the break.
    EXPECT_EQ(o->GetTransform().LocalScale(), eng::Vector3(0, 0, 0));
  }
  EXPECT_TRUE(Received().empty());
}

TEST(TriggerTrap, WarnsSpringsOutRetractsAndIgnoresCallsWhileRunning) {
  fktest::LevelScene scene;
  eng::SceneObject* warning = scene.Create("warning");
  warning->GetTransform().SetPosition({4, 2, 0});
  eng::SceneObject* trap = scene.Create("spikes");
  // A height of 0 is the retracted pose. The trap springs out and back by scaling y between 0 and
  // 1.
  trap->GetTransform().SetLocalScale({1, 0, 1});
  trap->SetActive(false);
  auto* t = scene.Create("trap")->AddComponent<fk::TriggerTrapController>();
  t->triggerWarning = warning;
  t->triggerObject = trap;
  // Durations of the three phases in order: warning, spring-out, retract. The whole run lasts 0.8
  // s, and triggerActive stays true throughout.
  t->triggerDuration = {0.4f, 0.2f, 0.2f};
  t->TriggerTrapNow();
  EXPECT_TRUE(t->triggerActive);
  EXPECT_TRUE(trap->ActiveSelf());
  // Halfway through the warning the warning object has moved off its place, while the spikes are
  // already active but still flat.
  scene.RunSeconds(0.2f);
  EXPECT_NE(warning->GetTransform().Position(), eng::Vector3(4, 2, 0));  // shaking
  EXPECT_EQ(trap->GetTransform().LocalScale().y, 0);
  // Had this call at 0.2 s restarted the run, full height would come at about 0.2 + 0.4 + 0.2 =
  // 0.8 s, well outside the 0.05 s tolerance around 0.6 below.
  t->TriggerTrapNow();  // ignored: the run goes on unchanged
  float tallest = 0;
  float reachedFull = -1;
  // Stepping one at a time catches the first moment of full height. The limit of 3 s ends the loop
  // if the run fails to finish.
  while (t->triggerActive && scene.Now() < 3) {
    scene.RunSteps(1);
    const float y = trap->GetTransform().LocalScale().y;
    if (y > tallest) tallest = y;
    if (y == 1 && reachedFull < 0) reachedFull = scene.Now();
  }
  // The exact comparison asks for two things: the spring-out lands on 1 and it does not overshoot.
  EXPECT_EQ(tallest, 1);
  EXPECT_NEAR(reachedFull, 0.6f, 0.05f);  // warning 0.4 s, then the spring-out 0.2 s
  EXPECT_NEAR(scene.Now(), 0.8f, 0.07f);  // then the retract 0.2 s
  // The shake must put the warning back exactly where it was, or it would drift a little with
  // every run.
  EXPECT_EQ(warning->GetTransform().Position(), eng::Vector3(4, 2, 0));
  EXPECT_EQ(trap->GetTransform().LocalScale().y, 0);
  EXPECT_FALSE(trap->ActiveSelf());
  EXPECT_FALSE(t->triggerActive);
  t->TriggerTrapNow();  // a new run
  EXPECT_TRUE(trap->ActiveSelf());
  EXPECT_TRUE(t->triggerActive);
}

TEST(TrapTrigger, LetsTheRestingTrapFall) {
  fktest::LevelScene scene;
  scene.physics.SetGravity({0, -10});
  eng::SceneObject* trap = scene.Create("trap");
  trap->GetTransform().SetPosition({0, 10, 0});
  auto* rb = trap->AddComponent<eng::Rigidbody>();
  trap->AddComponent<eng::BoxCollider>();
  auto* trigger = scene.Create("trigger")->AddComponent<fk::TrapTrigger>();
  trigger->myTrapRB = rb;
  eng::LogCapture log;
  // No step has run yet, so the trap is still at height 10 when the message arrives.
  trigger->Object().SendMessage(eng::Name("ActivateTrigger"));
  EXPECT_TRUE(log.Contains("Activate TRAP"));
  EXPECT_TRUE(rb->neverSleep);
  scene.RunSeconds(0.5f);
  // Free fall at 10 units per second squared for 0.5 s is about 1.25 units; the test asks just for
  // some drop.
  EXPECT_LT(trap->GetTransform().Position().y, 10);
}

TEST(MovingPlatform, ReversesOnTheStepItReachesABoundAndJittersWhenStartedOutside) {
  fktest::LevelScene scene;
  struct Case { float start; int direction; std::vector<float> ys; };
  // The platform moves 0.05 a step and turns whenever a step ends on or beyond a bound, with no
  // clamping. From 0.12 going down: 0.07, then 0.02, which is below 0.05, so it turns and climbs
  // to 0.07. From 5 going up: 5.05 is above 1, so it turns; 5.0 is still above 1, so it turns
  // again and never gets back into the range.
  const Case cases[] = {
      {0.9f, 1, {0.95f, 1.0f, 0.95f, 0.9f}},     // reaches 1 and turns on that step
      {0.12f, -1, {0.07f, 0.02f, 0.07f, 0.12f}},  // passes 0.05 by up to one step
      {5, 1, {5.05f, 5.0f, 5.05f, 5.0f}},         // outside the range: jitters in place
  };
  for (const Case& c : cases) {
    eng::SceneObject* o = scene.Create("platform");
    o->GetTransform().SetLocalPosition({0, c.start, 0});
    // Range and direction are set while the object is off, so the first step already uses them.
    o->SetActive(false);
    auto* p = o->AddComponent<fk::Platform>();
    p->platformRange = {0.05f, 1};
    p->direction = c.direction;
    o->SetActive(true);
    for (float y : c.ys) {
      scene.RunSteps(1);
      EXPECT_NEAR(o->GetTransform().LocalPosition().y, y, 1e-5f) << "from " << c.start;
    }
    eng::Destroy(o);
  }
}

}  // namespace
