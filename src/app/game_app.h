#pragma once
// Sets up the engine with every module and the game's components, then runs it.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/command_line.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/system/settings.h"

namespace eng {
class Engine;
}

namespace fk {

// The game's engine set-up, the one way there is: every engine service (eng::PlatformServices),
// every component class of the game, and the random generator seeded for the run (a given seed
// makes the whole run, every play scene included, repeatable). The executable and the tests of
// the whole game both run on it.
class GameSetup {
 public:
  GameSetup(eng::Engine& engine, const std::filesystem::path& dataFolder, eng::Settings settings, bool headless,
            std::optional<uint32_t> seed);
  GameSetup(const GameSetup&) = delete;
  GameSetup& operator=(const GameSetup&) = delete;

  eng::PlatformServices& Platform() { return platform_; }

 private:
  static eng::PlatformServices::Options ServicesFor(const std::filesystem::path& dataFolder, eng::Settings settings,
                                                    bool headless);
  eng::PlatformServices platform_;
};

// Returns the process exit status: 0 on a normal end, non-zero when the game cannot start.
int RunGame(const Options& options);

}  // namespace fk
