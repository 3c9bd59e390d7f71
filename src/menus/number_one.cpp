/*
 * Registers the component's sound fields and its two methods by name; each method plays its own
 * clip once through the shared myAudio source.
 */
#include "menus/number_one.h"

#include "platform/audio/audio_source.h"

namespace fk {

void NumberOne::Describe(eng::ClassBuilder<NumberOne>& c) {
  c.Field("myAudio", &NumberOne::myAudio)
      .Field("buttonPress", &NumberOne::buttonPress)
      .Field("doorClose", &NumberOne::doorClose)
      .Method("PressButton", &NumberOne::PressButton)
      .Method("CloseDoor", &NumberOne::CloseDoor);
}

void NumberOne::PressButton() { eng::PlayOneShot(myAudio.Get(), buttonPress); }
void NumberOne::CloseDoor() { eng::PlayOneShot(myAudio.Get(), doorClose); }

}  // namespace fk
