/*
 * Both methods read the stored setting; OnStart only ever disables the source, while UpdateMusic
 * can also enable it again, and any value except "off" counts as on.
 */
#include "menus/music_on_off.h"

#include "common/stored_keys.h"

namespace fk {

void MusicOnOff::Describe(eng::ClassBuilder<MusicOnOff>& c) {
  c.Field("myAudio", &MusicOnOff::myAudio).Method("UpdateMusic", &MusicOnOff::UpdateMusic);
}

void MusicOnOff::OnStart() {
  if (Read(keys::kMusic) != "off") return;
  if (eng::AudioSource* music = myAudio.Get()) music->SetEnabled(false);
}

void MusicOnOff::UpdateMusic() {
  if (eng::AudioSource* music = myAudio.Get()) music->SetEnabled(Read(keys::kMusic) != "off");
}

}  // namespace fk
