#pragma once
// The developer level shortcut's chooser: standing in its trigger, the sonic-attack and shield
// buttons step through the 32 world levels ("normal 1-1" to "hard 4-4"). Off unless the
// settings enable developer shortcuts: players never reach it.

#include <string>

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class ShortcutTemp : public eng::Component {
  FK_COMPONENT(ShortcutTemp)

 public:
  eng::Ref<eng::HudLabel> deletemeText;
  int currentLevel = 0;  // 0 to 31

  static constexpr int kChoices = 32;
  // "normal 1-1" .. "hard 4-4"; empty outside 0 to 31.
  static std::string ChoiceText(int choice);
  // The level code of a choice, 11 to 44; 0 outside 0 to 31.
  static int LevelCode(int choice);
  static bool Enabled();

  void OnCreate() override;
  void OnFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void UpdateText();
};

}  // namespace fk
