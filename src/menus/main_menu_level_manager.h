#pragma once
// The walk-in menu level's manager: brings the screen in from black, flickers the foreground
// tiles' colour, moves the parallax layers with the camera, and resets the run state.

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/tilemap.h"

namespace fk {

class XboxData;

class MainMenuLevelManager : public eng::Component {
  FK_COMPONENT(MainMenuLevelManager)

 public:
  eng::Ref<eng::HudSprite> blackScreen;
  eng::ObjectRef guideOffset;
  eng::Ref<eng::Tilemap> foregroundTilemaps, foregroundOptionsTilemaps;
  eng::ObjectRef backgroundTiles, midgroundTiles;
  eng::ObjectRef myCamera, player;  // found at the start
  bool storeReady = false;
  eng::Ref<XboxData> xboxRunRecord;  // the console run record the shortcut writes into

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  eng::Routine FadeIn();
  eng::Routine LightFlicker();
  eng::Routine ResetRunState();
};

}  // namespace fk
