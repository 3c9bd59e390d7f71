#pragma once
// The pause menu: four entries (back to the game, the side missions, restart, quit to the title
// menu) walked with the gamepad's up and down bindings, one step per press, and chosen with
// its jump binding or the entries' own buttons. Shown and hidden by GameController's pause.

#include <memory>
#include <vector>

#include "common/controllers.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class GameController;

class InGameMenu : public eng::Component {
 public:
  enum class selections { Return = 0, Missions = 1, Restart = 2, QuitToMM = 3 };

  // ---- fields as the scene sets them ----
  std::vector<eng::ObjectRef> fuzzletIcons;  // one marker per entry
  eng::Ref<GameController> gc;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip changeSelection, makeSelection;
  eng::ObjectRef missionStatusObject;
  eng::Ref<Controllers> controllers;
  eng::ObjectRef touchControlsGroup;  // hidden while the menu shows

  // ---- state ----
  selections selection = selections::Return;
  bool selectionMade = false;  // further choices are ignored until the menu shows again
  bool joystickActive = false;  // the up/down latch
  std::shared_ptr<GamepadTables> gamepadTables;  // shared with `controllers`
  int j_left = 0, j_right = 1, j_up = 2, j_down = 3, j_jump = 4;
  int j_shields = 5, j_sonic = 6, j_zoom = 7, j_menu = 8;

  // ---- operations: the entries' buttons ----
  void RequestReturnToGame();
  void RequestMissions();
  void RequestRestart();
  void RequestQuitToMM();
  // The gamepad binding of index i, on the play scene's thresholds.
  bool Joystick(int theInput) const;

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

  FK_COMPONENT(InGameMenu)

 private:
  void ShowMarker();
  void ShowTouchControlsAgain();
  void Choose();
  void StartReturn();
  eng::Routine ReturnToGame();

  bool hidTouchControls_ = false;  // the touch controls were shown when the menu opened
};

}  // namespace fk
