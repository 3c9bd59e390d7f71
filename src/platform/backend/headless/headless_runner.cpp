#include "platform/backend/headless/headless_runner.h"

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace eng {

std::string HeadlessRunner::Start(const std::string& scene, const std::string& inputScript) {
  if (!inputScript.empty()) {
    InputSystem* input = engine_.GetService<InputSystem>();
    if (input == nullptr) return "no input layer to play the script " + inputScript;
    if (std::string error = input->LoadScriptFile(inputScript); !error.empty()) return error;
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
