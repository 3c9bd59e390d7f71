#pragma once
// The controller of a tutorial scene, which runs without a GameController: the fade-in, the
// controls info panel (walking held off until the first jump input), the background parallax,
// the highlight flicker, the four gem pools, the squish flash, the trigger that wakes the
// enemies, and the jungle lesson driven by info signs (hide, wait for the Ape to clear the
// vine, lead it to the plant trap).

#include <vector>

#include "common/controllers.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/platformer/walk_ability.h"
#include "platform/render/particle_system.h"
#include "platform/render/tilemap.h"
#include "play/show_general_message.h"

namespace fk {

class TutorialLevel : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  eng::ObjectRef backgroundTiles;
  eng::ObjectRef myCamera;  // drives the parallax
  eng::ObjectRef squishEnemyFlash;
  eng::Ref<eng::ParticleSystem> squishEnemyParticle;
  std::vector<eng::Ref<eng::BoxCollider>> greenGemObject, redGemObject, blueGemObject, yellowGemObject;
  // Index of the gem each pool threw last, [0, pool cycle); the next throw takes the one after.
  int currentRedGem = 0, currentBlueGem = 0, currentGreenGem = 0, currentYellowGem = 0;
  eng::Ref<ShowGeneralMessage> generalMessage;
  eng::Ref<eng::HudSprite> blackScreen;
  eng::ObjectRef arrow, hidingPlace, moveToCornerCollider;
  eng::ObjectRef vineBlockingExit;  // active while it stands; may be absent
  eng::ObjectRef plantTrap;
  eng::ObjectRef apeObject;  // inactive once eaten
  std::vector<eng::Ref<eng::Tilemap>> tilemapHighlights;
  eng::Ref<eng::Tilemap> backgroundTilemap;
  eng::Ref<eng::Collider> myCollider;  // the trigger that wakes the enemies
  std::vector<eng::ObjectRef> Enemies;
  eng::ObjectRef controlsInfoObject;  // may be absent
  eng::Ref<eng::HudLabel> controlsInfoTextLeft, controlsInfoTextRight;
  eng::Ref<eng::WalkAbility> playerHorizontalController;
  eng::Ref<Controllers> controllers;
  std::vector<eng::ObjectRef> blackEdges;  // [0] wide screens, [1] narrow

  // ---- state ----
  bool gemsMessageShown = false;

  // ---- operations ----
  // Ejects the next gem of a colour (0 red, 1 green, 2 blue, 3 yellow) toward `direction`.
  void SpawnGem(int gemType, eng::Vector3 startPos, int direction);
  void ShowSquishSmoke(eng::Vector3 enemyPos);
  void ShowArrowInJungle();
  void HideArrow();
  void NowHidingInJungle();
  void ExitingHidingSpace();
  void HideControlsInfo();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(TutorialLevel)

 private:
  void Say(const std::string& text);
  eng::Routine FadeIn();
  eng::Routine ControlsInfoWatch();
  eng::Routine VineWatch();
  eng::Routine ApeWatch();
};

}  // namespace fk
