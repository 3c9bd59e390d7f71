/*
 * Checks input as the game reads it: script events are sampled when the engine runs a frame,
 * mapped through the configuration to gamepad buttons, virtual buttons and axes, and then read
 * through the static Input queries. The tests therefore load a script first, run a frame and only
 * then ask. The rest covers the configuration file, with error messages that name the faulty entry
 * and a failed load that leaves the old settings in force.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"

namespace {

using eng::Input;
using eng::KeyCode;

// An engine with an input system attached; the static queries in the tests answer from that
// system.
class InputSystemTest : public ::testing::Test {
 protected:
  void Script(const std::string& text) { ASSERT_EQ(input.LoadScriptText(text, "test.input"), ""); }

  // Must come before input, which is built from it, so that it is also destroyed last.
  eng::Engine engine;
  eng::InputSystem input{engine};
};

TEST_F(InputSystemTest, KeyDownInFrameThreeIsWentDownOnlyThereAndHeldUntilReleased) {
  Script("frame 3: down Space\nframe 6: up Space\n");
  struct Frame {
    bool down, held, up;
  } expected[] = {
      {false, false, false}, {false, false, false}, {true, true, false}, {false, true, false},
      {false, true, false},  {false, false, true},  {false, false, false},
  };
  for (int frame = 1; frame <= 7; ++frame) {
    engine.RunFrame();
    // The script counts frames as the engine does, starting at 1. If they disagreed, the table
    // index below would be wrong, so the test stops here.
    ASSERT_EQ(engine.FrameCount(), frame);
    const Frame& e = expected[frame - 1];
    // Down is true in frame 3 alone and up in frame 6 alone, while held covers 3 to 5: in the
    // frame of the release the key no longer counts as held.
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), e.down) << "frame " << frame;
    EXPECT_EQ(Input::GetKey(KeyCode::Space), e.held) << "frame " << frame;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), e.up) << "frame " << frame;
    // Space plays joystick button 0, so the gamepad jump follows the key frame for frame.
    EXPECT_EQ(Input::GetKeyDown(KeyCode::JoystickButton0), e.down) << "frame " << frame;
    EXPECT_EQ(Input::GetButton("Jump"), e.held) << "frame " << frame;
    EXPECT_EQ(Input::GetButtonUp("Player1_Jump"), e.up) << "frame " << frame;
    EXPECT_EQ(Input::AnyKey(), e.held) << "frame " << frame;
    EXPECT_EQ(Input::AnyKeyDown(), e.down) << "frame " << frame;
  }
}

TEST_F(InputSystemTest, TapIsDownAndUpInOneFrameWithoutBeingHeld) {
  Script("frame 2: tap Return\n");
  engine.RunFrames(2);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  // Down and up fall in the same frame, so code that asks only GetKey misses a tap altogether; the
  // two edge queries do catch it.
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  EXPECT_TRUE(Input::AnyKeyDown());
  // One frame later both edges must be gone, or a single tap would act twice.
  engine.RunFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

TEST_F(InputSystemTest, ArrowKeysReadPlusMinusOneOnTheGamepadAndVirtualAxes) {
  Script("frame 1: down LeftArrow\n"
         "frame 2: up LeftArrow\nframe 2: down UpArrow\n"
         "frame 3: up UpArrow\nframe 3: axis Axis01 0.3\nframe 3: down RightArrow\n"
         "frame 4: up RightArrow\n"
         "frame 5: axis Axis01 0.05\n");
  struct Frame {
    float axis01, horizontal, axis02, vertical, player1Vertical;
  } expected[] = {
      {-1, -1, 0, 0, 0},
      {0, 0, -1, 1, 1},      // up is Axis02 negative, the virtual vertical axes read it upwards
      {1, 1, 0, 0, 0},       // the key beats a stick pushed less far
      {0.3f, 0.3f, 0, 0, 0},  // the stick shows again once the key is up
      {0, 0, 0, 0, 0},       // inside the dead zone
  };
  // In frame 3 the stick stands at 0.3 and the key gives 1, so the key wins. In frame 4 the key is
  // released and 0.3 returns without a new stick event. In frame 5 a value of 0.05 falls in the
  // dead zone and reads 0.
  for (int frame = 1; frame <= 5; ++frame) {
    engine.RunFrame();
    const Frame& e = expected[frame - 1];
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis01"), e.axis01) << "frame " << frame;
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), e.horizontal) << "frame " << frame;
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis02"), e.axis02) << "frame " << frame;
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), e.vertical) << "frame " << frame;
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Player1_Vertical"), e.player1Vertical) << "frame " << frame;
  }
}

TEST_F(InputSystemTest, AGamepadAxisAlsoReadsAsItStoodTheFrameBefore) {
  Script("frame 2: axis Axis02 0.8\nframe 4: axis Axis02 0\nframe 5: down UpArrow\n");
  const float now[] = {0, 0.8f, 0.8f, 0, -1};
  // The same series as now, moved one frame later: 0.8 set in frame 2 appears here from frame 3,
  // and the first frame has nothing before it, so it reads 0.
  const float before[] = {0, 0, 0.8f, 0.8f, 0};
  for (int frame = 1; frame <= 5; ++frame) {
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis02"), now[frame - 1]) << "frame " << frame;
    EXPECT_FLOAT_EQ(Input::GetAxisLastFrame("Axis02"), before[frame - 1]) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(Input::GetAxisLastFrame("Vertical"), 0);  // only the gamepad's own axes
}

TEST_F(InputSystemTest, KeyboardButtonsPlayTheGamepadButtonsOfTheDefaultBindings) {
  struct Case {
    const char* key;
    KeyCode button;
    // Null where the case names no virtual button to check.
    const char* virtualButton;
  } cases[] = {
      {"Space", KeyCode::JoystickButton0, "Jump"},
      {"Z", KeyCode::JoystickButton1, "Shield"},
      {"C", KeyCode::JoystickButton2, "SonicAttack"},
      {"LeftShift", KeyCode::JoystickButton3, nullptr},
      {"Escape", KeyCode::JoystickButton10, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh engine and system per case, so that no key is still held from the one before. The
    // fixture's system exists at the same time, and the static queries must reach this newer one.
    eng::Engine e;
    eng::InputSystem in(e);
    ASSERT_EQ(in.LoadScriptText(std::string("frame 1: down ") + c.key, "t"), "");
    e.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(c.button)) << c.key;
    if (c.virtualButton) {
      EXPECT_TRUE(Input::GetButtonDown(c.virtualButton)) << c.key;
    }
  }
}

TEST_F(InputSystemTest, AButtonHeldThroughTwoInputsIsReleasedWithTheLast) {
  Script("frame 1: down Space\nframe 2: down JoystickButton0\nframe 3: up Space\nframe 4: up JoystickButton0\n");
  // The pad button is down from frame 1 through Space. The second source in frame 2 adds no new
  // press, so the down edge doesn't fire again.
  engine.RunFrames(2);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::JoystickButton0));  // already held by Space
  engine.RunFrame();
  // Space is up, but the other source still holds the button. The release comes only when the last
  // source lets go, while Space reports its own release at once.
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::JoystickButton0));
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  engine.RunFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

TEST_F(InputSystemTest, MouseTouchesTextAndCursor) {
  Script("frame 1: click 400 300\nframe 1: touch 0 began 10 20\nframe 2: text abc\n");
  // Mouse and touch events of one frame are both applied, and the touch doesn't move the mouse
  // position.
  engine.RunFrame();
  EXPECT_EQ(Input::MousePosition(), eng::Vector2(400, 300));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, eng::Vector2(10, 20));
  // The click lets go by itself in this frame, while the touch, which has no event here, stays
  // down as stationary.
  engine.RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::InputString(), "abc");
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Stationary);
  // Typed text isn't kept, so code that doesn't read it in its own frame loses it.
  engine.RunFrame();
  EXPECT_EQ(Input::InputString(), "");

  eng::LogCapture log;
  // An index beyond the touches yields a touch with finger id 0 and an error in the log instead of
  // reading out of range.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "GetTouch(5)"));

  EXPECT_TRUE(Input::CursorVisible());
  Input::SetCursorVisible(false);
  // The static setter changes the state of the attached system, which is asked directly here.
  EXPECT_FALSE(input.CursorVisible());
}

TEST_F(InputSystemTest, UnknownAxesAndButtonsReadNothingAndAreLoggedOnce) {
  eng::LogCapture log;
  EXPECT_EQ(Input::GetAxis("Horizonta1"), 0.0f);
  // Asked twice on purpose: the name is logged the first time only, so a query made in each frame
  // can't flood the log.
  EXPECT_EQ(Input::GetAxis("Horizonta1"), 0.0f);
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_EQ(log.Count("\"Horizonta1\""), 1);
  EXPECT_EQ(log.Count("\"Fire1\""), 1);
  // The gamepad axes exist without being configured, and their numbering ends at 28.
  EXPECT_TRUE(input.HasAxis("Axis28"));
  EXPECT_FALSE(input.HasAxis("Axis29"));
}

// No InputSystem is created here, so the static queries have nothing to ask and must answer false
// or zero instead of failing.
TEST(InputWithoutSystem, QueriesAnswerNothing) {
  eng::Engine engine;
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputConfig, TheGameFileDefinesEveryNameTheGameReads) {
  eng::InputConfig cfg;
  // Reads the real configuration from the assets folder, so renaming an entry there fails this
  // test before the game reads a name that is gone.
  ASSERT_EQ(eng::LoadInputConfigFile(std::string(FK_ASSETS_DIR) + "/input/input.json", cfg), "");
  for (const char* axis : {"Horizontal", "Vertical", "Player1_Horizontal", "Player1_Vertical"}) {
    EXPECT_NE(cfg.FindAxis(axis), nullptr) << axis;
  }
  for (const char* button : {"Jump", "Player1_Jump", "SonicAttack", "Shield"}) {
    EXPECT_NE(cfg.FindButton(button), nullptr) << button;
  }
}

TEST(InputConfig, BadFilesFailNamingTheEntryAndTheUnknownName) {
  // message is a part of the expected error. Where a path such as buttons[0] "Jump".keys[0] is
  // given, indexes count from 0 and lead to the faulty entry.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"buttons": [{"name": "Jump", "keys": ["Spcae"]}]})",
       "input.json: buttons[0] \"Jump\".keys[0]: unknown key name \"Spcae\""},
      {R"({"keyboardToGamepad": {"buttons": [{"button": "JoystickButton20", "keys": ["Z"]}]}})",
       "keyboardToGamepad.buttons[0].button: unknown key name \"JoystickButton20\""},
      {R"({"keyboardToGamepad": {"buttons": [{"button": "Space", "keys": ["Z"]}]}})", "is not a joystick button"},
      {R"({"keyboardToGamepad": {"axes": [{"axis": "Axis01", "negative": "Left"}]}})",
       "keyboardToGamepad.axes[0].negative: unknown key name \"Left\""},
      {R"({"axes": [{"name": "Horizontal", "axis": "Axis1"}]})", "unknown axis name \"Axis1\""},
      {R"({"axes": [{"name": "Horizontal"}]})", "needs an \"axis\" or keys"},
      {R"({"axes": [{"name": "A", "axis": "Axis01"}, {"name": "A", "axis": "Axis02"}]})", "defined twice"},
      {R"({"axes": [{"name": "Axis03", "axis": "Axis01"}]})", "built in"},
      {R"({"buttons": [{"name": "Jump", "key": ["Space"]}]})", "unknown key \"key\""},
      {R"({"deadZone": 2})", "deadZone"},
      {R"({"axes": [)", "input.json: "},
      {R"({"deadZone": 4e0111111111111111})", "input.json: "},  // overflows a double: an error, not a crash
  };
  for (const Case& c : cases) {
    // Starts each case from an empty configuration, so an earlier case can't cause a "defined
    // twice" error.
    eng::InputConfig cfg;
    const std::string error = eng::ParseInputConfig(c.text, "input.json", cfg);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(InputConfig, ABadFileKeepsTheLoadedConfiguration) {
  eng::Engine engine;
  eng::InputSystem input(engine);
  const std::string path = testing::TempDir() + "/bad_input.json";
  // Written to a real file, since the behaviour under test belongs to LoadConfigFile, not to the
  // parser alone.
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(R"({"buttons": [{"name": "Jump", "keys": ["Jmup"]}]})", f);
  std::fclose(f);
  const std::string error = input.LoadConfigFile(path);
  // The message carries the full path as it was passed in, along with the misspelt key.
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("\"Jmup\""), std::string::npos) << error;
  // The bad file mentions only "Jump", so "SonicAttack" can only come from the configuration
  // loaded before. A failed load must not clear or half replace it.
  EXPECT_NE(input.Config().FindButton("SonicAttack"), nullptr);
}

}  // namespace
