#pragma once
// What the jump ability plays its jump sound through: the creature it belongs to implements
// it. A message carries at most one argument, so this call is typed rather than by name.

namespace eng {

class OneShotSoundPlayer {
 public:
  virtual void PlaySoundOneShot(int soundID, float pitch, float time, float volume, bool stopAudio) = 0;

 protected:
  ~OneShotSoundPlayer() = default;
};

}  // namespace eng
