#pragma once
// The developer level shortcut's launcher: writes the chosen level into the console run record
// and opens the progress menu. Off unless the settings enable developer shortcuts.

#include "platform/core/engine.h"

namespace fk {

class ShortcutTemp;
class MainMenuLevelManager;

class ShortcutLauncher : public eng::Component {
  FK_COMPONENT(ShortcutLauncher)

 public:
  eng::Ref<ShortcutTemp> shortcutScript;
  eng::Ref<MainMenuLevelManager> mm;

  void OnCreate() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk
