#pragma once
// The title menu's resolution page: right and left step through the screen's supported
// resolutions, Apply tries the shown one full screen for at most 10 s, and Accept keeps it
// ("screenWidth", "screenHeight") and reloads the title scene; a declined or timed-out test
// puts the screen back to the size it had. The page reads its input itself every frame,
// through the title menu's keys, binding indexes and gamepad test.

#include <vector>

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/system/system_services.h"

namespace fk {

class MainMenu;

class screenResolution : public eng::Component {
  FK_COMPONENT(screenResolution)

 public:
  enum class SelectModes { SelectingRes = 0, ApplySettings, CancelSettings, AcceptTestSettings, CancelTestSettings };

  // ---- fields as the scene sets them ----
  SelectModes selectMode = SelectModes::SelectingRes;
  int width = 0, height = 0;  // the stored size as last read
  eng::ObjectRef setResolutionGroup, testResolutionGroup;
  eng::Ref<eng::HudLabel> screenResText;
  eng::ObjectRef screenResHighlight, applyButtonHighlight, cancelButtonHighlight;
  eng::ObjectRef acceptTestButtonHighlight, cancelTestButtonHighlight;
  std::vector<eng::Resolution> resolutions;  // read from the platform at set-up
  int currentRes = -1;                       // -1: none shown yet
  eng::Ref<eng::HudLabel> timerText;
  bool cancelTestNow = false;
  bool acceptedSettings = false;
  bool joystickActive = false;
  eng::Ref<MainMenu> mainMenuScript;

  // ---- touch controls ----
  void UpRes();
  void DownRes();
  void RequestTestResolution();
  void AcceptTestSettings();
  void CancelTestSettings();
  void CancelScreenResSettings();

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void SetUp();
  void ShowLine();
  void ShowChoosingView();
  void MoveCursor(SelectModes to);
  void Select();
  eng::Routine TestResolution();
};

}  // namespace fk
