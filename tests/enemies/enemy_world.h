#pragma once
// Test fixture: a headless world with every engine service as the game sets them up (real physics,
// tweens, animator, audio), the game's components registered, a scripted random generator,
// and helpers to build small scenes in code.

#include <memory>
#include <string>
#include <vector>

#include "common/play_world.h"
#include "enemies/enemies_components.h"
#include "menus/menus_components.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "play/play_components.h"
#include "player/player_components.h"

namespace fktest {

// Records the messages its object receives from an enemy, with their argument where it matters.
inline std::vector<std::string>& Heard() {
  static std::vector<std::string> log;
  return log;
}
class TargetProbe : public eng::Component {
  FK_COMPONENT(TargetProbe)
 public:
  void IncomingDamage() { Heard().push_back(Object().GetName() + ":IncomingDamage"); }
  void HitByLaser() { Heard().push_back(Object().GetName() + ":HitByLaser"); }
  void Squished(int side) { Heard().push_back(Object().GetName() + ":Squished " + std::to_string(side)); }
  void GotEnemy() { Heard().push_back(Object().GetName() + ":GotEnemy"); }
  void TakeDamage() { Heard().push_back(Object().GetName() + ":TakeDamage"); }
  void ApeEscaped() { Heard().push_back(Object().GetName() + ":ApeEscaped"); }
  void EatApe() { Heard().push_back(Object().GetName() + ":EatApe"); }
  void GenerateRewards(int direction) {
    Heard().push_back(Object().GetName() + ":GenerateRewards " + std::to_string(direction));
  }
};
inline void TargetProbe::Describe(eng::ClassBuilder<TargetProbe>& c) {
  c.Method("IncomingDamage", &TargetProbe::IncomingDamage)
      .Method("HitByLaser", &TargetProbe::HitByLaser)
      .Method("Squished", &TargetProbe::Squished)
      .Method("GotEnemy", &TargetProbe::GotEnemy)
      .Method("TakeDamage", &TargetProbe::TakeDamage)
      .Method("ApeEscaped", &TargetProbe::ApeEscaped)
      .Method("EatApe", &TargetProbe::EatApe)
      .Method("GenerateRewards", &TargetProbe::GenerateRewards);
}

inline eng::PlatformServices::Options OptionsFor(const TempFolder& folder) {
  eng::PlatformServices::Options options;
  options.dataFolder = folder.Path();
  return options;
}

class EnemyWorld {
 public:
  EnemyWorld()
      : engine(ConfigFor(FK_ASSETS_DIR)),
        platform(engine, OptionsFor(folder)),
        random(std::make_shared<eng::ScriptedRandom>()) {
    eng::PlatformServices::RegisterComponents();
    fk::RegisterPlayComponents();
    fk::RegisterMenusComponents();
    fk::RegisterEnemiesComponents();
    eng::RegisterComponent<TargetProbe>();
    eng::Random::SetSource(random);
    Heard().clear();
  }
  ~EnemyWorld() { eng::Random::SetSource(nullptr); }
  EnemyWorld(const EnemyWorld&) = delete;
  EnemyWorld& operator=(const EnemyWorld&) = delete;

  eng::SceneObject* Make(const std::string& name, eng::SceneObject* parent = nullptr, eng::Vector3 position = {}) {
    eng::SceneObject* o = engine.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(position);
    return o;
  }
  // A kinematic body with a box: moved by its transform, meets triggers and solids.
  eng::BoxCollider* Body(eng::SceneObject* o, eng::Vector2 size, bool trigger) {
    auto* body = o->AddComponent<eng::Rigidbody>();
    body->SetBodyType(eng::BodyType::Kinematic);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  // A static trigger box.
  eng::BoxCollider* Box(eng::SceneObject* o, eng::Vector2 size, bool trigger = true) {
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  // "Player": tagged, a kinematic trigger body, probing the messages it receives.
  eng::SceneObject* Player(eng::Vector3 position) {
    eng::SceneObject* p = Make("Player", nullptr, position);
    p->SetTag("Player");
    Body(p, {1, 1}, true);
    p->AddComponent<TargetProbe>();
    return p;
  }
  double Now() const { return engine.GameTime(); }
  void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds / 0.02 + 0.5)); }

  TempFolder folder;
  eng::Engine engine;
  eng::PlatformServices platform;
  std::shared_ptr<eng::ScriptedRandom> random;
};

}  // namespace fktest
