/*
 * A routine started in OnStart waits out the first second, then polls SkipInputGiven once a frame
 * and opens the progress menu on the first hit.
 */
#include "menus/monitor_input.h"

#include "common/scene_names.h"
#include "menus/skip_input.h"

namespace fk {

namespace {
constexpr float kIgnoreSeconds = 1.0f;
}  // namespace

void MonitorInput::Describe(eng::ClassBuilder<MonitorInput>& c) {
  c.Field("skipPressed", &MonitorInput::skipPressed).Field("controllers", &MonitorInput::controllers);
}

void MonitorInput::OnStart() { StartRoutine(Watch()); }

eng::Routine MonitorInput::Watch() {
  co_await eng::WaitSeconds{kIgnoreSeconds};
  while (!SkipInputGiven(controllers.Get())) co_await eng::NextFrame{};
  // Set before the scene change is requested, so the skip is already recorded then.
  skipPressed = true;
  eng::Engine::Current().LoadScene(scenes::kProgressMenu);
}

}  // namespace fk
