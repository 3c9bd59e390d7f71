#pragma once
// Message names that cross components, interned once.

#include "platform/core/name.h"

namespace fk::msg {

// To each level segment from the level-play controller (a receiver is required).
inline const eng::Name kFlipLevel{"FlipLevel"};
inline const eng::Name kRemovePortal{"RemovePortal"};
inline const eng::Name kActivateLevelManager{"ActivateLevelManager"};
// From the level-play controller, receivers required too.
inline const eng::Name kAnimateGem{"AnimateGem"};
inline const eng::Name kCollectingQTC{"CollectingQTC"};
inline const eng::Name kAdjustPlayer{"AdjustPlayer"};
inline const eng::Name kShakeCamera{"ShakeCamera"};
inline const eng::Name kDeathByRisingLava{"DeathByRisingLava"};

// Player and enemies.
inline const eng::Name kSquished{"Squished"};
inline const eng::Name kAttacked{"Attacked"};
inline const eng::Name kFlipEnemy{"FlipEnemy"};
inline const eng::Name kFlipTunnel{"FlipTunnel"};
inline const eng::Name kFlipEdge{"FlipEdge"};
inline const eng::Name kGatePathNodes{"GatePathNodes"};
inline const eng::Name kStopResting{"StopResting"};
inline const eng::Name kIncomingDamage{"IncomingDamage"};
inline const eng::Name kHitByLaser{"HitByLaser"};
inline const eng::Name kResetFur{"ResetFur"};

// Relayed by a level segment to its enemies and hazards.
inline const eng::Name kEnemyDefeated{"EnemyDefeated"};
inline const eng::Name kResetNow{"ResetNow"};
inline const eng::Name kSetUpAutoToggle{"SetUpAutoToggle"};
inline const eng::Name kRefreshEnemies{"RefreshEnemies"};

// Audio, HUD and menus.
inline const eng::Name kPauseAudio{"PauseAudio"};
inline const eng::Name kUnpauseAudio{"UnpauseAudio"};
inline const eng::Name kRefreshRequest{"RefreshRequest"};
inline const eng::Name kHideCredits{"HideCredits"};

// Side missions.
inline const eng::Name kSubmitMissionItem{"SubmitMissionItem"};
inline const eng::Name kResetInOneGameProgress{"ResetInOneGameProgress"};

}  // namespace fk::msg
