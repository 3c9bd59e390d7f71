#pragma once
// The console run record: an in-memory copy of run-state values for a console build, written
// by the developer shortcut and read nowhere.

#include <string>

#include "platform/core/engine.h"

namespace fk {

class XboxData : public eng::Component {
  FK_COMPONENT(XboxData)

 public:
  int activeWorld = 0, health = 0, gems = 0, QTC = 0;  // level code (world x 10 + level), hearts, counts
  float totalTime = 0;  // seconds played
  std::string theMessage, gameMode;
  int shield = 0, sonicAttack = 0;  // charges held, [0, the max below]
  std::string sound = "on", music = "on";
  int healthMax = 0, sonicAttackMax = 5, shieldMax = 5;  // hearts and charges at most, >= 0

  void Suspending() {}
};

}  // namespace fk
