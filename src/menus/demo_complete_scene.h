#pragma once
// The demo-complete screen: shows the last completion text and offers the game's store page
// (in a store build) or a return to the title menu; the current button pulses.

#include "common/message_box.h"
#include "platform/core/engine.h"

namespace fk {

class XboxData;

class DemoCompleteScene : public eng::Component {
  FK_COMPONENT(DemoCompleteScene)

 public:
  eng::ObjectRef rotator, rotator2;
  eng::ObjectRef yesButton, laterButton;
  bool goingToSteam = true;  // the store button is the current choice
  eng::Ref<MessageBox> generalmessage;
  eng::ObjectRef steamVersion, nonSteamVersion;
  bool steamBuildVersion = false;
  eng::Ref<XboxData> playerPrefsXbox;  // not used

  void BounceContinueButton();
  void GoToMainMenu();

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
};

}  // namespace fk
