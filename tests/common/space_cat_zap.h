#pragma once
// Drawing a segment's SpaceCat into one of its segment's electricity barriers, as a chase
// across an electrified ledge does, so that the beam's own contact catches it.

#include "enemies/space_cat.h"
#include "level_objects/electricity_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "play/level_manager.h"

namespace fktest {

// Holds the cat on the first beam segment of a barrier of its segment while the beam is on,
// until the cat has been caught once; false when no barrier catches it within `frames`.
inline bool ZapCat(eng::Engine& engine, fk::SpaceCat& cat, int frames = 900) {
  fk::LevelManager* lm = cat.lm.Get();
  if (lm == nullptr || !cat.myController) return false;
  const auto barriers = lm->Object().GetComponentsInChildren<fk::ElectricityController>(false);
  for (int f = 0; f < frames && !cat.zappedPreviously; ++f) {
    for (const fk::ElectricityController* barrier : barriers) {
      eng::SceneObject* beam = barrier->electricity.empty() ? nullptr : barrier->electricity[0].Get();
      if (!barrier->electricityIsOn || beam == nullptr || !beam->ActiveInHierarchy()) continue;
      cat.myController->GetTransform().SetPosition(beam->GetTransform().Position() + eng::Vector3(0, 0.5f, 0));
      break;
    }
    engine.RunFrame();
  }
  return cat.zappedPreviously;
}

}  // namespace fktest
