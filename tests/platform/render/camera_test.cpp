/*
 * Checks how a camera turns world points into screen pixels, viewport fractions and rays, and back
 * again, and which camera counts as the main one. The fixture registers the render components and
 * fixes the screen at 1280 x 720 before a test, since the expected pixels follow from that size.
 * Cameras are built as components on fresh scene objects, then configured through their public
 * fields. Results are compared with a small tolerance because the projections run in floating
 * point.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterRenderComponents();
    eng::Screen::SetSize(1280, 720);
  }
  // The screen size is static state shared by the whole process, so it is put back for tests that
  // run later.
  void TearDown() override { eng::Screen::ResetToDefault(); }

  eng::Camera* MakeCamera(const char* name, eng::Vector3 position) {
    eng::SceneObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(position);
    return o->AddComponent<eng::Camera>();
  }

  eng::Engine engine;
};

void ExpectNear(eng::Vector3 actual, eng::Vector3 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(CameraTest, OrthographicWorldToScreenAndBack) {
  eng::Camera* cam = MakeCamera("Main Camera", {10, 20, -10});
  cam->orthographicSize = 5;  // 10 units tall, 10 * 16/9 wide

  struct Case {
    eng::Vector3 world;
    eng::Vector3 screen;
  } cases[] = {
      {{10, 20, 0}, {640, 360, 10}},                    // centre of the view
      {{10, 25, 0}, {640, 720, 10}},                    // top edge
      {{10 - 5 * 16.0f / 9.0f, 15, 0}, {0, 0, 10}},     // bottom-left corner
      {{11, 21, 5}, {640 + 72, 360 + 72, 15}},          // 72 pixels per unit
  };
  for (const Case& c : cases) {
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    // Screen z is the distance in front of the camera, not a world z. The last case has depth 15
    // from a camera at z -10, which gives world z 5.
    ExpectNear(cam->ScreenToWorldPoint(c.screen), {c.world.x, c.world.y, cam->GetTransform().Position().z + c.screen.z});
  }
  ExpectNear(cam->WorldToViewportPoint({10, 25, 0}), {0.5f, 1.0f, 10});
}

TEST_F(CameraTest, ViewportRectAndScreenSizeMoveThePicture) {
  eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -10});
  cam->rectPosition = {0.5f, 0};
  cam->rectSize = {0.5f, 1};
  // The right half of a 1280 x 720 screen: centre at x 960, aspect 640 / 720.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {960, 360, 10});
  // With half-height 5 the half-width is 5 * 640 / 720 = 4.44, so this point is the top right
  // corner of the picture. The size is not set here, so the numbers depend on a default of 5.
  ExpectNear(cam->WorldToScreenPoint({5 * 640.0f / 720.0f, 5, 0}), {1280, 720, 10});
  eng::Screen::SetSize(2560, 1440);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {1920, 720, 10});
}

TEST_F(CameraTest, PerspectiveShrinksWithDistance) {
  eng::Camera* cam = MakeCamera("Story Camera", {0, 0, -10});
  cam->orthographic = false;
  cam->fieldOfView = 90;  // half-height equals the distance
  // At depth 10 the half-width is 10 * 16 / 9 = 17.78, so x is 0.5 + 10 / 35.56 = 0.78. At depth
  // 20 it takes a height of 20 to reach the same top edge.
  ExpectNear(cam->WorldToViewportPoint({10, 10, 0}), {0.5f + 10 / (2 * 10 * 16.0f / 9.0f), 1.0f, 10});
  ExpectNear(cam->WorldToViewportPoint({0, 20, 10}), {0.5f, 1.0f, 20});
  const eng::Vector3 screen = cam->WorldToScreenPoint({3, -4, 2});
  ExpectNear(cam->ScreenToWorldPoint(screen), {3, -4, 2});
  const eng::Ray ray = cam->ScreenPointToRay({640, 720});
  ExpectNear(ray.direction, eng::Vector3(0, 1, 1).Normalized());
}

TEST_F(CameraTest, RotatedCameraSeesThroughItsRotation) {
  eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -10});
  cam->GetTransform().SetLocalEulerAngles({0, 0, 90});
  // Rolled a quarter turn: world +x now points down the screen.
  ExpectNear(cam->WorldToScreenPoint({1, 0, 0}), {640, 360 - 72, 10});
}

TEST_F(CameraTest, MainPrefersTheTagThenTheNameAndSkipsInactive) {
  EXPECT_EQ(eng::Camera::Main(), nullptr);
  eng::Camera* named = MakeCamera("Main Camera", {});
  MakeCamera("Other", {});
  EXPECT_EQ(eng::Camera::Main(), named);
  eng::Camera* tagged = MakeCamera("Follow Cam", {});
  tagged->Object().SetTag("MainCamera");
  EXPECT_EQ(eng::Camera::Main(), tagged);
  // An inactive object loses its claim despite the tag, and the search falls back to the name.
  // Disabling the component, as done next, rules a camera out in the same way.
  tagged->Object().SetActive(false);
  EXPECT_EQ(eng::Camera::Main(), named);
  named->SetEnabled(false);
  EXPECT_EQ(eng::Camera::Main(), nullptr);
}

}  // namespace
