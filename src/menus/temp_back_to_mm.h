#pragma once
// Touch controls of test scenes: back to the title menu, or store a difficulty mode.

#include <string>

#include "platform/core/engine.h"

namespace fk {

class TempBackToMM : public eng::Component {
  FK_COMPONENT(TempBackToMM)

 public:
  void BackToMM();
  // The score is not used: each stores its mode as "gameMode".
  void PostEasyScore(std::string theScore);
  void PostNormalScore(std::string theScore);
  void PostHardScore(std::string theScore);
};

}  // namespace fk
