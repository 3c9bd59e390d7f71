/*
 * Registers the record's fields and its empty Suspending method with the class builder under their
 * member names; there is no other behaviour here, and the starting values come from the member
 * initialisers.
 */
#include "menus/xbox_data.h"

namespace fk {

void XboxData::Describe(eng::ClassBuilder<XboxData>& c) {
  c.Field("activeWorld", &XboxData::activeWorld)
      .Field("health", &XboxData::health)
      .Field("gems", &XboxData::gems)
      .Field("QTC", &XboxData::QTC)
      .Field("totalTime", &XboxData::totalTime)
      .Field("theMessage", &XboxData::theMessage)
      .Field("gameMode", &XboxData::gameMode)
      .Field("shield", &XboxData::shield)
      .Field("sonicAttack", &XboxData::sonicAttack)
      .Field("sound", &XboxData::sound)
      .Field("music", &XboxData::music)
      .Field("healthMax", &XboxData::healthMax)
      .Field("sonicAttackMax", &XboxData::sonicAttackMax)
      .Field("shieldMax", &XboxData::shieldMax)
      .Method("Suspending", &XboxData::Suspending);
}

}  // namespace fk
