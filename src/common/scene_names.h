/*
 * Keeps the scene names and maps a level code to the scene of its world. The returned views point
 * at string literals, so they stay valid for the whole run.
 */
#pragma once
// The scenes, loaded by these names.

#include <string_view>

namespace fk::scenes {

// The number prefix is part of the name, and its separator varies between a space and an
// underscore.
inline constexpr std::string_view kIntro = "00_CutScene_00";
inline constexpr std::string_view kMainMenu = "01 mainMenu";
inline constexpr std::string_view kProgressMenu = "02 progressMenu";
inline constexpr std::string_view kUnderground = "03 underground";
inline constexpr std::string_view kCanyon = "04 canyon";
inline constexpr std::string_view kJungle = "05 jungle";
inline constexpr std::string_view kSpaceship = "06 spaceship";
inline constexpr std::string_view kTutorialUnderground = "07_tutorialUnderground";
inline constexpr std::string_view kTutorialCanyon = "08_tutorialCanyon";
inline constexpr std::string_view kTutorialJungle = "09_tutorialJungle";
inline constexpr std::string_view kTutorialSpaceship = "10_tutorialSpaceship";
inline constexpr std::string_view kCutScene01 = "11_CutScene_01";
inline constexpr std::string_view kCutScene02 = "12_CutScene_02";
inline constexpr std::string_view kCutScene03 = "13_CutScene_03";
inline constexpr std::string_view kCutScene04 = "14_CutScene_04";
inline constexpr std::string_view kWinnerScreen = "15_WinnerScreen";
inline constexpr std::string_view kLevelEditor = "levelEditor";
inline constexpr std::string_view kDemoComplete = "demoComplete";

// The world scene of a level code ("03 underground" for 11 to 14 ...); empty for other codes.
constexpr std::string_view WorldSceneOf(int levelCode) {
  // The units digit needs its own test, because the range 11 to 44 also takes in codes such as 15,
  // 20 and 39.
  if (levelCode < 11 || levelCode > 44 || levelCode % 10 < 1 || levelCode % 10 > 4) return {};
  switch (levelCode / 10) {
    case 1: return kUnderground;
    case 2: return kCanyon;
    case 3: return kJungle;
    case 4: return kSpaceship;
    // The check above leaves only tens digits 1 to 4; this gives the remaining path a return
    // value.
    default: return {};
  }
}

}  // namespace fk::scenes
