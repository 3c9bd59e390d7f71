#pragma once
// What a bonus-room info sign shows its texts through: a segment's LevelManager (the texts of
// the signs beside its portal) or a bonus room itself (the texts of the signs inside it).

#include "platform/core/component.h"

namespace fk {

class SignTexts : public eng::Component {
 public:
  // Shows the text of sign `theID` in the play scene's message box.
  virtual void SendOutMessage(int theID) = 0;
  virtual void HideMessage() = 0;
};

}  // namespace fk
