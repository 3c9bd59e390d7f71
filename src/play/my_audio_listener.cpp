/*
 * Keeps this object at the player's position, frame by frame, while the game is active. A single
 * routine started in OnStart does it, and once play stops it ends for good.
 */
#include "play/my_audio_listener.h"

#include "play/game_controller.h"

namespace fk {

void MyAudioListener::Describe(eng::ClassBuilder<MyAudioListener>& c) {
  c.Field("gc", &MyAudioListener::gc)
      .Required().Field("player", &MyAudioListener::player)
      .Required();
}

void MyAudioListener::OnStart() { StartRoutine(Follow()); }

eng::Routine MyAudioListener::Follow() {
  auto active = [this] {
    GameController* controller = gc.Get();
    return controller != nullptr && controller->gameActive;
  };
  while (!active()) {
    // Without a controller gameActive could never turn true, so the wait is given up.
    if (!gc) co_return;
    co_await eng::NextFrame{};
  }
  while (active()) {
    if (eng::SceneObject* followed = player.Get()) GetTransform().SetPosition(followed->GetTransform().Position());
    co_await eng::NextFrame{};
  }
}

}  // namespace fk
