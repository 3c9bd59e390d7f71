#pragma once
// The access-code screen in front of the editor: only the code from the settings opens
// "levelEditor". The code is a secret: compared in constant time, never logged or shown.

#include <string>

#include "platform/core/engine.h"
#include "platform/hud/hud_text_input.h"

namespace fk {

class passwordManager : public eng::Component {
  FK_COMPONENT(passwordManager)

 public:
  eng::ObjectRef passwordGroup;
  eng::Ref<eng::HudTextInput> passwordInput;
  eng::ObjectRef inputBlock;
  eng::ObjectRef loadingMessage;

  void PasswordTest(std::string passwordText);
  void ResetInput();
  void LoadScene();

  void OnStart() override;
};

}  // namespace fk
