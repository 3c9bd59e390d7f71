#pragma once
// Carries its object (the audio listener) to the player's position from the moment play runs
// until play stops; then it stays where it is.

#include "platform/core/engine.h"

namespace fk {

class GameController;

class MyAudioListener : public eng::Component {
 public:
  eng::Ref<GameController> gc;
  eng::ObjectRef player;

  void OnStart() override;

  FK_COMPONENT(MyAudioListener)

 private:
  eng::Routine Follow();
};

}  // namespace fk
