#pragma once
// The side-mission panel: the current mission's number, its completed-task count and three
// task texts, and a preview figure wearing the outfit the mission unlocks. A panel set up for
// "all missions done" cycles the figure through every outfit instead. The panel draws itself
// anew each time its object is shown; a select press closes it and shows `inGameMenu`.

#include <vector>

#include "common/controllers.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/sprite_renderer.h"
#include "progression/missions.h"

namespace fk {

class ShowMissionInfo : public eng::Component {
  FK_COMPONENT(ShowMissionInfo)

 public:
  // ---- fields as the scene sets them ----
  eng::Ref<eng::HudLabel> missionDetails, completedDetails;
  eng::Ref<eng::HudLabel> task01Text, task02Text, task03Text;
  eng::Ref<eng::HudLabel> rewardInfoText;  // may be absent
  eng::Ref<eng::HudLabel> missionRewardText;
  // The preview figure's pieces in outfit-catalogue order: 20 top, 8 mid, 6 bottom.
  std::vector<eng::ObjectRef> topMounts, midMounts, bottomMounts;
  eng::Ref<eng::SpriteRenderer> baseballCap, hairBow, punkHair, cowboyHat, tennisHeadband, wizardHat;
  eng::ObjectRef playerObject;
  int scaleSize = 245;  // kept between draws: rows without a scale of their own keep the last one
  bool allMissionsCompleted = false;
  bool startFullSize = false;
  eng::Ref<Missions> missionsScript;
  eng::ObjectRef inGameMenu;
  eng::Ref<Controllers> controllers;

  // ---- operations ----
  void ReturnToInGameMenu();

  void OnEnable() override;
  void OnFrame() override;

 private:
  void DrawCurrentMission();
  // Shows the pieces of look 1 to 20, sets its scale and colours its piece; look 0 is bare.
  // Returns the look's reward line, or nullptr for a look outside 1 to 20.
  const char* DressLook(int look);
  void HideAllPieces();
  void PopIn(float fromScaleX);
  eng::Routine OutfitCycle();
};

}  // namespace fk
