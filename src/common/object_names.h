/*
 * Holds scene object names as compile-time string views, so that components share one spelling.
 * The casing is mixed and one name has a space, so take the text from here and not from the
 * constant's name.
 */
#pragma once
// Scene object names that components look each other up by.

#include <string_view>

namespace fk::names {

inline constexpr std::string_view kGameController = "gameController";
// Same text as tags::kPlayer, but this is an object name and that a collider tag.
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kMainCamera = "Main Camera";
// scenes::kLevelEditor has the same text for a scene; the two change separately.
inline constexpr std::string_view kLevelEditor = "levelEditor";
inline constexpr std::string_view kPathGraph = "pathGraph";
inline constexpr std::string_view kRewardPoolController = "rewardPoolController";
inline constexpr std::string_view kPlayerPositioner = "playerPositioner";
inline constexpr std::string_view kTutorialPosition = "tutorialPosition";

// The final boss HUD that replaces the normal one.
inline constexpr std::string_view kHealthTextFinalBoss = "healthTextFinalBoss";
inline constexpr std::string_view kHeartSpriteFinalBoss = "heartSpriteFinalBoss";
inline constexpr std::string_view kHealthBGFinalBoss = "healthBGFinalBoss";
inline constexpr std::string_view kShieldTextFinalBoss = "shieldTextFinalBoss";
inline constexpr std::string_view kShieldGuiFinalBoss = "shieldGuiFinalBoss";
inline constexpr std::string_view kTimerTextFinalBoss = "timerTextFinalBoss";

}  // namespace fk::names
