#include "play/spaceship_explosion_group.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kFinalSize = 15, kStartSize = 16.25f;
constexpr float kPullBackSeconds = 1.5f;
constexpr float kStretchAfter = 1.5f, kStretchSeconds = 0.1f;
constexpr float kShrinkAfter = 1.6f, kShrinkSeconds = 0.2f, kShrunkScale = 0.1f;
constexpr float kStretchedDepth = 2, kStretchedWidth = 0.5f;
const eng::Name kStretch("StretchSpaceship");
const eng::Name kShrink("ShrinkSpaceship");
}  // namespace

void SpaceshipExplosionGroup::Describe(eng::ClassBuilder<SpaceshipExplosionGroup>& c) {
  c.Field("myCamera", &SpaceshipExplosionGroup::myCamera)
      .Required()
      .Field("spaceship", &SpaceshipExplosionGroup::spaceship)
      .Required()
      .Field("explosion", &SpaceshipExplosionGroup::explosion)
      .Required()
      .Field("particles", &SpaceshipExplosionGroup::particles)
      .Field("planet", &SpaceshipExplosionGroup::planet)
      .Method("UpdateCameraSize", &SpaceshipExplosionGroup::UpdateCameraSize)
      .Method("StretchSpaceship", &SpaceshipExplosionGroup::StretchSpaceship)
      .Method("ShrinkSpaceship", &SpaceshipExplosionGroup::ShrinkSpaceship);
}

void SpaceshipExplosionGroup::OnStart() {
  UpdateCameraSize(kFinalSize);
  eng::Tween::Value(this, kStartSize, kFinalSize, kPullBackSeconds, &SpaceshipExplosionGroup::UpdateCameraSize)
      .SetEase(eng::Ease::OutSine);
  Invoke(kStretch, kStretchAfter);
  Invoke(kShrink, kShrinkAfter);
}

void SpaceshipExplosionGroup::UpdateCameraSize(float size) {
  if (eng::Camera* camera = myCamera.Get()) camera->orthographicSize = size;
}

void SpaceshipExplosionGroup::StretchSpaceship() {
  eng::SceneObject* ship = spaceship.Get();
  if (ship == nullptr) return;
  eng::Tween::ScaleZ(ship, kStretchedDepth, kStretchSeconds);
  eng::Tween::ScaleX(ship, kStretchedWidth, kStretchSeconds).OnComplete(this, [this] {
    if (eng::SceneObject* blast = explosion.Get()) blast->SetActive(true);
  });
}

void SpaceshipExplosionGroup::ShrinkSpaceship() {
  eng::SceneObject* ship = spaceship.Get();
  if (ship == nullptr) return;
  eng::Tween::Scale(ship, kShrunkScale, kShrinkSeconds).OnComplete(this, [this] {
    if (eng::SceneObject* s = spaceship.Get()) s->SetActive(false);
    for (const auto& p : particles) {
      if (eng::ParticleSystem* system = p.Get()) system->SetEmissionEnabled(false);
    }
  });
}

void SpaceshipExplosionGroup::OnPhysicsStep() {
  eng::SceneObject* turning = planet.Get();
  if (turning == nullptr) return;
  eng::Transform& t = turning->GetTransform();
  const eng::Vector3 euler = t.LocalEulerAngles();
  t.SetLocalEulerAngles({euler.x, euler.y, -std::fmod(eng::Time::time(), 360.0f)});
}

}  // namespace fk
