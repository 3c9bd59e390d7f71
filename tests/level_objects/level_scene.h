#pragma once
// Test fixture for level objects: a headless world with the game's engine services, the
// level-object components registered, a "Player" that records the messages it receives, and
// helpers for platforms and scripted movers.

#include <string>
#include <vector>

#include "common/play_world.h"
#include "level_objects/level_objects_components.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"
#include "play/play_components.h"

namespace fktest {

// Messages the player (or any object it sits on) receives, as "name" or "name(arg)".
inline std::vector<std::string>& PlayerMessages() {
  static std::vector<std::string> log;
  return log;
}
class PlayerRecorder : public eng::Component {
  FK_COMPONENT(PlayerRecorder)
 public:
  void IncomingDamage() { PlayerMessages().push_back("IncomingDamage"); }
  void DeathByRisingLava() { PlayerMessages().push_back("DeathByRisingLava"); }
  void HitByLaser() { PlayerMessages().push_back("HitByLaser"); }
  void ResetFur() { PlayerMessages().push_back("ResetFur"); }
  void StartBounce(float dir) { PlayerMessages().push_back(Object().GetName() + ":StartBounce(" + std::to_string(static_cast<int>(dir)) + ")"); }
};
inline void PlayerRecorder::Describe(eng::ClassBuilder<PlayerRecorder>& c) {
  c.Method("IncomingDamage", &PlayerRecorder::IncomingDamage)
      .Method("DeathByRisingLava", &PlayerRecorder::DeathByRisingLava)
      .Method("HitByLaser", &PlayerRecorder::HitByLaser)
      .Method("ResetFur", &PlayerRecorder::ResetFur)
      .Method("StartBounce", &PlayerRecorder::StartBounce);
}

class LevelScene {
 public:
  explicit LevelScene(std::string assets = FK_ASSETS_DIR)
      : world(std::move(assets)), tweens(world.platform.Tweens()), physics(world.platform.Physics()), audio(*world.platform.Audio()) {
    fk::RegisterPlayComponents();
    fk::RegisterLevelObjectsComponents();
    eng::RegisterComponent<PlayerRecorder>();
    PlayerMessages().clear();
  }

  eng::Engine& Engine() { return world.engine; }
  eng::SceneObject* Create(const std::string& name, eng::SceneObject* parent = nullptr) {
    return world.engine.CreateObject(name, parent);
  }

  // A kinematic body with a box collider, moved by its transform.
  eng::SceneObject* Mover(const std::string& name, eng::Vector3 at, eng::Vector2 size, bool trigger,
                          const std::string& tag = "Untagged", eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = Create(name, parent);
    o->SetTag(tag);
    o->GetTransform().SetPosition(at);
    o->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  // A static solid box.
  eng::SceneObject* Block(const std::string& name, eng::Vector3 at, eng::Vector2 size, const std::string& tag = "Platforms") {
    eng::SceneObject* o = Create(name);
    o->SetTag(tag);
    o->GetTransform().SetPosition(at);
    o->AddComponent<eng::BoxCollider>()->size = size;
    return o;
  }
  // "Player" with a kinematic trigger body that records its messages.
  eng::SceneObject* AddPlayer(eng::Vector3 at, eng::Vector2 size = {1, 1}) {
    player = Mover("Player", at, size, true, "Player");
    player->AddComponent<PlayerRecorder>();
    return player;
  }

  void RunSteps(int steps) { world.engine.RunFrames(steps); }
  void RunSeconds(float seconds) { world.engine.RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }
  float Now() const { return static_cast<float>(world.engine.GameTime()); }

  PlayWorld world;
  eng::TweenModule& tweens;
  eng::PhysicsWorld& physics;
  eng::AudioSystem& audio;  // headless voices
  eng::SceneObject* player = nullptr;
};

}  // namespace fktest
