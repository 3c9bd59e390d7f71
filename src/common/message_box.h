#pragma once
// What the menus need of a scene's message box: one text shown and hidden with tweens. The
// play scene's message box component implements it; menus hold it as eng::Ref<MessageBox>,
// so they need not link the level-play code (which itself links the menus' side missions).

#include <string>

namespace fk {

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // "\\n" pairs in the text become line breaks; autoClose hides the box 1 s later.
  virtual void ShowMessage(std::string newText, bool autoClose) = 0;
  virtual void HideMessage() = 0;
};

}  // namespace fk
