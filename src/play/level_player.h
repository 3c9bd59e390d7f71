#pragma once
// What the level-play controller asks of the player's controller. The player's controller lives
// in player/, a layer above play, and implements this; the level holds it as a component
// reference and reaches it through here, so play never includes the player.

namespace fk {

class LevelPlayer {
 public:
  // The level is over: the player takes no more input and stops where it stands.
  virtual void DisablePlayer() = 0;
  // While the cage brings the player back from a bonus room it ignores contacts.
  virtual void SetCaged(bool caged) = 0;

 protected:
  ~LevelPlayer() = default;
};

}  // namespace fk
