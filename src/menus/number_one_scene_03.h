#pragma once
// Cut scene 3's first officer beams out.

#include "platform/core/engine.h"

namespace fk {

class NumberOne_Scene03 : public eng::Component {
  FK_COMPONENT(NumberOne_Scene03)

 public:
  eng::ObjectRef beamOutObject, shadow;

  // Shows the beam, hides the shadow and the officer.
  void BeamOut();
};

}  // namespace fk
