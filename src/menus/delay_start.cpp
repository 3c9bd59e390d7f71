/*
 * Runs the wait as a coroutine, so frames go on while it counts.
 */
#include "menus/delay_start.h"

namespace fk {

void DelayStart::Describe(eng::ClassBuilder<DelayStart>& c) {
  c.Field("theDelay", &DelayStart::theDelay).Field("delayedObject", &DelayStart::delayedObject);
}

void DelayStart::OnStart() { StartRoutine(StartDelayed()); }

eng::Routine DelayStart::StartDelayed() {
  co_await eng::WaitSeconds{static_cast<float>(theDelay)};
  // Resolved after the wait; a null result is skipped.
  if (eng::SceneObject* o = delayedObject.Get()) o->SetActive(true);
}

}  // namespace fk
