#pragma once
// The one controller of a play scene (the object "gameController"). It reads the run state from
// the preferences store, assembles the segment run from the four segment pools (shuffled, or in
// their stored order, or the stored run again on a retry), mirrors segments so that each one
// enters where the one below exits, picks the segments that keep their bonus portal, places the
// segments 28 units apart between a base piece and a top piece, and stores the pool orders and
// the run for the next play scene.
//
// Segment names: "section", three digits, "_", entry side, exit side ("section012_CL"); the first
// ten characters are the segment id. Final boss segments carry a three-digit number at
// characters 9 to 11 (their boss time).

#include <memory>
#include <string>
#include <vector>

#include "common/controllers.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/physics/box_collider.h"
#include "platform/platformer/input_hub.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/renderer.h"
#include "play/level_player.h"
#include "progression/missions.h"

namespace fk {

class ShowGeneralMessage;
class Camera_Controller;
class Camera_Controller_Vertical;

class GameController : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  // Segment pools (templates): climbing levels' centre ("C" entry) and left/right pools, and the
  // boss levels' two pools (the final boss draws from the left/right one first).
  std::vector<eng::ObjectRef> centerLevels;
  std::vector<eng::ObjectRef> leftRightLevels;
  std::vector<eng::ObjectRef> bossCenterLevels;
  std::vector<eng::ObjectRef> bossLeftRightLevels;
  // The run, slot 0 lowest; every slot is overwritten by the assembly. One flag per slot.
  std::vector<eng::ObjectRef> levelPrefabs;
  std::vector<bool> flipLevel;
  // Base pieces: [0] L, [1] C, [2] R entry; [3] boss levels (and final boss L); [4], [5] final
  // boss C and R. Top pieces: [0] to [2] climbing exit L, C, R; [3] to [5] boss levels.
  std::vector<eng::ObjectRef> baseLevelPrefab;
  std::vector<eng::ObjectRef> gameOverPrefab;
  eng::ObjectRef mainGameplayObject;  // parent of the segments and the base piece

  eng::ObjectRef playerObject;
  eng::Ref<eng::Component> playerControllerScript;  // the player's controller, a LevelPlayer
  eng::Ref<eng::InputHub> inputManagerScript;  // switched off at the level's end
  eng::Ref<Controllers> controllers;
  eng::Ref<Missions> missionsScript;
  eng::ObjectRef lavaLayer;
  eng::ObjectRef deathPoint;

  // Presentation objects switched by the start-up.
  std::vector<eng::ObjectRef> blackEdges;  // 2 screen-edge covers; the second is for narrow screens
  eng::ObjectRef topGuiGroup, topGuiGroupFinalBoss;
  eng::ObjectRef computerVoiceObject;
  eng::ObjectRef spaceshipBackground, spaceshipBossBackground;
  eng::ObjectRef pauseButton, pauseButtonFinalBoss;
  eng::ObjectRef sunlightGlow;
  eng::ObjectRef positionShieldGUI;
  eng::ObjectRef gameplayGUI, inputGroup;
  bool VerticalGameplay = false;  // portrait layout with the vertical camera

  // Message boxes.
  eng::Ref<ShowGeneralMessage> showGeneralMessage, showGeneralMessageShorter;

  // HUD counters: labels, the objects their shakes scale and tint, and the icons.
  eng::Ref<eng::HudLabel> healthText, qtcText, sonicAttackText, shieldText, scoreText;
  eng::Ref<eng::HudLabel> timeText;  // digits only: the boss timer sign and the computers read it
  eng::ObjectRef healthTextObject, foodTextObject, gemTextObject, sonicAttackTextObject, shieldTextObject;
  eng::ObjectRef healthIcon, foodIcon, gemIcon, sonicAttackIcon, shieldIcon;
  eng::Ref<eng::HudSprite> heartBG;
  std::vector<eng::Ref<eng::HudLabel>> pointsText;  // 10 floating pickup texts, used in turn

  // Level end.
  eng::ObjectRef blackScreen;  // full-screen sprite for the fades (HUD or world sprite)
  eng::ObjectRef levelCompleteText;
  eng::ObjectRef loseMenu, loseOkButton, loseQuitButton;
  eng::Ref<eng::HudLabel> loseFinalScoreText;
  eng::ObjectRef shipExplosionGroup;
  bool demoComplete = false;  // a demo build: the exit of a level opens the demo-complete screen
  eng::Ref<eng::AudioSource> music, musicBonusRoom;
  eng::AudioClip successMusic;
  eng::AudioClip bossMusic;  // what `music` plays on the boss levels, when set

  // Effects and the gem pools (at least 10 pickups each).
  std::vector<eng::Ref<eng::BoxCollider>> redGemObject, greenGemObject, blueGemObject, yellowGemObject;
  eng::ObjectRef squishEnemyFlash, damageSmoke;
  // Pickup flash pools (each holds a CollectRewardItem), played by "CollectingQTC".
  eng::ObjectRef collectQTCGroup, collectGemGroupRed, collectGemGroupGreen, collectGemGroupBlue, collectGemGroupYellow;
  eng::Ref<eng::ParticleSystem> squishEnemyParticle;
  eng::Ref<eng::PostProcessVolume> postProcessVolume;
  eng::Ref<eng::Camera> myCamera;  // "Main Camera", found when the level is built
  eng::Ref<Camera_Controller> cameraScript;
  eng::Ref<Camera_Controller_Vertical> cameraScriptVertical;

  // Pause and bonus rooms.
  eng::ObjectRef inGameMenu, missionStatusObject;
  eng::ObjectRef pauseMenuMusic, progressMenuImage, bgSoundsObject;  // background sounds optional
  eng::Ref<eng::Renderer> screenCapture;  // full-screen quad that shows the captured screen
  eng::ObjectRef screenCaptureObject;
  eng::AudioClip musicLavaRoom;
  eng::Ref<eng::HudLabel> tutorialText;

  // ---- state others read and write ----
  // Made by the assembly.
  std::vector<std::string> overrideLevelNames;  // a retry's stored run; empty otherwise
  std::vector<int> selectedBonusRooms;          // 5 entries; -1 past the picked count
  std::vector<eng::ObjectRef> levelObjectsArray;  // the segments, then the top piece at index N
  eng::ObjectRef baseLevel;
  int activeWorld = 11;
  bool bossLevel = false;
  std::string filePath;  // the world's bonus-room folder ("LEVELS/Jungle/")
  float bossTimer = 0;   // game time at which the final boss countdown runs out
  int scoreFactor = 1;
  eng::ObjectRef tutorialObject;

  // Run state and counters.
  int playerHealthMax = 5;
  int playerHealth = 5;  // hearts left, [0, playerHealthMax]; read from the store at the start
  int sonicAttackCount = 0;
  int shieldCount = 0;
  int qtcCollected = 0;
  int gemsCollected = 0;
  int score = 0;
  int startingHealth = 0, startingSonicCount = 0, startingShieldCount = 0, startingQTC = 0, startingGems = 0;
  bool shieldUsed = false, sonicAttackUsed = false;
  bool undamaged = true;
  int levelStatus = 0;

  // Play state and time.
  bool gameActive = false;
  bool gamePaused = false;
  bool gameWon = false;
  bool lavaRising = false;
  bool bonusRoomActive = false, enteringBonusRoom = false, exitingBonusRoom = false;
  bool selectingRetry = true;
  float startTime = 0;
  float startTimeOffset = 0;
  float timeCompleted = 0;
  eng::ObjectRef rewardRoom;
  float cameraReturnPosition = 0;
  eng::Vector3 returnPosition;
  float musicVolume = 0;
  eng::ObjectRef returnCageObject, returnCageSmoke;
  int currentRedGem = -1, currentGreenGem = -1, currentBlueGem = -1, currentYellowGem = -1;
  int currentPointsText = -1;

  // Binding copies, taken from `controllers` at start; the gamepad tables are shared with it.
  int k_left = kNoKey, k_right = kNoKey, k_up = kNoKey, k_down = kNoKey, k_jump = kNoKey;
  int k_shields = kNoKey, k_sonic = kNoKey, k_zoom = kNoKey, k_menu = kNoKey;
  std::shared_ptr<GamepadTables> gamepadTables;
  int j_left = 0, j_right = 1, j_up = 2, j_down = 3, j_jump = 4;
  int j_shields = 5, j_sonic = 6, j_zoom = 7, j_menu = 8;

  // ---- operations (the start-up's steps) ----
  void LoadControllerSettings();
  // Puts the two pools of the level's kind into their stored order; with loadPrefabs also fills
  // every slot from `overrideLevelNames` and applies the mirroring rule from slot 1 up.
  void RestorePoolLevels(bool loadPrefabs);
  // Picks the bonus portals, assembles (or reloads) the run, stores it, makes the base piece
  // and builds the level.
  void LoadWorldLevel();
  void ReloadLevels();
  void ReloadBossLevels();
  // Moves the pool entries with that segment id to the ends of their pools.
  void BumpLevelDown(const std::string& theLevelName);
  void BuildLevels();
  // Adds the time of final boss segment number newVal (1 to 12) to bossTimer.
  void AddToBossTimer(int newVal);

  // ---- level flow, level end and scoring ----
  void LevelCompleted();
  void GameOver();
  void ShowLoseMenu();
  void PostLoseMenu();
  void ReloadGame();
  void LoadMainMenu();
  void LoadTutorial();
  void GameWon();
  void ShowSpaceshipLevelFail();
  void DelayFadeOut();
  void ShowFinalCutscene();
  void LoadNextScene();
  void LoadProgressMenu();
  // The gamepad binding of index theInput: an axis past a quarter (held), or a button that went
  // down in this frame.
  bool Joystick(int theInput) const;
  eng::Routine FadeIn();
  eng::Routine FadeOut(bool loadScene);
  eng::Routine HandleLoseInput();

  // ---- pickups, hits, lava and HUD feedback ----
  void AddCollectedItem(eng::ObjectRef item);
  void AddToScore(int newValue);
  // An item for the current side mission, from whatever earned it (the player, an enemy); nothing
  // without the scene's Missions.
  void SubmitMissionItem(MissionTaskType type, int amount);
  void SpawnGem(int gemType, eng::Vector3 startPos, int direction);
  void AddEnemiesHit(eng::Vector2 enemyPos);
  void AddPlayerHit();
  // Stops the follow camera of the layout in use (the vertical one with VerticalGameplay).
  void StopFollowCamera();
  void UpdateLevelSegments(int updatedSegment);
  void HideOldLevel(int oldLevel);
  void RaiseLavaNow();
  eng::Routine RaiseLava(bool shakeCamera);
  eng::Routine FlashHealthIcon();
  eng::Routine UpdatePointsText(eng::ObjectRef pointsObject, int thisPoint);
  void UpdateVignette(float newVal);
  void ShakeHealthIcon(bool redColor);
  void ShakeFoodIcon();
  void ShakeGemIcon(bool greenColor);
  void ShakeSonicAttackIcon(bool redColor);
  void ShakeShieldIcon(bool redColor);
  void StopShakeHealthIcon();
  void StopShakeFoodIcon();
  void StopShakeGemIcon();
  void StopShakeSonicAttackIcon();
  void StopShieldIcon();

  // ---- pause, bonus rooms and the tutorial text ----
  // Pauses, or resumes when paused.
  void PauseGameStatusChange();
  void EnterBonusRoomRequest();
  void ExitBonusRoomRequest();
  eng::Routine EnteringBonusRoom();
  eng::Routine ExitingBonusRoom();
  void SwitchBonusRoomOn(eng::Vector3 newReturnPosition);
  void SwitchBonusRoomOff();
  void EnterBonusRoom();
  void DisableCageObject();
  eng::Routine FadeBonusRoomMusic();
  // Keeps the tutorial text over its marker while the base piece is shown.
  eng::Routine ShowTutorialTextObject(eng::ObjectRef marker);

  // The level-complete time bonus of a level code (0 for boss levels and unknown codes).
  static int TimeBonusFor(int levelCode, float seconds, bool normalMode);
  // The shield and sonic-attack bonus of a level code; the undamaged bonus is 1.5 times it.
  static int ItemBonusFor(int levelCode, bool normalMode);
  // "UNDERGROUND\nSECTION 1 COMPLETED!\nTIME: ..." for the progress menu.
  static std::string CompletionMessage(int levelCode, float levelTime, float totalTime);

  // The rules, on their own.
  // Swaps each entry with one drawn over the whole pool.
  static void ShufflePool(std::vector<eng::ObjectRef>& pool);
  // Pulls entries with the same segment id behind the first of them. The centre rule passes
  // over a pair already side by side as a whole; the left/right rule goes on from its second.
  static void GroupPool(std::vector<eng::ObjectRef>& pool, bool centreRule);
  // The main camera's orthographic size for a screen.
  static float CameraSizeFor(int screenWidth, int screenHeight, bool verticalGameplay);
  static std::string SegmentId(const std::string& segmentName);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

  // ---- the table of what scene data may set and what may be called by name ----
  FK_COMPONENT(GameController)

 private:
  LevelPlayer* Player() const { return dynamic_cast<LevelPlayer*>(playerControllerScript.Get()); }
  void PrunePools();
  void ApplyStartMode();
  void ShuffleLevels();
  void PickBonusPortals(const std::string& gameMode);
  bool KeepsPortal(int segmentIndex) const;
  void AssembleRun();
  void StoreRun();
  void Take(size_t slot, std::vector<eng::ObjectRef>& pool);
  void ApplyMirroringRule(size_t slot);
  void FillSlotFromName(size_t slot, const std::string* name, const std::vector<eng::ObjectRef>& centre,
                        const std::vector<eng::ObjectRef>& leftRight, bool warn);
  void CreateBasePiece();
  bool IsFinalBoss() const;
  void ShowCounters();
  void PlayBossMusic();
  void SwapInFinalBossHud();
  void SetBlackScreenColor(eng::Color colour);
  void PlayerLost();
  void Shake(eng::SceneObject* icon, eng::SceneObject* scaled, eng::SceneObject* tinted, bool red,
             void (GameController::*stop)());

  eng::Routine BonusRoomTransition(bool entering);
  void StartTutorialText();
  void SetPlayerColliderEnabled(bool enabled);
  void SetPlayerListenerEnabled(bool enabled);
  void SendToPlayer(eng::Name message, const eng::Arg& arg = {});
  void HidePointsTexts();

  // Whether the level's outcome is decided (completed, won, lost or the countdown ran out): from
  // then on no hit, death or lose menu changes it.
  bool OutcomeDecided() const { return levelCompleted_ || gameWon || playerLost_; }
  // The objects a pause found shown, so that the resume shows those again and only those.
  struct PausedShown {
    bool inputGroup = false, gameplayGUI = false, gameplay = false, player = false;
  };

  bool loseLatch_ = false;  // a lose-menu direction was held in the previous frame
  eng::RoutineHandle tutorialRoutine_;
  bool levelCompleted_ = false;
  bool playerLost_ = false;  // died, or the final boss countdown ran out
  bool loseMenuShown_ = false;
  PausedShown pausedShown_;
  eng::Vector3 playerScale_{1, 1, 1};  // the Fuzzlet's own scale, which it grows back to in a bonus room
};

}  // namespace fk
