/*
 * Starts a delayed call by name from OnStart, so Launch has to stay registered in Describe; an
 * unset target makes Launch do nothing.
 */
#include "menus/timeline_launcher.h"

namespace fk {

void TimelineLauncher::Describe(eng::ClassBuilder<TimelineLauncher>& c) {
  c.Field("timelineObject", &TimelineLauncher::timelineObject)
      .Field("timeDelay", &TimelineLauncher::timeDelay)
      .Method("Launch", &TimelineLauncher::Launch);
}

void TimelineLauncher::OnStart() { Invoke(eng::Name("Launch"), timeDelay); }

void TimelineLauncher::Launch() {
  if (eng::SceneObject* o = timelineObject.Get()) o->SetActive(true);
}

}  // namespace fk
