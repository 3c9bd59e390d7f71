/*
 * Assembles a GameController with the labels, message boxes and player it works on, inside a
 * PlayWorld whose input comes from a ScriptedPad. Constructing a PlayScene leaves the controller's
 * object inactive, so a test can still change fields or preferences before it calls Start.
 * MessageProbe sits on the player and turns the messages it gets into lines of text in the list
 * behind Received, which tests read back. That list is shared by the whole process and emptied by
 * each new PlayScene, so two scenes alive at once would mix their entries.
 */
#pragma once
// Test fixture: a small play scene in code. A started GameController (no segment run) on
// "gameController", a "Player", the message boxes and HUD labels it writes to, with the game's
// engine services running and a scripted gamepad.

#include <map>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "common/play_world.h"
#include "common/scripted_pad.h"
#include "menus/menus_components.h"
#include "platform/core/log.h"
#include "platform/hud/hud_canvas.h"
#include "platform/hud/hud_system.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween.h"
#include "play/game_controller.h"
#include "play/play_components.h"
#include "play/show_general_message.h"
#include "player/player_components.h"

namespace fktest {

// Records the messages its object receives, with their argument when it is a bool.
inline std::vector<std::string>& Received() {
  // A static inside an inline function is one object for all the sources that include this header.
  // It outlives the single test, which is why the PlayScene constructor clears it.
  static std::vector<std::string> log;
  return log;
}
class MessageProbe : public eng::Component {
  FK_COMPONENT(MessageProbe)
 public:
  // An entry is the object's name, a colon and the message, so DieNow sent to the player is
  // recorded as "Player:DieNow".
  void Note(const char* what) { Received().push_back(Object().GetName() + ":" + what); }
  void StopResting() { Note("StopResting"); }
  void FlipEnemy(bool extra) { Note(extra ? "FlipEnemy(true)" : "FlipEnemy(false)"); }
  void EnemyDefeated() { Note("EnemyDefeated"); }
  void RefreshRequest() { Note("RefreshRequest"); }
  void RefreshEnemies() { Note("RefreshEnemies"); }
  void ResetNow(eng::ObjectRef) { Note("ResetNow"); }
  void PauseAudio() { Note("PauseAudio"); }
  void UnpauseAudio() { Note("UnpauseAudio"); }
  void SetUpAutoToggle() { Note("SetUpAutoToggle"); }
  // The number follows a space: a direction of -1 on the player gives "Player:AnimateGem -1".
  void AnimateGem(int direction) { Received().push_back(Object().GetName() + ":AnimateGem " + std::to_string(direction)); }
  void ShakeCamera(eng::Vector2) { Note("ShakeCamera"); }
  void DeathByRisingLava() { Note("DeathByRisingLava"); }
  void DieNow() { Note("DieNow"); }
  void Preset() { Note("Preset"); }
  void SetNextPurr(eng::Vector2) { Note("SetNextPurr"); }
  void PlayEnterPortalSound() { Note("PlayEnterPortalSound"); }
  void DisableShieldNow() { Note("DisableShieldNow"); }
  void ReEnableMoveScript() { Note("ReEnableMoveScript"); }
  void TurnOffDamageFlicker() { Note("TurnOffDamageFlicker"); }
  void ReturningFromBonusRoom() { Note("ReturningFromBonusRoom"); }
};
inline void MessageProbe::Describe(eng::ClassBuilder<MessageProbe>& c) {
  // Binds each message name to its method. Note is left out because it is only the helper that the
  // others write through.
  c.Method("StopResting", &MessageProbe::StopResting)
      .Method("FlipEnemy", &MessageProbe::FlipEnemy)
      .Method("EnemyDefeated", &MessageProbe::EnemyDefeated)
      .Method("RefreshRequest", &MessageProbe::RefreshRequest)
      .Method("RefreshEnemies", &MessageProbe::RefreshEnemies)
      .Method("ResetNow", &MessageProbe::ResetNow)
      .Method("PauseAudio", &MessageProbe::PauseAudio)
      .Method("UnpauseAudio", &MessageProbe::UnpauseAudio)
      .Method("SetUpAutoToggle", &MessageProbe::SetUpAutoToggle)
      .Method("AnimateGem", &MessageProbe::AnimateGem)
      .Method("ShakeCamera", &MessageProbe::ShakeCamera)
      .Method("DeathByRisingLava", &MessageProbe::DeathByRisingLava)
      .Method("DieNow", &MessageProbe::DieNow)
      .Method("Preset", &MessageProbe::Preset)
      .Method("SetNextPurr", &MessageProbe::SetNextPurr)
      .Method("PlayEnterPortalSound", &MessageProbe::PlayEnterPortalSound)
      .Method("DisableShieldNow", &MessageProbe::DisableShieldNow)
      .Method("ReEnableMoveScript", &MessageProbe::ReEnableMoveScript)
      .Method("TurnOffDamageFlicker", &MessageProbe::TurnOffDamageFlicker)
      .Method("ReturningFromBonusRoom", &MessageProbe::ReturningFromBonusRoom);
}

class PlayScene {
 public:
  // The default path is joined from two adjacent literals at compile time, so FK_TEST_FIXTURES has
  // to be a string literal.
  explicit PlayScene(const std::string& assets = FK_TEST_FIXTURES "/segmentrun")
      : world(assets), tweens(world.platform.Tweens()), physics(world.platform.Physics()) {
    fk::RegisterPlayComponents();
    eng::RegisterComponent<MessageProbe>();
    Received().clear();
    world.platform.Input().SetBackend(&pad);
    canvas = world.engine.CreateObject("hud");
    canvas->AddComponent<eng::HudCanvas>();
    gcObject = world.engine.CreateObject("gameController");
    gcObject->SetActive(false);  // fields first, then creation
    gc = gcObject->AddComponent<fk::GameController>();
    // This constructor makes no Controllers object to share tables with, so the controller gets a
    // set of its own.
    gc->gamepadTables = std::make_shared<fk::GamepadTables>();
    // The boxes use four different tween ids, 10 to 13, so the show and hide tweens of one are not
    // confused with those of the other.
    box = MessageBox("messageBox", 10, 11);
    shortBox = MessageBox("shortMessageBox", 12, 13);
    gc->showGeneralMessage = box;
    gc->showGeneralMessageShorter = shortBox;
    gc->timeText = Label("timeText");
    gc->scoreText = Label("scoreText");
    gc->healthText = Label("healthText");
    gc->qtcText = Label("qtcText");
    player = world.engine.CreateObject("Player");
    player->SetTag("Player");
    player->AddComponent<MessageProbe>();
    gc->playerObject = player;
  }

  // The input system was given the address of pad, and pad is destroyed before world because it is
  // declared later. Detaching it here, before any member goes, keeps the world's teardown from
  // reaching a dead pad.
  ~PlayScene() { world.platform.Input().SetBackend(nullptr); }

  // Runs the controller's creation and start-up (an empty run).
  void Start() {
    // The capture lives until the function returns, so it covers both the activation and the frame
    // after it.
    eng::LogCapture quiet;  // the empty run's warnings
    gcObject->SetActive(true);
    world.engine.RunFrame();
  }

  eng::HudLabel* Label(const std::string& name) {
    eng::SceneObject* o = world.engine.CreateObject(name, canvas);
    return o->AddComponent<eng::HudLabel>();
  }
  fk::ShowGeneralMessage* MessageBox(const std::string& name, int showId, int hideId) {
    eng::SceneObject* root = world.engine.CreateObject(name, canvas);
    auto* b = root->AddComponent<fk::ShowGeneralMessage>();
    b->background = world.engine.CreateObject(name + "/bg", root);
    b->lineUpper = world.engine.CreateObject(name + "/up", root);
    b->lineLower = world.engine.CreateObject(name + "/down", root);
    b->theText = world.engine.CreateObject(name + "/text", root)->AddComponent<eng::HudLabel>();
    b->tweenShowID = showId;
    b->tweenHideID = hideId;
    // Called last, when the parts and tween ids are in place, so a new box begins in the state
    // that a finished hide leaves.
    b->CompleteHideMessage();
    return b;
  }
  // Whether a box's four parts are active.
  static bool Shown(const fk::ShowGeneralMessage& b) {
    // One inactive part is enough for false, so a false result does not prove that the box is
    // fully hidden.
    return b.background->ActiveSelf() && b.lineUpper->ActiveSelf() && b.lineLower->ActiveSelf() &&
           b.theText->Object().ActiveSelf();
  }
  // Counts in frames of 0.02 s. Adding 0.5 before the cast rounds to the nearest frame, so 1 s is
  // 50 frames even if the float division comes out slightly below 50.
  void RunSeconds(float seconds) { world.engine.RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }
  eng::PreferencesStore& Prefs() { return world.Prefs(); }

  // Must stay declared before tweens and physics, since the constructor binds those references to
  // parts of this member.
  PlayWorld world;
  eng::TweenModule& tweens;
  eng::PhysicsWorld& physics;
  ScriptedPad pad;
  eng::SceneObject* canvas = nullptr;
  eng::SceneObject* gcObject = nullptr;
  fk::GameController* gc = nullptr;
  fk::ShowGeneralMessage* box = nullptr;
  fk::ShowGeneralMessage* shortBox = nullptr;
  eng::SceneObject* player = nullptr;
};

}  // namespace fktest
