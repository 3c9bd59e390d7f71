/*
 * Plays a timed sequence in which the delays set in OnStart drive everything but the planet. The
 * zoom starts at once, StretchShip runs at 1.5 s and ShrinkShip at 1.6 s; the completions of their
 * tweens switch the explosion on and the ship off. OnPhysicsStep turns the planet independently of
 * that sequence.
 */
#include "play/spaceship_explosion_group.h"

#include <cmath>

#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

// The zoom: from 16.25 to 15 units of half height.
constexpr float kZoomFrom = 16.25f, kZoomTo = 15, kZoomSeconds = 1.5f;
// The ship stretches flat, then shrinks away.
constexpr float kStretchAt = 1.5f, kStretchSeconds = 0.1f, kStretchZ = 2, kStretchX = 0.5f;
// 1.6 is kStretchAt plus kStretchSeconds, so the shrink begins as the stretch ends; change these
// together. The ship is gone at about 1.8 s.
constexpr float kShrinkAt = 1.6f, kShrinkSeconds = 0.2f, kShrinkScale = 0.1f;
constexpr float kDegreesPerTurn = 360;

const eng::Name kStretchShip("StretchShip");
const eng::Name kShrinkShip("ShrinkShip");

}  // namespace

void SpaceshipExplosionGroup::Describe(eng::ClassBuilder<SpaceshipExplosionGroup>& c) {
  c.Field("myCamera", &SpaceshipExplosionGroup::myCamera)
      .Field("spaceship", &SpaceshipExplosionGroup::spaceship)
      .Field("explosion", &SpaceshipExplosionGroup::explosion)
      .Field("particles", &SpaceshipExplosionGroup::particles)
      .Field("planet", &SpaceshipExplosionGroup::planet)
      .Method("StretchShip", &SpaceshipExplosionGroup::StretchShip)
      .Method("ShrinkShip", &SpaceshipExplosionGroup::ShrinkShip);
}

void SpaceshipExplosionGroup::OnStart() {
  if (eng::Camera* camera = myCamera.Get()) {
    camera->orthographicSize = kZoomFrom;
    eng::tween::OrthoSize(camera, kZoomTo, kZoomSeconds).SetEase(eng::Ease::OutSine);
  }
  Invoke(kStretchShip, kStretchAt);
  Invoke(kShrinkShip, kShrinkAt);
}

void SpaceshipExplosionGroup::OnPhysicsStep() {
  if (eng::SceneObject* p = planet.Get()) {
    const eng::Vector3 angles = p->GetTransform().LocalEulerAngles();
    // The angle comes from the clock, not from a running sum, so it doesn't drift with the step
    // rate. At 725 s it is -5 degrees; x and y keep their values.
    p->GetTransform().SetLocalEulerAngles({angles.x, angles.y, -std::fmod(eng::Time::time(), kDegreesPerTurn)});
  }
}

void SpaceshipExplosionGroup::StretchShip() {
  eng::SceneObject* ship = spaceship.Get();
  if (ship == nullptr) return;
  eng::Tween::ScaleZ(ship, kStretchZ, kStretchSeconds);
  // Both stretch tweens last equally long, so one completion is enough to set off the explosion
  // once.
  eng::Tween::ScaleX(ship, kStretchX, kStretchSeconds).OnComplete(this, [this] {
    if (eng::SceneObject* blast = explosion.Get()) blast->SetActive(true);
  });
}

void SpaceshipExplosionGroup::ShrinkShip() {
  eng::SceneObject* ship = spaceship.Get();
  if (ship == nullptr) return;
  eng::Tween::Scale(ship, kShrinkScale, kShrinkSeconds).OnComplete(this, [this] {
    // The reference is read again, as the ship may have gone during the tween.
    if (eng::SceneObject* s = spaceship.Get()) s->SetActive(false);
    for (const auto& system : particles) {
      if (eng::ParticleSystem* p = system.Get()) p->SetEmissionEnabled(false);
    }
  });
}

}  // namespace fk
