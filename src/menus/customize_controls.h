#pragma once
// The controls screen of the title menu: the player rebinds the gamepad input (or, through
// UpdateControl with a keyboard text, the key) of each of the nine actions, resets all of them to
// the defaults, applies (stores) them or goes back, and opens the touch-layout screen. The title
// menu turns gamepad presses into the cursor and select operations while it is in menu mode 7.
//
// The cursor: y 0 to 8 are the action rows, y 9 the button row (x 0 Reset, 1 Apply, 2 Back).
// A row that lost its input to another row holds "[UNASSIGNED]", which blocks Apply.

#include <array>
#include <string>
#include <vector>

#include "common/controllers.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class MainMenu;

class CustomizeControls : public eng::Component {
  FK_COMPONENT(CustomizeControls)

 public:
  static constexpr const char* kUnassigned = "[UNASSIGNED]";
  static constexpr int kRows = 9, kButtonRow = 9;
  static constexpr int kAxisSlots = 29;  // entry n for engine axis n, 1 to 28

  struct Cursor {
    int x = 2, y = 0;
  };

  // ---- fields as the scene sets them ----
  eng::ObjectRef customizeKeyboardMenu;
  eng::Ref<eng::HudLabel> selectKeyboardText, customizeKeyboardText;
  std::vector<std::string> keyboardValues, joystickValues;          // 9 each
  std::vector<eng::Ref<eng::HudLabel>> keyboardControls, joystickControls;  // 9 each; keyboard may miss
  eng::Ref<MainMenu> mainMenuGroup;
  eng::Ref<Controllers> controllersScript;
  bool updatingActive = false;
  bool updatingKey = false;
  eng::ObjectRef changesAppliedMenu, saveFailedMenu;
  Cursor currentPosition;
  eng::ObjectRef defaultHighlight;
  std::vector<eng::ObjectRef> keyboardHighlights, joystickHighlights;  // 10 each
  eng::ObjectRef buttonPositionMenu, buttonPositionHighlight;
  bool psController = false;
  std::array<bool, kAxisSlots> ignoreAxis{};

  // ---- operations of the title menu ----
  void MoveSelectionUp();
  void MoveSelectionDown();
  void MoveSelectionLeft();
  void MoveSelectionRight();
  void SelectUpdateControl();

  // ---- the screen's own ----
  void ResetValues();
  void ApplyChanges();
  void AdjustButtonPositions();
  void UpdateControl(std::string revisedKey);
  void ReturnToMainMenu();
  void SaveValues();
  void HideSaveFailed();
  void LoadStoredValues();
  void RefreshText();
  void RefreshHighlights();
  void CheckJoystickRepeats(int currentKey, const std::string& newValue);
  void CheckKeyboardRepeats(int currentKey, const std::string& newValue);

  // Whether the input prompt shows (a wait runs).
  bool Waiting() const;
  // The row of a rebinding text ("joystick_jump_text", "keyboard_menu_text"); -1 when unknown.
  static int RowOfText(const std::string& revisedKey);
  // The gamepad rebinding text of a row.
  static std::string JoystickTextOf(int row);

  void OnEnable() override;

 private:
  void EndMove();
  bool ItemHighlighted() const;
  void SetItem(bool on);
  eng::Routine GamepadWait(int row);
  eng::Routine KeyWait(int row);
  bool GamepadInputActive() const;
  std::string DetectGamepadInput() const;
  static std::string LabelText(const eng::Ref<eng::HudLabel>& label, const std::string& value);
};

}  // namespace fk
