#pragma once
// Switches an object on `theDelay` whole seconds after the scene starts.

#include "platform/core/engine.h"

namespace fk {

class DelayStart : public eng::Component {
  FK_COMPONENT(DelayStart)

 public:
  int theDelay = 0;  // whole seconds before the delayed object is shown, >= 0
  eng::ObjectRef delayedObject;

  void OnStart() override;
  eng::Routine StartDelayed();
};

}  // namespace fk
