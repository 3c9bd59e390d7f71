// The input hub's horizontal rule, its touch-mode steering and button phases, and the jump
// touch pad.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/platformer/jump_touch.h"
#include "platform/platformer/platformer_world.h"
#include "platform/store/store_module.h"

namespace {

using eng::ButtonPhase;
using eng::InputModeOverride;
using test::PlatformerWorld;

// The stored axis name lives in the preferences and not in the world, so it is deleted on both
// sides of a test. Without that, a name stored by one case could choose the axis for the next.
class InputHubTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Prefs::Encrypted().DeleteKey(eng::InputHub::kHorizontalKey); }
  void TearDown() override { eng::Prefs::Encrypted().DeleteKey(eng::InputHub::kHorizontalKey); }

  eng::InputHub* MakeHub() {
    hub = w.engine.CreateObject("Hub")->AddComponent<eng::InputHub>();
    return hub;
  }
  PlatformerWorld w;
  eng::InputHub* hub = nullptr;
};

// The stored name counts from one and the index from zero, so "Axis05" goes with axis 4 and
// "Axis28" with 27, the last one the test fills.
struct AxisCase {
  const char* stored;  // nullptr: nothing stored
  int axis;            // the axis the hub must read
  float value, touchX, expected;
};

class HorizontalRule : public InputHubTest, public ::testing::WithParamInterface<AxisCase> {};

// Axis value and touch steering are summed, then limited to -1..1: 0.6 from the axis plus 1 from
// touch is 1.6 and must come out as 1.
TEST_P(HorizontalRule, AxisNamedByTheStorePlusTouchClamped) {
  const AxisCase& c = GetParam();
  if (c.stored) eng::Prefs::Encrypted().SetString(eng::InputHub::kHorizontalKey, c.stored);
  eng::LogCapture log;
  MakeHub();
  hub->moveInput.y = 0.25f;
  hub->touchX = c.touchX;
  // The other axes all hold 0.9, so a hub that reads the wrong one shows it in the result:
  // "Axis05" must give -0.4, not 0.9.
  for (int a = 0; a < 28; ++a) w.Stick(a == c.axis ? c.value : 0.9f, a);
  w.Step();
  EXPECT_FLOAT_EQ(hub->moveInput.x, c.expected);
  EXPECT_FLOAT_EQ(hub->moveInput.y, 0.25f);  // the rule leaves y alone
  EXPECT_EQ(hub->secondaryMoveInput.x, 0);
  // True for a stored name that falls back to axis 0 without being "Axis01", as "Axis29" and
  // "Wheel" do; just these must leave a log entry with "Horizontal" in it. The null test comes
  // first because a std::string cannot be built from a null pointer.
  const bool unknown = c.stored && c.axis == 0 && std::string(c.stored) != "Axis01";
  EXPECT_EQ(log.Contains("Horizontal"), unknown) << (c.stored ? c.stored : "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HorizontalRule,
    ::testing::Values(AxisCase{nullptr, 0, 0.5f, 0, 0.5f},        // default "Axis01"
                      AxisCase{"Axis05", 4, -0.4f, 0, -0.4f},     // the stored name
                      AxisCase{"Axis28", 27, 0.2f, 0, 0.2f},
                      AxisCase{nullptr, 0, 0.6f, 1, 1.0f},         // drag steering added, clamped
                      AxisCase{nullptr, 0, 0.0f, -1, -1.0f},
                      AxisCase{"Axis29", 0, 0.3f, 0, 0.3f},        // unknown names read Axis01
                      AxisCase{"Wheel", 0, -0.7f, 0, -0.7f}));

// Without the override both setters must leave the inputs at 0. With it, the value set by touch
// has to outlast a frame while the stick is held at 0.8.
TEST_F(InputHubTest, SteeringCallsActInTouchModeOnly) {
  MakeHub();
  w.Step();
  hub->SetMoveX(1);
  hub->SetSecondaryMoveX(-1);
  EXPECT_EQ(hub->moveInput.x, 0);
  EXPECT_EQ(hub->secondaryMoveInput.x, 0);

  hub->modeOverride = InputModeOverride::Touch;
  w.Stick(0.8f);
  hub->SetMoveX(-0.5f);
  hub->SetSecondaryMoveX(1);
  w.Step();
  EXPECT_FLOAT_EQ(hub->moveInput.x, -0.5f);  // the axis is not read in touch mode
  EXPECT_FLOAT_EQ(hub->secondaryMoveInput.x, 1);
  hub->steeringMode = eng::SteeringMode::Digital;
  // Digital steering turns a partial push into a full one: 0.3 becomes 1. It is checked with no
  // frame in between, so the setter itself must do the rounding.
  hub->SetMoveX(0.3f);
  EXPECT_EQ(hub->moveInput.x, 1);
}

TEST_F(InputHubTest, DisabledHubGivesNoInput) {
  MakeHub();
  w.Stick(1);
  w.Step();
  ASSERT_EQ(hub->moveInput.x, 1);
  // The stick stays at 1 from here on, so the zeros below come from the hub being disabled, both
  // through a frame and through a direct Refresh.
  hub->SetEnabled(false);
  w.Step();
  EXPECT_EQ(hub->moveInput.x, 0);
  hub->Refresh();
  EXPECT_EQ(hub->moveInput.x, 0);
}

TEST_F(InputHubTest, JumpTouchPressAndReleasePhases) {
  MakeHub();
  eng::SceneObject* pad = w.engine.CreateObject("JumpPad");
  auto* touch = pad->AddComponent<eng::JumpTouch>();
  eng::SceneObject* shield = w.engine.CreateObject("ShieldButton");
  eng::SceneObject* sonic = w.engine.CreateObject("SonicButton");
  // Both buttons start hidden so that the first press has something to show.
  shield->SetActive(false);
  sonic->SetActive(false);
  touch->jumpScript = hub;
  touch->shieldButton = shield;
  touch->sonicButton = sonic;
  w.Step();

  touch->OnPress(true);
  EXPECT_EQ(hub->jumpButton, ButtonPhase::Down);
  EXPECT_EQ(hub->interactButton, ButtonPhase::Down);
  EXPECT_TRUE(shield->ActiveSelf());
  EXPECT_TRUE(sonic->ActiveSelf());
  // Down lasts until the next frame and then becomes Held, which stays for as long as the pad is
  // pressed. Up turns into Off in the same way after the release.
  w.Step();
  EXPECT_EQ(hub->jumpButton, ButtonPhase::Held);
  EXPECT_EQ(hub->interactButton, ButtonPhase::Held);
  w.Step(3);
  EXPECT_EQ(hub->jumpButton, ButtonPhase::Held);

  touch->OnPress(false);
  EXPECT_EQ(hub->jumpButton, ButtonPhase::Up);
  EXPECT_EQ(hub->interactButton, ButtonPhase::Up);
  w.Step();
  EXPECT_EQ(hub->jumpButton, ButtonPhase::Off);
  EXPECT_EQ(hub->interactButton, ButtonPhase::Off);

  // Shown buttons stay as they are; only a hidden shield button brings both back.
  sonic->SetActive(false);
  touch->OnPress(true);
  EXPECT_FALSE(sonic->ActiveSelf());
}

TEST_F(InputHubTest, JumpPadTapJumpsAndReleaseEndsTheRise) {
  w.Level("floor_wall");
  auto& ch = w.Spawn({3, 1});
  eng::SceneObject* pad = w.engine.CreateObject("JumpPad");
  auto* touch = pad->AddComponent<eng::JumpTouch>();
  // The pad writes to the character's own hub, so the tap has to travel through the hub to the
  // jump ability; the test never calls the ability itself.
  touch->jumpScript = ch.hub;
  w.Step(5);
  touch->OnPress(true);
  w.Step();
  EXPECT_EQ(ch.core->movementMode, eng::MovementMode::Jumping);
  w.Step(2);
  touch->OnPress(false);
  float top = 0;
  for (int i = 0; i < 40; ++i) {
    w.Step();
    top = std::max(top, ch.Position().y);
  }
  // Heights are feet positions over a floor at 1, so the released jump must rise between 0.5 and 2
  // units. The lower bound shows that three frames of holding the pad did start a real jump.
  EXPECT_GT(top, 1.5f);
  EXPECT_LT(top, 3.0f);  // a full jump reaches 4.5
}

}  // namespace
