// GameController: pause and resume, switching into a bonus room and back out through a
// distorted screen capture, and the tutorial text over its marker.

#include <string>

#include "common/message_names.h"
#include "common/object_names.h"
#include "common/tween_ids.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/hud/hud_system.h"
#include "platform/physics/collider.h"
#include "platform/render/render_system.h"
#include "platform/system/system_services.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"
#include "play/game_controller.h"
#include "play/player_calls.h"

namespace fk {

namespace {

// Bonus-room transitions.
constexpr float kTransitionSeconds = 2.0f;
// Shorter than the transition, so the player appears in the room while the distorted capture is
// still on screen.
constexpr float kEnterRoomDelaySeconds = 1.2f;
constexpr float kBonusMusicVolume = 0.5f;
constexpr float kBonusMusicFadeSeconds = 2.0f;
// Tied to the two constants above: 2 s * 0.25 = 0.5, the room's music volume. If one of them
// changes alone, the fade starts with a jump in volume or stops short of silence.
constexpr float kBonusMusicFadeRate = 0.25f;  // volume per second left: 0.5 down to 0
constexpr float kCageSeconds = 1.0f;
const eng::Vector3 kRoomCameraPosition{0, 14.5f, -10};
constexpr float kCameraZ = -10;
constexpr float kSegmentHeight = 28;
constexpr float kLavaBelowSegment = 13;
constexpr int kBonusRoomCount = 3;
// Needs exactly kBonusRoomCount names. Too many won't compile, but too few leave null pointers,
// which must not be appended to a string.
constexpr const char* kBonusRoomNames[kBonusRoomCount] = {"GemsRoom01", "GemsRoom02", "GemsRoom03"};
constexpr float kPlayerArriveScale = 0.01f;
constexpr float kPlayerGrowSeconds = 0.5f;

// Resume: the player's next purr in 3 to 5 s.
const eng::Vector2 kNextPurr{3, 5};

constexpr const char* kDistortion = "_Distortion";
// Called through Invoke by name, so these strings have to follow any renaming of the methods.
const eng::Name kEnterBonusRoom("EnterBonusRoom");
const eng::Name kDisableCageObject("DisableCageObject");

// Messages to the player (PlayerController), none of them required.
const eng::Name kSetNextPurr("SetNextPurr");
const eng::Name kPlayEnterPortalSound("PlayEnterPortalSound");
const eng::Name kDisableShieldNow("DisableShieldNow");
const eng::Name kReEnableMoveScript("ReEnableMoveScript");
const eng::Name kTurnOffDamageFlicker("TurnOffDamageFlicker");
const eng::Name kReturningFromBonusRoom("ReturningFromBonusRoom");
const eng::Name kPreset("Preset");

constexpr const char* kIdleState = "idle";

void SetCursorVisible(bool visible) { eng::SystemServices::Current().SetCursorVisible(visible); }

// Searches depth first, starting with the root itself, and returns the first match, or null when
// no object in the tree has the name.
eng::SceneObject* FindUnder(eng::SceneObject& root, std::string_view name) {
  if (root.GetName() == name) return &root;
  for (int i = 0; i < root.ChildCount(); ++i) {
    if (eng::SceneObject* found = FindUnder(*root.Child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- the menu binding ------------------------------------------------------------------------

void GameController::OnFrame() {
  // Pausing leaves gameActive true, so the same binding also resumes. Once the level is lost or
  // finished, gameActive is false and the binding does nothing.
  if (gameActive && Joystick(j_menu)) PauseGameStatusChange();
}

// ---- pause --------------------------------------------------------------------------------------

void GameController::SendToPlayer(eng::Name message, const eng::Arg& arg) { CallOnPlayer(playerObject.Get(), message, arg); }

void GameController::SetPlayerListenerEnabled(bool enabled) {
  eng::SceneObject* player = playerObject.Get();
  if (player == nullptr) return;
  if (auto* listener = player->GetComponent<eng::AudioListener>()) listener->SetEnabled(enabled);
}

void GameController::SetPlayerColliderEnabled(bool enabled) {
  eng::SceneObject* player = playerObject.Get();
  if (player == nullptr) return;
  if (auto* collider = player->GetComponent<eng::Collider>()) collider->SetEnabled(enabled);
}

void GameController::HidePointsTexts() {
  for (const auto& label : pointsText) {
    if (eng::HudLabel* l = label.Get()) l->Object().SetActive(false);
  }
}

// Toggles between the two states on gamePaused. The first half records what is shown before hiding
// it; the second restores from that record and clears it.
void GameController::PauseGameStatusChange() {
  if (!gamePaused) {
    auto shown = [](const eng::ObjectRef& o) { return o && o->ActiveSelf(); };
    // The values go in the order in which PausedShown declares its fields. They must be read
    // before anything is switched off below, or the gameplay GUI would be recorded as hidden and
    // never come back.
    pausedShown_ = {shown(inputGroup), shown(gameplayGUI), shown(bonusRoomActive ? rewardRoom : mainGameplayObject),
                    shown(playerObject)};
    SetCursorVisible(true);
    eng::Time::SetTimeScale(0);
    eng::SetActive(gameplayGUI, false);
    // Only the music of the place the player is in is paused. The resume makes the same choice, so
    // bonusRoomActive must not change during a pause.
    if (eng::AudioSource* source = (bonusRoomActive ? musicBonusRoom : music).Get()) source->Pause();
    for (const auto& segment : levelObjectsArray) {
      if (segment) segment->SendMessage(msg::kPauseAudio);
    }
    HidePointsTexts();
    // Holds the moment the pause began, despite its name; the resume subtracts it from the clock.
    startTimeOffset = eng::Time::time();
    gamePaused = true;
    eng::SetActive(pauseMenuMusic, true);
    eng::SetActive(progressMenuImage, true);
    eng::SetActive(bgSoundsObject, false);
    SetPlayerListenerEnabled(false);
    SendToPlayer(msg::kPauseAudio);
    eng::SetActive(inGameMenu, true);
    return;
  }

  SetCursorVisible(false);
  for (const auto& segment : levelObjectsArray) {
    if (segment) segment->SendMessage(msg::kUnpauseAudio);
  }
  // Only what was shown when the pause began comes back, and nothing once play has stopped (a
  // lose menu, a finished level, the final boss's end).
  const bool playing = gameActive && !OutcomeDecided();
  // When play has stopped, the empty record has every flag false, so the objects it covers stay as
  // they are. The listener, music and time scale are restored in either case.
  const PausedShown restore = playing ? pausedShown_ : PausedShown{};
  pausedShown_ = {};
  if (restore.inputGroup) eng::SetActive(inputGroup, true);
  if (restore.gameplayGUI) eng::SetActive(gameplayGUI, true);
  SetPlayerListenerEnabled(true);
  SendToPlayer(msg::kUnpauseAudio);
  // The game clock stood still while paused; this only matters if a pause ever runs on.
  const float paused = eng::Time::time() - startTimeOffset;
  // Both are points on the game clock, so both move by the length of the pause. After 3 s, a start
  // of 10 becomes 13 and a boss deadline of 200 becomes 203, which leaves the elapsed and the
  // remaining time unchanged.
  startTime += paused;
  bossTimer += paused;
  if (restore.gameplay) eng::SetActive(bonusRoomActive ? rewardRoom : mainGameplayObject, true);
  if (eng::AudioSource* source = (bonusRoomActive ? musicBonusRoom : music).Get()) source->UnPause();
  eng::Time::SetTimeScale(1);
  if (restore.player) eng::SetActive(playerObject, true);
  SendToPlayer(kSetNextPurr, kNextPurr);
  gamePaused = false;
  eng::SetActive(pauseMenuMusic, false);
  eng::SetActive(progressMenuImage, false);
  eng::SetActive(bgSoundsObject, true);
  // The text is placed again only if it was still visible; once the base piece is gone it has been
  // hidden and stays so.
  if (eng::HudLabel* hint = tutorialText.Get(); hint && hint->Object().ActiveSelf()) StartTutorialText();
  eng::SetActive(inGameMenu, false);
  eng::SetActive(missionStatusObject, false);
}

// ---- bonus rooms -----------------------------------------------------------------------------------

void GameController::EnterBonusRoomRequest() { StartRoutine(EnteringBonusRoom()); }

void GameController::ExitBonusRoomRequest() { StartRoutine(ExitingBonusRoom()); }

eng::Routine GameController::EnteringBonusRoom() { return BonusRoomTransition(true); }

eng::Routine GameController::ExitingBonusRoom() { return BonusRoomTransition(false); }

// Shared by both directions. It waits for the end of the frame, asks for a capture of the screen,
// swaps level and room behind that picture, then distorts the picture for two seconds and hides
// it. The player comes back through EnterBonusRoom on the way in and through SwitchBonusRoomOff on
// the way out.
eng::Routine GameController::BonusRoomTransition(bool entering) {
  if (entering) SendToPlayer(kPlayEnterPortalSound);
  (entering ? enteringBonusRoom : exitingBonusRoom) = true;
  // Stops the player touching anything more, such as the portal again, during the switch.
  // EnterBonusRoom turns the collider on again after entering, and DisableCageObject after
  // leaving.
  SetPlayerColliderEnabled(false);
  co_await eng::EndOfFrame{};

  // The frame as drawn now, filled in by the drawing side at the end of this frame.
  std::shared_ptr<const eng::CaptureRequest> capture = eng::ScreenCapture::CaptureAtEndOfFrame();
  // The capture is delivered later, so the loop below checks for it each frame and hands the
  // texture to the material once.
  bool textureSet = false;
  eng::SetActive(screenCaptureObject, true);
  if (eng::Renderer* quad = screenCapture.Get()) quad->GetMaterial().SetFloat(kDistortion, 0);
  const float start = eng::Time::time();

  eng::SetActive(mainGameplayObject, false);
  eng::SceneObject* player = playerObject.Get();
  // The Fuzzlet grows back to its own size in the room.
  if (player && entering) playerScale_ = player->GetTransform().LocalScale();
  if (player) player->SetActive(false);
  if (entering) {
    // The position is read here, before SwitchBonusRoomOn moves the player to the room's
    // positioner, because it is the spot the player returns to.
    SwitchBonusRoomOn(player ? player->GetTransform().Position() : eng::Vector3());
  } else {
    SwitchBonusRoomOff();
  }

  // A new distortion tween each frame from where the value stands: the later one wins, so the
  // one before is dropped.
  eng::Tween distortion;
  while (eng::Time::time() - start <= kTransitionSeconds) {
    eng::Renderer* quad = screenCapture.Get();
    if (quad) {
      if (!textureSet && capture && capture->done) {
        quad->GetMaterial().SetTexture(capture->texture);
        textureSet = true;
      }
      distortion.Kill();
      // Each replacement gets the full two seconds again, so the distortion nears 1 more and more
      // slowly instead of rising evenly. Starting a single tween before the loop would change the
      // look.
      distortion = eng::tween::MaterialFloat(quad, kDistortion, 1, kTransitionSeconds);
    }
    co_await eng::NextFrame{};
  }
  distortion.Kill();
  eng::SetActive(screenCaptureObject, false);
  (entering ? enteringBonusRoom : exitingBonusRoom) = false;
}

void GameController::SwitchBonusRoomOn(eng::Vector3 newReturnPosition) {
  eng::AudioSource* levelMusic = music.Get();
  // Kept for SwitchBonusRoomOff. The level music is only muted, not stopped, so it can be brought
  // back by volume alone.
  musicVolume = levelMusic ? levelMusic->volume : 0;
  if (levelMusic) levelMusic->volume = 0;
  // A lava step under way stops where it is until the room is left.
  eng::Tween::Kill(tween_ids::kLavaStep);
  if (eng::AudioSource* roomMusic = musicBonusRoom.Get()) {
    roomMusic->volume = kBonusMusicVolume;
    roomMusic->clip = musicLavaRoom;
    roomMusic->Play();
  }
  if (eng::Camera* camera = myCamera.Get()) {
    eng::Transform& t = camera->Object().GetTransform();
    // Only the height is kept, as SwitchBonusRoomOff puts the camera back at x 0 and the fixed z.
    cameraReturnPosition = t.Position().y;
    t.SetPosition(kRoomCameraPosition);
  }
  returnPosition = newReturnPosition;
  bonusRoomActive = true;
  eng::SetActive(mainGameplayObject, false);

  // A fresh draw on each visit, so the same room can come up twice. With the folder
  // "LEVELS/Jungle/" and index 1 the path is "LEVELS/Jungle/GemsRoom02".
  const std::string path = filePath + kBonusRoomNames[eng::Random::Range(0, kBonusRoomCount)];
  eng::SceneObject* room = nullptr;
  if (filePath.empty()) {
    eng::Log::Error("gameController: level code " + std::to_string(activeWorld) + " has no bonus-room folder");
  } else if (eng::SceneObject* source = eng::Engine::Current().LoadTemplate(path)) {
    room = eng::Engine::Current().Instantiate(source);
  }
  // May be empty when there is no folder or the template isn't found. The transition still goes
  // on, and the player then keeps its current position.
  rewardRoom = room;
  if (room) {
    room->BroadcastMessage(kPreset);
    eng::SceneObject* positioner = FindUnder(*room, names::kPlayerPositioner);
    if (positioner == nullptr) {
      eng::Log::Error("gameController: bonus room \"" + path + "\" has no \"playerPositioner\"");
    } else if (eng::SceneObject* player = playerObject.Get()) {
      player->GetTransform().SetPosition(positioner->GetTransform().Position());
    }
  }
  SendToPlayer(kDisableShieldNow);
  // The player was switched off by the transition and stays so until this call, while the capture
  // covers the change.
  Invoke(kEnterBonusRoom, kEnterRoomDelaySeconds);
}

void GameController::EnterBonusRoom() {
  eng::SceneObject* player = playerObject.Get();
  if (player == nullptr) return;
  if (auto* animator = player->GetComponentInChildren<eng::Animator>()) animator->Play(kIdleState);
  player->SetActive(true);
  SetPlayerColliderEnabled(true);
  // Starts the player almost invisibly small. The tween grows it to the scale saved by
  // BonusRoomTransition, going slightly past it before settling because of the OutBack ease.
  player->GetTransform().SetLocalScale({kPlayerArriveScale, kPlayerArriveScale, kPlayerArriveScale});
  eng::Tween::Scale(player, playerScale_, kPlayerGrowSeconds).SetEase(eng::Ease::OutBack);
  SendToPlayer(kReEnableMoveScript);
  SendToPlayer(kTurnOffDamageFlicker);
}

// Undoes SwitchBonusRoomOn: it restores the music volume, camera height and player position saved
// there and destroys the room.
void GameController::SwitchBonusRoomOff() {
  bonusRoomActive = false;
  if (eng::AudioSource* levelMusic = music.Get()) levelMusic->volume = musicVolume;
  StartRoutine(FadeBonusRoomMusic());
  SendToPlayer(kDisableShieldNow);
  // A climbing level's lava comes back under the segment reached; a boss level's stays where it
  // waited.
  if (eng::SceneObject* lava = lavaLayer.Get(); lava && !bossLevel) {
    eng::Vector3 p = lava->GetTransform().Position();
    // With levelStatus 3 the lava goes to 28 * 3 - 13 = 71, and with 0 to -13, which is 13 units
    // below the bottom of that segment's slot.
    p.y = kSegmentHeight * static_cast<float>(levelStatus) - kLavaBelowSegment;
    lava->GetTransform().SetPosition(p);
  }
  // The player ignores contacts until the cage goes.
  if (LevelPlayer* player = Player()) player->SetCaged(true);
  SendToPlayer(kReturningFromBonusRoom);
  HidePointsTexts();
  if (eng::SceneObject* room = rewardRoom.Get()) eng::Engine::Current().Destroy(room);
  rewardRoom = eng::ObjectRef();
  eng::SetActive(mainGameplayObject, true);
  if (eng::Camera* camera = myCamera.Get()) camera->Object().GetTransform().SetPosition({0, cameraReturnPosition, kCameraZ});
  if (eng::SceneObject* player = playerObject.Get()) {
    // Moved before being switched on, so the player is never active in the level at its bonus-room
    // position.
    player->GetTransform().SetPosition(returnPosition);
    player->SetActive(true);
  }
  // With a cage, the player stays protected from contacts for a second. Without one,
  // DisableCageObject runs at once, since it is also what clears the caged state and turns the
  // collider back on.
  if (returnCageObject) {
    returnCageObject->SetActive(true);
    Invoke(kDisableCageObject, kCageSeconds);
  } else {
    DisableCageObject();
  }
  // The SpaceCats of the spaceship's climbing levels look for the player again.
  if (activeWorld == 41 || activeWorld == 42 || activeWorld == 43) {
    for (const auto& segment : levelObjectsArray) {
      if (segment) segment->SendMessage(msg::kRefreshEnemies);
    }
  }
}

void GameController::DisableCageObject() {
  if (LevelPlayer* player = Player()) player->SetCaged(false);
  SetPlayerColliderEnabled(true);
  eng::SetActive(returnCageObject, false);
  eng::SetActive(returnCageSmoke, true);
  // The references are dropped so that the next return doesn't show this cage again; it needs one
  // set anew, or does without.
  returnCageObject = eng::ObjectRef();
  returnCageSmoke = eng::ObjectRef();
}

eng::Routine GameController::FadeBonusRoomMusic() {
  // The volume follows the time left: 2 s gives 0.5, 1 s gives 0.25. The loop ends once the time
  // is past, so the value never goes below 0, and the source is then stopped.
  const float end = eng::Time::time() + kBonusMusicFadeSeconds;
  while (eng::Time::time() <= end) {
    if (eng::AudioSource* roomMusic = musicBonusRoom.Get()) roomMusic->volume = (end - eng::Time::time()) * kBonusMusicFadeRate;
    co_await eng::NextFrame{};
  }
  if (eng::AudioSource* roomMusic = musicBonusRoom.Get()) roomMusic->Stop();
}

// ---- the tutorial text ------------------------------------------------------------------------------

// One placing routine at a time: a resume restarts it rather than adding another.
void GameController::StartTutorialText() {
  StopRoutine(tutorialRoutine_);
  tutorialRoutine_ = StartRoutine(ShowTutorialTextObject(tutorialObject));
}

// The marker is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
eng::Routine GameController::ShowTutorialTextObject(eng::ObjectRef marker) {
  if (eng::HudLabel* hint = tutorialText.Get()) hint->Object().SetActive(true);
  while (baseLevel && baseLevel->ActiveSelf()) {
    // Looked up again in each pass, as any of these objects may disappear between frames; a frame
    // with one missing just skips the placing.
    eng::HudLabel* hint = tutorialText.Get();
    eng::SceneObject* at = marker.Get();
    eng::Camera* camera = myCamera.Get();
    if (hint && at && camera) eng::Hud::PlaceOverWorld(hint->Object(), at->GetTransform().Position(), *camera);
    co_await eng::NextFrame{};
  }
  // Reached when the base piece is hidden or destroyed. If that is already so at the start, the
  // text is shown and hidden again within the same step.
  if (eng::HudLabel* hint = tutorialText.Get()) hint->Object().SetActive(false);
}

}  // namespace fk
