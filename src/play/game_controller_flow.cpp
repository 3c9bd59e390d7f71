// GameController: the clock, the fades, the level-complete bonus, the exit, the lose menu and
// the ends of the final boss level.

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/level_codes.h"
#include "common/scene_names.h"
#include "common/stored_keys.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_controller.h"
#include "play/pad_binding.h"
#include "play/round_to_int.h"
#include "play/show_general_message.h"

namespace fk {

namespace {

// SetBlackScreenColor gets its alpha from a literal factor of 2 in both fades, which is 1 / 0.5 s.
// Changing this constant alone would end a fade early or hold it at full value, so the factor has
// to change with it.
constexpr float kFadeSeconds = 0.5f;
constexpr float kPostLoseMenuSeconds = 0.25f;
constexpr float kSpaceshipFailLoseMenuSeconds = 4.0f;
constexpr float kWonFadeOutSeconds = 2.0f;
constexpr float kWonCutsceneSeconds = 3.5f;
// PostLoseMenu stores this as the default for leaving to the main menu. A retry writes
// startingHealth over it in ReloadGame.
constexpr int kHealthAfterLoss = 5;

// Time bonus columns: the first threshold the level's time is below; 120 s or more gives none.
constexpr std::array<float, 8> kTimeThresholds{50, 60, 70, 80, 90, 100, 110, 120};
// Per world (1 to 4), the "normal" bonuses; every other mode gets the second table.
constexpr std::array<std::array<int, 8>, 4> kTimeBonusNormal{{{4000, 2500, 1500, 800, 400, 200, 100, 50},
                                                              {6000, 4000, 2000, 1000, 500, 300, 150, 70},
                                                              {8000, 3500, 2250, 1500, 800, 400, 200, 100},
                                                              {10000, 6000, 3000, 1600, 900, 500, 250, 120}}};
// Twice the normal table, apart from two entries in the last column: world 2 has 150 against 70,
// and world 4 has 250 against 120. The table therefore can't be replaced by a doubling without
// changing those scores.
constexpr std::array<std::array<int, 8>, 4> kTimeBonusOther{{{8000, 5000, 3000, 1600, 800, 400, 200, 100},
                                                             {12000, 8000, 4000, 2000, 1000, 600, 300, 150},
                                                             {16000, 7000, 4500, 3000, 1600, 800, 400, 200},
                                                             {20000, 12000, 6000, 3200, 1800, 1000, 500, 250}}};
// Indexed by world minus 1. LevelCompleted pays the amount once for an unused shield and once for
// an unused sonic attack, and half as much again for an undamaged level.
constexpr std::array<int, 4> kItemBonusNormal{400, 600, 800, 1000};
constexpr std::array<int, 4> kItemBonusOther{800, 1200, 1600, 2000};

// Final boss win: per mode, the undamaged and the no-shield bonus, and 100 points a second left.
struct WinBonus {
  // Compared by content with the stored game mode. A mode that matches no row earns no fixed bonus
  // and gets just the points for the seconds left.
  const char* mode;
  int undamaged, noShield;
};
constexpr std::array<WinBonus, 3> kWinBonuses{{{"easy", 2000, 1000}, {"normal", 4000, 2000}, {"hard", 6000, 3000}}};
constexpr int kPointsPerSecondLeft = 100;

// Invoke finds these methods by name, so a renamed method needs its string changed too; the
// compiler won't notice a mismatch.
const eng::Name kPostLoseMenu("PostLoseMenu");
const eng::Name kShowLoseMenu("ShowLoseMenu");
const eng::Name kDelayFadeOut("DelayFadeOut");
const eng::Name kShowFinalCutscene("ShowFinalCutscene");

const char* WorldName(int world) {
  switch (world) {
    case 1: return "UNDERGROUND";
    case 2: return "CANYON";
    case 3: return "JUNGLE";
    case 4: return "SPACESHIP";
    default: return "";
  }
}

// A float as the game prints it: up to seven significant digits.
std::string FloatText(float value) {
  // Seven significant digits of a float, with sign and exponent, fit easily in 32 bytes. Trailing
  // zeros are dropped: 83.5 prints as "83.5" and 100 as "100".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

void SetLabel(const eng::Ref<eng::HudLabel>& label, const std::string& text) {
  if (eng::HudLabel* l = label.Get()) l->text = text;
}

}  // namespace

// ---- the clock ---------------------------------------------------------------------------

void GameController::OnPhysicsStep() {
  // The label keeps its last value once play stops, is won or is paused, because nothing below
  // runs then.
  if (!gameActive || gameWon || gamePaused) return;
  const float now = eng::Time::time();
  if (IsFinalBoss()) {
    // bossTimer is a point on the game clock, not a duration. With bossTimer at 200 and the clock
    // at 187.4, 12.6 s are left and the label shows 13.
    const float left = bossTimer - now;
    SetLabel(timeText, std::to_string(RoundToInt(left)));
    if (left <= 0) {
      // Cleared before the failure sequence starts, so the next physics step returns at the top
      // and the sequence isn't started a second time.
      gameActive = false;
      ShowSpaceshipLevelFail();
    }
    return;
  }
  // The cast cuts the fraction off, so 59.9 s shows as 59, while LevelCompleted stores the same
  // time rounded, as 60.
  SetLabel(timeText, std::to_string(static_cast<int>(now - startTime)));
}

bool GameController::Joystick(int theInput) const { return PadBindingFires(gamepadTables.get(), theInput); }

// ---- fades ---------------------------------------------------------------------------------

void GameController::SetBlackScreenColor(eng::Color colour) {
  // The fade screen may be a world sprite or a HUD sprite. Both are tried and whichever exists is
  // coloured, so the fades needn't know which kind the scene uses.
  eng::SceneObject* screen = blackScreen.Get();
  if (screen == nullptr) return;
  if (auto* sprite = screen->GetComponent<eng::SpriteRenderer>()) sprite->SetColor(colour);
  if (auto* hud = screen->GetComponent<eng::HudSprite>()) hud->SetColor(colour);
}

eng::Routine GameController::FadeIn() {
  const float t0 = eng::Time::time();
  // Runs on game time, so a time scale of 0 holds the fade where it is. The alpha falls from 1 and
  // reaches 0 at half a second: 0.25 s in, it is 1 - 2 * 0.25 = 0.5. The clamp covers rounding at
  // the ends.
  while (eng::Time::time() - t0 <= kFadeSeconds) {
    SetBlackScreenColor({0, 0, 0, std::clamp(1 - 2 * (eng::Time::time() - t0), 0.0f, 1.0f)});
    co_await eng::NextFrame{};
  }
  eng::SetActive(blackScreen, false);
}

eng::Routine GameController::FadeOut(bool loadScene) {
  // The screen is made transparent in the same step that shows it, before the first wait, so a
  // colour left from an earlier fade is not drawn.
  eng::SetActive(blackScreen, true);
  SetBlackScreenColor({0, 0, 0, 0});
  const float t0 = eng::Time::time();
  while (eng::Time::time() - t0 <= kFadeSeconds) {
    SetBlackScreenColor({0, 0, 0, std::clamp(2 * (eng::Time::time() - t0), 0.0f, 1.0f)});
    co_await eng::NextFrame{};
  }
  // The loop's last pass can fall short of the end, for example alpha 0.98 at 0.49 s. This makes
  // the screen fully black before a scene change.
  SetBlackScreenColor({0, 0, 0, 1});
  if (loadScene) LoadNextScene();
}

// ---- level complete ----------------------------------------------------------------------------

int GameController::TimeBonusFor(int levelCode, float seconds, bool normalMode) {
  // The code check also protects the table index below, which is the world number minus 1.
  if (!IsLevelCode(levelCode) || IsBossLevelCode(levelCode)) return 0;
  const size_t world = static_cast<size_t>(WorldOfLevelCode(levelCode) - 1);
  for (size_t column = 0; column < kTimeThresholds.size(); ++column) {
    // The comparison is strict, and the first match wins. In world 1 on "normal", 65 s passes 50
    // and 60, stops at 70 and gives 1500. Exactly 60 s also lands in the 70 column.
    if (seconds < kTimeThresholds[column]) {
      return normalMode ? kTimeBonusNormal[world][column] : kTimeBonusOther[world][column];
    }
  }
  return 0;
}

int GameController::ItemBonusFor(int levelCode, bool normalMode) {
  // Boss levels other than the final one do earn these bonuses, unlike the time bonus. The final
  // boss is left out because GameWon reckons its bonuses from its own table.
  if (!IsLevelCode(levelCode) || levelCode == kFinalBossLevelCode) return 0;
  const size_t world = static_cast<size_t>(WorldOfLevelCode(levelCode) - 1);
  return normalMode ? kItemBonusNormal[world] : kItemBonusOther[world];
}

// Fixes the level's time and score once. GameOver runs later, at the exit, and builds its message
// and the total time from the timeCompleted set here.
void GameController::LevelCompleted() {
  // A level already lost (or completed) keeps its outcome.
  if (OutcomeDecided()) return;
  levelCompleted_ = true;
  gameActive = false;
  timeCompleted = eng::Time::time() - startTime;
  eng::SetActive(levelCompleteText, true);
  if (eng::AudioSource* source = music.Get()) {
    source->clip = successMusic;
    source->volume = 1;
    source->loop = false;
    source->Play();
  }

  Write(keys::kShowScore, true);
  Write(keys::kTime, RoundToInt(timeCompleted));
  // All four bonuses are zeroed first because the writes below are conditional and the sum further
  // down reads the keys back. Without this, a bonus from an earlier level would be counted again.
  Write(keys::kTimeBonus, 0);
  Write(keys::kShieldBonus, 0);
  Write(keys::kSonicAttackBonus, 0);
  Write(keys::kUndamagedBonus, 0);
  const bool normal = Read(keys::kGameMode) == "normal";
  if (!bossLevel) Write(keys::kTimeBonus, TimeBonusFor(activeWorld, timeCompleted, normal));
  const int itemBonus = ItemBonusFor(activeWorld, normal);
  if (!shieldUsed) Write(keys::kShieldBonus, itemBonus);
  if (!sonicAttackUsed) Write(keys::kSonicAttackBonus, itemBonus);
  // Multiplied before dividing to stay in whole numbers: 600 * 3 / 2 = 900.
  if (undamaged) Write(keys::kUndamagedBonus, itemBonus * 3 / 2);

  // The stored score is the total before this level. With 10000 stored, 1200 earned here and
  // bonuses of 1900, the pre-bonus key gets 10000, the level key 1200, score becomes 3100 and the
  // new total is 13100. The level key must be written before score takes in the bonuses.
  const int storedScore = Read(keys::kScore);
  Write(keys::kScorePreBonus, storedScore);
  Write(keys::kScoreThisLevel, score);
  score += Read(keys::kTimeBonus) + Read(keys::kShieldBonus) + Read(keys::kSonicAttackBonus) +
           Read(keys::kUndamagedBonus);
  Write(keys::kScore, storedScore + score);
  UpdateLevelSegments(9);
}

std::string GameController::CompletionMessage(int levelCode, float levelTime, float totalTime) {
  // The tens digit is the world and the ones digit the section, so 23 reads "CANYON", section 3.
  const int world = levelCode / 10;
  return std::string(WorldName(world)) + "\nSECTION " + std::to_string(levelCode % 10) + " COMPLETED!\nTIME: " +
         FloatText(levelTime) + "\nTOTAL: " + FloatText(totalTime);
}

// Leaves a finished level through its exit, in spite of the name; losing goes through
// ShowLoseMenu. It saves the counters, moves the stored level code on, and fades out into the next
// scene.
void GameController::GameOver() {
  if (playerLost_) return;  // a lost level is not left through its exit
  if (ShowGeneralMessage* box = showGeneralMessage.Get()) box->CompleteHideMessage();
  gameActive = false;
  eng::SetActive(inputGroup, false);
  if (eng::InputHub* hub = inputManagerScript.Get()) hub->SetEnabled(false);
  if (eng::Component* player = playerControllerScript.Get()) player->SetEnabled(false);

  const int levelCode = Read(keys::kActiveWorld);
  const float totalTime = Read(keys::kTotalTime) + timeCompleted;
  Write(keys::kTheMessage, CompletionMessage(levelCode, timeCompleted, totalTime));
  Write(keys::kTotalTime, totalTime);
  int next = levelCode + 1;
  Write(keys::kSonicAttack, sonicAttackCount);
  Write(keys::kShield, shieldCount);
  Write(keys::kHealth, playerHealth);
  eng::Log::Info("Player health: " + std::to_string(Read(keys::kHealth)));
  Write(keys::kGems, gemsCollected);
  Write(keys::kQTC, qtcCollected);
  // A finished world moves on to the first level of the next one.
  if (next == 15 || next == 25 || next == 35) {
    // Codes run to section 4 in the first three worlds, so 14 gives 15 and 15 + 6 = 21; likewise
    // 24 leads to 31 and 34 to 41. World 4 has no such step.
    next += 6;
    Write(keys::kAtGameStart, "shuffleLevels");
  } else {
    Write(keys::kAtGameStart, "loadLevels");
  }
  // Has to be stored before the fade ends, because LoadProgressMenu reads this key to choose the
  // scene. After level 34 it finds 41 and opens a cut scene instead of the progress menu.
  Write(keys::kActiveWorld, next);
  if (LevelPlayer* player = Player()) player->DisablePlayer();
  StartRoutine(FadeOut(true));
}

void GameController::LoadNextScene() {
  if (demoComplete) {
    demoComplete = false;
    eng::Time::SetTimeScale(1);
    eng::Engine::Current().LoadScene(scenes::kDemoComplete);
    return;
  }
  LoadProgressMenu();
}

void GameController::LoadProgressMenu() {
  // Pausing sets the time scale to 0, so it is put back to 1 before the scene changes.
  eng::Time::SetTimeScale(1);
  const int levelCode = Read(keys::kActiveWorld);
  if (levelCode == 41) {
    eng::Engine::Current().LoadScene(scenes::kCutScene02);
  } else if (levelCode == kFinalBossLevelCode) {
    eng::Engine::Current().LoadScene(scenes::kCutScene03);
  } else {
    eng::Engine::Current().LoadScene(scenes::kProgressMenu);
  }
}

// ---- losing and retrying ---------------------------------------------------------------------------

void GameController::ShowLoseMenu() {
  // One lose menu per level, and none for a level that was completed or won.
  if (loseMenuShown_ || levelCompleted_ || gameWon) return;
  loseMenuShown_ = true;
  // Already true when the boss countdown ran out, since ShowSpaceshipLevelFail sets it four
  // seconds before this method runs. That is why the test above doesn't look at it: doing so would
  // suppress the lose menu in that case.
  playerLost_ = true;
  gameActive = false;
  eng::SetActive(inputGroup, false);
  eng::SetActive(loseMenu, true);
  // The sum is only displayed; the points of a lost level are not added to the stored score here.
  SetLabel(loseFinalScoreText, "Final score: " + std::to_string(Read(keys::kScore) + score));
  Invoke(kPostLoseMenu, kPostLoseMenuSeconds);
  if (Missions* missions = missionsScript.Get()) missions->ResetInOneGameProgress();
}

// Makes the buttons match the initial choice, retry, and stores the values that hold if the player
// quits. ReloadGame replaces health, QTC and gems with the level's starting values.
void GameController::PostLoseMenu() {
  eng::SetActive(loseOkButton, true);
  eng::SetActive(loseQuitButton, false);
  Write(keys::kHealth, kHealthAfterLoss);
  Write(keys::kQTC, 0);
  Write(keys::kGems, 0);
  StartRoutine(HandleLoseInput());
}

eng::Routine GameController::HandleLoseInput() {
  selectingRetry = true;
  loseLatch_ = false;
  while (true) {
    const bool direction = Joystick(j_down) || Joystick(j_up);
    // Up and down both toggle, as there are two choices. The latch allows one toggle per press: a
    // direction held for 30 frames flips the choice on the first and has no effect until it is
    // released.
    if (direction && !loseLatch_) {
      selectingRetry = !selectingRetry;
      eng::SetActive(loseOkButton, selectingRetry);
      eng::SetActive(loseQuitButton, !selectingRetry);
    }
    loseLatch_ = direction;
    if (Joystick(j_jump)) {
      if (selectingRetry) {
        ReloadGame();
      } else {
        LoadMainMenu();
      }
      // Ends the routine once a choice is made, so a further press can't start a second scene
      // load.
      co_return;
    }
    co_await eng::NextFrame{};
  }
}

// Puts the counters back to what they were when the level began and asks the next play scene for
// the stored run, so the retry has the same segments.
void GameController::ReloadGame() {
  Write(keys::kAtGameStart, "reloadLevels");
  eng::Time::SetTimeScale(1);
  Write(keys::kQTC, startingQTC);
  Write(keys::kSonicAttack, startingSonicCount);
  Write(keys::kShield, startingShieldCount);
  Write(keys::kGems, startingGems);
  Write(keys::kHealth, startingHealth);
  const std::string_view scene = scenes::WorldSceneOf(Read(keys::kActiveWorld));
  if (!scene.empty()) eng::Engine::Current().LoadScene(scene);
}

void GameController::LoadMainMenu() {
  eng::Time::SetTimeScale(1);
  eng::Engine::Current().LoadScene(scenes::kMainMenu);
}

// Only the first level of each world has a tutorial scene; any other code does nothing.
void GameController::LoadTutorial() {
  switch (Read(keys::kActiveWorld)) {
    case 11: eng::Engine::Current().LoadScene(scenes::kTutorialUnderground); break;
    case 21: eng::Engine::Current().LoadScene(scenes::kTutorialCanyon); break;
    case 31: eng::Engine::Current().LoadScene(scenes::kTutorialJungle); break;
    case 41: eng::Engine::Current().LoadScene(scenes::kTutorialSpaceship); break;
    default: break;
  }
}

// ---- the final boss level ------------------------------------------------------------------------

void GameController::ShowSpaceshipLevelFail() {
  // Set at once, although the menu comes four seconds later: LevelCompleted and GameWon check it
  // through OutcomeDecided, so neither can turn the loss into a win during the explosion.
  playerLost_ = true;
  eng::SetActive(mainGameplayObject, false);
  eng::SetActive(playerObject, false);
  eng::SetActive(topGuiGroupFinalBoss, false);
  if (eng::SceneObject* camera = eng::Find(eng::Camera::kMainCameraName)) camera->SetActive(false);
  eng::SetActive(shipExplosionGroup, true);
  eng::SetActive(inputGroup, false);
  Invoke(kShowLoseMenu, kSpaceshipFailLoseMenuSeconds);
}

void GameController::GameWon() {
  if (OutcomeDecided()) return;
  gameActive = false;
  gameWon = true;
  eng::SetActive(blackScreen, true);
  SetBlackScreenColor({0, 0, 0, 0});
  int total = Read(keys::kScore);
  eng::Log::Info("Bonus total:" + std::to_string(total));
  const std::string mode = Read(keys::kGameMode);
  for (const WinBonus& bonus : kWinBonuses) {
    if (mode != bonus.mode) continue;
    if (undamaged) total += bonus.undamaged;
    if (!shieldUsed) total += bonus.noShield;
  }
  // Whole seconds after rounding: 12.6 s left counts as 13 and adds 1300.
  total += kPointsPerSecondLeft * RoundToInt(bossTimer - eng::Time::time());
  eng::Log::Info("Bonus total:" + std::to_string(total));
  Write(keys::kScore, total);
  // The black screen stays transparent for 2 s, then FadeOut takes half a second, leaving about
  // one second of full black before the cut scene loads at 3.5 s. Keep the second delay longer
  // than the first plus the fade.
  Invoke(kDelayFadeOut, kWonFadeOutSeconds);
  Invoke(kShowFinalCutscene, kWonCutsceneSeconds);
}

// Passes false because ShowFinalCutscene loads the scene itself; true would go on to
// LoadNextScene.
void GameController::DelayFadeOut() { StartRoutine(FadeOut(false)); }

void GameController::ShowFinalCutscene() { eng::Engine::Current().LoadScene(scenes::kCutScene04); }

}  // namespace fk
