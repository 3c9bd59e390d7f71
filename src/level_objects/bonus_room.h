#pragma once
// A bonus room: the player waits in a cage, the cage opens, the camera shakes, the lava music
// starts and the lava rises until the player reaches the exit portal or the lava's death point
// passes the player. Also moves the room's parallax layers and flickers its tilemaps warm.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/render/tilemap.h"
#include "play/sign_texts.h"

namespace fk {

class GameController;

class BonusRoom : public SignTexts {
 public:
  eng::ObjectRef lavaObject;
  float risingSpeed = 0;  // local y per physics step
  eng::ObjectRef deathPoint;
  eng::ObjectRef cageObject, smokeObject;
  eng::ObjectRef portalObject;
  eng::ObjectRef electricity;  // optional
  eng::ObjectRef hardContent;
  std::vector<eng::ObjectRef> highQualityContent;
  eng::ObjectRef backgroundTiles, foregroundShadow, extremeForeground;
  std::vector<eng::Ref<eng::Tilemap>> foregroundTilemaps;
  eng::Ref<eng::Tilemap> backgroundTilemap;
  bool doFlickerLights = true;
  std::vector<std::string> textMessageInfo;
  // Played on the game controller's bonus-room source when the lava starts; the controller
  // holds only the room's own music.
  eng::AudioClip musicLavaRising;

  eng::ObjectRef myCamera;
  eng::Ref<GameController> gc;
  eng::ObjectRef player;

  // ---- state ----
  // Game-time deadlines (seconds) of the cage opening, the lava starting and its rise; set at the
  // start (riseDelay once the shake begins, -1 before) and moved on by any pause.
  float cageDelay = 0, initializeDelay = 0, riseDelay = -1;
  bool cageOpen = false, initializeComplete = false, rising = false;
  bool paused = false;
  float pauseTime = 0;  // game time (seconds) the room was paused at

  void Preset();
  void SendOutMessage(int theID) override;
  void HideMessage() override;
  void HideSmoke();

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  FK_COMPONENT(BonusRoom)

 private:
  eng::Routine FindPlayer();
  eng::Routine CageRoutine();
  eng::Routine LavaStartRoutine();
  eng::Routine RiseRoutine();
  eng::Routine FlickerLights();
  void StartLava();
  void SetTilemapColours(eng::Color c);
};

// Three more background layers that follow the camera at their own rates.
class BonusRoomBackgroundController : public eng::Component {
 public:
  eng::ObjectRef myCamera;
  eng::ObjectRef bgTileA, bgTileB, bgTileC;

  void OnStart() override;
  void OnFrame() override;

  FK_COMPONENT(BonusRoomBackgroundController)
};

}  // namespace fk
