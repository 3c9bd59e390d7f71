#pragma once
// Applies the stored "music" setting to the scene's music source: "off" disables it.

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class MusicOnOff : public eng::Component {
  FK_COMPONENT(MusicOnOff)

 public:
  eng::Ref<eng::AudioSource> myAudio;

  // Applies the stored value now (the title menu's audio page calls it after each change).
  void UpdateMusic();

  void OnStart() override;
};

}  // namespace fk
