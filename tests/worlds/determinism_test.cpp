// A world level played twice with one seed and one input script ends in the same state, to the
// bit: the run assembly, the physics, the enemies, the scores and the saved game.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/whole_game.h"
#include "platform/core/log.h"
#include "play/game_controller.h"

namespace {

// Walks right, jumps twice, walks back left and jumps on; long enough for enemies to patrol,
// hazards to cycle and the lava to rise.
constexpr const char* kRun =
    "1: axis Axis01 1\n"
    "40: down JoystickButton0\n"
    "52: up JoystickButton0\n"
    "90: down JoystickButton0\n"
    "100: up JoystickButton0\n"
    "140: axis Axis01 0\n"
    "160: axis Axis01 -1\n"
    "200: down JoystickButton0\n"
    "215: up JoystickButton0\n"
    "300: axis Axis01 0\n"
    "320: down JoystickButton0\n"
    "330: up JoystickButton0\n";

struct EndState {
  uint64_t hash = 0;
  std::string segments;  // the names of the run's pieces, to tell a different assembly apart
  int health = 0;
};

EndState Play(const std::string& scene, int levelCode, unsigned seed, const std::string& script) {
  fktest::Game game(seed);
  EndState run;
  game.Load(scene, levelCode);
  if (game.gc == nullptr) return run;
  game.Script(script);
  game.engine.RunFrames(600);
  run.hash = game.StateHash();
  for (const auto& segment : game.gc->levelObjectsArray) run.segments += segment ? segment->GetName() + ";" : "-;";
  run.health = game.gc->playerHealth;
  return run;
}

struct Level {
  const char* scene;
  int code;
};

class Determinism : public ::testing::TestWithParam<Level> {};

TEST_P(Determinism, OneSeedAndOneScriptGiveOneEndState) {
  eng::LogCapture log;
  const EndState first = Play(GetParam().scene, GetParam().code, 1234, kRun);
  const EndState second = Play(GetParam().scene, GetParam().code, 1234, kRun);
  ASSERT_FALSE(first.segments.empty());
  EXPECT_EQ(first.segments, second.segments);
  EXPECT_EQ(first.health, second.health);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();

  // The hash sees the run: the Fuzzlet standing still ends elsewhere.
  const EndState still = Play(GetParam().scene, GetParam().code, 1234, "1: axis Axis01 0\n");
  EXPECT_EQ(still.segments, first.segments);
  EXPECT_NE(still.hash, first.hash);
}

// Second levels: in a world's first level the walk right ends at the tutorial sign, which leaves
// the scene.
INSTANTIATE_TEST_SUITE_P(Worlds, Determinism,
                         ::testing::Values(Level{"03 underground", 12}, Level{"04 canyon", 22}, Level{"05 jungle", 32},
                                           Level{"06 spaceship", 42}),
                         [](const ::testing::TestParamInfo<Level>& p) { return std::string(p.param.scene).substr(3); });

}  // namespace
