/*
 * Runs the game headless for a test and reduces its state to a number. The constructor sets up
 * engine and services on the temporary folder, Load brings in a scene and sets gc and player, and
 * Script feeds input through a backend the Game owns. PlayerAt, Mode and Core read the player, so
 * they need a successful Load first. StateHash passes the scene tree, the scores and both stores
 * through one Hasher.
 */
#include "common/whole_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "app/game_setup.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/store/data_folder.h"
#include "platform/store/store_module.h"
#include "play/game_controller.h"

namespace fktest {
namespace {

// FNV-1a over the bytes of each value, floats by their bits: the same run gives the same bits.
class Hasher {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  void Text(const std::string& text) {
    // The length goes in first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" have the same bytes but different lengths.
    Int(static_cast<int64_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  void Int(int64_t value) { Bytes(&value, sizeof value); }
  // Bits are hashed, not values, so 0.0 and -0.0 differ here although they compare equal.
  void Float(float value) { Int(std::bit_cast<uint32_t>(value)); }
  void Vector(const eng::Vector3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

void HashObject(const eng::SceneObject& object, Hasher& hasher) {
  hasher.Text(object.GetName());
  hasher.Int(object.ActiveSelf());
  const eng::Transform& t = object.GetTransform();
  hasher.Vector(t.Position());
  hasher.Vector(t.LocalEulerAngles());
  hasher.Vector(t.LocalScale());
  // The child count records the tree's shape; without it a child and a following sibling with the
  // same values would feed in the same bytes.
  hasher.Int(static_cast<int64_t>(object.Children().size()));
  for (const eng::SceneObject* child : object.Children()) HashObject(*child, hasher);
}

void HashStore(const eng::StoredValues& values, Hasher& hasher) {
  for (const auto& [key, value] : values) {
    hasher.Text(key);
    // The index keeps types apart that share the last branch below, where equal numbers of two
    // types would otherwise hash alike.
    hasher.Int(static_cast<int64_t>(value.index()));
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) {
            hasher.Text(v);
          } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            for (const std::string& item : v) hasher.Text(item);
          } else if constexpr (std::is_same_v<T, eng::Vector3>) {
            hasher.Vector(v);
          } else if constexpr (std::is_same_v<T, float>) {
            hasher.Float(v);
          } else {
            hasher.Int(static_cast<int64_t>(v));
          }
        },
        value);
  }
}

}  // namespace

std::vector<std::string> ShippedSegments(const std::string& world) {
  std::vector<std::string> names;
  const std::filesystem::path folder = std::filesystem::path(FK_ASSETS_DIR) / "resources" / "LEVELS" / world / "segments";
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Members are built in the order the class declares them, so folder exists before platform takes
// its path.
Game::Game(std::optional<unsigned> seed)
    : engine(ConfigFor(FK_ASSETS_DIR)),
      platform(engine, fk::GameServices(eng::PrepareDataFolder(folder.Path().string()), eng::Settings(), true)) {
  fk::RegisterGameComponents();
  fk::SeedGame(seed);
}

Game::~Game() {
  // backend is declared after platform and so destroyed before it; the input system must let go of
  // the pointer first.
  platform.Input().SetBackend(nullptr);
  // The replay seed is static state that outlives this Game and would carry over into the next
  // one.
  eng::Random::SetReplaySeed(std::nullopt);
}

void Game::Load(const std::string& scene, int levelCode) {
  // Stored first, so that the level code is already there while the scene loads.
  platform.Stores().Encrypted().SetInt("activeWorld", levelCode);
  ASSERT_EQ(engine.LoadSceneNow(scene), "");
  eng::SceneObject* controller = engine.Find("gameController");
  ASSERT_NE(controller, nullptr);
  gc = controller->GetComponent<fk::GameController>();
  player = engine.Find("Player");
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(player, nullptr);
}

void Game::Script(const std::string& lines) {
  std::string text;
  const int64_t base = engine.FrameCount();
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    const size_t colon = line.find(':');
    // With FrameCount at 100, "5: x" becomes "frame 105: x"; the colon comes along with the rest.
    // Each line, a blank one included, needs a leading number and a colon, or stoll or substr
    // throws.
    text += "frame " + std::to_string(base + std::stoll(line.substr(0, colon))) + line.substr(colon) + "\n";
    start = end + 1;
  }
  eng::InputScript script;
  ASSERT_EQ(eng::InputScript::Parse(text, "world test", script), "");
  backend = std::make_unique<eng::ScriptInputBackend>(std::move(script));
  platform.Input().SetBackend(backend.get());
}

eng::Vector3 Game::PlayerAt() const { return player->GetTransform().Position(); }

eng::MovementMode Game::Mode() const { return Core().movementMode; }

eng::CharacterCore& Game::Core() const {
  auto* core = player->GetComponent<eng::CharacterCore>();
  if (core == nullptr) throw std::logic_error("the Fuzzlet has no character core");
  return *core;
}

uint64_t Game::StateHash() {
  Hasher hasher;
  hasher.Text(engine.ActiveSceneName());
  // The frame count is part of the hash, so two runs can match only at the same frame.
  hasher.Int(engine.FrameCount());
  for (const eng::SceneObject* root : engine.Roots()) HashObject(*root, hasher);
  // Before a Load there is no controller; the scores are then left out and the rest is still
  // hashed.
  if (gc != nullptr) {
    for (int value : {gc->score, gc->qtcCollected, gc->gemsCollected, gc->playerHealth, gc->sonicAttackCount,
                      gc->shieldCount, gc->levelStatus}) {
      hasher.Int(value);
    }
  }
  HashStore(platform.Stores().Encrypted().Values(), hasher);
  HashStore(platform.Stores().Plain().Values(), hasher);
  return hasher.Value();
}

}  // namespace fktest
