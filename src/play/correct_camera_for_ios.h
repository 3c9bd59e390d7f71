#pragma once
// On a narrow screen (aspect below 1.4) sets up to three cameras' orthographic size and local
// heights, and swaps the screen-edge covers to the narrow one.

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace fk {

class CorrectCameraFor_iOS : public eng::Component {
 public:
  float ortho = 0;  // 0 or less: keep each camera's size
  eng::Ref<eng::Camera> myCamera, myCamera2, myCamera3;
  float yOffset = 0, yOffset2 = 0, yOffset3 = 0;  // local y of each camera; 0 keeps it
  std::vector<eng::ObjectRef> blackEdges;         // [0] wide, [1] narrow

  void OnStart() override;

  FK_COMPONENT(CorrectCameraFor_iOS)
};

}  // namespace fk
