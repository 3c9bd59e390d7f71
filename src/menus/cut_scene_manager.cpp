/*
 * Polls for skip input every frame and latches movingOn before asking the engine for the next
 * scene. The latch belongs to the polled path; the button's handler goes straight to the load
 * request.
 */
#include "menus/cut_scene_manager.h"

#include "menus/skip_input.h"

namespace fk {

void CutSceneManager::Describe(eng::ClassBuilder<CutSceneManager>& c) {
  c.Field("skipButton", &CutSceneManager::skipButton)
      .Field("movingOn", &CutSceneManager::movingOn)
      .Field("sceneToLoad", &CutSceneManager::sceneToLoad)
      .Field("controllers", &CutSceneManager::controllers)
      .Method("LoadProgressMenu", &CutSceneManager::LoadProgressMenu);
}

void CutSceneManager::OnStart() {
  if (eng::SceneObject* button = skipButton.Get()) button->SetActive(true);
}

void CutSceneManager::OnFrame() {
  // One request is enough: the switch happens at the end of the frame.
  if (movingOn || !SkipInputGiven(controllers.Get())) return;
  // Set before the request, so that later frames stop at the test above even while input is still
  // given.
  movingOn = true;
  LoadProgressMenu();
}

void CutSceneManager::LoadProgressMenu() { eng::Engine::Current().LoadScene(sceneToLoad); }

}  // namespace fk
