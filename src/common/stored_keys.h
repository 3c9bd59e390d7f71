#pragma once
// Every key of the encrypted preferences store, with its type and the default its readers pass.
// All game code reads and writes the store through these entries and the Read/Write functions
// below, so a key's name, type and default are stated once. Where one reader passes another
// default, it calls ReadOr with that default (the comment says who).
//
// Ints that are used as indices or codes carry a check: a stored value that fails it is logged
// and read as the default.

#include <array>
#include <string>
#include <vector>

#include "platform/store/stored_value.h"

namespace fk {

bool IsLevelCode(int code);  // common/level_codes.h

namespace keys {

struct IntKey {
  const char* name;
  int fallback;
  bool (*valid)(int) = nullptr;
};
struct FloatKey {
  const char* name;
  float fallback;
};
struct StringKey {
  const char* name;
  const char* fallback;
};
struct BoolKey {
  const char* name;
  bool fallback;
};
struct StringArrayKey {
  const char* name;  // default: empty
};
struct Vector3Key {
  const char* name;
  eng::Vector3 fallback;
};

bool IsMissionNumber(int value);  // 1 and up; 21 and up: all done
bool IsOutfitIndex(int value);    // 0 to 20

// ---- run state ----
inline constexpr IntKey kActiveWorld{"activeWorld", 11, &IsLevelCode};
// The bonus room reads "hard", the title menu's restart path "easy".
inline constexpr StringKey kGameMode{"gameMode", "normal"};
inline constexpr StringKey kAtGameStart{"atGameStart", "shuffleLevels"};
inline constexpr IntKey kHealth{"health", 5};
inline constexpr IntKey kHealthMax{"healthMax", 5};
inline constexpr IntKey kShield{"shield", 0};
inline constexpr IntKey kSonicAttack{"sonicAttack", 0};
inline constexpr IntKey kShieldMax{"shieldMax", 5};
inline constexpr IntKey kSonicAttackMax{"sonicAttackMax", 5};
inline constexpr IntKey kQTC{"QTC", 0};
inline constexpr IntKey kGems{"gems", 0};
inline constexpr IntKey kScore{"score", 0};
inline constexpr FloatKey kTotalTime{"totalTime", 0};
inline constexpr StringKey kTheMessage{"theMessage", ""};
inline constexpr BoolKey kContinueGame{"continueGame", false};

// ---- level review figures ----
inline constexpr IntKey kScorePreBonus{"scorePreBonus", 0};
inline constexpr IntKey kScoreThisLevel{"scoreThisLevel", 0};
inline constexpr IntKey kTime{"time", 0};
inline constexpr IntKey kTimeBonus{"timeBonus", 0};
inline constexpr IntKey kShieldBonus{"shieldBonus", 0};
inline constexpr IntKey kSonicAttackBonus{"sonicAttackBonus", 0};
inline constexpr IntKey kUndamagedBonus{"undamagedBonus", 0};
inline constexpr BoolKey kShowScore{"showScore", false};

// ---- checkpoints, one per mode ("hard" keeps only its Progress) ----
struct CheckpointKeys {
  IntKey progress, health, sonicAttack, shield, qtc, gems, score;
};
inline constexpr CheckpointKeys kEasySaved{
    {"easySavedProgress", 11, &IsLevelCode}, {"easySavedHealth", 5}, {"easySavedSonicAttack", 0},
    {"easySavedShield", 0}, {"easySavedQTC", 0}, {"easySavedGems", 0}, {"easySavedScore", 0}};
inline constexpr CheckpointKeys kNormalSaved{
    {"normalSavedProgress", 11, &IsLevelCode}, {"normalSavedHealth", 5}, {"normalSavedSonicAttack", 0},
    {"normalSavedShield", 0}, {"normalSavedQTC", 0}, {"normalSavedGems", 0}, {"normalSavedScore", 0}};
inline constexpr IntKey kHardSavedProgress{"hardSavedProgress", 11};  // written, never read

// ---- side missions (task t of the current mission at index t - 1) ----
inline constexpr IntKey kCurrentMission{"currentMission", 1, &IsMissionNumber};
inline constexpr std::array<IntKey, 3> kTaskType{{{"taskType1", 0}, {"taskType2", 0}, {"taskType3", 0}}};
inline constexpr std::array<IntKey, 3> kTaskQuantity{
    {{"taskQuantity1", 0}, {"taskQuantity2", 0}, {"taskQuantity3", 0}}};
inline constexpr std::array<IntKey, 3> kTaskProgress{
    {{"task1Progress", 0}, {"task2Progress", 0}, {"task3Progress", 0}}};

// ---- the segment run (written and read by the level-play controller) ----
inline constexpr StringArrayKey kLevelNames{"levelNames"};
inline constexpr StringArrayKey kCenterLevels{"centerLevels"};
inline constexpr StringArrayKey kLeftRightLevels{"leftRightLevels"};
inline constexpr StringArrayKey kBossCenterLevels{"bossCenterLevels"};
inline constexpr StringArrayKey kBossLeftRightLevels{"bossLeftRightLevels"};

// ---- settings ----
inline constexpr StringKey kAudio{"audio", "on"};
inline constexpr StringKey kMusic{"music", "on"};
inline constexpr BoolKey kSubtitles{"subtitles", false};
inline constexpr StringKey kLocalization{"Localization", "English"};
inline constexpr StringKey kQuality{"quality", "unknown"};
inline constexpr IntKey kScreenWidth{"screenWidth", 0};
inline constexpr IntKey kScreenHeight{"screenHeight", 0};

// ---- controls, touch layout and outfit ----
// Keyboard key name and joystick input text of each action, in binding index order.
inline constexpr std::array<StringKey, 9> kKeyboardBinding{{{"k_left", "LeftArrow"},
                                                            {"k_right", "RightArrow"},
                                                            {"k_up", "UpArrow"},
                                                            {"k_down", "DownArrow"},
                                                            {"k_jump", "Space"},
                                                            {"k_shields", "Z"},
                                                            {"k_sonic", "C"},
                                                            {"k_zoom", "LeftShift"},
                                                            {"k_menu", "Escape"}}};
inline constexpr std::array<StringKey, 9> kJoystickBinding{{{"j_left", "Axis01 -"},
                                                            {"j_right", "Axis01 +"},
                                                            {"j_up", "Axis02 -"},
                                                            {"j_down", "Axis02 +"},
                                                            {"j_jump", "Button0"},
                                                            {"j_shields", "Button1"},
                                                            {"j_sonic", "Button2"},
                                                            {"j_zoom", "Button3"},
                                                            {"j_menu", "Button10"}}};
inline constexpr StringKey kHorizontal{"Horizontal", "Axis01"};
inline constexpr StringKey kJumpTouchSide{"jumpTouchSide", "right"};
// Defaults depend on the screen shape; the touch-layout readers pass them.
inline constexpr Vector3Key kSonicButton{"sonicButton", {}};
inline constexpr Vector3Key kShieldButton{"shieldButton", {}};
inline constexpr IntKey kOutfit{"outfit", 0, &IsOutfitIndex};
inline constexpr Vector3Key kBaseballCap{"baseballCap", {0, 1, 0}};
inline constexpr Vector3Key kHairBow{"hairBow", {1, 0, 0}};
inline constexpr Vector3Key kPunkHair{"punkHair", {0, 1, 0}};
inline constexpr Vector3Key kCowboyHat{"cowboyHat", {0.7f, 0.5f, 0}};
inline constexpr Vector3Key kTennisHeadband{"tennisHeadband", {0.5f, 1, 0}};
inline constexpr Vector3Key kWizardHat{"wizardHat", {0, 0.5f, 1}};
inline constexpr IntKey kCustomization{"customization", 0};

// ---- written and never read ----
inline constexpr StringKey kDifficulty{"difficulty", "normal"};
inline constexpr IntKey kTestingWorld{"TestingWorld", 1};

}  // namespace keys

// Reads with the table's default (or the reader's own, for ReadOr). A checked int that fails
// its check reads as that default, with a log line naming the key.
int Read(const keys::IntKey& key);
int ReadOr(const keys::IntKey& key, int fallback);
float Read(const keys::FloatKey& key);
std::string Read(const keys::StringKey& key);
std::string ReadOr(const keys::StringKey& key, const std::string& fallback);
bool Read(const keys::BoolKey& key);
std::vector<std::string> Read(const keys::StringArrayKey& key);
eng::Vector3 Read(const keys::Vector3Key& key);
eng::Vector3 ReadOr(const keys::Vector3Key& key, eng::Vector3 fallback);
bool Has(const char* keyName);
// Whether the store holds the key with a value that passes its check (no default stood in).
bool HoldsValid(const keys::IntKey& key);

void Write(const keys::IntKey& key, int value);
void Write(const keys::FloatKey& key, float value);
void Write(const keys::StringKey& key, std::string value);
void Write(const keys::BoolKey& key, bool value);
void Write(const keys::StringArrayKey& key, std::vector<std::string> value);
void Write(const keys::Vector3Key& key, eng::Vector3 value);

}  // namespace fk
