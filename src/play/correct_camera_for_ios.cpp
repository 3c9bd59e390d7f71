/*
 * Adjusts cameras and edge covers once at start, and leaves the scene as it is on screens that are
 * not narrow. The cameras and the covers are handled independently, so an ortho of 0 or less still
 * swaps the covers.
 */
#include "play/correct_camera_for_ios.h"

#include "common/screen_shape.h"
#include "platform/system/system_services.h"

namespace fk {

void CorrectCameraFor_iOS::Describe(eng::ClassBuilder<CorrectCameraFor_iOS>& c) {
  c.Field("ortho", &CorrectCameraFor_iOS::ortho)
      .Field("myCamera", &CorrectCameraFor_iOS::myCamera)
      .Field("myCamera2", &CorrectCameraFor_iOS::myCamera2)
      .Field("myCamera3", &CorrectCameraFor_iOS::myCamera3)
      .Field("yOffset", &CorrectCameraFor_iOS::yOffset)
      .Field("yOffset2", &CorrectCameraFor_iOS::yOffset2)
      .Field("yOffset3", &CorrectCameraFor_iOS::yOffset3)
      .Field("blackEdges", &CorrectCameraFor_iOS::blackEdges);
}

void CorrectCameraFor_iOS::OnStart() {
  const eng::Resolution screen = eng::SystemServices::Current().ScreenSize();
  if (!IsNarrowScreen(screen.width, screen.height)) return;
  if (ortho > 0) {
    const std::pair<eng::Camera*, float> cameras[] = {
        {myCamera.Get(), yOffset}, {myCamera2.Get(), yOffset2}, {myCamera3.Get(), yOffset3}};
    for (const auto& [camera, offset] : cameras) {
      // A scene may fill fewer than three camera references; the empty ones are passed over.
      if (camera == nullptr) continue;
      camera->orthographicSize = ortho;
      // Only y is replaced, so the camera keeps its local x and z. An offset of 0 means no change,
      // so a height of exactly 0 cannot be asked for here.
      if (offset != 0) {
        eng::Transform& t = camera->Object().GetTransform();
        eng::Vector3 local = t.LocalPosition();
        local.y = offset;
        t.SetLocalPosition(local);
      }
    }
  }
  // Two covers are used: the wide one goes, the narrow one comes.
  if (!blackEdges.empty()) {
    if (blackEdges[0]) blackEdges[0]->SetActive(false);
    if (blackEdges.size() > 1 && blackEdges[1]) blackEdges[1]->SetActive(true);
  }
}

}  // namespace fk
