/*
 * Both sounds go through the one myAudio source by way of story::PlayOnce, and each method is
 * registered by name so it can be triggered from outside.
 */
#include "menus/number_one.h"

#include "menus/story_actor_helpers.h"

namespace fk {

void NumberOne::Describe(eng::ClassBuilder<NumberOne>& c) {
  c.Field("myAudio", &NumberOne::myAudio)
      .Field("buttonPress", &NumberOne::buttonPress)
      .Field("doorClose", &NumberOne::doorClose)
      .Method("PressButton", &NumberOne::PressButton)
      .Method("CloseDoor", &NumberOne::CloseDoor);
}

void NumberOne::PressButton() { story::PlayOnce(myAudio, buttonPress); }
void NumberOne::CloseDoor() { story::PlayOnce(myAudio, doorClose); }

}  // namespace fk
