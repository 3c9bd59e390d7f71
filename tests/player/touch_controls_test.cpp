// Drag steering, the jump pad, the touch arrangement of the play scene and the touch-layout
// screen, driven by the pads' events and a scripted keyboard and gamepad.

#include <gtest/gtest.h>

#include "menus/button_positioner.h"
#include "platform/core/scene_object.h"
#include "platform/hud/hud_widget.h"
#include "platform/platformer/jump_touch.h"
#include "platform/system/system_services.h"
#include "player/drag_steering.h"
#include "player/player_world.h"
#include "player/touch_input.h"
#include "player/touch_input_tutorial.h"

namespace {

using eng::KeyCode;
using fktest::PlayerWorld;

// The extreme is the farthest x in the current direction, and turns are measured back from it.
// With range 100 and the extreme at 700, 651 is 49 back and keeps walking, while 649 is 51 back
// and stops. The stop makes 649 the new extreme, so 600 (49 away) still rests and 598 (51 away)
// starts left.
TEST(DragSteering, HalfTheRangeStartsTurningBackHalfStopsAndAWholeRangeReverses) {
  struct Step {
    float x;  // the finger's x after the event
    int dir;
    float extreme;
  };
  // maxRange 100, pressed at 500.
  const Step steps[] = {{540, 0, 500}, {551, 1, 551}, {700, 1, 700}, {651, 1, 700},
                        {649, 0, 649}, {600, 0, 649}, {598, -1, 598}, {560, -1, 560},
                        {661, 1, 661}};  // more than the whole range back: reversed at once
  fk::DragSteering s;
  s.Press(500);
  float x = 500;
  for (const Step& step : steps) {
    // Drag takes the movement since the last event, not a position, so x has to follow the finger
    // between steps.
    const fk::DragSteering::Step r = s.Drag(step.x - x, 100);
    x = step.x;
    EXPECT_EQ(s.currentDir, step.dir) << step.x;
    EXPECT_EQ(r.touchX, static_cast<float>(step.dir)) << step.x;
    EXPECT_FLOAT_EQ(s.minMaxX, step.extreme) << step.x;
  }
  // The table reverses from left to right in one event; this is the mirror case. 110 back from the
  // extreme of 700 exceeds the range of 100, so the direction goes from 1 to -1 without resting at
  // 0.
  fk::DragSteering jump;
  jump.Press(500);
  jump.Drag(200, 100);  // to 700, walking right
  jump.Drag(-110, 100);  // one event straight to 590
  EXPECT_EQ(jump.currentDir, -1);
}

TEST(TouchInput, TheDragSteersTheCreatureAndTheReleaseStopsIt) {
  PlayerWorld w;
  w.Box("floor", {0, -0.5f}, {30, 1});
  fktest::Fuzzlet& f = w.Spawn({0, 0, 0});
  eng::SceneObject* pad = w.engine.CreateObject("motionInput");
  auto* touch = pad->AddComponent<fk::TouchInput>();
  touch->movementScript = f.hub;
  touch->OnPress(true);
  touch->OnDrag({60, 0});
  EXPECT_TRUE(f.hub->touchActive);
  EXPECT_EQ(f.hub->touchX, 1);
  w.Run(20);
  EXPECT_GT(f.Position().x, 0.5f);  // walked right through the axis rule
  // The release has to reset the steering as well as the hub, or the next press would begin with
  // the old direction still set.
  touch->OnPress(false);
  EXPECT_FALSE(f.hub->touchActive);
  EXPECT_EQ(f.hub->touchX, 0);
  EXPECT_EQ(touch->steering.currentDir, 0);

  // A stale touchX without a finger on the pad is cleared by the player's frame.
  f.hub->touchX = 1;
  // touchActive is still false from the release above, so one frame is enough to drop the value.
  w.Run(1);
  EXPECT_EQ(f.hub->touchX, 0);
}

// Unlike TouchInput, this pad writes the hub's move inputs itself and leaves touchActive false. No
// creature is spawned, so the hub is checked directly.
TEST(TouchInput, TheTutorialPadSteersThroughTouchMode) {
  PlayerWorld w;
  eng::SceneObject* o = w.engine.CreateObject("hub");
  auto* hub = o->AddComponent<eng::InputHub>();
  hub->modeOverride = eng::InputModeOverride::Touch;
  auto* touch = o->AddComponent<fk::TouchInputTutorial>();
  touch->movementScript = hub;
  w.Run(1);
  touch->OnPress(true);
  touch->OnDrag({-60, 0});
  EXPECT_EQ(hub->moveInput.x, -1);
  EXPECT_EQ(hub->secondaryMoveInput.x, -1);
  EXPECT_FALSE(hub->touchActive);
  touch->OnPress(false);
  EXPECT_EQ(hub->moveInput.x, 0);
}

// Holds both pad pairs and the ability buttons; each test connects the ones it needs to its own
// creature.
struct Arranged {
  PlayerWorld w;
  eng::SceneObject *jump, *motion, *jumpAlt, *motionAlt, *sonic, *shield;
  explicit Arranged(bool narrow = false) {
    // The world member is constructed before this body runs, so the resolution is changed with the
    // world already in place.
    if (narrow) eng::SystemServices::Current().SetResolution(1024, 768, false);
    w.Box("floor", {0, -0.5f}, {30, 1});
    jump = w.engine.CreateObject("jumpInput");
    motion = w.engine.CreateObject("motionInput");
    jumpAlt = w.engine.CreateObject("jumpAltInput");
    motionAlt = w.engine.CreateObject("motionAltInput");
    // The alternate pair starts off, so a swapped layout has to switch all four pads.
    jumpAlt->SetActive(false);
    motionAlt->SetActive(false);
    sonic = w.engine.CreateObject("sonicButton");
    shield = w.engine.CreateObject("shieldButton");
  }
};

TEST(TouchArrangement, TheStoredSideAndButtonPositionsArrangeThePlayScene) {
  struct Case {
    bool narrow;
    const char* side;
    bool storedButtons;
    // Expected local positions, which also serve as the stored values when storedButtons is set.
    eng::Vector3 sonic, shield;
  };
  // Without stored positions the defaults depend on the width: 347 and 532 on a wide screen, 250
  // and 414 on a narrow one. Stored positions win even on a narrow screen, which differs from the
  // layout screen, where a narrow screen opens on its defaults.
  const Case cases[] = {
      {false, nullptr, false, {347, -128, 0}, {532, -128, 0}},
      {true, nullptr, false, {250, -128, 0}, {414, -128, 0}},
      {true, "left", true, {10, 20, 0}, {30, 40, 0}},  // the play scene takes what is stored
  };
  for (const Case& c : cases) {
    Arranged a(c.narrow);
    // The store is filled before the first frame, because the arrangement happens when play
    // begins. A null side leaves the key unset and stands for the unswapped layout.
    if (c.side) a.w.platform.Stores().Encrypted().SetString("jumpTouchSide", c.side);
    if (c.storedButtons) {
      a.w.platform.Stores().Encrypted().SetVector3("sonicButton", c.sonic);
      a.w.platform.Stores().Encrypted().SetVector3("shieldButton", c.shield);
    }
    fktest::Fuzzlet& f = a.w.Spawn({0, 0, 0});
    f.pc->jumpInput = a.jump;
    f.pc->motionInput = a.motion;
    f.pc->jumpAltInput = a.jumpAlt;
    f.pc->motionAltInput = a.motionAlt;
    f.pc->sonicButton = a.sonic;
    f.pc->shieldButton = a.shield;
    a.w.Run(1);  // play begins
    const bool swapped = c.side != nullptr;
    EXPECT_EQ(a.jump->ActiveSelf(), !swapped);
    EXPECT_EQ(a.motion->ActiveSelf(), !swapped);
    EXPECT_EQ(a.jumpAlt->ActiveSelf(), swapped);
    EXPECT_EQ(a.motionAlt->ActiveSelf(), swapped);
    EXPECT_EQ(a.sonic->GetTransform().LocalPosition(), c.sonic);
    EXPECT_EQ(a.shield->GetTransform().LocalPosition(), c.shield);
  }
}

TEST(TouchArrangement, AGamepadInUseHidesTheAbilityButtonsAndTheJumpPadBringsThemBack) {
  Arranged a;
  fktest::Fuzzlet& f = a.w.Spawn({0, 0, 0});
  f.pc->sonicButton = a.sonic;
  f.pc->shieldButton = a.shield;
  auto* jumpTouch = a.jump->AddComponent<eng::JumpTouch>();
  // JumpTouch gets the same two button objects as the player controller, since a press on the pad
  // has to show them again.
  jumpTouch->jumpScript = f.hub;
  jumpTouch->shieldButton = a.shield;
  jumpTouch->sonicButton = a.sonic;
  a.w.Run(3);
  EXPECT_TRUE(a.shield->ActiveSelf());
  a.w.pad.Axis(0, -0.8f);  // the stick left: "Axis01 -"
  // Slightly more than one period, so a check falls inside it wherever the timer stood when the
  // stick moved.
  a.w.Seconds(1.1f);       // the check runs once a second
  EXPECT_FALSE(a.shield->ActiveSelf());
  EXPECT_FALSE(a.sonic->ActiveSelf());
  // The stick is centred first, so the gamepad no longer gives input when the pad is tapped. The
  // buttons must be back right after OnPress, before another frame runs.
  a.w.pad.Axis(0, 0);
  jumpTouch->OnPress(true);
  EXPECT_TRUE(a.shield->ActiveSelf());
  EXPECT_TRUE(a.sonic->ActiveSelf());
  a.w.Run(2);
  EXPECT_EQ(f.pc->animState, eng::MovementMode::Jumping);  // the tap jumped too
}

// The touch-layout screen with its buttons, captions, highlights and the rebinding screen's object.
struct LayoutScreen {
  PlayerWorld w{false};
  eng::SceneObject* screen = nullptr;
  fk::ButtonPositioner* bp = nullptr;
  eng::SceneObject* controls = nullptr;
  fktest::MessageProbe* rebinding = nullptr;
  std::vector<std::string> returns;

  explicit LayoutScreen(bool narrow = false) {
    if (narrow) eng::SystemServices::Current().SetResolution(1024, 768, false);
  }
  // Kept apart from the constructor so that a test can fill the store first. The screen is
  // inactive while its component is wired and is activated last, so opening it finds every
  // reference set.
  void Open() {
    screen = w.engine.CreateObject("buttonPositionMenu");
    screen->SetActive(false);
    bp = screen->AddComponent<fk::ButtonPositioner>();
    bp->sonicButton = w.engine.CreateObject("sonic", screen);
    bp->shieldButton = w.engine.CreateObject("shield", screen);
    bp->leftSideText = w.engine.CreateObject("left", screen)->AddComponent<eng::HudLabel>();
    bp->rightSideText = w.engine.CreateObject("right", screen)->AddComponent<eng::HudLabel>();
    // A highlight's index is the position it marks; Shown relies on this order.
    for (int i = 0; i < 6; ++i) bp->highlights.push_back(w.engine.CreateObject("highlight" + std::to_string(i), screen));
    bp->controller = w.controllers;
    controls = w.engine.CreateObject("controlsGroup");
    controls->SetActive(false);
    bp->controlsGroup = controls;
    // One push moves a button by 10 units, which the expected positions below depend on.
    bp->moveSpeed = 10;
    screen->SetActive(true);
  }
  void Press(KeyCode k) {
    w.Press(k);
    w.Run(1);
  }
  eng::Vector3 Sonic() const { return bp->sonicButton->GetTransform().LocalPosition(); }
  // Returns the index of the active highlight, or -1 when none is on. If several were on, the
  // highest would win, so a lower one left on would go unnoticed.
  int Shown() const {
    int shown = -1;
    for (int i = 0; i < 6; ++i) {
      if (bp->highlights[static_cast<size_t>(i)]->ActiveSelf()) shown = i;
    }
    return shown;
  }
};

TEST(ButtonPositioner, OpensOnTheStoredLayoutOrTheNarrowDefaults) {
  {
    // Each button falls back by itself: only the sonic position is stored here, so the shield
    // takes its default of (532, -128).
    LayoutScreen s;
    s.w.platform.Stores().Encrypted().SetString("jumpTouchSide", "left");
    s.w.platform.Stores().Encrypted().SetVector3("sonicButton", {100, 50, 0});
    s.Open();
    EXPECT_EQ(s.bp->position, 0);
    EXPECT_EQ(s.Shown(), 0);
    EXPECT_EQ(s.bp->jumpTouchSide, "left");
    EXPECT_EQ(s.bp->rightSideText->text, "This side\ncontrols the\nMOVEMENT");
    EXPECT_EQ(s.bp->leftSideText->text, "This side\ncontrols the\nJUMPING");
    EXPECT_EQ(s.Sonic(), eng::Vector3(100, 50, 0));
    EXPECT_EQ(s.bp->shieldButton->GetTransform().LocalPosition(), eng::Vector3(532, -128, 0));
    EXPECT_EQ(s.bp->sonicPosition, eng::Vector2(100, 50));
  }
  {
    // On a narrow screen the stored (100, 50) is passed over in favour of the default (250, -128).
    LayoutScreen s(true);
    s.w.platform.Stores().Encrypted().SetVector3("sonicButton", {100, 50, 0});
    s.Open();
    EXPECT_EQ(s.Sonic(), eng::Vector3(250, -128, 0));
    EXPECT_EQ(s.bp->shieldButton->GetTransform().LocalPosition(), eng::Vector3(414, -128, 0));
  }
}

TEST(ButtonPositioner, DirectionsWalkTheItemsOneStepPerPush) {
  LayoutScreen s;
  s.Open();
  s.w.Run(1);
  struct Step {
    KeyCode key;
    int position;
  };
  // Positions 0 to 3 form a row that wraps at both ends, and 4 and 5 lie in a second row. Down
  // from 3 leads to 4, while up and down between 0 and 4 wrap vertically.
  const Step steps[] = {{KeyCode::RightArrow, 1}, {KeyCode::RightArrow, 2}, {KeyCode::RightArrow, 3},
                        {KeyCode::RightArrow, 0}, {KeyCode::LeftArrow, 3},  {KeyCode::DownArrow, 4},
                        {KeyCode::RightArrow, 5}, {KeyCode::LeftArrow, 4},  {KeyCode::UpArrow, 0},
                        {KeyCode::UpArrow, 4},    {KeyCode::DownArrow, 0}};
  for (const Step& step : steps) {
    s.Press(step.key);
    EXPECT_EQ(s.bp->position, step.position) << eng::KeyCodeName(step.key);
    EXPECT_EQ(s.Shown(), step.position);
  }
  // A held stick steps once per push, not per frame.
  s.w.pad.Axis(0, 1);
  // The walk above ended on 0, so six frames with the stick held must give exactly 1.
  s.w.Run(6);
  EXPECT_EQ(s.bp->position, 1);
  s.w.pad.Axis(0, 0);
  // The centred stick needs a frame of its own; without it the second push would look like the
  // first one still held.
  s.w.Run(1);
  s.w.pad.Axis(0, 1);
  s.w.Run(1);
  EXPECT_EQ(s.bp->position, 2);
}

TEST(ButtonPositioner, AMovingButtonStepsWithinItsLimits) {
  LayoutScreen s;
  s.Open();
  s.w.Run(1);
  // Down from position 0 selects item 4.
  s.Press(KeyCode::DownArrow);  // the sonic-attack button
  s.Press(KeyCode::Space);      // start moving it
  EXPECT_TRUE(s.bp->movingSonicButton);
  s.Press(KeyCode::RightArrow);
  s.Press(KeyCode::UpArrow);
  // One push each way from the default: 347 + 10 = 357 and -128 + 10 = -118.
  EXPECT_EQ(s.Sonic(), eng::Vector3(357, -118, 0));
  EXPECT_EQ(s.bp->position, 4);  // moving, not selecting
  EXPECT_EQ(s.bp->sonicPosition, eng::Vector2(357, -118));

  // Placed straight on the right and lower limits; the move is still on, so the next arrows try to
  // push the button past them.
  s.bp->sonicButton->GetTransform().SetLocalPosition({570, -312, 0});
  s.Press(KeyCode::RightArrow);
  s.Press(KeyCode::DownArrow);
  EXPECT_EQ(s.Sonic(), eng::Vector3(570, -312, 0));  // at the limits nothing moves
  EXPECT_EQ(s.bp->position, 4);

  // The same key starts and ends a move, after which the arrows select again: right goes from 4 to
  // 5.
  s.Press(KeyCode::Space);  // end the move
  EXPECT_FALSE(s.bp->movingSonicButton);
  s.Press(KeyCode::RightArrow);
  EXPECT_EQ(s.bp->position, 5);
}

TEST(ButtonPositioner, SaveStoresTheLayoutAndBackLeavesItUnchangedEvenAfterReset) {
  {
    LayoutScreen s;
    s.Open();
    s.w.Run(1);
    s.Press(KeyCode::RightArrow);  // Flip sides
    s.Press(KeyCode::Space);
    EXPECT_EQ(s.bp->jumpTouchSide, "left");
    s.Press(KeyCode::RightArrow);  // Save
    s.Press(KeyCode::Space);
    EXPECT_EQ(s.w.platform.Stores().Encrypted().GetString("jumpTouchSide"), "left");
    // The button was never moved, yet Save writes its position too; the empty fallback would show
    // up if the key were missing.
    EXPECT_EQ(s.w.platform.Stores().Encrypted().GetVector3("sonicButton", {}), eng::Vector3(347, -128, 0));
    EXPECT_FALSE(s.screen->ActiveSelf());
  }
  {
    LayoutScreen s;
    s.w.platform.Stores().Encrypted().SetVector3("sonicButton", {1, 2, 0});
    s.Open();
    s.w.Run(1);
    // Reset changes only what is shown. The stored (1, 2) must survive until Save, and Back never
    // writes.
    s.Press(KeyCode::Space);  // Reset: nothing stored
    EXPECT_EQ(s.Sonic(), eng::Vector3(347, -128, 0));
    // Left from position 0 wraps to 3, the Back item.
    s.Press(KeyCode::LeftArrow);  // Back
    s.Press(KeyCode::Space);
    EXPECT_EQ(s.w.platform.Stores().Encrypted().GetVector3("sonicButton", {}), eng::Vector3(1, 2, 0));
    EXPECT_FALSE(s.w.platform.Stores().Encrypted().HasKey("jumpTouchSide"));
    EXPECT_FALSE(s.screen->ActiveSelf());
    // Open switched this group off, so leaving the screen is what turned it on.
    EXPECT_TRUE(s.controls->ActiveSelf());
  }
}

}  // namespace
