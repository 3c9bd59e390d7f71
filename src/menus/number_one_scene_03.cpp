/*
 * BeamOut swaps the officer for the beam effect in a single call.
 */
#include "menus/number_one_scene_03.h"

#include "menus/story_actor_helpers.h"

namespace fk {

void NumberOne_Scene03::Describe(eng::ClassBuilder<NumberOne_Scene03>& c) {
  c.Field("beamOutObject", &NumberOne_Scene03::beamOutObject)
      .Field("shadow", &NumberOne_Scene03::shadow)
      .Method("BeamOut", &NumberOne_Scene03::BeamOut);
}

void NumberOne_Scene03::BeamOut() {
  story::SetActive(beamOutObject, true);
  story::SetActive(shadow, false);
  // Comes last because it switches off the object that carries this component.
  Object().SetActive(false);
}

}  // namespace fk
