/*
 * Pins down how key codes map to names and integers in both directions, including the inputs that
 * must be rejected. One test walks the whole range of codes, one fixes the relative order of the
 * groups with the joystick buttons last, and one covers the separate format of axis names. The
 * tests share no state and need no order among themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/key_code.h"

namespace {

using eng::KeyCode;

TEST(KeyCode, EveryNameRoundTripsAndNamesAreUnique) {
  // The loop starts at 1, so value 0 is not required to have a name. The round trip also proves
  // uniqueness: if two codes shared a name, the lookup could return only one of them and the other
  // would fail.
  for (int i = 1; i < eng::kKeyCodeCount; ++i) {
    const KeyCode k = static_cast<KeyCode>(i);
    const std::string_view name = eng::KeyCodeName(k);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(eng::KeyCodeFromName(name), k) << name;
  }
  EXPECT_EQ(eng::KeyCodeFromName("space"), std::nullopt);  // names are exact
  EXPECT_EQ(eng::KeyCodeFromName(""), std::nullopt);
  // The count is one past the last code, so it is the first value above the range.
  EXPECT_EQ(eng::KeyCodeName(static_cast<KeyCode>(eng::kKeyCodeCount)), "");
  EXPECT_EQ(eng::KeyCodeFromInt(-1), std::nullopt);
  EXPECT_EQ(eng::KeyCodeFromInt(eng::kKeyCodeCount), std::nullopt);
}

TEST(KeyCode, FixedOrderEndsWithMouseThenTwentyJoystickButtons) {
  // The groups in their order; the game scans codes below the joystick buttons in this order.
  const KeyCode order[] = {KeyCode::A, KeyCode::Z, KeyCode::Alpha0, KeyCode::Alpha9, KeyCode::UpArrow,
                           KeyCode::LeftArrow, KeyCode::Space, KeyCode::Return, KeyCode::Escape,
                           KeyCode::LeftShift, KeyCode::RightShift, KeyCode::Keypad0, KeyCode::KeypadEnter,
                           KeyCode::Mouse0, KeyCode::Mouse6, KeyCode::JoystickButton0, KeyCode::JoystickButton19};
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(eng::ToInt(order[i - 1]), eng::ToInt(order[i])) << i;
  EXPECT_EQ(eng::ToInt(KeyCode::JoystickButton19), eng::kKeyCodeCount - 1);
  for (int b = 0; b < eng::kJoystickButtonCount; ++b) {
    // A stored "Button12" becomes the code named "Joystick" + "Button12".
    EXPECT_EQ(eng::KeyCodeFromName("Joystick" + ("Button" + std::to_string(b))), eng::JoystickButton(b));
    EXPECT_TRUE(eng::IsJoystickButton(eng::JoystickButton(b)));
  }
  EXPECT_FALSE(eng::IsJoystickButton(KeyCode::Mouse6));
  EXPECT_EQ(eng::KeyCodeFromName("Mouse0"), eng::MouseButton(0));
}

TEST(KeyCode, AxisNamesAreAxisAndTwoDigits) {
  // The index is the number minus one, so 01 gives 0 and 28 gives 27. 00 and 29 lie just outside
  // the range.
  EXPECT_EQ(eng::AxisIndexFromName("Axis01"), 0);
  EXPECT_EQ(eng::AxisIndexFromName("Axis28"), 27);
  for (const char* bad : {"Axis00", "Axis29", "Axis1", "Axis001", "axis01", "Axis0a", ""}) {
    EXPECT_EQ(eng::AxisIndexFromName(bad), std::nullopt) << bad;
  }
}

}  // namespace
