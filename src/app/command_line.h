#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

namespace fk {

struct Options {
  bool help = false;
  bool headless = false;
  int frames = 600;             // headless: how many frames to run
  std::string inputScript;      // headless: the scripted input
  std::string scene;            // start here instead of the build's first scene
  std::string dataDir;          // where the stores live
  std::string assetsDir;        // scene data (default: the build's assets/)
  std::string settingsFile;     // the settings file
  std::string screenshotFile;   // write a screenshot after screenshotFrame frames
  int screenshotFrame = 60;
  std::optional<unsigned> seed; // fixed random seed (tests and replays)
  bool quiet = false;
};

// Parses argv; on failure returns false with a message naming the bad argument.
bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

std::string UsageText();

}  // namespace fk
