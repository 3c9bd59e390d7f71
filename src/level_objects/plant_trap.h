#pragma once
// A carnivorous plant that bites whatever touches its jaws: the player is hurt, an Ape is caught
// and held until it struggles free or the player feeds it to the plant. The jaws' object names
// are the plant's armed flag: "plantTrap" when it can bite, "plantTrapAttacking" while it bites.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class PlantTrap : public eng::Component {
 public:
  enum class EnemyStatus { idle = 0, attacking = 1, struggling = 2, eating = 3 };

  // ---- fields as the scene sets them ----
  std::vector<eng::ObjectRef> plantColliders;  // the two jaws (tag "PlantTrap")
  eng::Ref<eng::Animator> myAnim;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip biteSound, eatApeSound;

  // ---- state ----
  EnemyStatus status = EnemyStatus::idle;
  eng::ObjectRef attackedObject;

  // ---- operations ----
  void Attacking(eng::ObjectRef object);
  void ApeEscaped();
  void ResetNow(eng::ObjectRef resetPosition);
  void EatApe();
  void EnableColliders();
  void DisableColliders();
  // Animation events.
  void AttackEnded();
  void StruggleEnded();
  void ReturnToIdle();

  FK_COMPONENT(PlantTrap)

 private:
  void NameJaws(const char* name);
};

}  // namespace fk
