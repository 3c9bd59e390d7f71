#pragma once
// Leaves a story scene for `sceneToLoad` on any skip input, or through its skip button.

#include <string>

#include "common/controllers.h"
#include "platform/core/engine.h"

namespace fk {

class CutSceneManager : public eng::Component {
  FK_COMPONENT(CutSceneManager)

 public:
  eng::ObjectRef skipButton;  // may be absent
  bool movingOn = false;
  std::string sceneToLoad;
  eng::Ref<Controllers> controllers;

  // Bound to the skip button.
  void LoadProgressMenu();

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace fk
