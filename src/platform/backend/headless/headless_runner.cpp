/*
 * Loads a scene at once, refusing any input script, then runs engine frames until the asked count
 * or a quit request, which is checked before each frame.
 */
#include "platform/backend/headless/headless_runner.h"

#include "platform/core/engine.h"

namespace eng {

std::string HeadlessRunner::Start(const std::string& scene, const std::string& inputScript) {
  if (!inputScript.empty()) {
    return "input scripts need the input layer, which this build does not have yet";
  }
  return engine_.LoadSceneNow(scene);
}

int HeadlessRunner::Run(int frames) {
  int run = 0;
  while (run < frames && !engine_.QuitRequested()) {
    engine_.RunFrame();
    ++run;
  }
  return run;
}

}  // namespace eng
