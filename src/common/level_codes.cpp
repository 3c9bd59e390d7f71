/*
 * Splits a code into tens and units; the other queries ask IsLevelCode first, so 54 or 15 gives
 * false or 0.
 */
#include "common/level_codes.h"

namespace fk {

bool IsLevelCode(int code) {
  const int world = code / 10;
  const int level = code % 10;
  return code > 0 && world >= 1 && world <= 4 && level >= 1 && level <= 4;
}

bool IsBossLevelCode(int code) { return IsLevelCode(code) && code % 10 == 4; }

int WorldOfLevelCode(int code) { return IsLevelCode(code) ? code / 10 : 0; }

bool IsFirstLevelOfWorld(int code) { return IsLevelCode(code) && code % 10 == 1; }

}  // namespace fk
