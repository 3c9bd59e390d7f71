#include "play/exit_level.h"


namespace fk {

void ExitLevel::Describe(eng::ClassBuilder<ExitLevel>& c) {
  c.Field("lm", &ExitLevel::lm).Field("bossLevel", &ExitLevel::bossLevel);
}

void ExitLevel::OnTriggerEnter(eng::Collider&) {
  LevelManager* manager = lm.Get();
  if (manager == nullptr) return;
  if (bossLevel) manager->ShowExit();
  manager->ExitLevel();
  // Then the follow camera stops and the player walks off through the exit, once the cameras
  // and PlayerController exist.
}

}  // namespace fk
