/*
 * Answers two per-frame questions for story scenes, whether to skip and whether jump was pressed,
 * from keyboard and gamepad.
 */
#include "menus/skip_input.h"

#include "common/controllers.h"
#include "platform/input/input_system.h"

namespace fk {

namespace {
constexpr int kJump = 4, kShields = 5, kSonic = 6, kMenu = 8;

// A code that maps to no key counts as not pressed.
bool KeyDown(int code) {
  auto key = eng::KeyCodeFromInt(code);
  return key && eng::Input::GetKeyDown(*key);
}
}  // namespace

bool SkipInputGiven(const Controllers* controllers) {
  if (eng::Input::AnyKey()) return true;
  if (controllers == nullptr) return false;
  // These are fixed input numbers, whereas JumpPressed follows the bindings held in Controllers.
  return controllers->Joystick(kJump) || controllers->Joystick(kMenu) || controllers->Joystick(kShields) ||
         controllers->Joystick(kSonic);
}

bool JumpPressed(const Controllers* controllers) {
  if (controllers == nullptr) return false;
  return KeyDown(controllers->k_jump) || controllers->Joystick(controllers->j_jump);
}

}  // namespace fk
