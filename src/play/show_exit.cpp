/*
 * Passes each trigger entry on to the linked LevelManager; without one, nothing happens.
 */
#include "play/show_exit.h"

namespace fk {

void ShowExit::Describe(eng::ClassBuilder<ShowExit>& c) { c.Field("lm", &ShowExit::lm); }

void ShowExit::OnTriggerEnter(eng::Collider&) {
  if (LevelManager* manager = lm.Get()) manager->ShowExit();
}

}  // namespace fk
