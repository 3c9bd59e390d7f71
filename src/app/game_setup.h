#pragma once
// What the game sets up around the engine before its first scene, written once for the
// executable and for the tests that run the whole game.

#include <filesystem>
#include <optional>

#include "platform/backend/headless/platform_services.h"
#include "platform/system/settings.h"

namespace fk {

// Every component class of the game, so scene data can name them.
void RegisterGameComponents();

// The engine services on a prepared data folder. In a window the SDL runner brings its own
// sound; headless runs keep the headless one.
eng::PlatformServices::Options GameServices(const std::filesystem::path& dataFolder, const eng::Settings& settings,
                                            bool headless);

// Seeds the engine generator. A given seed also stands in for the clock that every play scene
// seeds from, so the whole run can be replayed; without one the clock decides.
void SeedGame(std::optional<unsigned> seed);

}  // namespace fk
