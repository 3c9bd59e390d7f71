#pragma once
// A headless play world for the player: every engine service on a temporary data folder, a
// scripted gamepad, a level of boxes built in code (floor, walls, triggers), the level-play
// controller (its fields and operations, without its run assembly), and the Fuzzlet assembled the
// way its scene object is.

#include <memory>
#include <string>
#include <vector>

#include "common/controllers.h"
#include "common/play_world.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "play/game_controller.h"
#include "player/player_controller.h"
#include "player/sonic_attack.h"

namespace fktest {

inline constexpr int kGroundLayer = 8;
inline constexpr int kPlayerLayer = 9;

// The gamepad and keyboard as the test holds them.
class PadBackend : public eng::InputBackend {
 public:
  void Sample(int64_t, eng::RawInputFrame& out) override;
  void Hold(eng::KeyCode key, bool held);
  void Axis(int axis, float value) { axes[static_cast<size_t>(axis)] = value; }

  std::bitset<eng::kKeyCodeCount> held;
  std::array<float, eng::kAxisCount> axes{};
  eng::Vector2 mouse;  // screen pixels
};

// A pooled gem: records "colour:direction" for each throw.
class GemProbe : public eng::Component {
  FK_COMPONENT(GemProbe)

 public:
  int colour = 0;
  std::vector<std::string>* thrown = nullptr;
  void AnimateGem(int direction) { thrown->push_back(std::to_string(colour) + ":" + std::to_string(direction)); }
};

// Records the messages an enemy, trap or switch receives.
class MessageProbe : public eng::Component {
  FK_COMPONENT(MessageProbe)

 public:
  std::vector<std::string> received;
  void Squished(int side) { received.push_back("Squished " + std::to_string(side)); }
  void Attacking() { received.push_back("Attacking"); }
  void Attacked(int direction) { received.push_back("Attacked " + std::to_string(direction)); }
  void SonicHit(int direction) { received.push_back("SonicHit " + std::to_string(direction)); }
  void GettingEatenByPlant() { received.push_back("GettingEatenByPlant"); }
  void FlipSwitch(bool on) { received.push_back(on ? "FlipSwitch true" : "FlipSwitch false"); }
  void EnterPortal() { received.push_back("EnterPortal"); }
  void PlayerOutOfRange() { received.push_back("PlayerOutOfRange"); }
};

struct Fuzzlet {
  eng::SceneObject* object = nullptr;
  fk::PlayerController* pc = nullptr;
  eng::BodyController* body = nullptr;
  eng::CharacterCore* core = nullptr;
  eng::InputHub* hub = nullptr;
  eng::JumpAbility* jump = nullptr;
  eng::SceneObject* sprite = nullptr;
  eng::SceneObject* shadow = nullptr;
  eng::Animator* anim = nullptr;
  eng::AudioSource* voice = nullptr;
  eng::AudioSource* oneShot = nullptr;
  eng::SceneObject* shield = nullptr;
  fk::SonicAttack* projectile = nullptr;
  eng::SceneObject* wallHit = nullptr;

  eng::Vector3 Position() const;
  bool RedFur() const;  // the first red tuft shows
};

class PlayerWorld {
 public:
  // One game second of headless frames.
  static constexpr int kFramesPerSecond = 50;

  explicit PlayerWorld(bool withController = true);
  ~PlayerWorld();
  PlayerWorld(const PlayerWorld&) = delete;
  PlayerWorld& operator=(const PlayerWorld&) = delete;

  // A solid box of the level (ground layer); returns its object.
  eng::SceneObject* Box(const std::string& name, eng::Vector2 center, eng::Vector2 size, const std::string& tag = "Platforms");
  // A trigger box with a message probe, kinematic so that it meets the player wherever it is.
  eng::SceneObject* Trigger(const std::string& name, const std::string& tag, eng::Vector2 center,
                            eng::Vector2 size = {0.6f, 0.6f});
  // The Fuzzlet with its feet at `feet`.
  Fuzzlet& Spawn(eng::Vector3 feet);

  void Run(int frames = 1) { engine.RunFrames(frames); }
  void Seconds(float s) { engine.RunFrames(static_cast<int>(s * kFramesPerSecond + 0.5f)); }
  // Presses (one frame held) a key or joystick button, then lets it go.
  void Press(eng::KeyCode key, int heldFrames = 1);

  static eng::AudioClip Clip(const std::string& name, double seconds);

  TempFolder folder;
  eng::Engine engine;
  eng::PlatformServices platform;
  std::shared_ptr<eng::ScriptedRandom> random;
  PadBackend pad;
  fk::Controllers* controllers = nullptr;
  fk::GameController* gc = nullptr;
  fk::Missions* missions = nullptr;
  std::vector<std::string> gemsThrown;
  Fuzzlet player;
};

}  // namespace fktest
