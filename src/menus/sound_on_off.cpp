#include "menus/sound_on_off.h"

#include "common/stored_keys.h"
#include "platform/core/log.h"

namespace fk {

void SoundOnOff::Describe(eng::ClassBuilder<SoundOnOff>& c) {
  c.Field("myAudio", &SoundOnOff::myAudio).Method("UpdateSound", &SoundOnOff::UpdateSound);
}

// At start only "off" acts: an "on" leaves the listener as the scene set it.
void SoundOnOff::OnStart() {
  if (Read(keys::kAudio) != "off") return;
  if (eng::AudioListener* listener = myAudio.Get()) listener->SetEnabled(false);
}

void SoundOnOff::UpdateSound() {
  const std::string audio = Read(keys::kAudio);
  eng::Log::Info("audio? " + audio);
  if (eng::AudioListener* listener = myAudio.Get()) listener->SetEnabled(audio != "off");
}

}  // namespace fk
