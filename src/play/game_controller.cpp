#include "play/game_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/level_codes.h"
#include "common/message_names.h"
#include "common/object_names.h"
#include "common/screen_shape.h"
#include "common/stored_keys.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/system/system_services.h"
#include "play/camera_controller.h"
#include "play/camera_controller_vertical.h"
#include "play/show_general_message.h"

namespace fk {

namespace {

// Placing.
constexpr float kSegmentHeight = 28;
constexpr size_t kSegmentIdLength = 10;
constexpr int kTargetFrameRate = 60;

// Bonus portals: picks over eight segment indices.
constexpr int kPortalSlots = 8;
// Room for the largest case: four portals on easy plus the one extra that may be drawn.
constexpr size_t kMaxPortalPicks = 5;
constexpr int kEasyPortals = 4, kNormalPortals = 3, kHardPortals = 2, kOtherPortals = 3;

// Final boss countdown: 30 s, then each segment's time by its number (1 to 12).
constexpr float kFinalBossBaseSeconds = 30;
// Indexed by segment number minus 1, so segment 9 has 26 seconds before the difficulty factor.
constexpr std::array<int, 12> kBossSegmentSeconds{15, 22, 23, 23, 24, 18, 19, 19, 26, 15, 16, 20};
constexpr double kEasyBossFactor = 1.5, kNormalBossFactor = 1.25, kOtherBossFactor = 1.0;
// Zero-based position and length of the number, so a name needs at least 12 characters to carry
// one.
constexpr size_t kBossNumberAt = 9, kBossNumberLength = 3;

// Camera.
constexpr float kWideScreenAspect = 1.7f;
constexpr float kCameraSize = 15, kVerticalCameraSize = 26;

// These texts are compared with stored values, and loadLevels is also written back. Changing one
// would make values already stored fall through to the default case.
constexpr const char* kModeEasy = "easy";
constexpr const char* kModeNormal = "normal";
constexpr const char* kModeHard = "hard";
constexpr const char* kShuffleLevels = "shuffleLevels";
constexpr const char* kLoadLevels = "loadLevels";
constexpr const char* kReloadLevels = "reloadLevels";

// A missing object gives an empty name, which the side helpers below turn into '\0' and FindByName
// into -1, so callers need no null check of their own.
std::string NameOf(const eng::ObjectRef& ref) { return ref ? ref->GetName() : std::string(); }

// Side letters; '\0' for a name too short to carry them.
char ExitSide(const std::string& name) { return name.empty() ? '\0' : name.back(); }
// The entry side is the last letter but one: a name ending in "LR" is entered on the left and left
// on the right.
char EntrySide(const std::string& name) { return name.size() < 2 ? '\0' : name[name.size() - 2]; }
// Centre and '\0' come back unchanged, which is why a centre exit fits a centre entry whether or
// not the segment is mirrored.
char Mirrored(char side) { return side == 'L' ? 'R' : side == 'R' ? 'L' : side; }

// The first entry named `name` (from index 0); -1 when none, or for a name too short to be a
// segment name.
int FindByName(const std::vector<eng::ObjectRef>& pool, const std::string& name) {
  if (name.size() < 2) return -1;
  for (size_t j = 0; j < pool.size(); ++j) {
    if (NameOf(pool[j]) == name) return static_cast<int>(j);
  }
  return -1;
}

std::vector<std::string> NamesOf(const std::vector<eng::ObjectRef>& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const auto& ref : list) names.push_back(NameOf(ref));
  return names;
}

// Rounds to the nearest integer, halves to the even neighbour (22.5 -> 22, 34.5 -> 34).
int RoundHalfToEven(double value) {
  const double low = std::floor(value);
  const double rest = value - low;
  int result = static_cast<int>(low);
  // Comparing with exactly 0.5 works because the values passed in are whole numbers times 1, 1.25
  // or 1.5, which a double holds exactly. For example 23.5 has an odd floor and goes up to 24,
  // while 22.5 stays at 22.
  if (rest > 0.5 || (rest == 0.5 && result % 2 != 0)) ++result;
  return result;
}

// The boss time number at characters 9 to 11 of a final boss segment's name; 0 when they are
// not three digits.
int BossSegmentNumber(const std::string& name) {
  if (name.size() < kBossNumberAt + kBossNumberLength) return 0;
  int number = 0;
  for (size_t i = kBossNumberAt; i < kBossNumberAt + kBossNumberLength; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    // Builds the number digit by digit: "012" gives 0, then 1, then 12.
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

// Position of a side within a group of three templates. The -1 for any other letter is turned into
// a null template by TemplateAt, and the caller logs it.
int BaseIndex(char side) { return side == 'L' ? 0 : side == 'C' ? 1 : side == 'R' ? 2 : -1; }

eng::SceneObject* TemplateAt(const std::vector<eng::ObjectRef>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].Get();
}

}  // namespace

void GameController::Describe(eng::ClassBuilder<GameController>& c) {
  c.Field("centerLevels", &GameController::centerLevels)
      .Required()
      .Field("leftRightLevels", &GameController::leftRightLevels)
      .Required()
      .Field("bossCenterLevels", &GameController::bossCenterLevels)
      .Required()
      .Field("bossLeftRightLevels", &GameController::bossLeftRightLevels)
      .Required()
      .Field("levelPrefabs", &GameController::levelPrefabs)
      .Required()
      .Field("flipLevel", &GameController::flipLevel)
      .Field("baseLevelPrefab", &GameController::baseLevelPrefab)
      .Required()
      .Field("gameOverPrefab", &GameController::gameOverPrefab)
      .Required()
      .Field("mainGameplayObject", &GameController::mainGameplayObject)
      .Required()
      .Field("playerObject", &GameController::playerObject)
      .Required()
      .Field("playerControllerScript", &GameController::playerControllerScript)
      .Required()
      .Field("inputManagerScript", &GameController::inputManagerScript)
      .Required()
      .Field("controllers", &GameController::controllers)
      .Required()
      .Field("missionsScript", &GameController::missionsScript)
      .Required()
      .Field("lavaLayer", &GameController::lavaLayer)
      .Required()
      .Field("deathPoint", &GameController::deathPoint)
      .Required()
      .Field("blackEdges", &GameController::blackEdges)
      .Required()
      .Field("topGuiGroup", &GameController::topGuiGroup)
      .Required()
      .Field("topGuiGroupFinalBoss", &GameController::topGuiGroupFinalBoss)
      .Field("computerVoiceObject", &GameController::computerVoiceObject)
      .Field("spaceshipBackground", &GameController::spaceshipBackground)
      .Field("spaceshipBossBackground", &GameController::spaceshipBossBackground)
      .Field("pauseButton", &GameController::pauseButton)
      .Required()
      .Field("pauseButtonFinalBoss", &GameController::pauseButtonFinalBoss)
      .Field("sunlightGlow", &GameController::sunlightGlow)
      .Field("positionShieldGUI", &GameController::positionShieldGUI)
      .Field("gameplayGUI", &GameController::gameplayGUI)
      .Required()
      .Field("inputGroup", &GameController::inputGroup)
      .Required()
      .Field("VerticalGameplay", &GameController::VerticalGameplay)
      .Field("playerHealth", &GameController::playerHealth)
      .Field("showGeneralMessage", &GameController::showGeneralMessage)
      .Required()
      .Field("showGeneralMessageShorter", &GameController::showGeneralMessageShorter)
      .Required()
      .Field("healthText", &GameController::healthText)
      .Required()
      .Field("qtcText", &GameController::qtcText)
      .Required()
      .Field("sonicAttackText", &GameController::sonicAttackText)
      .Field("shieldText", &GameController::shieldText)
      .Field("scoreText", &GameController::scoreText)
      .Required()
      .Field("timeText", &GameController::timeText)
      .Required()
      .Field("healthTextObject", &GameController::healthTextObject)
      .Required()
      .Field("foodTextObject", &GameController::foodTextObject)
      .Required()
      .Field("gemTextObject", &GameController::gemTextObject)
      .Required()
      .Field("sonicAttackTextObject", &GameController::sonicAttackTextObject)
      .Field("shieldTextObject", &GameController::shieldTextObject)
      .Field("healthIcon", &GameController::healthIcon)
      .Required()
      .Field("foodIcon", &GameController::foodIcon)
      .Required()
      .Field("gemIcon", &GameController::gemIcon)
      .Required()
      .Field("sonicAttackIcon", &GameController::sonicAttackIcon)
      .Field("shieldIcon", &GameController::shieldIcon)
      .Field("heartBG", &GameController::heartBG)
      .Required()
      .Field("pointsText", &GameController::pointsText)
      .Required()
      .Field("blackScreen", &GameController::blackScreen)
      .Required()
      .Field("levelCompleteText", &GameController::levelCompleteText)
      .Required()
      .Field("loseMenu", &GameController::loseMenu)
      .Required()
      .Field("loseOkButton", &GameController::loseOkButton)
      .Required()
      .Field("loseQuitButton", &GameController::loseQuitButton)
      .Required()
      .Field("loseFinalScoreText", &GameController::loseFinalScoreText)
      .Required()
      .Field("shipExplosionGroup", &GameController::shipExplosionGroup)
      .Field("demoComplete", &GameController::demoComplete)
      .Field("music", &GameController::music)
      .Required()
      .Field("musicBonusRoom", &GameController::musicBonusRoom)
      .Field("successMusic", &GameController::successMusic)
      .Field("redGemObject", &GameController::redGemObject)
      .Required()
      .Field("greenGemObject", &GameController::greenGemObject)
      .Required()
      .Field("blueGemObject", &GameController::blueGemObject)
      .Required()
      .Field("yellowGemObject", &GameController::yellowGemObject)
      .Required()
      .Field("squishEnemyFlash", &GameController::squishEnemyFlash)
      .Required()
      .Field("collectQTCGroup", &GameController::collectQTCGroup)
      .Required()
      .Field("collectGemGroupRed", &GameController::collectGemGroupRed)
      .Required()
      .Field("collectGemGroupGreen", &GameController::collectGemGroupGreen)
      .Required()
      .Field("collectGemGroupBlue", &GameController::collectGemGroupBlue)
      .Required()
      .Field("collectGemGroupYellow", &GameController::collectGemGroupYellow)
      .Required()
      .Field("damageSmoke", &GameController::damageSmoke)
      .Required()
      .Field("squishEnemyParticle", &GameController::squishEnemyParticle)
      .Field("postProcessVolume", &GameController::postProcessVolume)
      .Required()
      .Field("cameraScript", &GameController::cameraScript)
      .Required()
      .Field("cameraScriptVertical", &GameController::cameraScriptVertical)
      .Field("inGameMenu", &GameController::inGameMenu)
      .Required()
      .Field("missionStatusObject", &GameController::missionStatusObject)
      .Required()
      .Field("pauseMenuMusic", &GameController::pauseMenuMusic)
      .Field("progressMenuImage", &GameController::progressMenuImage)
      .Field("bgSoundsObject", &GameController::bgSoundsObject)
      .Field("screenCapture", &GameController::screenCapture)
      .Field("screenCaptureObject", &GameController::screenCaptureObject)
      .Field("musicLavaRoom", &GameController::musicLavaRoom)
      .Field("bossMusic", &GameController::bossMusic)
      .Field("tutorialText", &GameController::tutorialText)
      .Method("PauseGameStatusChange", &GameController::PauseGameStatusChange)
      .Method("EnterBonusRoomRequest", &GameController::EnterBonusRoomRequest)
      .Method("ExitBonusRoomRequest", &GameController::ExitBonusRoomRequest)
      .Method("EnterBonusRoom", &GameController::EnterBonusRoom)
      .Method("DisableCageObject", &GameController::DisableCageObject)
      .Method("LevelCompleted", &GameController::LevelCompleted)
      .Method("GameOver", &GameController::GameOver)
      .Method("ShowLoseMenu", &GameController::ShowLoseMenu)
      .Method("PostLoseMenu", &GameController::PostLoseMenu)
      .Method("ReloadGame", &GameController::ReloadGame)
      .Method("LoadMainMenu", &GameController::LoadMainMenu)
      .Method("LoadTutorial", &GameController::LoadTutorial)
      .Method("GameWon", &GameController::GameWon)
      .Method("DelayFadeOut", &GameController::DelayFadeOut)
      .Method("ShowFinalCutscene", &GameController::ShowFinalCutscene)
      .Method("AddCollectedItem", &GameController::AddCollectedItem)
      .Method("AddToScore", &GameController::AddToScore)
      .Method("AddEnemiesHit", &GameController::AddEnemiesHit)
      .Method("AddPlayerHit", &GameController::AddPlayerHit)
      .Method("UpdateLevelSegments", &GameController::UpdateLevelSegments)
      .Method("RaiseLavaNow", &GameController::RaiseLavaNow)
      .Method("ShakeHealthIcon", &GameController::ShakeHealthIcon)
      .Method("ShakeFoodIcon", &GameController::ShakeFoodIcon)
      .Method("ShakeGemIcon", &GameController::ShakeGemIcon)
      .Method("ShakeSonicAttackIcon", &GameController::ShakeSonicAttackIcon)
      .Method("ShakeShieldIcon", &GameController::ShakeShieldIcon);
}

// ---- creation and start-up ----------------------------------------------------------------

void GameController::OnCreate() {
  eng::SystemServices& system = eng::SystemServices::Current();
  const eng::Resolution screen = system.ScreenSize();
  if (IsNarrowScreen(screen.width, screen.height)) {
    if (!blackEdges.empty()) eng::SetActive(blackEdges[0], false);
    if (blackEdges.size() > 1) eng::SetActive(blackEdges[1], true);
  }
  eng::SetActive(blackScreen, true);
  system.SetTargetFrameRate(kTargetFrameRate);

  if (Read(keys::kActiveWorld) == kFinalBossLevelCode) {
    eng::SetActive(topGuiGroup, false);
    eng::SetActive(topGuiGroupFinalBoss, true);
    eng::SetActive(computerVoiceObject, true);
    eng::SetActive(spaceshipBackground, false);
    eng::SetActive(spaceshipBossBackground, true);
    eng::SetActive(pauseButtonFinalBoss, true);
  }
}

// The final boss level's own HUD counters stand in for the normal ones.
void GameController::SwapInFinalBossHud() {
  // Finds a label by object name, giving null when the object or its label is missing. Each
  // replacement below is made only on success, so a counter without a final boss version keeps its
  // normal label.
  auto labelOf = [](std::string_view name) -> eng::HudLabel* {
    eng::SceneObject* o = eng::Find(name);
    return o ? o->GetComponent<eng::HudLabel>() : nullptr;
  };
  if (eng::HudLabel* health = labelOf(names::kHealthTextFinalBoss)) {
    healthText = health;
    healthTextObject = &health->Object();
  }
  if (eng::SceneObject* heart = eng::Find(names::kHeartSpriteFinalBoss)) healthIcon = heart;
  if (eng::SceneObject* bg = eng::Find(names::kHealthBGFinalBoss)) {
    if (auto* sprite = bg->GetComponent<eng::HudSprite>()) heartBG = sprite;
  }
  if (eng::HudLabel* shield = labelOf(names::kShieldTextFinalBoss)) {
    shieldText = shield;
    shieldTextObject = &shield->Object();
  }
  if (eng::SceneObject* shieldGui = eng::Find(names::kShieldGuiFinalBoss)) shieldIcon = shieldGui;
  if (eng::HudLabel* timer = labelOf(names::kTimerTextFinalBoss)) timeText = timer;
}

void GameController::OnEnable() {
  if (eng::HudSprite* heart = heartBG.Get()) {
    heart->SetColor({1, 0, 0, 1});
    if (playerHealth > 0) heart->SetColor(eng::Color::White());
  }
  const auto* text = tutorialText.Get();
  if (baseLevel && tutorialObject && text != nullptr && !text->Object().ActiveSelf() && baseLevel->ActiveSelf()) {
    StartTutorialText();
  }
  if (enteringBonusRoom) {
    eng::SetActive(screenCaptureObject, false);
    StartRoutine(EnteringBonusRoom());
  }
  if (exitingBonusRoom) {
    eng::SetActive(screenCaptureObject, false);
    StartRoutine(ExitingBonusRoom());
  }
}

void GameController::PlayBossMusic() {
  eng::AudioSource* source = music.Get();
  if (source == nullptr || !bossMusic || source->clip == bossMusic) return;
  // The level music may already have started on its own: it starts again with the boss loop.
  const bool playing = source->IsPlaying();
  source->clip = bossMusic;
  if (playing) source->Play();
}

// Writes the current counts to the HUD, skipping labels that are missing. It reads the members
// rather than the store, so OnStart calls it after loading them.
void GameController::ShowCounters() {
  auto show = [](const eng::Ref<eng::HudLabel>& label, int value) {
    if (eng::HudLabel* l = label.Get()) l->text = std::to_string(value);
  };
  auto showOn = [](const eng::ObjectRef& object, int value) {
    if (!object) return;
    if (auto* l = object->GetComponent<eng::HudLabel>()) l->text = std::to_string(value);
  };
  show(healthText, playerHealth);
  showOn(gemTextObject, gemsCollected);
  showOn(foodTextObject, qtcCollected);
  show(sonicAttackText, sonicAttackCount);
  show(shieldText, shieldCount);
}

void GameController::OnStart() {
  const int storedWorld = Read(keys::kActiveWorld);
  if (storedWorld == 34) eng::SetActive(sunlightGlow, false);
  if (storedWorld == kFinalBossLevelCode) {
    // Its counters are found among the active objects, which the scene's are only once it runs.
    SwapInFinalBossHud();
    eng::SetActive(lavaLayer, true);
    bossTimer = eng::Time::time() + kFinalBossBaseSeconds;
  }
  LoadControllerSettings();
  if (blackScreen && blackScreen->ActiveInHierarchy()) StartRoutine(FadeIn());

  // One seed per play scene, before the run is assembled: every later draw follows from it.
  eng::Random::SeedFromClock();

  startTime = eng::Time::time();
  activeWorld = storedWorld;
  if (activeWorld == 14 || activeWorld == 24 || activeWorld == 34) {
    if (ShowGeneralMessage* shortBox = showGeneralMessageShorter.Get()) {
      shortBox->ShowMessage("The lava is rising! Climb fast!", false);
    }
  }
  switch (WorldOfLevelCode(activeWorld)) {
    case 1: filePath = "LEVELS/Underground/"; break;
    case 2: filePath = "LEVELS/Canyon/"; break;
    case 3: filePath = "LEVELS/Jungle/"; break;
    case 4: filePath = "LEVELS/Spaceship/"; break;
    default: filePath.clear(); break;
  }

  playerHealthMax = Read(keys::kHealthMax);
  playerHealth = Read(keys::kHealth);
  eng::Log::Info("Health = " + std::to_string(playerHealth));
  sonicAttackCount = Read(keys::kSonicAttack);
  shieldCount = Read(keys::kShield);
  qtcCollected = Read(keys::kQTC);
  gemsCollected = Read(keys::kGems);
  if (Read(keys::kMusic) == "off") {
    if (eng::AudioSource* source = music.Get()) source->Object().SetActive(false);
    if (eng::AudioSource* source = musicBonusRoom.Get()) source->Object().SetActive(false);
  }
  if (Read(keys::kAudio) == "off") eng::AudioListener::SetVolume(0);
  ShowCounters();

  startingHealth = playerHealth;
  startingSonicCount = sonicAttackCount;
  startingShieldCount = shieldCount;
  startingQTC = qtcCollected;
  startingGems = gemsCollected;
  bossLevel = IsBossLevelCode(activeWorld);
  if (bossLevel) PlayBossMusic();

  eng::SystemServices::Current().SetCursorVisible(false);

  PrunePools();
  ApplyStartMode();
  LoadWorldLevel();
  eng::SetActive(pauseButton, true);
}

void GameController::LoadControllerSettings() {
  // Without a Controllers component the keys keep the values they already have.
  Controllers* source = controllers.Get();
  if (source == nullptr) return;
  k_left = source->k_left;
  k_right = source->k_right;
  k_up = source->k_up;
  k_down = source->k_down;
  k_jump = source->k_jump;
  k_shields = source->k_shields;
  k_sonic = source->k_sonic;
  k_zoom = source->k_zoom;
  k_menu = source->k_menu;
  gamepadTables = source->gamepadTables;
}

// Pool entries whose template is missing are left out, so that every entry has a name.
void GameController::PrunePools() {
  auto prune = [](std::vector<eng::ObjectRef>& pool, const char* poolName) {
    const size_t before = pool.size();
    // Removal keeps the order of the remaining entries, which matters because segments are drawn
    // from the front of a pool.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const eng::ObjectRef& r) { return !r; }), pool.end());
    if (pool.size() != before) {
      eng::Log::Warning("gameController: " + std::to_string(before - pool.size()) + " missing template(s) left out of " +
                        poolName);
    }
  };
  prune(centerLevels, "centerLevels");
  prune(leftRightLevels, "leftRightLevels");
  prune(bossCenterLevels, "bossCenterLevels");
  prune(bossLeftRightLevels, "bossLeftRightLevels");
  // Grown here because restoring a run sets flags before LoadWorldLevel makes its own size check.
  // New entries are false, and the list is never shrunk.
  if (flipLevel.size() < levelPrefabs.size()) flipLevel.resize(levelPrefabs.size(), false);
}

bool GameController::IsFinalBoss() const { return activeWorld == kFinalBossLevelCode; }

// ---- the start mode ------------------------------------------------------------------------

void GameController::ApplyStartMode() {
  // Decides the pool order before the run is built. "loadLevels" restores the stored order,
  // "reloadLevels" also repeats the stored run, and "shuffleLevels" makes a new order; any other
  // value leaves the pools as the scene set them. The latter two modes then store "loadLevels", so
  // they act once and the next start carries on from the stored order.
  const std::string mode = Read(keys::kAtGameStart);
  if (mode == kLoadLevels) {
    RestorePoolLevels(false);
  } else if (mode == kReloadLevels) {
    std::vector<std::string> names = Read(keys::kLevelNames);
    if (names.size() < levelPrefabs.size()) {
      // A stored run that cannot fill every slot: continue from the stored pool order instead.
      eng::Log::Warning("gameController: the stored \"levelNames\" has " + std::to_string(names.size()) + " of " +
                        std::to_string(levelPrefabs.size()) + " names; assembling a new run");
      // An empty list is what sends LoadWorldLevel down the path that assembles a new run, so
      // leftovers must not remain.
      overrideLevelNames.clear();
      RestorePoolLevels(false);
    } else {
      overrideLevelNames = std::move(names);
      RestorePoolLevels(true);
    }
    Write(keys::kAtGameStart, kLoadLevels);
  } else if (mode == kShuffleLevels) {
    ShuffleLevels();
    Write(keys::kAtGameStart, kLoadLevels);
  }
}

void GameController::ShuffleLevels() {
  // Boss pools are shuffled without grouping. Nothing is stored here; StoreRun writes the order
  // after the run has been drawn.
  if (bossLevel) {
    ShufflePool(bossCenterLevels);
    ShufflePool(bossLeftRightLevels);
  } else {
    ShufflePool(centerLevels);
    GroupPool(centerLevels, true);
    ShufflePool(leftRightLevels);
    GroupPool(leftRightLevels, false);
  }
}

void GameController::ShufflePool(std::vector<eng::ObjectRef>& pool) {
  const int length = static_cast<int>(pool.size());
  for (int i = 0; i < length; ++i) {
    // The upper bound is exclusive, so j is a valid index. It may equal i, in which case the swap
    // changes nothing, and an empty pool makes no draw at all.
    const int j = eng::Random::Range(0, length);
    std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]);
  }
}

// Brings entries with the same segment id next to each other by swapping later matches forward.
// Ids A B A C become A A B C: the A at index 2 changes places with the B at index 1, and the scan
// goes on from index 2. Swapping can change the order of the other entries. Pools with fewer than
// three entries are left alone.
void GameController::GroupPool(std::vector<eng::ObjectRef>& pool, bool centreRule) {
  const int length = static_cast<int>(pool.size());
  auto idAt = [&](int index) { return SegmentId(NameOf(pool[static_cast<size_t>(index)])); };
  int i = 0;
  while (i < length - 2) {
    const std::string id = idAt(i);
    if (idAt(i + 1) == id) {
      // With the centre rule an adjacent pair counts as a finished group and is stepped over. For
      // ids A A B A that leaves the order unchanged, while a step of 1 looks again from the second
      // A and gives A A A B.
      i += centreRule ? 2 : 1;
      continue;
    }
    // k is the end of the group gathered so far, so the next match belongs at k + 1.
    int k = i;
    for (int j = i + 1; j < length; ++j) {
      if (idAt(j) == id) {
        std::swap(pool[static_cast<size_t>(j)], pool[static_cast<size_t>(k + 1)]);
        ++k;
      }
    }
    i = k + 1;
  }
}

std::string GameController::SegmentId(const std::string& segmentName) {
  // A name shorter than ten characters is its own id. Templates whose names differ only after the
  // tenth character count as variants of one segment.
  return segmentName.substr(0, std::min(segmentName.size(), kSegmentIdLength));
}

// Puts the level's two pools into their stored order and, if asked, fills the slots from
// overrideLevelNames. Mirroring is worked out from the lowest slot upwards, since each flag
// depends on the segment and flag below it.
void GameController::RestorePoolLevels(bool loadPrefabs) {
  std::vector<eng::ObjectRef>& centre = bossLevel ? bossCenterLevels : centerLevels;
  std::vector<eng::ObjectRef>& leftRight = bossLevel ? bossLeftRightLevels : leftRightLevels;
  auto restore = [](std::vector<eng::ObjectRef>& pool, const std::vector<std::string>& stored) {
    // A stored array shorter than its pool: the missing entries count as names not found.
    for (size_t i = 0; i < pool.size() && i < stored.size(); ++i) {
      // Each position swaps in the entry stored for it. Pool A B C with stored order C A B becomes
      // C B A, then C A B. A stored name that is not in the pool leaves its position as it is.
      if (stored[i] == NameOf(pool[i])) continue;
      const int j = FindByName(pool, stored[i]);
      if (j >= 0) std::swap(pool[i], pool[static_cast<size_t>(j)]);
    }
  };
  restore(centre, Read(bossLevel ? keys::kBossCenterLevels : keys::kCenterLevels));
  restore(leftRight, Read(bossLevel ? keys::kBossLeftRightLevels : keys::kLeftRightLevels));
  if (!loadPrefabs) return;
  for (size_t slot = 0; slot < levelPrefabs.size(); ++slot) {
    FillSlotFromName(slot, slot < overrideLevelNames.size() ? &overrideLevelNames[slot] : nullptr, centre,
                     leftRight, true);
    // Slot 0 has nothing below it to match, and the rule would read index -1.
    if (slot >= 1) ApplyMirroringRule(slot);
  }
}

void GameController::FillSlotFromName(size_t slot, const std::string* name, const std::vector<eng::ObjectRef>& centre,
                                      const std::vector<eng::ObjectRef>& leftRight, bool warn) {
  // The entry letter decides which pool is searched: 'C' means the centre pool, anything else the
  // left/right pool. A null name skips the search and counts as not found, so past this check the
  // name can be dereferenced.
  const int found = name == nullptr ? -1 : FindByName(EntrySide(*name) == 'C' ? centre : leftRight, *name);
  if (found < 0) {
    if (!warn) return;
    eng::Log::Warning("gameController: stored segment \"" + (name ? *name : std::string()) + "\" of slot " +
                      std::to_string(slot) + " is in no pool; the slot keeps its template");
    return;
  }
  levelPrefabs[slot] = (EntrySide(*name) == 'C' ? centre : leftRight)[static_cast<size_t>(found)];
}

// Fills the slots again from the names, this time with warnings off, because RestorePoolLevels has
// already reported the ones it could not find.
void GameController::ReloadLevels() {
  for (size_t slot = 0; slot < levelPrefabs.size(); ++slot) {
    FillSlotFromName(slot, slot < overrideLevelNames.size() ? &overrideLevelNames[slot] : nullptr, centerLevels,
                     leftRightLevels, false);
  }
}

void GameController::ReloadBossLevels() {
  for (size_t slot = 0; slot < levelPrefabs.size(); ++slot) {
    FillSlotFromName(slot, slot < overrideLevelNames.size() ? &overrideLevelNames[slot] : nullptr, bossCenterLevels,
                     bossLeftRightLevels, false);
  }
}

// ---- the assembly ----------------------------------------------------------------------------

void GameController::LoadWorldLevel() {
  // Portals are picked before building because BuildLevels asks KeepsPortal about each segment.
  // The base piece likewise waits until slot 0 and its flag are settled.
  PickBonusPortals(Read(keys::kGameMode));
  if (flipLevel.size() < levelPrefabs.size()) flipLevel.resize(levelPrefabs.size(), false);
  if (!overrideLevelNames.empty()) {
    if (bossLevel) {
      ReloadBossLevels();
    } else {
      eng::Log::Info("Reloading the same levels");
      ReloadLevels();
    }
    if (IsFinalBoss()) {
      // Slot 0 adds no time, the same as in AssembleRun, so a repeated run gets the same countdown
      // as when it was first assembled.
      for (size_t slot = 1; slot < levelPrefabs.size(); ++slot) {
        AddToBossTimer(BossSegmentNumber(NameOf(levelPrefabs[slot])));
      }
    }
  } else {
    AssembleRun();
    // Saved after assembly, since drawing segments moves them to the back of their pools. A later
    // start in "loadLevels" mode then begins with segments that have waited longer. A repeated run
    // does not store anything.
    StoreRun();
  }
  CreateBasePiece();
  BuildLevels();
}

void GameController::PickBonusPortals(const std::string& gameMode) {
  int count = kOtherPortals;
  if (gameMode == kModeEasy || gameMode == kModeNormal || gameMode == kModeHard) {
    count = gameMode == kModeEasy ? kEasyPortals : gameMode == kModeNormal ? kNormalPortals : kHardPortals;
    // One of the four possible draws adds a portal, so hard gives two or three and easy four or
    // five. An unknown mode gets three and makes no draw.
    if (eng::Random::Range(0, 4) == 3) ++count;
  }
  // Sattolo's shuffle: j never equals i, so no index stays in its own place.
  std::array<int, kPortalSlots> order{};
  for (int i = 0; i < kPortalSlots; ++i) order[static_cast<size_t>(i)] = i;
  for (int i = kPortalSlots - 1; i >= 1; --i) {
    const int j = eng::Random::Range(0, i);
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
  }
  // Unused places hold -1, which matches no segment. With two portals the list might be 5, 2, -1,
  // -1, -1. Picks come from a shuffled list of 0 to 7, so they never repeat, and slots from index
  // 8 upwards never keep a portal.
  selectedBonusRooms.assign(kMaxPortalPicks, -1);
  for (size_t k = 0; k < static_cast<size_t>(count) && k < kMaxPortalPicks; ++k) selectedBonusRooms[k] = order[k];
}

bool GameController::KeepsPortal(int segmentIndex) const {
  return std::find(selectedBonusRooms.begin(), selectedBonusRooms.end(), segmentIndex) != selectedBonusRooms.end();
}

// Puts the front entry of the pool into the slot, then sends that segment to the back so the next
// draw gets another one if there is one. Entries are moved, not removed, so a pool can serve more
// slots than it has entries.
void GameController::Take(size_t slot, std::vector<eng::ObjectRef>& pool) {
  if (pool.empty()) {
    eng::Log::Warning("gameController: slot " + std::to_string(slot) + " draws from an empty pool; it keeps its template");
    return;
  }
  // Held by value because BumpLevelDown reorders the pool, and a reference to its front would then
  // no longer mean this entry.
  const eng::ObjectRef taken = pool.front();
  levelPrefabs[slot] = taken;
  BumpLevelDown(SegmentId(NameOf(taken)));
}

// Decides whether a segment must be mirrored so that its entry meets the exit below. Exit 'R'
// under entry 'L' needs mirroring when the lower segment is not mirrored. If the lower one is
// mirrored, its exit is really on the left and the sides already meet. Needs a slot of at least 1,
// with the slot below already settled.
void GameController::ApplyMirroringRule(size_t slot) {
  const size_t below = slot - 1;
  const char exitBelow = ExitSide(NameOf(levelPrefabs[below]));
  const char entry = EntrySide(NameOf(levelPrefabs[slot]));
  // The rule only ever sets a flag: slot n mirrors when flip[n-1] XOR (exit below != entry).
  if ((exitBelow == entry && flipLevel[below]) || (exitBelow != entry && !flipLevel[below])) flipLevel[slot] = true;
}

// Fills the slots from the bottom up, choosing each pool by the exit of the segment below: a
// centre exit draws from the centre pool, any other from the left/right pool. Normal levels open
// with a left/right segment, boss levels with a centre one, and the final boss with two left/right
// ones.
void GameController::AssembleRun() {
  const size_t slots = levelPrefabs.size();
  if (slots == 0) {
    eng::Log::Warning("gameController: levelPrefabs has no slots; nothing to assemble");
    return;
  }
  flipLevel[0] = false;
  if (!bossLevel) {
    Take(0, leftRightLevels);
    for (size_t k = 0; k + 1 < slots; ++k) {
      if (ExitSide(NameOf(levelPrefabs[k])) == 'C') {
        Take(k + 1, centerLevels);
        // Clears whatever flag the scene left: a centre exit stays in the centre when mirrored, so
        // the segment above it needs no mirroring.
        flipLevel[k + 1] = false;
      } else {
        Take(k + 1, leftRightLevels);
        ApplyMirroringRule(k + 1);
      }
    }
    return;
  }
  // The first slot left for the shared loop below: 1, or 2 once the final boss has filled its
  // second slot.
  size_t next = 1;
  if (IsFinalBoss()) {
    Take(0, bossLeftRightLevels);
    if (slots > 1) {
      // The final boss starts with two left/right segments, whatever slot 0's exit.
      Take(1, bossLeftRightLevels);
      ApplyMirroringRule(1);
      AddToBossTimer(BossSegmentNumber(NameOf(levelPrefabs[1])));
      next = 2;
    }
  } else {
    Take(0, bossCenterLevels);
  }
  for (size_t slot = next; slot < slots; ++slot) {
    if (ExitSide(NameOf(levelPrefabs[slot - 1])) == 'C') {
      Take(slot, bossCenterLevels);
      flipLevel[slot] = false;
    } else {
      Take(slot, bossLeftRightLevels);
      ApplyMirroringRule(slot);
    }
    if (IsFinalBoss()) AddToBossTimer(BossSegmentNumber(NameOf(levelPrefabs[slot])));
  }
}

void GameController::StoreRun() {
  if (!bossLevel) {
    // An empty centre pool is not written, so it cannot wipe out a stored order.
    if (!centerLevels.empty()) Write(keys::kCenterLevels, NamesOf(centerLevels));
    Write(keys::kLeftRightLevels, NamesOf(leftRightLevels));
  } else {
    // The final boss does not reorder the centre pool either (see BumpLevelDown), so there is no
    // new order to save.
    if (!IsFinalBoss()) Write(keys::kBossCenterLevels, NamesOf(bossCenterLevels));
    Write(keys::kBossLeftRightLevels, NamesOf(bossLeftRightLevels));
  }
  // The names by slot are what "reloadLevels" reads to repeat this same run.
  Write(keys::kLevelNames, NamesOf(levelPrefabs));
}

// Moves a used segment to the back of the pools. Normal levels move every variant in both pools,
// so another variant does not follow straight after; boss levels move one entry per pool.
void GameController::BumpLevelDown(const std::string& theLevelName) {
  auto matches = [&](const eng::ObjectRef& r) { return SegmentId(NameOf(r)) == theLevelName; };
  // Every entry of the id to the back, the first one taken out last.
  auto bumpAll = [&](std::vector<eng::ObjectRef>& pool) {
    std::vector<eng::ObjectRef> kept, taken;
    for (const auto& r : pool) (matches(r) ? taken : kept).push_back(r);
    // Pool A1 A2 B C, with A used, becomes B C A2 A1.
    kept.insert(kept.end(), taken.rbegin(), taken.rend());
    pool = std::move(kept);
  };
  // The first entry of the id to the back.
  auto bumpFirst = [&](std::vector<eng::ObjectRef>& pool) {
    auto it = std::find_if(pool.begin(), pool.end(), matches);
    // Rotating by one keeps the order of the entries behind the moved one: A B C D with B used
    // becomes A C D B.
    if (it != pool.end()) std::rotate(it, it + 1, pool.end());
  };
  if (!bossLevel) {
    bumpAll(leftRightLevels);
    bumpAll(centerLevels);
  } else {
    bumpFirst(bossLeftRightLevels);
    if (!IsFinalBoss()) bumpFirst(bossCenterLevels);
  }
}

void GameController::CreateBasePiece() {
  if (levelPrefabs.empty()) return;
  char entry = EntrySide(NameOf(levelPrefabs[0]));
  // Names describe the unmirrored template, so a mirrored slot 0 needs the opposite side: entry
  // 'L' asks for the right-hand base.
  if (flipLevel[0]) entry = Mirrored(entry);
  int index = BaseIndex(entry);
  // Templates 0 to 2 are for normal levels by side. An ordinary boss level uses 3 whatever the
  // side, and the final boss uses 3 to 5 by side. A side of -1 is not shifted, so it still fails
  // the lookup.
  if (bossLevel && index >= 0) index = IsFinalBoss() ? 3 + index : 3;
  eng::SceneObject* source = TemplateAt(baseLevelPrefab, index);
  if (source == nullptr) {
    eng::Log::Warning(std::string("gameController: no base piece for entry side '") + entry + "'");
  } else {
    eng::SceneObject* base = eng::Engine::Current().Instantiate(source);
    base->SetActive(true);
    if (mainGameplayObject) base->SetParent(mainGameplayObject.Get(), true);
    baseLevel = base;
  }
  if (IsFinalBoss() && positionShieldGUI) {
    eng::Transform& t = positionShieldGUI->GetTransform();
    eng::Vector3 local = t.LocalPosition();
    local.x = 0;
    t.SetLocalPosition(local);
  }
}

void GameController::BuildLevels() {
  eng::Engine& engine = eng::Engine::Current();
  const size_t slots = levelPrefabs.size();
  // One entry per slot plus a last one for the top piece. A slot without a template leaves its
  // entry empty, so an index still matches a height in the stack.
  levelObjectsArray.assign(slots + 1, eng::ObjectRef());
  const bool hard = Read(keys::kGameMode) == kModeHard;
  for (size_t i = 0; i < slots; ++i) {
    eng::SceneObject* source = levelPrefabs[i].Get();
    if (source == nullptr) {
      eng::Log::Warning("gameController: slot " + std::to_string(i) + " has no segment template");
      continue;
    }
    // Segments sit 28 units apart, so slot 3 is placed at y 84.
    eng::SceneObject* segment =
        engine.Instantiate(source, eng::Vector3(0, kSegmentHeight * static_cast<float>(i), 0));
    if (mainGameplayObject) segment->SetParent(mainGameplayObject.Get(), true);
    levelObjectsArray[i] = segment;
    // Mirroring and portal removal are requested before the level manager is activated, so
    // activation comes last for each segment.
    if (flipLevel[i]) segment->SendMessage(msg::kFlipLevel, {}, eng::SendOptions::RequireReceiver);
    if (!KeepsPortal(static_cast<int>(i))) segment->SendMessage(msg::kRemovePortal, {}, eng::SendOptions::RequireReceiver);
    segment->SendMessage(msg::kActivateLevelManager, {}, eng::SendOptions::RequireReceiver);
    // Set rather than multiplied, so going through several segments still leaves a factor of 2.
    if (hard) scoreFactor = 2;
  }

  if (slots > 0) {
    char exit = ExitSide(NameOf(levelPrefabs[slots - 1]));
    // As with the base, the name gives the unmirrored side, so a mirrored last segment needs the
    // top piece for the opposite exit.
    if (flipLevel[slots - 1]) exit = Mirrored(exit);
    int index = BaseIndex(exit);
    // Here ordinary and final boss levels share templates 3 to 5, chosen by side, unlike the base
    // pieces.
    if (bossLevel && index >= 0) index += 3;
    if (eng::SceneObject* top = TemplateAt(gameOverPrefab, index)) {
      levelObjectsArray[slots] = engine.Instantiate(top, eng::Vector3(0, kSegmentHeight * static_cast<float>(slots), 0));
    } else {
      eng::Log::Warning(std::string("gameController: no top piece for exit side '") + exit + "'");
    }
  }

  if (eng::SceneObject* camera = engine.Find(names::kMainCamera)) {
    myCamera = camera->GetComponent<eng::Camera>();
    if (eng::Camera* c = myCamera.Get()) {
      const eng::Resolution screen = eng::SystemServices::Current().ScreenSize();
      c->orthographicSize = CameraSizeFor(screen.width, screen.height, VerticalGameplay);
    }
  }
  // Set only after the segments, the top piece and the camera have been dealt with.
  gameActive = true;
  tutorialObject = engine.Find(names::kTutorialPosition);
  if (tutorialObject && IsFirstLevelOfWorld(Read(keys::kActiveWorld))) StartTutorialText();
}

// Extends the final boss deadline by one segment's time, scaled by difficulty. On normal, segment
// 1 gives 15 * 1.25 = 18.75, so 19 seconds; on easy, segment 3 gives 23 * 1.5 = 34.5, which rounds
// to the even 34. A number outside 1 to 12, including the 0 for an unreadable name, adds nothing
// and is logged.
void GameController::AddToBossTimer(int newVal) {
  if (newVal < 1 || newVal > static_cast<int>(kBossSegmentSeconds.size())) {
    eng::Log::Warning("gameController: no boss time for segment number " + std::to_string(newVal));
    return;
  }
  const std::string mode = Read(keys::kGameMode);
  const double factor = mode == kModeEasy ? kEasyBossFactor : mode == kModeNormal ? kNormalBossFactor : kOtherBossFactor;
  bossTimer += static_cast<float>(RoundHalfToEven(kBossSegmentSeconds[static_cast<size_t>(newVal - 1)] * factor));
}

float GameController::CameraSizeFor(int screenWidth, int screenHeight, bool verticalGameplay) {
  // A 16:9 screen has an aspect of about 1.78 and counts as wide, so it gets size 15 even in
  // vertical play. A portrait 1080 by 1920 screen has about 0.56 and gets 26 in vertical play. A
  // height of 0 counts as not wide, which avoids the division.
  const bool wide = screenHeight > 0 && static_cast<float>(screenWidth) / static_cast<float>(screenHeight) > kWideScreenAspect;
  if (wide) return kCameraSize;
  return verticalGameplay ? kVerticalCameraSize : kCameraSize;
}

}  // namespace fk
