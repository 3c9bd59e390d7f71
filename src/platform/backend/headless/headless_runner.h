#pragma once
// Runs a scene without a window: a fixed clock and, optionally, a scripted input.

#include <string>

namespace eng {

class Engine;

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine) : engine_(engine) {}

  // Loads the scene (and the input script when given); returns an error text on failure.
  std::string Start(const std::string& scene, const std::string& inputScript = {});
  // Runs up to `frames` frames; stops early when the game quits. Returns the frames run.
  int Run(int frames);

 private:
  Engine& engine_;
};

}  // namespace eng
