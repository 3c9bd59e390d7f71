// The player's contacts by tag, squishing, the damage period, the hazard entries and the two
// counted abilities, in a small level built in code.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/system/analytics_log.h"
#include "player/player_controller.h"
#include "player/player_world.h"

namespace {

using eng::MovementMode;
using fktest::MessageProbe;
using fktest::PlayerWorld;
using Status = fk::PlayerController::PlayerStatus;

// Returns the probe's own list by reference, so each call sees messages that arrived since the
// last one. The object must carry a MessageProbe, as the pointer is not checked.
std::vector<std::string>& Received(eng::SceneObject* o) { return o->GetComponent<MessageProbe>()->received; }

// Gives each test a fresh world with the creature standing at the origin on a floor whose top is
// at height 0. Passing false leaves out the level-play controller.
struct Standing {
  PlayerWorld w;
  fktest::Fuzzlet* f = nullptr;
  explicit Standing(bool withController = true) : w(withController) {
    w.Box("floor", {0, -0.5f}, {30, 1});
    f = &w.Spawn({0, 0, 0});
    // Lets the creature settle on the floor before a test adds triggers, so contacts begin from a
    // standing state.
    w.Run(2);
  }
  // Holds the creature in a movement mode: the character stops and keeps it.
  void HoldMode(MovementMode mode) {
    // The character component is switched off first, since it would otherwise replace the movement
    // mode on its next update.
    f->core->SetEnabled(false);
    f->core->movementMode = mode;
    w.Run(1);
  }
  std::string AnalyticsLog() const {
    std::ifstream in(w.folder.Path() / eng::AnalyticsLog::kFileName);
    std::stringstream s;
    // If the file was not created, nothing is copied and the result is an empty string, which the
    // easy mode test relies on.
    s << in.rdbuf();
    return s.str();
  }
};

TEST(Squish, AGlommerBelowIsSquishedToItsSideAndOneAboveOrAClingBites) {
  struct Case {
    float ex, ey;
    MovementMode mode;
    const char* expected;  // what the Glommer receives
    const char* gem;       // colour:direction thrown, "" for none
  };
  // The message and the gem take their direction separately: at exactly -0.5 the Glommer is told 0
  // while the gem still flies left as -2. The last two cases change one condition each, height and
  // then movement mode, and both turn the squish into a bite.
  const Case cases[] = {
      {0.2f, 0.3f, MovementMode::Idle, "Squished 1", "3:2"},
      {-0.6f, 0.3f, MovementMode::Idle, "Squished -1", "3:-2"},
      {-0.5f, 0.3f, MovementMode::Idle, "Squished 0", "3:-2"},  // exactly half a unit left
      {0, 0.6f, MovementMode::Idle, "Attacking", ""},           // not below the last y + 0.5
      {0, 0.3f, MovementMode::WallClinging, "Attacking", ""},
  };
  for (const Case& c : cases) {
    Standing s;
    // Sets up task 1 so that a squish counts towards it; the progress check below expects one step
    // for a squish and none for a bite.
    s.w.platform.Stores().Encrypted().SetInt("taskType1", 6);
    s.w.platform.Stores().Encrypted().SetInt("taskQuantity1", 5);
    s.HoldMode(c.mode);
    // Fixes the next random draw, which becomes the colour part of the expected gem, the 3 in
    // "3:2".
    s.w.random->Ints({3});
    eng::SceneObject* glommer = s.w.Trigger("glommer", "Glommer", {c.ex, c.ey});
    s.w.Run(1);
    ASSERT_FALSE(Received(glommer).empty()) << c.ex << "," << c.ey;
    // Compares the first message alone, as that is the one that decides between squish and bite;
    // later ones are left open.
    EXPECT_EQ(Received(glommer)[0], c.expected) << c.ex << "," << c.ey;
    const bool squished = std::string(c.expected).rfind("Squished", 0) == 0;
    EXPECT_EQ(s.w.gc->score, squished ? 50 : 0) << c.ex;
    EXPECT_EQ(s.w.gemsThrown, squished ? std::vector<std::string>{c.gem} : std::vector<std::string>{}) << c.ex;
    EXPECT_EQ(s.w.platform.Stores().Encrypted().GetInt("task1Progress", 0), squished ? 1 : 0) << c.ex;
    EXPECT_EQ(s.f->pc->status, squished ? Status::active : Status::damaged) << c.ex;
    if (squished) {
      // The flash appears one unit below the enemy's centre, so an enemy at height 0.3 puts it at
      // -0.7.
      EXPECT_EQ(s.w.gc->squishEnemyFlash->GetTransform().Position(), eng::Vector3(c.ex, c.ey - 1, 0));
    }
  }
}

TEST(Squish, ADamagedPlayerIsStillBittenByAGlommerButNotByOtherEnemies) {
  Standing s;
  s.f->pc->status = Status::damaged;
  eng::SceneObject* glommer = s.w.Trigger("glommer", "Glommer", {0, 1.2f});
  eng::SceneObject* worm = s.w.Trigger("sandworm", "SandWorm", {0.3f, 1.2f});
  eng::SceneObject* ape = s.w.Trigger("ape", "Ape", {-0.3f, 1.2f});
  eng::SceneObject* cat = s.w.Trigger("spaceCat", "SpaceCat", {0.1f, 1.0f});
  // All four enemies are touched in the same frame, so the single message to the Glommer and the
  // three empty lists come from one damaged state.
  s.w.Run(1);
  EXPECT_EQ(Received(glommer), std::vector<std::string>{"Attacking"});
  EXPECT_TRUE(Received(worm).empty());
  EXPECT_TRUE(Received(ape).empty());
  EXPECT_TRUE(Received(cat).empty());
}

TEST(Squish, ASandWormIsSquishedOnlyResting_AndFromAbove) {
  {
    PlayerWorld w;
    w.Box("floor", {0, -0.5f}, {30, 1});
    fktest::Fuzzlet& f = w.Spawn({0, 3, 0});  // falling onto it
    eng::SceneObject* worm = w.Trigger("sandwormIdle", "SandWorm", {0.1f, 0.8f});
    // Steps frame by frame and stops at the first message, since the exact landing frame is not
    // fixed. The 25 frames bound the wait if nothing is touched.
    for (int i = 0; i < 25 && Received(worm).empty(); ++i) w.Run(1);
    worm->SetActive(false);  // a squished worm leaves its resting shape
    // The extra time lets the fall finish, so the exact list below also rules out a second squish
    // and the status check a late bite.
    w.Seconds(0.5f);
    EXPECT_EQ(Received(worm), std::vector<std::string>{"Squished 1"});
    EXPECT_EQ(w.gc->score, 100);
    EXPECT_EQ(f.pc->status, Status::active);
  }
  {
    Standing s;  // on the ground, not jumping or falling: it bites
    // The same resting worm as above, now met by a player who stands still: the manner of contact
    // decides, not the worm's shape alone.
    eng::SceneObject* worm = s.w.Trigger("sandwormIdle", "SandWorm", {0.1f, -0.2f});
    s.w.Run(1);
    ASSERT_FALSE(Received(worm).empty());
    EXPECT_EQ(Received(worm)[0], "Attacking");
    EXPECT_EQ(s.f->pc->status, Status::damaged);
  }
}

TEST(Squish, LandingOnATrappedApeCountsInAnyStatusAndRefillsTheDoubleJump) {
  Standing s;
  s.f->pc->status = Status::damaged;
  // Starting from no jumps left makes the refill visible, as the landing must raise the count to
  // 2.
  s.f->jump->jumpsLeft = 0;
  s.w.platform.Stores().Encrypted().SetInt("taskType1", 12);
  s.w.platform.Stores().Encrypted().SetInt("taskQuantity1", 3);
  // Four draws colour the four gems in the order they are thrown: 3, 2, 3, 3 for the directions
  // -1, -2, 1, 2.
  s.w.random->Ints({3, 2, 3, 3});
  eng::SceneObject* head = s.w.Trigger("apeTrapped", "Ape", {0, 0.5f});
  s.w.Run(1);
  EXPECT_EQ(Received(head), std::vector<std::string>{"GettingEatenByPlant"});
  EXPECT_EQ(s.w.gc->score, 150);
  EXPECT_EQ(s.w.gemsThrown, (std::vector<std::string>{"3:-1", "2:-2", "3:1", "3:2"}));
  EXPECT_EQ(s.w.platform.Stores().Encrypted().GetInt("task1Progress", 0), 1);
  EXPECT_EQ(s.f->jump->jumpsLeft, 2);
  EXPECT_EQ(s.f->pc->status, Status::squishingApe);
  // The head is removed so that the player does not land on it again while the squishing status
  // runs out, which it must do within 1.02 seconds.
  head->SetActive(false);
  s.w.Seconds(1.02f);
  EXPECT_EQ(s.f->pc->status, Status::active);

  // An ape that is not trapped bites, reached upwards and by broadcast.
  eng::SceneObject* ape = s.w.Trigger("ape", "Ape", {0, 0.5f});
  // This ape differs from the trapped one in its name alone, with the same tag and position, so
  // the name selects the outcome.
  s.w.Run(1);
  EXPECT_EQ(Received(ape), (std::vector<std::string>{"Attacking", "Attacking"}));
  EXPECT_EQ(s.f->pc->status, Status::damaged);
}

TEST(Contacts, EachTagReachesItsReceiver) {
  Standing s;
  eng::SceneObject* computer = s.w.Trigger("computer", "Computer", {0, 0.5f});
  eng::SceneObject* switches = s.w.Trigger("switch", "Switches", {0.1f, 0.5f});
  s.w.Trigger("lavaTrigger", "LavaTrigger", {0, 1});
  s.w.Trigger("tutorial", "Tutorial", {0, 1});
  eng::SceneObject* portal = s.w.Trigger("portal", "Portal", {0, 1});
  eng::SceneObject* gun = s.w.Trigger("gunTarget", "GunTarget", {0, 1});
  s.w.Run(3);  // stays do not repeat the switch, computer or portal
  // The exact list proves that a single message was sent over the three frames of contact.
  EXPECT_EQ(Received(computer), std::vector<std::string>{"FlipSwitch true"});
  EXPECT_EQ(Received(switches), std::vector<std::string>{"FlipSwitch true"});
  EXPECT_TRUE(s.f->pc->switchActive);
  EXPECT_TRUE(s.w.gc->lavaRising);
  EXPECT_EQ(Received(portal)[0], "EnterPortal");
  EXPECT_TRUE(s.w.gc->enteringBonusRoom);
  EXPECT_FALSE(s.w.gc->exitingBonusRoom);

  // Leaving: the switch clears the latch, the gun target hears the player went.
  s.f->object->GetTransform().SetPosition({10, 0, 0});
  s.w.Run(2);
  EXPECT_FALSE(s.f->pc->switchActive);
  // Nothing else is in the list, so the target was not told when the player came into range, just
  // when they left it.
  EXPECT_EQ(Received(gun), std::vector<std::string>{"PlayerOutOfRange"});

  // In a bonus room (the main gameplay object off) a portal leads back.
  eng::SceneObject* main = s.w.engine.CreateObject("mainGameplay");
  // An inactive main gameplay object is what marks the bonus room: the same portal tag now sets
  // the exit flag where it set the entry flag before.
  main->SetActive(false);
  s.w.gc->mainGameplayObject = main;
  s.w.Trigger("portalBack", "Portal", {10, 1});
  s.w.Run(1);
  EXPECT_TRUE(s.w.gc->exitingBonusRoom);
}

TEST(Contacts, HazardsHurtByStatusAndTransportingIgnoresThemAll) {
  struct Case {
    const char* tag;
    const char* name;
    Status status;
    bool hurts;
  };
  // Lava still hurts a player who is squishing an ape, while rising lava leaves a transporting one
  // alone. The two plant traps share a tag and a status and differ by name: one already attacking
  // does no harm on contact.
  const Case cases[] = {
      {"Lava", "lava", Status::active, true},           {"LavaFlow", "flow", Status::squishingApe, true},
      {"LavaRising", "rising", Status::transporting, false},
      {"Projectiles", "shot", Status::active, true},    {"PlantTrap", "plantTrap", Status::active, true},
      {"PlantTrap", "plantTrapAttacking", Status::active, false},
      {"Enemy", "other", Status::active, false},
  };
  for (const Case& c : cases) {
    Standing s;
    s.f->pc->status = c.status;
    eng::SceneObject* hazard = s.w.Trigger(c.name, c.tag, {0, 1});
    s.w.Run(1);
    // Health starts at 5 and a hit costs one point. One frame of contact must cost no more than
    // that.
    EXPECT_EQ(s.w.gc->playerHealth, c.hurts ? 4 : 5) << c.tag << " " << c.name;
    if (std::string(c.tag) == "Projectiles") {
      EXPECT_FALSE(hazard->ActiveSelf());
    }
    if (std::string(c.name) == "plantTrap") {
      EXPECT_EQ(Received(hazard), std::vector<std::string>{"Attacking"});
    }
  }
}

TEST(Damage, APeriodFlickersTheFurAndAHazardStillTouchedHitsAgainWhenItEnds) {
  Standing s;
  // A ten second clip is set playing so that it cannot have ended by itself when the test checks
  // that the hurt sound stopped it.
  s.f->voice->clip = PlayerWorld::Clip("rumble", 10);
  s.f->voice->Play();
  s.w.Trigger("lava", "Lava", {0, 1});
  s.w.Run(1);
  EXPECT_EQ(s.f->pc->status, Status::damaged);
  EXPECT_EQ(s.f->oneShot->clip.Name(), "hurt");
  EXPECT_FALSE(s.f->voice->IsPlaying());  // the hurt sound stops the main voice
  EXPECT_TRUE(s.f->RedFur());
  int flips = 0;
  bool red = true;
  // Counts changes of fur colour rather than checking fixed frames, so the test does not depend on
  // which frame a flicker falls in. These frames end inside the damage period, which is why health
  // still reads 4 after them.
  for (int i = 0; i < 45; ++i) {
    s.w.Run(1);
    if (s.f->RedFur() != red) ++flips, red = !red;
  }
  EXPECT_GE(flips, 8);  // every 0.1 s over the one-second period
  EXPECT_EQ(s.w.gc->playerHealth, 4);
  // Ten more frames cross the end of the period, and the lava that is still touched costs the next
  // point.
  s.w.Run(10);
  EXPECT_EQ(s.w.gc->playerHealth, 3);  // still in the lava after the period
}

TEST(Damage, IgnoredHitsAndTheShieldKeepHealthAndTheRisingLavaLeavesOnePoint) {
  {
    Standing s;
    // The return from the bonus room comes first and makes the creature ignore the laser hit that
    // follows.
    s.f->object->SendMessage(eng::Name("ReturningFromBonusRoom"));
    s.f->object->SendMessage(eng::Name("HitByLaser"));
    s.w.Run(1);
    EXPECT_EQ(s.w.gc->playerHealth, 5);
    EXPECT_EQ(s.f->pc->status, Status::active);
  }
  {
    Standing s;
    s.w.gc->shieldCount = 1;
    s.w.Press(eng::KeyCode::JoystickButton1);
    // The shield must be up before the rising lava message, or the result would not show that the
    // hit was absorbed.
    ASSERT_TRUE(s.f->pc->shieldOn);
    s.f->object->SendMessage(eng::Name("DeathByRisingLava"));
    s.w.Run(1);
    EXPECT_EQ(s.w.gc->playerHealth, 1);  // kept one point: the shielded hit did nothing
  }
  {
    Standing s;
    s.f->object->SendMessage(eng::Name("IncomingDamage"), eng::Vector2(7, 0.5f));
    EXPECT_NEAR(s.f->Position().x, 0.5f, 1e-4f);  // pushed by y; x is not read
    EXPECT_EQ(s.w.gc->playerHealth, 4);
  }
  {
    Standing s(false);  // no level-play controller: the rising lava does nothing
    s.f->object->SendMessage(eng::Name("DeathByRisingLava"));
    s.w.Run(1);
    EXPECT_EQ(s.f->pc->status, Status::active);
    s.f->object->SendMessage(eng::Name("HitByLaser"));  // the period still runs
    // No frame runs between the message and this check, so the hit takes effect within SendMessage
    // itself.
    EXPECT_EQ(s.f->pc->status, Status::damaged);
    s.w.Seconds(1.1f);
    EXPECT_EQ(s.f->pc->status, Status::active);
  }
}

TEST(SonicAttack, ACountedAttackFliesToTheWallAndReportsItsUse) {
  Standing s;
  s.w.Box("wall", {6, 2}, {1, 6});
  // Starts with two attacks, so that one is left to refuse when the button is pressed again in
  // flight. A count of one could not tell the flying check from an empty supply.
  s.w.gc->sonicAttackCount = 2;
  s.w.platform.Stores().Encrypted().SetString("gameMode", "hard");
  s.w.Press(eng::KeyCode::JoystickButton2);
  EXPECT_EQ(s.w.gc->sonicAttackCount, 1);
  EXPECT_TRUE(s.w.gc->sonicAttackUsed);
  // The remaining count is stored at once. The fallback of -1 keeps a missing entry from passing
  // as a stored number.
  EXPECT_EQ(s.w.platform.Stores().Encrypted().GetInt("sonicAttack", -1), 1);
  EXPECT_NE(s.AnalyticsLog().find("PT_hard_Level_23_SonicAttackUsed"), std::string::npos) << s.AnalyticsLog();
  EXPECT_TRUE(s.f->projectile->Flying());
  EXPECT_EQ(s.f->projectile->direction, 1);
  EXPECT_FLOAT_EQ(s.f->projectile->GetTransform().LocalScale().x, 2);

  s.w.Press(eng::KeyCode::JoystickButton2);  // still flying: no second attack
  EXPECT_EQ(s.w.gc->sonicAttackCount, 1);
  s.w.Run(10);
  EXPECT_FALSE(s.f->projectile->Flying());
  EXPECT_TRUE(s.f->wallHit->ActiveSelf());
  // The wide tolerance accepts a hit mark from 5.5 to 7.5, since the place depends on how far the
  // projectile moves in a frame.
  EXPECT_NEAR(s.f->wallHit->GetTransform().Position().x, 6.5f, 1.0f);
  EXPECT_FLOAT_EQ(s.f->wallHit->GetTransform().LocalEulerAngles().z, 90);
}

TEST(SonicAttack, WithoutCountsOrInEasyNothingIsSpentOrReported) {
  {
    Standing s;
    // Sets the request directly, without a button press, to show that an attack with no count left
    // still consumes the request and does not keep it for later.
    s.f->pc->sonicAttackRequest = true;
    s.w.Run(1);
    EXPECT_FALSE(s.f->projectile->Flying());
    EXPECT_FALSE(s.f->pc->sonicAttackRequest);  // cleared all the same
  }
  {
    Standing s;
    s.w.gc->sonicAttackCount = 1;
    s.w.platform.Stores().Encrypted().SetString("gameMode", "easy");
    s.f->object->SendMessage(eng::Name("SonicAttackRequest"));
    s.w.Run(1);
    EXPECT_TRUE(s.f->projectile->Flying());
    // The attack flew, so the empty log shows that easy mode suppresses the report and not the
    // attack.
    EXPECT_EQ(s.AnalyticsLog(), "");
  }
}

TEST(SonicAttack, TheProjectileHitsEnemiesByTagAndFliesPastOthers) {
  Standing s;
  s.w.gc->sonicAttackCount = 3;
  // Stands nearer than the Glommer and at the same height, so the projectile has to cross it
  // first. Its tag is not one the attack acts on, and the flight must go on.
  eng::SceneObject* other = s.w.Trigger("coin", "Enemy", {3, 1.4f});
  eng::SceneObject* glommer = s.w.Trigger("glommer", "Glommer", {6, 1.4f});
  s.w.Press(eng::KeyCode::JoystickButton2);
  s.w.Run(8);
  EXPECT_TRUE(Received(other).empty());
  // The number in the message is the direction of flight, 1 for an attack to the right.
  EXPECT_EQ(Received(glommer), std::vector<std::string>{"Attacked 1"});
  EXPECT_FALSE(s.f->projectile->Flying());

  // Facing left, a trapped ape is fed to its plant.
  s.f->core->facing = -1;
  s.w.Run(1);
  eng::SceneObject* head = s.w.Trigger("apeTrapped", "Ape", {-5, 1.4f});
  s.w.Press(eng::KeyCode::JoystickButton2);
  s.w.Run(8);
  EXPECT_EQ(Received(head), std::vector<std::string>{"GettingEatenByPlant"});
  // The hit mark turns with the direction of flight: 270 degrees to the left here, 90 to the right
  // in the wall test.
  EXPECT_FLOAT_EQ(s.f->wallHit->GetTransform().LocalEulerAngles().z, 270);
}

TEST(Shield, AShieldLastsThreeSecondsBlinksTwoAndEndsHidden) {
  Standing s;
  s.w.gc->shieldCount = 1;
  s.w.Press(eng::KeyCode::JoystickButton1);
  EXPECT_TRUE(s.f->pc->shieldOn);
  EXPECT_TRUE(s.f->shield->ActiveSelf());
  EXPECT_EQ(s.w.gc->shieldCount, 0);
  EXPECT_EQ(s.w.platform.Stores().Encrypted().GetInt("shield", -1), 0);
  EXPECT_NE(s.AnalyticsLog().find("PT_normal_Level_23_ShieldUsed"), std::string::npos);
  // The checks fall on both sides of each change: shown at 2.9 seconds, hidden at 3.1, shown again
  // at 3.3, and over for good by 5.3, past the three full and two blinking seconds.
  s.w.Seconds(2.9f);
  EXPECT_TRUE(s.f->shield->ActiveSelf());
  s.w.Seconds(0.2f);
  EXPECT_FALSE(s.f->shield->ActiveSelf());  // the first hidden phase
  s.w.Seconds(0.2f);
  EXPECT_TRUE(s.f->shield->ActiveSelf());
  s.w.Seconds(2);
  EXPECT_FALSE(s.f->pc->shieldOn);
  EXPECT_FALSE(s.f->shield->ActiveSelf());

  s.w.Press(eng::KeyCode::JoystickButton1);  // none left
  EXPECT_FALSE(s.f->pc->shieldOn);
}

TEST(Shield, DisableShieldNowDuringTheBlinkKeepsItHidden) {
  Standing s;
  s.w.gc->shieldCount = 1;
  s.w.Press(eng::KeyCode::JoystickButton1);
  s.w.Seconds(3.1f);  // in the first hidden phase
  s.f->pc->DisableShieldNow();
  // Checks each frame and not just the end, because a blink that kept running would show the
  // shield again for a moment; in the test above it is back 0.2 seconds after this point.
  for (int i = 0; i < 30; ++i) {
    s.w.Run(1);
    EXPECT_FALSE(s.f->shield->ActiveSelf()) << i;
  }
  EXPECT_FALSE(s.f->pc->shieldOn);
}

TEST(Tutorial, PowerUpsFireWithoutCounts) {
  PlayerWorld w(false);
  w.Box("floor", {0, -0.5f}, {30, 1});
  eng::SceneObject* tutorial = w.engine.CreateObject("tutorial");
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  f.pc->tutorial = tutorial;
  // Spawn has already started the creature, so it is switched off and on again to be enabled with
  // the tutorial object set.
  f.object->SetActive(false);
  f.object->SetActive(true);
  w.Run(2);
  f.object->SendMessage(eng::Name("TutorialSonicPressed"));
  f.object->SendMessage(eng::Name("TutorialShieldPressed"));
  w.Run(1);
  // Neither power-up was given a count, and there is no level-play controller to hold one, so both
  // fire on the strength of the tutorial messages.
  EXPECT_TRUE(f.projectile->Flying());
  EXPECT_TRUE(f.pc->shieldOn);
  // The press flag is used up by the attack, so one press does not fire again on later frames.
  EXPECT_FALSE(f.pc->tutorialSonicPressed);
}

}  // namespace
