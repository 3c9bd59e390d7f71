/*
 * A touch of the trigger copies the chooser's current level into the run record as a mode and a
 * world code, then loads the progress menu.
 */
#include "menus/shortcut_launcher.h"

#include "common/scene_names.h"
#include "menus/main_menu_level_manager.h"
#include "menus/shortcut_temp.h"
#include "menus/xbox_data.h"

namespace fk {

namespace {
// Must equal the constant of the same name in the chooser, or the mode written here would disagree
// with the label shown there.
constexpr int kHardFrom = 16;
}

void ShortcutLauncher::Describe(eng::ClassBuilder<ShortcutLauncher>& c) {
  c.Field("shortcutScript", &ShortcutLauncher::shortcutScript).Field("mm", &ShortcutLauncher::mm);
}

void ShortcutLauncher::OnCreate() {
  if (!ShortcutTemp::Enabled()) Object().SetActive(false);
}

void ShortcutLauncher::OnTriggerEnter(eng::Collider&) {
  const ShortcutTemp* chooser = shortcutScript.Get();
  const MainMenuLevelManager* manager = mm.Get();
  XboxData* record = manager ? manager->xboxRunRecord.Get() : nullptr;
  if (chooser != nullptr && record != nullptr) {
    const int choice = chooser->currentLevel;
    // Choice 21 writes "hard" here and world 22 below; choice 5 writes "normal" and the same
    // world.
    record->gameMode = choice >= kHardFrom ? "hard" : "normal";
    if (const int code = ShortcutTemp::LevelCode(choice); code != 0) record->activeWorld = code;
  }
  // Without a record there is nothing to write; the progress menu opens all the same.
  eng::Engine::Current().LoadScene(std::string(scenes::kProgressMenu));
}

}  // namespace fk
