#pragma once
// Spaceship doors: a door that slides open and shut, the doorway trigger that shuts it behind
// the player (defeating the segment's cat), the wall computers that open doors or toggle the
// electricity barriers, and the boss level's countdown voice.

#include <vector>

#include "level_objects/electricity_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_controller.h"
#include "platform/tween/tween.h"
#include "play/level_manager.h"

namespace fk {

class SpaceDoor : public eng::Component {
 public:
  eng::Ref<eng::Collider> myCollider;  // solid while shut; its transform's y is the door's height reference
  float openPosition = 0;    // x the door slides to when open: world x, or local on the final level
  float closedPosition = 0;  // local x it slides back to when shut
  bool finalLevel = false;  // opens by a local move rather than a world one
  eng::Ref<LevelManager> lm;
  eng::ObjectRef shadow;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip doorOpenSound, doorCloseSound;

  void OpenDoor();
  void CloseDoor();
  void PlayerClosesDoor();
  void ShadowOn();
  // Where the door opens to in the world: openPosition, mirrored about the segment when it is.
  float OpenWorldX() const;

  FK_COMPONENT(SpaceDoor)

 private:
  // Each door stops only its own slides: opening one door leaves another one closing.
  eng::Tween openTween_, closeTween_;
};

class SpaceDoorCloser : public eng::Component {
 public:
  eng::Ref<SpaceDoor> doorScript;
  bool contactmade = false;

  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(SpaceDoorCloser)
};

class ComputerSwitch : public eng::Component {
 public:
  int engaged = 1;  // 1 not flipped (door shut), -1 flipped (door open)
  bool isSwitcher = false;
  bool bossComputer = false;
  std::vector<eng::Ref<ElectricityController>> electricityScripts;
  int totalElectricityCount = 0;  // children of electricityGroup, counted when the level is set up
  eng::ObjectRef electricityGroup;
  eng::Ref<SpaceDoor> door;
  eng::ObjectRef catScript;  // the segment's cat
  eng::Ref<LevelManager> lm;
  eng::Ref<eng::SpriteRenderer> lightSprite;
  eng::ObjectRef redGlow, greenGlow;
  eng::ObjectRef bounceControl;
  eng::Ref<eng::Collider> myCollider;
  eng::Ref<eng::AudioSource> myAudio;

  void FlipSwitch(bool isPlayer);
  void PrepForGameTime(eng::ObjectRef theCat);
  void DisableColliders();
  void EnableColliders();
  void TurnLightRed();
  void FindEditorDoor();

  FK_COMPONENT(ComputerSwitch)

 private:
  void TurnLightGreen();
  void SetCatDoorOpen(bool open);
  void Bounce();
};

class ComputerCountdown : public eng::Component {
 public:
  eng::Ref<GameController> gc;
  eng::Ref<eng::AudioSource> myAudio;
  std::vector<eng::AudioClip> computerAudio;  // 1..10 the last ten seconds, 11..23 the longer marks
  std::vector<bool> callOut;                  // per clip: already played
  eng::AudioClip deactivatedAudio;
  int currentTimer = 0;                       // whole seconds left on the level clock, as last read

  // The clip index called out with this many seconds left, or -1.
  static int CallOutClip(int secondsLeft);

  void OnStart() override;

  FK_COMPONENT(ComputerCountdown)

 private:
  bool ReadTimer();
  eng::Routine Monitor();
};

}  // namespace fk
