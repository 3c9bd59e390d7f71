// The game's executable: reads the command line and the settings, sets up the platform
// (headless or windowed) and runs the first scene.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fk::Options options;
  std::string error;
  if (!fk::ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "fuzzlet: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(fk::UsageText().c_str(), stdout);
    return 0;
  }
  return fk::RunGame(options);
}
