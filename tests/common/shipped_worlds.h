#pragma once
// The four worlds as the shipped game plays them: each world's folder under LEVELS, its play
// scene and the level code of its first climbing level.

namespace fktest {

struct WorldInfo {
  const char* world;
  const char* scene;
  int level;
};
inline constexpr WorldInfo kWorlds[] = {{"Underground", "03 underground", 11},
                                        {"Canyon", "04 canyon", 21},
                                        {"Jungle", "05 jungle", 31},
                                        {"Spaceship", "06 spaceship", 41}};

}  // namespace fktest
