// The player creature on the platformer framework: edge lean, segment report, purrs, landings,
// walk shake, jumps, death, exit and outfit pieces, in a small level built in code.

#include "player/player_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level_objects/level_objects_components.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "player/fuzzlet_sprite_controller.h"
#include "player/player_world.h"

namespace {

using eng::MovementMode;
using fktest::PlayerWorld;
using Status = fk::PlayerController::PlayerStatus;

// A floor whose top is at y = 0 from x = `left` to x = `left` + 20.
void Floor(PlayerWorld& w, float left = -10) { w.Box("floor", {left + 10, -0.5f}, {20, 1}); }

TEST(EdgeLean, EachGroundPatternGivesItsPoseAndShadow) {
  struct Case {
    int pattern;
    eng::Vector3 target;
    bool leaning;
    float shadowX, shadowScale;
  };
  // A pattern is a leading 1 followed by one digit per ground ray, from left to right, so 100001
  // is the right-end ray alone and 100000 is no contact. The target holds the sprite's x and y
  // offset and its z angle. Mirrored patterns give mirrored rows: 100011 leans by 15 degrees and
  // 111000 by -15.
  const Case cases[] = {
      {100001, {0.1f, -0.1f, 20}, true, 0, 0},          {110000, {-0.1f, -0.1f, -20}, true, 0, 0},
      {100011, {0.06f, -0.05f, 15}, true, -0.7f, 0.4f}, {111000, {-0.06f, -0.05f, -15}, true, 0.7f, 0.4f},
      {100110, {0.03f, -0.025f, 10}, true, -0.35f, 0.4f}, {101100, {-0.03f, -0.025f, -10}, true, 0.35f, 0.4f},
      {100111, {0, 0, 0}, false, -0.4f, 1},             {111100, {0, 0, 0}, false, 0.4f, 1},
      {101111, {0, 0, 0}, false, -0.25f, 1.25f},        {111110, {0, 0, 0}, false, 0.25f, 1.25f},
      {101110, {0, 0, 0}, false, 0, 1},                 {111111, {0, 0, 0}, false, 0, 1.5f},
      {100000, {0, 0, 0}, false, 0, 0},                 {111011, {0, 0, 0}, false, 0, 0},  // a gap
      {110001, {0, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto row = fk::PlayerController::LeanFor(c.pattern);
    EXPECT_EQ(row.target, c.target) << c.pattern;
    EXPECT_EQ(row.leaning, c.leaning) << c.pattern;
    EXPECT_FLOAT_EQ(row.shadowX, c.shadowX) << c.pattern;
    EXPECT_FLOAT_EQ(row.shadowScale, c.shadowScale) << c.pattern;
  }
}

TEST(EdgeLean, StandingOnTheRightEndRayLeansTheSpriteAndHidesTheShadow) {
  PlayerWorld w;
  Floor(w, 0);  // the floor starts at x = 0: only the right-end ray (x = -0.35 + 0.38) finds it
  fktest::Fuzzlet& f = w.Spawn({-0.35f, 0, 0});
  w.Run(30);
  EXPECT_EQ(f.body->groundContacts, 100001);
  EXPECT_TRUE(f.pc->leaning);
  EXPECT_FLOAT_EQ(f.shadow->GetTransform().LocalScale().x, 0);
  const eng::Vector3 sprite = f.sprite->GetTransform().LocalPosition();
  EXPECT_GT(sprite.x, 0);  // on its way to 0.1 at the slow rate
  EXPECT_LT(sprite.x, 0.1f);
  EXPECT_NEAR(sprite.y, -0.1f, 0.01f);  // the fast rate is nearly there
  EXPECT_NEAR(f.sprite->GetTransform().LocalEulerAngles().z, 20, 1);

  // Fully on the floor: no lean, a full shadow under the creature, facing mirrored.
  f.sprite->GetTransform().SetLocalScale({-0.28f, 0.28f, 1});
  // The floor spans x = 0 to 20, so at x = 5 all five rays find it. The shadow's scale of 1.5 and
  // offset of 0 are the values of the 111111 row.
  f.object->GetTransform().SetPosition({5, 0, 0});
  w.Run(2);
  EXPECT_EQ(f.body->groundContacts, 111111);
  EXPECT_FALSE(f.pc->leaning);
  EXPECT_FLOAT_EQ(f.shadow->GetTransform().LocalScale().x, 1.5f);
  EXPECT_FLOAT_EQ(f.shadow->GetTransform().LocalPosition().x, 0);
}

TEST(SegmentReport, ASegmentIsReportedOnceWhenItFirstExceedsTheLevelStatus) {
  // The tested bounds are 28 units apart: segment 1 begins at 15, segment 2 at 43 and, in the
  // steps below, segment 3 at 71. Below 15 the answer is 0, and a bound belongs to the segment it
  // opens.
  EXPECT_EQ(fk::PlayerController::SegmentAt(42.9f), 1);
  EXPECT_EQ(fk::PlayerController::SegmentAt(43), 2);
  EXPECT_EQ(fk::PlayerController::SegmentAt(0), 0);
  EXPECT_EQ(fk::PlayerController::SegmentAt(14.99f), 0);
  EXPECT_EQ(fk::PlayerController::SegmentAt(15), 1);

  PlayerWorld w;
  Floor(w);
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  w.Run(2);
  f.core->SetEnabled(false);  // held where the test puts it
  // Height 20 lies in segment 1, yet the status stays 2: going down never lowers it, and coming
  // back to 43 reports nothing new.
  const std::pair<float, int> steps[] = {{42.9f, 1}, {43, 2}, {50, 2}, {20, 2}, {43, 2}, {71, 3}};
  for (const auto& [y, status] : steps) {
    f.object->SendMessage(eng::Name("AdjustPlayer"), y);
    w.Run(1);
    EXPECT_EQ(w.gc->levelStatus, status) << y;
  }
  EXPECT_FLOAT_EQ(f.Position().x, 0);  // AdjustPlayer keeps x
}

TEST(SideBound, ReachingFortyUnitsSidewaysIsTheRisingLavasDeath) {
  // 39.9 is just inside the bound, while exactly 40 on either side already counts. Each case gets
  // its own world with a floor centred under the creature, so that falling plays no part in the
  // result.
  for (float x : {39.9f, 40.0f, -40.0f}) {
    PlayerWorld w;
    w.Box("floor", {x, -0.5f}, {4, 1});
    fktest::Fuzzlet& f = w.Spawn({x, 0, 0});
    w.Run(1);
    const bool bound = std::fabs(x) >= 40;
    // The hit takes the one health point left: the creature dies, and stays damaged after.
    EXPECT_EQ(w.gc->playerHealth, bound ? 0 : 5) << x;
    EXPECT_EQ(f.pc->status, bound ? Status::damaged : Status::active) << x;
  }
}

TEST(Purr, ADuePurrPlaysOnTheGroundWaitsForTheVoiceAndIsSilentWhileLeaning) {
  {
    PlayerWorld w;
    Floor(w);
    fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
    w.Run(3);
    EXPECT_EQ(f.oneShot->clip.Name(), "purr");
    EXPECT_TRUE(f.oneShot->IsPlaying());
    EXPECT_EQ(f.anim->CurrentState(), "purr");
    EXPECT_GE(f.pc->nextPurr, 3);  // the next one 3 to 5 s on
  }
  {
    PlayerWorld w;
    Floor(w);
    fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
    // A clip on the voice source blocks the purr. Ten frames are not enough for it to end, so
    // nextPurr keeps its starting value of -1 and the purr remains due; after another half second
    // the clip is over and the purr plays.
    f.voice->clip = PlayerWorld::Clip("portal", 0.5);
    f.voice->Play();
    w.Run(10);
    EXPECT_FALSE(f.oneShot->clip.IsSet());  // waits step by step
    EXPECT_FLOAT_EQ(f.pc->nextPurr, -1);
    w.Seconds(0.5f);
    EXPECT_EQ(f.oneShot->clip.Name(), "purr");
  }
  {
    PlayerWorld w;
    Floor(w, 0);
    // Leaning drops the purr instead of delaying it: no clip is set, but nextPurr still moves on.
    // That is the difference from the busy voice above.
    fktest::Fuzzlet& f = w.Spawn({-0.35f, 0, 0});  // on the edge
    w.Run(3);
    EXPECT_TRUE(f.pc->leaning);
    EXPECT_FALSE(f.oneShot->clip.IsSet());
    EXPECT_GE(f.pc->nextPurr, 3);  // moved on all the same
  }
}

TEST(Landing, AFallEndsInABigLandingAndWalkingShakesUntilItStops) {
  PlayerWorld w;
  Floor(w);
  // Spawned three units above the floor, so the first frame already finds the creature falling,
  // with bigFall set.
  fktest::Fuzzlet& f = w.Spawn({0, 3, 0});
  w.Run(1);
  EXPECT_EQ(f.pc->animState, MovementMode::Falling);
  EXPECT_TRUE(f.pc->bigFall);
  w.Seconds(1);
  EXPECT_EQ(f.pc->animState, MovementMode::Idle);
  EXPECT_FALSE(f.pc->bigFall);
  EXPECT_EQ(f.oneShot->clip.Name(), "bigLanding");

  w.pad.Axis(0, 1);
  w.Run(5);
  EXPECT_EQ(f.pc->animState, MovementMode::Walking);
  EXPECT_EQ(f.voice->clip.Name(), "walkRumble");
  // The walk shake runs as the tween with id 0, which is why the same id is checked again after
  // the stop.
  EXPECT_TRUE(eng::Tween::IsTweening(0));
  EXPECT_EQ(f.anim->CurrentState(), "walking");
  w.pad.Axis(0, 0);
  // The mode returns to Idle within 0.2 s, but the shake and the rumble need longer to die away,
  // hence the second wait.
  w.Seconds(0.2f);
  EXPECT_EQ(f.pc->animState, MovementMode::Idle);
  w.Seconds(0.5f);
  EXPECT_FALSE(eng::Tween::IsTweening(0));
  // An exact comparison: the end of the shake has to put the sprite back to 0, not merely near it.
  EXPECT_EQ(f.sprite->GetTransform().LocalPosition().x, 0);
  EXPECT_EQ(f.voice->volume, 0);  // the rumble faded out
}

TEST(Jump, TheJumpBindingJumpsAndDoubleJumpsWithTheirSoundAndPose) {
  PlayerWorld w;
  Floor(w);
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  w.Run(3);
  // JoystickButton0 is the default jump binding, so the stored preferences need no change.
  w.Press(eng::KeyCode::JoystickButton0, 3);
  EXPECT_EQ(f.pc->animState, MovementMode::Jumping);
  EXPECT_GT(f.Position().y, 0.2f);
  EXPECT_EQ(f.oneShot->clip.Name(), "jump");
  EXPECT_EQ(f.anim->CurrentState(), "jump");
  EXPECT_EQ(f.jump->jumpsLeft, 1);
  // Leaves some frames between the presses, so that the second one comes in mid-air as a press of
  // its own and takes jumpsLeft from 1 to 0.
  w.Run(5);
  w.Press(eng::KeyCode::JoystickButton0);
  w.Run(1);
  EXPECT_EQ(f.jump->jumpsLeft, 0);
  w.Seconds(2);
  EXPECT_EQ(f.pc->animState, MovementMode::Idle);
  EXPECT_NEAR(f.Position().y, 0, 0.05f);
}

TEST(Death, DieNowHopsThenDropsFortyUnitsWithEverythingOff) {
  PlayerWorld w;
  Floor(w);
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  w.Run(2);
  // Kept because the hop and the drop are both measured from the height at the moment of death.
  const float y = f.Position().y;
  f.object->SendMessage(eng::Name("DieNow"));
  // No frame has run since the message, so these changes have to be made inside DieNow itself.
  EXPECT_EQ(f.pc->status, Status::dead);
  EXPECT_FALSE(f.pc->myCollider->Enabled());
  EXPECT_FALSE(f.body->Enabled());
  EXPECT_FALSE(f.core->Enabled());
  EXPECT_FALSE(f.shadow->ActiveSelf());
  w.Seconds(0.2f);
  EXPECT_NEAR(f.Position().y, y + 3, 0.01f);
  w.Seconds(1.05f);
  // The 40 units count from the starting height, not from the top of the hop, so the fall covers
  // 43 units in all. It passes through the floor, since the collider was switched off.
  EXPECT_NEAR(f.Position().y, y - 40, 0.01f);
  EXPECT_EQ(f.anim->CurrentState(), "falling");
}

TEST(Exit, ExitLevelSlidesToTheExitAndRisesForty) {
  PlayerWorld w;
  Floor(w);
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  w.Run(2);
  const float y = f.Position().y;
  // The argument is the exit's x. The creature first slides there at its own height, then rises;
  // its status is dead during the exit too, although nothing killed it.
  f.object->SendMessage(eng::Name("ExitLevel"), 5.0f);
  EXPECT_EQ(f.pc->status, Status::dead);
  w.Seconds(0.25f);
  EXPECT_NEAR(f.Position().x, 5, 0.01f);
  w.Seconds(0.8f);
  EXPECT_NEAR(f.Position().y, y + 40, 0.01f);
}

TEST(Outfit, TheStoredOutfitShowsItsHatPiecesAndColour) {
  struct Case {
    int outfit;
    int mouth, accessory, colored;
    eng::Color colour;
  };
  // An outfit number is one more than its hat's index, so outfit 20 shows hat 19 and outfit 0
  // shows none. A -1 in the other columns means that no such piece is shown or coloured.
  const Case cases[] = {
      {0, -1, -1, -1, {}},      {1, -1, -1, 0, {0, 1, 0, 1}}, {3, -1, -1, -1, {}},
      {9, 2, -1, 2, {0.2f, 0.3f, 0.4f, 1}},  // a stored colour
      {14, -1, 2, 5, {0, 0.5f, 1, 1}},        {17, 6, 3, -1, {}},
      {20, -1, 5, -1, {}},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    Floor(w);
    // Written before Spawn so that the outfit is already in the store when the creature starts.
    w.platform.Stores().Encrypted().SetInt("outfit", c.outfit);
    // Only this case stores a colour, as a vector without alpha, and the piece is expected with
    // alpha 1. Outfits 1 and 14 are tinted with nothing stored.
    if (c.outfit == 9) w.platform.Stores().Encrypted().SetVector3("punkHair", {0.2f, 0.3f, 0.4f});
    fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
    w.Run(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f.pc->hatObject[i]->ActiveSelf(), i == c.outfit - 1) << c.outfit << " hat " << i;
    for (int i = 0; i < 8; ++i) {
      const bool shown = i == c.mouth || (c.outfit == 17 && i == 6);
      EXPECT_EQ(f.pc->mouthObject[i]->ActiveSelf(), shown) << c.outfit << " mouth " << i;
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.pc->accessoryObject[i]->ActiveSelf(), i == c.accessory) << c.outfit;
    for (int i = 0; i < 6; ++i) {
      // The other pieces must stay white, so a tint on the wrong piece fails as well.
      const eng::Color expected = i == c.colored ? c.colour : eng::Color::White();
      EXPECT_EQ(f.pc->coloredOutfits[i]->GetColor(), expected) << c.outfit << " piece " << i;
    }
  }
}

TEST(SpriteController, ASpriteBehindTheScenePlaneIsHidden) {
  PlayerWorld w;
  eng::SceneObject* o = w.engine.CreateObject("piece");
  auto* sprite = o->AddComponent<eng::SpriteRenderer>();
  o->AddComponent<fk::FuzzletSpriteController>()->mySprite = sprite;
  // The plane itself, z = 0, still counts as visible. The sprite goes hidden, shown, shown,
  // hidden, so the component has to switch the renderer back on as well as off.
  for (float z : {0.5f, 0.0f, -1.0f, 0.01f}) {
    o->GetTransform().SetPosition({0, 0, z});
    w.Run(1);
    EXPECT_EQ(sprite->Enabled(), z <= 0) << z;
  }
}

TEST(Status, HooksOfBonusRoomsAndTheEditor) {
  PlayerWorld w;
  Floor(w);
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  w.Run(1);
  f.pc->status = Status::squishingApe;
  f.object->SendMessage(eng::Name("EndApeSquishedStatus"));
  EXPECT_EQ(f.pc->status, Status::active);
  // The message ends only the squishingApe status; any other, such as transporting here, must
  // survive it.
  f.pc->status = Status::transporting;
  f.object->SendMessage(eng::Name("EndApeSquishedStatus"));
  EXPECT_EQ(f.pc->status, Status::transporting);

  // The protection begins with the message itself and lasts about a second; it is gone after 1.02
  // s.
  f.object->SendMessage(eng::Name("ReturningFromBonusRoom"));
  EXPECT_TRUE(f.pc->ignoreHits);
  w.Seconds(1.02f);
  EXPECT_FALSE(f.pc->ignoreHits);

  // Swaps one pair of tufts by hand so that ResetFur has something to undo. The same message also
  // makes the status active again and switches the creature's own object off.
  f.pc->redFurTufts[3]->SetActive(true);
  f.pc->furTufts[3]->SetActive(false);
  f.object->SendMessage(eng::Name("ResetFur"));
  EXPECT_EQ(f.pc->status, Status::active);
  EXPECT_FALSE(f.object->ActiveSelf());
  EXPECT_TRUE(f.pc->furTufts[3]->ActiveSelf());
  EXPECT_FALSE(f.pc->redFurTufts[3]->ActiveSelf());
}

}  // namespace

namespace {

TEST(PlayerTemplate, TheShippedFuzzletStandsJumpsAndFiresOnceWired) {
  PlayerWorld w;
  Floor(w);
  w.gc->sonicAttackCount = 1;
  fk::RegisterLevelObjectsComponents();  // the effects the template's death puff and landing dust carry
  eng::SceneObject* playerTemplate = w.engine.LoadTemplate("PLAYER/Player");
  eng::SceneObject* sonicTemplate = w.engine.LoadTemplate("PLAYER/SonicAttack");
  ASSERT_NE(playerTemplate, nullptr);
  ASSERT_NE(sonicTemplate, nullptr);
  eng::SceneObject* sonic = w.engine.Instantiate(sonicTemplate);
  // Starts half a unit above the floor, so the 30 frames below also give it time to drop and
  // settle into Idle.
  eng::SceneObject* player = w.engine.Instantiate(playerTemplate, eng::Vector3(0, 0.5f, 0));
  player->SetName("Player");
  auto* pc = player->GetComponent<fk::PlayerController>();
  ASSERT_NE(pc, nullptr);
  // The controls and the sonic attack are assigned by hand, whereas the game controller is left
  // for the component to find.
  pc->controllers = w.controllers;
  pc->sonicAttack = sonic->GetComponentInChildren<fk::SonicAttack>(true);
  w.Run(30);
  EXPECT_NEAR(player->GetTransform().Position().y, 0, 0.02f);
  EXPECT_EQ(pc->animState, MovementMode::Idle);
  EXPECT_EQ(pc->gc.Get(), w.gc);  // found by name
  EXPECT_EQ(pc->bodyControllerScript->groundContacts, 111111);
  w.Press(eng::KeyCode::JoystickButton0, 3);
  EXPECT_EQ(pc->animState, MovementMode::Jumping);
  // JoystickButton2 is the default sonic binding. The single attack put in stock at the top is
  // spent by this shot, which leaves a count of 0.
  w.Press(eng::KeyCode::JoystickButton2);
  EXPECT_TRUE(pc->sonicAttack->Flying());
  EXPECT_EQ(w.gc->sonicAttackCount, 0);
}

}  // namespace
