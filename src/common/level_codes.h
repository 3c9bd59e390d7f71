#pragma once
// Level codes: "activeWorld" = world x 10 + level, worlds 1 to 4, levels 1 to 4. Level 4 of a
// world is its boss level; 44 is the final boss; 11 starts a new game.

namespace fk {

inline constexpr int kNewGameLevelCode = 11;
inline constexpr int kFinalBossLevelCode = 44;

bool IsLevelCode(int code);
// 14, 24, 34 and 44.
bool IsBossLevelCode(int code);
// 1 to 4 for a level code, 0 for anything else.
int WorldOfLevelCode(int code);
// 11, 21, 31, 41: the levels whose tutorial text shows.
bool IsFirstLevelOfWorld(int code);

}  // namespace fk
