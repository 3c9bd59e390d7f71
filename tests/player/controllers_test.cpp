/*
 * Checks how fk::Controllers turns the binding texts in the preferences into key codes and gamepad
 * table rows, and how Joystick then reports presses and releases. Bindings are read when the
 * component is added, so a test stores its texts first and calls Make afterwards. The input tests
 * then go frame by frame: set what is held, run one engine frame, ask Joystick. The fixture's
 * InputSystem reads the ScriptedPad inside HeldInput, so no real device takes part.
 */
#include "common/controllers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/play_world.h"
#include "common/scripted_pad.h"
#include "platform/input/input_system.h"
#include "platform/core/log.h"
#include "player/player_components.h"

namespace {

// Holds the named keys and axes in the next frame, through the engine's input layer.
class HeldInput {
 public:
  // Replaces the whole input state instead of adding to it: a key or axis that is not named in
  // this call is no longer held.
  void Hold(std::set<std::string> keys, std::map<std::string, float> axes = {}) {
    pad.held.clear();
    for (const auto& k : keys) pad.held.insert(Code(k));
    pad.axes = std::move(axes);
  }
  static int Code(const std::string& name) { return fktest::ScriptedPad::Code(name); }
  fktest::ScriptedPad pad;
};

class ControllersTest : public ::testing::Test {
 protected:
  ControllersTest() {
    fk::RegisterPlayerComponents();
    system.SetBackend(&input.pad);
  }
  fk::Controllers* Make() { return world.engine.CreateObject("controllers")->AddComponent<fk::Controllers>(); }
  // One frame with `keys` held and `axes` set; returns Joystick(index, keyUpCheck) in it.
  bool Frame(fk::Controllers* c, int index, bool keyUpCheck, std::set<std::string> keys,
             std::map<std::string, float> axes = {}) {
    // The order matters: the frame has to see the new state before Joystick is asked about it.
    input.Hold(std::move(keys), std::move(axes));
    world.engine.RunFrame();
    return c->Joystick(index, keyUpCheck);
  }

  fktest::PlayWorld world;
  eng::InputSystem system{world.engine};
  HeldInput input;
};

TEST_F(ControllersTest, AnEmptyStoreGivesTheDefaultBindings) {
  fk::Controllers* c = Make();
  EXPECT_EQ(c->k_left, input.Code("LeftArrow"));
  EXPECT_EQ(c->k_jump, input.Code("Space"));
  EXPECT_EQ(c->k_shields, input.Code("Z"));
  EXPECT_EQ(c->k_zoom, input.Code("LeftShift"));
  EXPECT_EQ(c->k_menu, input.Code("Escape"));
  const fk::GamepadTables& t = *c->gamepadTables;
  // The nine rows are left, right, up, down, jump, shields, sonic, zoom and menu. An axis row
  // holds its direction, -1 or 1; a button row holds 0 and keeps its code in j_input.
  EXPECT_EQ(t.j_inputVal, (std::array<int, 9>{-1, 1, -1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.j_inputAxis[0], "Axis01");
  EXPECT_EQ(t.j_inputAxis[1], "Axis01");
  EXPECT_EQ(t.j_inputAxis[3], "Axis02");
  EXPECT_EQ(t.j_input[4], input.Code("JoystickButton0"));
  EXPECT_EQ(t.j_input[7], input.Code("JoystickButton3"));
  EXPECT_EQ(t.j_input[8], input.Code("JoystickButton10"));
  // These are row indexes to pass to Joystick, not key codes.
  EXPECT_EQ(c->j_jump, 4);
  EXPECT_EQ(c->j_menu, 8);
}

TEST_F(ControllersTest, StoredTextsAreReadAsKeysAxesAndButtons) {
  // Jump changes from a button row to an axis row here, while menu stays a button row with another
  // button. Both kinds of change must update j_inputVal correctly.
  world.Prefs().SetString("k_jump", "A");
  world.Prefs().SetString("j_jump", "Axis02 +");
  world.Prefs().SetString("j_menu", "Button12");
  world.Prefs().SetString("j_left", "Axis28 -");
  fk::Controllers* c = Make();
  const fk::GamepadTables& t = *c->gamepadTables;
  EXPECT_EQ(c->k_jump, input.Code("A"));
  EXPECT_EQ(t.j_inputVal[4], 1);
  EXPECT_EQ(t.j_inputAxis[4], "Axis02");
  EXPECT_EQ(t.j_inputVal[8], 0);
  EXPECT_EQ(t.j_input[8], input.Code("JoystickButton12"));
  EXPECT_EQ(t.j_inputAxis[0], "Axis28");
}

TEST_F(ControllersTest, AnAxisBindingIsPressedWhenItPassesHalfWayAndReleasedWhenItComesBack) {
  world.Prefs().SetString("j_jump", "Axis02 +");
  fk::Controllers* c = Make();
  struct Step {
    float axis;
    bool pressed, released;
  };
  // For a "+" binding 0.5 is not yet a press, 0.51 is, and staying at 1.0 adds nothing. Falling to
  // 0.2 releases it. The later jump from 1.0 to -1.0 is also just one release, because the
  // opposite side does not count as pressed.
  const Step steps[] = {
      {0.5f, false, false}, {0.51f, true, false}, {1.0f, false, false}, {1.0f, false, false},  // held: no repeat
      {0.2f, false, true},  {0.0f, false, false}, {1.0f, true, false},  {-1.0f, false, true},
      {-1.0f, false, false},
  };
  int frame = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    input.Hold({}, {{"Axis02", s.axis}});
    world.engine.RunFrame();
    // Both questions are asked in the same frame, so asking about the press must not use up the
    // release.
    EXPECT_EQ(c->Joystick(4, false), s.pressed);
    EXPECT_EQ(c->Joystick(4, true), s.released);
  }
  // Left is "Axis01 -"; another axis does not press it.
  EXPECT_FALSE(Frame(c, 0, false, {}, {{"Axis01", -0.5f}}));
  EXPECT_TRUE(Frame(c, 0, false, {}, {{"Axis01", -0.75f}}));
  // Axis01 is absent from this frame's map and so at rest; only Axis02 is deflected, which row 0
  // does not read.
  EXPECT_FALSE(Frame(c, 0, false, {}, {{"Axis02", -0.75f}}));
}

TEST(AxisThreshold, StrictHalfWayInTheBindingsDirection) {
  struct Case {
    float value;
    int direction;
    bool fires;
  };
  // Exactly half way fires in neither direction. Directions other than -1 and 1 never fire here,
  // even at 0.9; 0 is the value that button rows carry.
  const Case cases[] = {{-0.5f, -1, false}, {-0.5001f, -1, true}, {0.5f, 1, false}, {0.5001f, 1, true},
                        {0.9f, -1, false},  {-0.9f, 1, false},    {0.9f, 0, false}, {0.9f, 2, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(fk::AxisBindingFires(c.value, c.direction), c.fires) << c.value << " dir " << c.direction;
  }
}

TEST_F(ControllersTest, AButtonFiresOnItsPressFrameAndWithTheReleaseCheckOnItsReleaseFrame) {
  fk::Controllers* c = Make();  // jump: Button0
  struct Step {
    bool held;
    bool press, release;
  };
  // The button goes down in frame 1, stays down through frame 3 and comes up in frame 4. Frame 6
  // shows that it can fire again after a release.
  const Step steps[] = {{false, false, false}, {true, true, false},  {true, false, false},
                        {true, false, false},  {false, false, true}, {false, false, false},
                        {true, true, false}};
  int frame = 0;
  for (const Step& s : steps) {
    std::set<std::string> held;
    if (s.held) held.insert("JoystickButton0");
    input.Hold(held);
    world.engine.RunFrame();
    EXPECT_EQ(c->Joystick(c->j_jump, false), s.press) << "frame " << frame;
    EXPECT_EQ(c->Joystick(c->j_jump, true), s.release) << "frame " << frame;
    ++frame;
  }
  // The valid rows are 0 to 8; an index on either side answers false instead of reading outside
  // the tables.
  EXPECT_FALSE(c->Joystick(-1, false));
  EXPECT_FALSE(c->Joystick(9, false));
}

TEST_F(ControllersTest, DamagedStoredTextsTakeTheirRowsDefaultAndTheLoadGoesOn) {
  world.Prefs().SetString("k_left", "NoSuchKey");
  world.Prefs().SetString("k_right", "");
  world.Prefs().SetString("k_jump", "A");  // after the damaged ones: still loaded
  // The gamepad texts break the format in different ways: a space inside the axis name, an axis
  // number above 28, no space before the sign, trailing text, a button number that is too high and
  // a button without a number.
  world.Prefs().SetString("j_left", "Axis 1 -");
  world.Prefs().SetString("j_right", "Axis29 +");
  world.Prefs().SetString("j_up", "Axis01+");
  world.Prefs().SetString("j_down", "Axis02 +x");
  world.Prefs().SetString("j_jump", "Button20");
  world.Prefs().SetString("j_shields", "Buttons");
  world.Prefs().SetString("j_sonic", "");
  world.Prefs().SetString("j_zoom", "Axis05 -");  // after the damaged ones: still loaded
  world.Prefs().SetInt("j_menu", 3);              // of another type
  // Opened before Make because the warnings are logged during the load.
  eng::LogCapture log;
  fk::Controllers* c = Make();
  const fk::GamepadTables& t = *c->gamepadTables;
  EXPECT_EQ(c->k_left, input.Code("LeftArrow"));
  EXPECT_EQ(c->k_right, input.Code("RightArrow"));
  EXPECT_EQ(c->k_jump, input.Code("A"));
  // Only row 7 differs from the defaults: "Axis05 -" turns zoom from button row 0 into -1. Menu,
  // stored as a number, keeps its default button.
  EXPECT_EQ(t.j_inputVal, (std::array<int, 9>{-1, 1, -1, 1, 0, 0, 0, -1, 0}));
  EXPECT_EQ(t.j_inputAxis[0], "Axis01");
  EXPECT_EQ(t.j_inputAxis[1], "Axis01");
  EXPECT_EQ(t.j_inputAxis[2], "Axis02");
  EXPECT_EQ(t.j_inputAxis[3], "Axis02");
  EXPECT_EQ(t.j_input[4], input.Code("JoystickButton0"));
  EXPECT_EQ(t.j_input[5], input.Code("JoystickButton1"));
  EXPECT_EQ(t.j_input[6], input.Code("JoystickButton2"));
  EXPECT_EQ(t.j_inputAxis[7], "Axis05");
  EXPECT_EQ(t.j_input[8], input.Code("JoystickButton10"));
  // The warning quotes both the preference name and the rejected text.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"k_left\" = \"NoSuchKey\"")) << log.All();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"j_jump\" = \"Button20\"")) << log.All();
}

TEST_F(ControllersTest, AnUnknownStoredHorizontalAxisFallsBackToAxis01) {
  EXPECT_EQ(fk::Controllers::HorizontalAxisName(), "Axis01");
  world.Prefs().SetString("Horizontal", "Axis03");
  EXPECT_EQ(fk::Controllers::HorizontalAxisName(), "Axis03");
  // The name needs two digits within the range, so "Axis3" fails just as "Axis00" and "Axis29" do.
  // The function is static and reads the store on each call, so no component is made.
  for (const char* bad : {"Axis00", "Axis29", "Horizontal", "Axis3", ""}) {
    world.Prefs().SetString("Horizontal", bad);
    EXPECT_EQ(fk::Controllers::HorizontalAxisName(), "Axis01") << bad;
  }
}

TEST_F(ControllersTest, HoldersOfTheGamepadTablesSeeAReloadWithoutCopying) {
  fk::Controllers* c = Make();
  // Taken before the reload on purpose. LoadControls has to write into the existing tables; if it
  // made new ones, this pointer would still show the old jump button.
  std::shared_ptr<const fk::GamepadTables> held = c->gamepadTables;
  world.Prefs().SetString("j_jump", "Button7");
  world.Prefs().SetString("j_left", "Axis04 +");
  c->Object().SendMessage("LoadControls");  // as the rebinding screen does after storing
  EXPECT_EQ(held->j_input[4], input.Code("JoystickButton7"));
  EXPECT_EQ(held->j_inputAxis[0], "Axis04");
  EXPECT_EQ(held->j_inputVal[0], 1);
  // A copy of a template has tables of its own.
  eng::SceneObject* copy = world.engine.Instantiate(&c->Object());
  // If the copy shared the pointer, reloading the bindings of one object would change the other's
  // as well.
  EXPECT_NE(copy->GetComponent<fk::Controllers>()->gamepadTables, c->gamepadTables);
}

}  // namespace
