// The game's executable: reads the command line and the settings, sets up the platform
// (headless or windowed) and runs the first scene.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fk::Options options;
  std::string error;
  if (!fk::ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "fuzzlet: %s\n", eng::Log::Escape(error, eng::Log::kMaxLineBytes).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(fk::UsageText().c_str(), stdout);
    return 0;
  }
  // RunGame reports the failures it knows with their reasons; anything else still ends cleanly.
  try {
    return fk::RunGame(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzzlet: %s\n", eng::Log::Escape(e.what(), eng::Log::kMaxLineBytes).c_str());
    return 1;
  }
}
