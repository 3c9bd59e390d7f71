#include "level_objects/rising_lava.h"

#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kWaitBeforeShake = 1;
constexpr float kShakeSeconds = 1;
constexpr float kShakeStrength = 0.5f;
constexpr int kShakeVibrato = 25;
}  // namespace

void RisingLava::Describe(eng::ClassBuilder<RisingLava>& c) {
  c.Field("lavaSpeed", &RisingLava::lavaSpeed)
      .Field("flowing", &RisingLava::flowing)
      .Field("startTime", &RisingLava::startTime)
      .Field("shakeObject", &RisingLava::shakeObject)
      .Method("PrepareFlow", &RisingLava::PrepareFlow);
}

void RisingLava::OnStart() {
  // Beside the lava, under its parent: its local position is the lava's, and it goes when the
  // piece that holds the lava goes (a bonus room is made anew at every visit).
  eng::SceneObject* shake = eng::Engine::Current().CreateObject(Object().GetName() + " shake", Object().Parent());
  shake->GetTransform().SetLocalPosition(GetTransform().LocalPosition());
  shakeObject = shake;
  static const eng::Name kPrepareFlow("PrepareFlow");
  Invoke(kPrepareFlow, kWaitBeforeShake);
}

void RisingLava::PrepareFlow() {
  eng::SceneObject* shake = shakeObject.Get();
  if (shake == nullptr) return;
  StartRoutine(FollowShake());
  eng::Tween::ShakePosition(shake, kShakeSeconds, kShakeStrength, kShakeVibrato, 90, false, true)
      .OnComplete(this, [this] {
        flowing = true;
        startTime = eng::Time::time();
      });
}

eng::Routine RisingLava::FollowShake() {
  // The loop must end when the rise begins, or it would keep putting the lava back at the helper's
  // position.
  while (!flowing) {
    if (eng::SceneObject* shake = shakeObject.Get()) {
      const eng::Vector3 s = shake->GetTransform().LocalPosition();
      GetTransform().SetLocalPosition({s.x, s.y, 0});
    }
    co_await eng::NextFrame{};
  }
}

void RisingLava::OnPhysicsStep() {
  if (!flowing) return;
  eng::Vector3 p = GetTransform().LocalPosition();
  // The rise is per step and not scaled by time, so its speed depends on the physics rate.
  p.y += lavaSpeed;
  GetTransform().SetLocalPosition(p);
}

}  // namespace fk
