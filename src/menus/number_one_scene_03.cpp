/*
 * Registers BeamOut and its two objects by name; the call turns the beam on, then the shadow and
 * the component's own object off.
 */
#include "menus/number_one_scene_03.h"

#include "platform/core/scene_object.h"

namespace fk {

void NumberOne_Scene03::Describe(eng::ClassBuilder<NumberOne_Scene03>& c) {
  c.Field("beamOutObject", &NumberOne_Scene03::beamOutObject)
      .Field("shadow", &NumberOne_Scene03::shadow)
      .Method("BeamOut", &NumberOne_Scene03::BeamOut);
}

void NumberOne_Scene03::BeamOut() {
  eng::SetActive(beamOutObject, true);
  eng::SetActive(shadow, false);
  Object().SetActive(false);
}

}  // namespace fk
