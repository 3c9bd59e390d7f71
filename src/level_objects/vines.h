#pragma once
// Thorn vines that block the Ape: each hit shakes them, and after enough hits they break and
// drop one gem, thrown by how the vine is laid (the local z rotation of its visible root).

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace fk {

class LevelManager;
class TutorialLevel;

class Vines : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  eng::Ref<eng::Animator> myAnim;
  eng::Ref<eng::Collider> myCollider;  // tagged "LavaFlow": the Ape knows it is in thorns
  eng::ObjectRef myController;         // the visible root: rotation z 0, 90, 180 or 270
  int vineHealth = 3;                  // hits left, >= 1; the vines die at 0
  eng::Ref<eng::ParticleSystem> hitSmoke, deathSmoke;
  eng::ObjectRef shadow;
  eng::Ref<LevelManager> lm;         // play scenes: the gem goes to its game controller
  eng::Ref<TutorialLevel> tutorial;  // tutorial scenes: the gem goes to the tutorial controller

  // ---- operations ----
  void TakeDamage();
  void ShutOff();
  void EnableColliders();
  void DisableColliders();

  // Where the gem starts relative to the root and which way it is thrown, for a root
  // rotation; false for a rotation that drops no gem. coin: the integer draw 0 or 1.
  static bool GemThrow(float rotationZ, bool mirrored, int coin, eng::Vector3& offset, int& direction);

  void OnStart() override;

  FK_COMPONENT(Vines)

 private:
  void Break();
  void DropGem();

  bool broken_ = false;  // a vine breaks once, however many hits still arrive
};

}  // namespace fk
