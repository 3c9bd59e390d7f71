#pragma once
// Skips a story scene to the progress menu on the first skip input from 1 s after the start.

#include "common/controllers.h"
#include "platform/core/engine.h"

namespace fk {

class MonitorInput : public eng::Component {
  FK_COMPONENT(MonitorInput)

 public:
  bool skipPressed = false;
  eng::Ref<Controllers> controllers;

  void OnStart() override;
  eng::Routine Watch();
};

}  // namespace fk
