#pragma once
// A transporter pad's beam graphic: its texture slides back and forth.

#include "platform/core/component.h"
#include "platform/render/renderer.h"

namespace fk {

class TransporterLineBeam : public eng::Component {
  FK_COMPONENT(TransporterLineBeam)
 public:
  eng::Ref<eng::Renderer> myRenderer;
  float x = 0;  // texture offset
  int dir = 1;  // -1 or +1: the way the texture slides; turns at the slide limit

  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace fk
