#pragma once
// The captain's first officer: presses a button and closes a door, each a one-shot sound.

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class NumberOne : public eng::Component {
  FK_COMPONENT(NumberOne)

 public:
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip buttonPress, doorClose;

  void PressButton();
  void CloseDoor();
};

}  // namespace fk
