/*
 * Lets a tester pick one of 32 levels while inside a trigger. Entering resets the choice and shows
 * the label, and each frame the two buttons step the choice for as long as that label is active.
 * The static functions turn a choice into text or a level code, which the launcher reads together
 * with currentLevel.
 */
#include "menus/shortcut_temp.h"

#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"

namespace fk {

namespace {
constexpr int kHardFrom = 16;
}

void ShortcutTemp::Describe(eng::ClassBuilder<ShortcutTemp>& c) {
  c.Field("deletemeText", &ShortcutTemp::deletemeText).Field("currentLevel", &ShortcutTemp::currentLevel);
}

bool ShortcutTemp::Enabled() { return eng::SystemServices::Current().GetSettings().DeveloperShortcuts(); }

// Each mode holds four worlds of four levels: choice 21 leaves 5 within its mode, so 5 / 4 + 1 and
// 5 % 4 + 1 give "hard 2-2".
std::string ShortcutTemp::ChoiceText(int choice) {
  if (choice < 0 || choice >= kChoices) return {};
  const int inMode = choice % kHardFrom;
  return std::string(choice < kHardFrom ? "normal" : "hard") + " " + std::to_string(inMode / 4 + 1) + "-" +
         std::to_string(inMode % 4 + 1);
}

// The code carries no mode: choices 5 and 21 both give 22, so a caller has to derive normal or
// hard from the choice itself.
int ShortcutTemp::LevelCode(int choice) {
  if (choice < 0 || choice >= kChoices) return 0;
  const int inMode = choice % kHardFrom;
  return (inMode / 4 + 1) * 10 + inMode % 4 + 1;
}

// A player build has no shortcut: the trigger goes away before anyone can stand in it.
void ShortcutTemp::OnCreate() {
  if (Enabled()) return;
  eng::Log::Info("developer shortcuts are off");
  Object().SetActive(false);
}

void ShortcutTemp::OnTriggerEnter(eng::Collider&) {
  currentLevel = 0;
  if (eng::HudLabel* label = deletemeText.Get()) label->Object().SetActive(true);
  UpdateText();
}

// Only the label goes; currentLevel stays, so the launcher can still read it after the player
// walks away.
void ShortcutTemp::OnTriggerExit(eng::Collider&) {
  if (eng::HudLabel* label = deletemeText.Get()) label->Object().SetActive(false);
}

void ShortcutTemp::OnFrame() {
  eng::HudLabel* label = deletemeText.Get();
  // The label's own active flag doubles as the record of standing in the trigger, so without a
  // label the buttons do nothing.
  if (label == nullptr || !label->Object().ActiveSelf()) return;
  if (eng::Input::GetButtonDown("SonicAttack")) {
    // Wraps at both ends: 31 steps to 0 here, and 0 steps back to 31 below.
    currentLevel = currentLevel >= kChoices - 1 ? 0 : currentLevel + 1;
    UpdateText();
  }
  if (eng::Input::GetButtonDown("Shield")) {
    currentLevel = currentLevel <= 0 ? kChoices - 1 : currentLevel - 1;
    UpdateText();
  }
}

void ShortcutTemp::UpdateText() {
  const std::string text = ChoiceText(currentLevel);
  if (text.empty()) return;
  if (eng::HudLabel* label = deletemeText.Get()) label->text = text;
}

}  // namespace fk
