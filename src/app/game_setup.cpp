/*
 * Gathers the set-up that needs the whole game in view: it registers the component classes of six
 * modules, builds the service options and seeds the random generator. The functions do not call
 * one another and keep no state here.
 */
#include "app/game_setup.h"

#include "editor/editor_components.h"
#include "enemies/enemies_components.h"
#include "level_objects/level_objects_components.h"
#include "menus/menus_components.h"
#include "platform/core/random.h"
#include "play/play_components.h"
#include "player/player_components.h"

namespace fk {

void RegisterGameComponents() {
  RegisterPlayComponents();
  RegisterPlayerComponents();
  RegisterMenusComponents();
  RegisterLevelObjectsComponents();
  RegisterEnemiesComponents();
  RegisterEditorComponents();
}

eng::PlatformServices::Options GameServices(const std::filesystem::path& dataFolder, const eng::Settings& settings,
                                            bool headless) {
  eng::PlatformServices::Options services{dataFolder, settings, nullptr};
  services.audioModule = headless;
  return services;
}

void SeedGame(std::optional<unsigned> seed) {
  // The replay seed has to be set first, since SeedFromClock then takes it in place of the clock.
  eng::Random::SetReplaySeed(seed);
  eng::Random::SeedFromClock();
}

}  // namespace fk
