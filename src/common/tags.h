/*
 * Gathers the collider tags as compile-time string views, so that components compare against one
 * spelling. Views compare whole and case-sensitively.
 */
#pragma once
// Collider tags that cross components.

#include <string_view>

namespace fk::tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kPlatforms = "Platforms";
// The lava tags are separate strings: a comparison with kLava does not match LavaFlow, LavaRising
// or LavaTrigger.
inline constexpr std::string_view kLava = "Lava";
inline constexpr std::string_view kLavaFlow = "LavaFlow";
inline constexpr std::string_view kLavaRising = "LavaRising";
inline constexpr std::string_view kLavaTrigger = "LavaTrigger";
inline constexpr std::string_view kProjectiles = "Projectiles";
inline constexpr std::string_view kPlantTrap = "PlantTrap";
// The creature tags are distinct from kEnemy too, so a test for one does not cover the other.
inline constexpr std::string_view kGlommer = "Glommer";
inline constexpr std::string_view kSandWorm = "SandWorm";
inline constexpr std::string_view kApe = "Ape";
inline constexpr std::string_view kSpaceCat = "SpaceCat";
inline constexpr std::string_view kPlatformEdge = "PlatformEdge";
inline constexpr std::string_view kPortal = "Portal";
inline constexpr std::string_view kComputer = "Computer";
inline constexpr std::string_view kSwitches = "Switches";
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kGunTarget = "GunTarget";
inline constexpr std::string_view kTurnAround = "TurnAround";
inline constexpr std::string_view kTunnel = "Tunnel";
// Begins with a small letter, unlike the other tags here.
inline constexpr std::string_view kLavaLight = "lavaLight";

}  // namespace fk::tags
