/*
 * Ends a projectile whose sensor meets ground or the player, by switching off its own object or by
 * resetting the hopping child.
 */
#include "enemies/projectile_contacts.h"

#include "common/tags.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace fk {

void ProjectileContacts::Describe(eng::ClassBuilder<ProjectileContacts>& c) {
  c.Field("bouncingProjectile", &ProjectileContacts::bouncingProjectile)
      .Field("projectileScript", &ProjectileContacts::projectileScript);
}

void ProjectileContacts::OnTriggerEnter(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlatforms) || o.CompareTag("FallingObject")) {
    if (!bouncingProjectile) {
      Object().SetActive(false);
    } else if (ProjectileBouncing* hop = projectileScript.Get()) {
      // ResetNow switches off the root and clears the hop's state, which switching off this object
      // would not do.
      hop->ResetNow();
    }
  } else if (o.CompareTag(tags::kPlayer)) {
    if (ProjectileBouncing* hop = projectileScript.Get()) hop->ResetNow();
  }
}

}  // namespace fk
