// Wall computers, space doors, the doorway closer and the boss countdown voice.

#include <gtest/gtest.h>

#include "level_objects/level_objects_components.h"
#include "level_objects/space_door.h"
#include "level_scene.h"
#include "platform/hud/hud_widget.h"
#include "play/level_manager.h"
#include "play/play_scene.h"

namespace {

// One log shared by every AdjustProbe, so the order of calls on different objects can be checked.
// It outlives a single test, which is why the fixture clears it.
std::vector<float>& Adjusts() {
  static std::vector<float> log;
  return log;
}
// Notes the calls that doors and closers make on the player and the enemies. AdjustPlayer also
// really moves its object to the given height, keeping x and z, so the player ends up where the
// door sent it.
class AdjustProbe : public eng::Component {
  FK_COMPONENT(AdjustProbe)
 public:
  // Written as a height far from any used in these tests, so one list of floats can hold both
  // kinds of call in order.
  void EnemyDefeated() { Adjusts().push_back(-1000); }
  void AdjustPlayer(float y) {
    Adjusts().push_back(y);
    eng::Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, y, p.z});
  }
};
void AdjustProbe::Describe(eng::ClassBuilder<AdjustProbe>& c) {
  // Registers both methods by name, so that they can be reached as messages.
  c.Method("AdjustPlayer", &AdjustProbe::AdjustPlayer).Method("EnemyDefeated", &AdjustProbe::EnemyDefeated);
}
constexpr float kDefeated = -1000;  // AdjustProbe's note of "EnemyDefeated"

// One door with its computer, shadow and level manager. The door stands at height 3, shut at x 0
// and open at x 4. It reaches the player through the level manager, and the player starts 3 below
// it.
class SpaceDoors : public ::testing::Test {
 protected:
  SpaceDoors() {
    // The probe's type is registered before the first object gets one.
    eng::RegisterComponent<AdjustProbe>();
    Adjusts().clear();
    eng::SceneObject* segment = scene.Create("segment");
    // Left inactive: the level manager serves here as a holder for the player and the enemies.
    segment->SetActive(false);
    lm = segment->AddComponent<fk::LevelManager>();
    eng::SceneObject* player = scene.AddPlayer({0, 0, 0});
    player->AddComponent<AdjustProbe>();
    lm->player = player;
    eng::SceneObject* d = scene.Create("door");
    d->GetTransform().SetPosition({0, 3, 0});
    door = d->AddComponent<fk::SpaceDoor>();
    door->myCollider = d->AddComponent<eng::BoxCollider>();
    door->openPosition = 4;
    door->lm = lm;
    shadow = scene.Create("shadow");
    door->shadow = shadow;
    eng::SceneObject* c = scene.Create("computer");
    computer = c->AddComponent<fk::ComputerSwitch>();
    computer->door = door;
    computer->lightSprite = c->AddComponent<eng::SpriteRenderer>();
    computer->redGlow = scene.Create("red");
    computer->greenGlow = scene.Create("green");
  }
  float DoorX() const { return door->Object().GetTransform().Position().x; }
  fktest::LevelScene scene;
  fk::LevelManager* lm = nullptr;
  fk::SpaceDoor* door = nullptr;
  fk::ComputerSwitch* computer = nullptr;
  eng::SceneObject* shadow = nullptr;
};

TEST_F(SpaceDoors, OnlyThePlayerOpensADoorComputerAndOnlyTheCatClosesIt) {
  // The argument tells who flips: true for the player, false for the cat. While the door is shut,
  // engaged is 1, and the cat's flip leaves it so.
  computer->FlipSwitch(false);  // the cat at a shut door: nothing
  EXPECT_EQ(computer->engaged, 1);
  EXPECT_TRUE(door->myCollider->Enabled());

  computer->FlipSwitch(true);
  EXPECT_EQ(computer->engaged, -1);
  EXPECT_EQ(computer->lightSprite->GetColor(), eng::Color(0, 1, 0, 1));
  EXPECT_TRUE(computer->greenGlow->ActiveSelf());
  EXPECT_FALSE(computer->redGlow->ActiveSelf());
  // The collider and the shadow go off at once, before the door has slid anywhere, so the way is
  // free from the first moment.
  EXPECT_FALSE(door->myCollider->Enabled());
  EXPECT_FALSE(shadow->ActiveSelf());
  scene.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(DoorX(), 4);
  EXPECT_EQ(computer->lightSprite->GetColor(), eng::Color(0, 1, 0, 1));  // stays green while open

  computer->FlipSwitch(true);  // the player at an open door: nothing
  EXPECT_EQ(computer->engaged, -1);

  computer->FlipSwitch(false);
  EXPECT_EQ(computer->engaged, 1);
  // Closing is not the mirror image of opening: the collider blocks again at once, but the shadow
  // and the red light wait until the door has arrived. At 0.2 s it is still sliding and the light
  // is green; by 0.34 s it is shut and the light has changed.
  EXPECT_TRUE(door->myCollider->Enabled());
  scene.RunSeconds(0.2f);
  EXPECT_FALSE(shadow->ActiveSelf());
  EXPECT_EQ(computer->lightSprite->GetColor(), eng::Color(0, 1, 0, 1));
  scene.RunSeconds(0.14f);
  EXPECT_FLOAT_EQ(DoorX(), 0);
  EXPECT_TRUE(shadow->ActiveSelf());
  EXPECT_EQ(computer->lightSprite->GetColor(), eng::Color(1, 0, 0, 0.65f));
  EXPECT_TRUE(computer->redGlow->ActiveSelf());
}

TEST_F(SpaceDoors, EachDoorSlidesOnItsOwn) {
  eng::SceneObject* o = scene.Create("door");
  o->GetTransform().SetPosition({0, 20, 0});
  // The second door is never given a level manager, so this also covers closing without one.
  auto* other = o->AddComponent<fk::SpaceDoor>();
  other->myCollider = o->AddComponent<eng::BoxCollider>();
  other->openPosition = 4;
  eng::SceneObject* otherShadow = scene.Create("shadow");
  other->shadow = otherShadow;
  auto otherX = [&] { return o->GetTransform().Position().x; };

  other->OpenDoor();
  scene.RunSeconds(0.6f);
  other->CloseDoor();
  scene.RunSeconds(0.1f);
  // The two slides overlap by design. If the doors shared their progress, starting this one would
  // stop or redirect the other, which would then miss x 0 or leave its shadow off.
  door->OpenDoor();  // while the other one closes
  scene.RunSeconds(0.6f);
  EXPECT_EQ(otherX(), 0);
  EXPECT_TRUE(otherShadow->ActiveSelf());
  EXPECT_EQ(DoorX(), 4);

  // The same overlap with the roles swapped: one door is still opening when the other starts to
  // close.
  other->OpenDoor();
  scene.RunSeconds(0.1f);
  door->CloseDoor();  // while the other one opens
  scene.RunSeconds(0.6f);
  EXPECT_EQ(otherX(), 4);
  EXPECT_FALSE(otherShadow->ActiveSelf());
  EXPECT_EQ(DoorX(), 0);
}

TEST_F(SpaceDoors, ClosingPushesAPlayerInTheDoorwayAboveOrBelow) {
  struct Case { float playerY; std::vector<float> adjusts; };
  const float d = 3;
  // Heights relative to the door at 3. A player at the door's own height or 1 above it is put at 3
  // + 1.75 = 4.75; one 2 below goes to 3 - 4.5 = -1.5. A player 5 below or 1.5 above is clear of
  // the doorway and is not moved.
  const Case cases[] = {{d + 1, {d + 1.75f}}, {d, {d + 1.75f}}, {d - 2, {d - 4.5f}},
                        {d - 5, {}},          {d + 1.5f, {}}};
  for (const Case& c : cases) {
    Adjusts().clear();
    scene.player->GetTransform().SetPosition({0, c.playerY, 0});
    // The push happens inside the call, before any step, so the log can be read straight away. The
    // door need not have been open for it.
    door->CloseDoor();
    EXPECT_EQ(Adjusts(), c.adjusts) << "player at " << c.playerY;
  }
}

TEST_F(SpaceDoors, SwitcherShowsGreenThenRedOnEveryFlipByEither) {
  computer->isSwitcher = true;
  // With isSwitcher set, the computer works without a door, and the rule about who may flip it no
  // longer applies.
  computer->door = nullptr;
  eng::SceneObject* bounce = scene.Create("bounce");
  computer->bounceControl = bounce;
  for (bool byPlayer : {false, true}) {
    // Read afresh on each pass, since the first flip leaves engaged at -1 and the second brings it
    // back to 1.
    const int before = computer->engaged;
    computer->FlipSwitch(byPlayer);
    EXPECT_EQ(computer->engaged, -before);
    EXPECT_EQ(computer->lightSprite->GetColor(), eng::Color(0, 1, 0, 1));
    // The bounce is sampled in the squash at 0.1 s and again at 0.36 s, when the scale must be
    // exactly 1 and the light red again.
    scene.RunSeconds(0.1f);
    EXPECT_LT(bounce->GetTransform().LocalScale().y, 0.9f);  // squashed
    scene.RunSeconds(0.26f);
    EXPECT_EQ(computer->lightSprite->GetColor(), eng::Color(1, 0, 0, 0.65f));
    EXPECT_EQ(bounce->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  }
}

TEST_F(SpaceDoors, TheDoorwayCloserFiresOnceForThePlayer) {
  eng::SceneObject* cat = scene.Create("spaceCat");
  cat->AddComponent<AdjustProbe>();
  // The closer reaches this cat through the door's level manager, which keeps it in its enemy
  // list.
  lm->Enemies = {cat};
  door->OpenDoor();
  scene.RunSeconds(0.6f);
  eng::SceneObject* closerObject = scene.Mover("closer", {10, 0, 0}, {1, 1}, true);
  auto* closer = closerObject->AddComponent<fk::SpaceDoorCloser>();
  closer->doorScript = door;
  scene.Mover("crate", {10, 0.2f, 0}, {0.5f, 0.5f}, false);  // not the player
  // The crate overlaps the trigger during these steps, yet the closer stays unused and the door
  // stays open.
  scene.RunSteps(3);
  EXPECT_FALSE(closer->contactmade);
  EXPECT_FALSE(door->myCollider->Enabled());
  scene.player->GetTransform().SetPosition({10, 0, 0});
  scene.RunSteps(3);
  EXPECT_TRUE(closer->contactmade);
  EXPECT_FALSE(closerObject->ActiveSelf());
  EXPECT_TRUE(door->myCollider->Enabled());
  // The segment's cat is defeated, then the player (3 below the door) is pushed out under it.
  const std::vector<float> once{kDefeated, -1.5f};
  EXPECT_EQ(Adjusts(), once);
  // The second try: the player steps out, the closer is switched on again by hand, and the player
  // returns. The log must not grow, because contactmade outlasts the switching off and on.
  scene.player->GetTransform().SetPosition({20, 0, 0});
  scene.RunSteps(2);
  closerObject->SetActive(true);
  scene.player->GetTransform().SetPosition({10, 0, 0});
  scene.RunSteps(3);
  EXPECT_EQ(Adjusts(), once);
}

TEST(ComputerCountdown, CallOutTable) {
  struct Case { int seconds, clip; };
  // Seconds on the left, clip index on the right, with -1 for no call. From 1 to 10 the ends show
  // index and seconds agreeing; later marks are spaced out, so 15 gives 11 and 60 gives 16. The
  // last mark is 270, and zero or negative times give no call.
  const Case cases[] = {{1, 1}, {10, 10}, {11, -1}, {12, -1}, {15, 11}, {30, 13}, {60, 16},
                        {90, 17}, {270, 23}, {271, -1}, {0, -1}, {-5, -1}};
  for (const Case& c : cases) EXPECT_EQ(fk::ComputerCountdown::CallOutClip(c.seconds), c.clip) << c.seconds;
}

TEST(ComputerCountdown, EachMarkIsCalledOnceWhileTheGameIsActive) {
  fktest::PlayScene scene;
  fk::RegisterLevelObjectsComponents();
  scene.Start();
  // A controller that does not run its own clock, so the test writes the timer.
  eng::SceneObject* bossObject = scene.world.engine.CreateObject("bossController");
  bossObject->SetActive(false);
  auto* gc = bossObject->AddComponent<fk::GameController>();
  gc->timeText = scene.Label("bossTime");
  gc->gameActive = true;
  // The countdown takes its time from the label's text, so writing a number here sets the clock it
  // sees.
  gc->timeText->text = "12";
  eng::SceneObject* voice = scene.world.engine.CreateObject("computerVoice");
  voice->SetActive(false);
  auto* countdown = voice->AddComponent<fk::ComputerCountdown>();
  countdown->gc = gc;
  countdown->myAudio = voice->AddComponent<eng::AudioSource>();
  voice->SetActive(true);
  scene.world.engine.RunFrames(3);
  EXPECT_EQ(countdown->currentTimer, 12);
  // 12 is read correctly but is not a mark, so no flag may be set.
  EXPECT_EQ(std::count(countdown->callOut.begin(), countdown->callOut.end(), true), 0);
  gc->timeText->text = "10";
  scene.world.engine.RunFrames(3);
  EXPECT_TRUE(countdown->callOut[10]);
  EXPECT_EQ(std::count(countdown->callOut.begin(), countdown->callOut.end(), true), 1);
  // Going to 11 and back makes 10 appear as a new value. The flag from the first time has to stop
  // a second call.
  gc->timeText->text = "11";
  scene.world.engine.RunFrames(1);
  gc->timeText->text = "10";  // the same second never plays twice
  scene.world.engine.RunFrames(2);
  EXPECT_EQ(std::count(countdown->callOut.begin(), countdown->callOut.end(), true), 1);
  EXPECT_EQ(countdown->myAudio->OneShotCount(), 0u);  // no clips set: flagged, nothing played
  // The game ends before 9, itself a mark, is written, so its flag staying unset shows that the
  // countdown has stopped listening.
  gc->gameActive = false;
  gc->timeText->text = "9";
  scene.world.engine.RunFrames(3);
  EXPECT_FALSE(countdown->callOut[9]);  // the monitor has ended
}

}  // namespace
