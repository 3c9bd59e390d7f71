/*
 * Switches the listed objects off once, at start; a stored quality other than "low" leaves them as
 * the scene has them.
 */
#include "menus/quality_controller.h"

#include "common/stored_keys.h"

namespace fk {

void QualityController::Describe(eng::ClassBuilder<QualityController>& c) {
  c.Field("highQualityContent", &QualityController::highQualityContent);
}

void QualityController::OnStart() {
  if (Read(keys::kQuality) != "low") return;
  for (const eng::ObjectRef& content : highQualityContent) {
    if (eng::SceneObject* o = content.Get()) o->SetActive(false);
  }
}

}  // namespace fk
