/*
 * Plays a portal's flash when the portal is enabled and carries out the player's entry. OnStart
 * looks up the game controller that EnterPortal later hands the return cage to. EnterPortal
 * informs the level manager, passes on the references, swaps platform and cage, and finally
 * deactivates the portal itself.
 */
#include "level_objects/portal_controller.h"

#include "common/object_names.h"
#include "platform/tween/tween.h"

namespace fk {

void PortalController::Describe(eng::ClassBuilder<PortalController>& c) {
  c.Field("gc", &PortalController::gc)
      .Field("lm", &PortalController::lm)
      .Field("flashLight", &PortalController::flashLight)
      .Field("returnCageObject", &PortalController::returnCageObject)
      .Field("returnCageSmoke", &PortalController::returnCageSmoke)
      .Field("landingPlatform", &PortalController::landingPlatform)
      .Field("cageObject", &PortalController::cageObject)
      .Method("EnterPortal", &PortalController::EnterPortal);
}

void PortalController::OnStart() {
  if (eng::SceneObject* controller = eng::Find(names::kGameController)) gc = controller->GetComponent<GameController>();
}

void PortalController::OnEnable() {
  eng::SceneObject* flash = flashLight.Get();
  if (flash == nullptr) return;
  eng::ObjectRef flashRef(flash);
  // The flash grows for 0.25 s, holds until 0.5 s, then shrinks and is gone at 0.75 s.
  eng::Tween::Scale(flash, eng::Vector3(6, 6, 1), 0.25f).SetEase(eng::Ease::OutSine);
  eng::Tween::Scale(flash, eng::Vector3(0, 0, 0), 0.25f)
      .SetDelay(0.5f)
      .SetEase(eng::Ease::InSine)
      .OnComplete([flashRef] {
        // The callback resolves a reference instead of keeping the raw pointer, as the flash may
        // be destroyed before the tween ends.
        if (eng::SceneObject* f = flashRef.Get()) f->SetActive(false);
      });
}

void PortalController::EnterPortal() {
  if (LevelManager* manager = lm.Get()) manager->PlayerEnteredPortal();
  if (GameController* controller = gc.Get()) {
    // An unset reference leaves the controller's present value in place.
    if (returnCageObject) controller->returnCageObject = returnCageObject;
    if (returnCageSmoke) controller->returnCageSmoke = returnCageSmoke;
  }
  if (eng::SceneObject* landing = landingPlatform.Get()) landing->SetActive(true);
  if (eng::SceneObject* cage = cageObject.Get()) cage->SetActive(false);
  Object().SetActive(false);
}

}  // namespace fk
