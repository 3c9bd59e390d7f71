#pragma once
// The walk-in menu level's credits: hidden when the player leaves the credits sign.

#include "platform/core/engine.h"

namespace fk {

class MainMenuLoadScene : public eng::Component {
  FK_COMPONENT(MainMenuLoadScene)

 public:
  eng::ObjectRef credits;

  void HideCredits();
};

}  // namespace fk
