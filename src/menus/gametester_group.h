#pragma once
// The tester PIN panel in front of the title menu: a tester of the playtest service types a
// PIN; the title menu shows once the service accepts it. A tester already signed in this run
// (or a build without the service's settings) goes straight to the title menu. The typed PIN
// is never logged.

#include <string>

#include "menus/playtest_client.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_text_input.h"

namespace fk {

class MainMenu;

class GametesterGroup : public eng::Component {
  FK_COMPONENT(GametesterGroup)

 public:
  eng::ObjectRef guiGroupObject;
  eng::ObjectRef notFoundText;
  eng::Ref<eng::HudTextInput> myText;
  eng::ObjectRef mainMenuObject;
  eng::Ref<eng::HudTextInput> inputGui;  // not used
  eng::Ref<MainMenu> mainMenuScript;     // not used

  void EnableTester();
  void GametesterInput(std::string idValue);
  void ShowNotFound();
  void HideNotFound();
  void ShowGui();
  void ShowSuccess();
  // The authentication's reply.
  void AuthenticationReply(PlaytestReply code);

  // The longest PIN sent, in characters; a longer text is refused without a request.
  static constexpr int kMaxPinLength = 32;
  // An authentication is on its way: Enter sends no second one until its reply.
  bool RequestInFlight() const { return requestInFlight_; }

  void OnEnable() override;
  void OnFrame() override;

 private:
  bool requestInFlight_ = false;
};

}  // namespace fk
