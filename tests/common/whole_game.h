#pragma once
// The whole game as the executable sets it up headless (every engine service, every component
// class, the same seeding), on a temporary data folder, for tests that play shipped scenes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/play_world.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/core/engine.h"
#include "platform/input/input_script.h"
#include "platform/platformer/character_core.h"

namespace fk {
class GameController;
}

namespace fktest {

// The names of a world's shipped segments ("section001_LC", ...), in name order.
std::vector<std::string> ShippedSegments(const std::string& world);

class Game {
 public:
  // `seed` is the executable's --seed: it stands in for the clock of every play scene, so a
  // test sees one run assembly; nullopt leaves it to the clock.
  explicit Game(std::optional<unsigned> seed = 7);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Loads a world scene at a level code, as the progress menu does.
  void Load(const std::string& scene, int levelCode);
  // Plays an input script whose frame numbers count from the next frame.
  void Script(const std::string& lines);
  eng::Vector3 PlayerAt() const;
  eng::MovementMode Mode() const;
  // The Fuzzlet's character core; throws when it has none.
  eng::CharacterCore& Core() const;
  // The game's state as one number: every object's name, activity and transform, the level
  // controller's scores and every stored value.
  uint64_t StateHash();

  TempFolder folder;
  eng::Engine engine;
  eng::PlatformServices platform;
  std::unique_ptr<eng::ScriptInputBackend> backend;
  fk::GameController* gc = nullptr;
  eng::SceneObject* player = nullptr;
};

}  // namespace fktest
