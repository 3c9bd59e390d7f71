#pragma once
// A tutorial scene's exit: whatever enters sends the player off upwards, stops the follow
// camera and fades to black before the world's play scene loads (0 underground to 3 spaceship).

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class Camera_Controller;

class TutorialNextSection : public eng::Component {
 public:
  eng::ObjectRef playerScript;  // the player; its controller is called by name
  eng::Ref<Camera_Controller> cameraScript;
  eng::Ref<eng::HudSprite> blackScreen;
  int currentSection = 0;  // tutorial section 0-3; the next play scene follows from it

  void LoadNextSection();
  // The play scene that follows tutorial section 0 to 3; empty for any other.
  static std::string_view SceneOfSection(int section);

  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(TutorialNextSection)

 private:
  eng::Routine FadeOut();
  bool leaving_ = false;
};

// Any collider entering its trigger goes back to the title menu.
class TutorialEnd : public eng::Component {
 public:
  void LoadGame();

  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(TutorialEnd)
};

}  // namespace fk
