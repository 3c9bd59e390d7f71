#pragma once
// The side-mission task codes that play events are reported with (Missions::SubmitMissionItem).

namespace fk {

enum class MissionTaskType : int {
  CollectQTC = 0,
  CollectGems = 1,
  SpendGems = 2,
  BuyHearts = 3,
  BuyShields = 4,
  BuySonicAttacks = 5,
  SquishGlommers = 6,
  SquishSandWorms = 7,
  UseShields = 8,
  UseSonicAttacks = 9,
  SonicAttackGlommers = 10,
  SonicAttackSandWorms = 11,
  FeedApesToPlantTraps = 12,
  SonicAttackApes = 13,
  CatchSpaceCatsWithElectricity = 14,
  SonicAttackSpaceCats = 15,
  CollectPoints = 16,
};

inline constexpr int kMissionTaskTypeCount = 17;

}  // namespace fk
