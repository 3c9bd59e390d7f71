#pragma once
// Switches an object on `timeDelay` seconds after the scene starts.

#include "platform/core/engine.h"

namespace fk {

class TimelineLauncher : public eng::Component {
  FK_COMPONENT(TimelineLauncher)

 public:
  eng::ObjectRef timelineObject;
  float timeDelay = 0;  // seconds after the start before the timeline launches, >= 0

  void OnStart() override;
  void Launch();
};

}  // namespace fk
