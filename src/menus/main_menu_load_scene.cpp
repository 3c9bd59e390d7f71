/*
 * HideCredits, registered by name, switches the credits object off and does nothing when the
 * reference resolves to no object.
 */
#include "menus/main_menu_load_scene.h"

namespace fk {

void MainMenuLoadScene::Describe(eng::ClassBuilder<MainMenuLoadScene>& c) {
  c.Field("credits", &MainMenuLoadScene::credits).Method("HideCredits", &MainMenuLoadScene::HideCredits);
}

void MainMenuLoadScene::HideCredits() {
  if (eng::SceneObject* shown = credits.Get()) shown->SetActive(false);
}

}  // namespace fk
