// Pointer events on objects with colliders: the press, the entering while held and the release,
// seen through the main camera, with the HUD taking its own presses first.

#include "platform/physics/pointer_events.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/hud/hud_canvas.h"
#include "platform/hud/hud_widget.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace {

class PointerTarget : public eng::Component {
  FK_COMPONENT(PointerTarget)

 public:
  std::string events;
  void OnPointerDown() { events += "down "; }
  void OnPointerEnter() { events += "enter "; }
  void OnPointerUp() { events += "up "; }
};

void PointerTarget::Describe(eng::ClassBuilder<PointerTarget>& c) {
  c.Method("OnPointerDown", &PointerTarget::OnPointerDown)
      .Method("OnPointerEnter", &PointerTarget::OnPointerEnter)
      .Method("OnPointerUp", &PointerTarget::OnPointerUp);
}

// A 1280 x 720 screen through a camera of size 5 at the origin: 72 pixels per unit, world
// (0, 0) at screen (640, 360).
class PointerEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterRenderComponents();
    eng::RegisterHudComponents();
    eng::RegisterPhysicsComponents();
    eng::RegisterComponent<PointerTarget>();
    eng::Screen::SetSize(1280, 720);
    eng::SceneObject* cam = engine.CreateObject(eng::Camera::kMainCameraName);
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = 5;
  }
  void TearDown() override { eng::Screen::ResetToDefault(); }
  PointerTarget* Target(const char* name, eng::Vector3 at, bool listens = true) {
    eng::SceneObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 1};
    return listens ? o->AddComponent<PointerTarget>() : nullptr;
  }
  void Script(const std::string& text) { ASSERT_EQ(input.LoadScriptText(text, "pointer.input"), ""); }

  eng::Engine engine;
  eng::InputSystem input{engine};
  eng::HudSystem hud{engine};
  eng::RenderSystem render{engine};
  eng::PhysicsWorld physics{engine};
  eng::PointerEvents pointer{engine};
};

TEST_F(PointerEventsTest, PressEnterAndReleaseGoToTheObjectsUnderThePointer) {
  PointerTarget* a = Target("a", {0, 0, 0});
  PointerTarget* far = Target("far", {2, 0, 0});
  PointerTarget* near = Target("near", {2, 0, -1});  // nearer the camera over the same spot
  Target("deaf", {4, 0, -2}, false);                 // takes no pointer: the one behind gets it
  PointerTarget* behind = Target("behind", {4, 0, 0});
  // Press on a, drag over near and behind, release beside everything.
  Script("frame 2: down Mouse0\nframe 2: mouse 640 360\nframe 3: mouse 784 360\nframe 4: mouse 928 360\n"
         "frame 5: mouse 1200 100\nframe 6: up Mouse0\n");
  engine.RunFrames(6);
  EXPECT_EQ(a->events, "down up ") << "the release goes where the press began";
  EXPECT_EQ(near->events, "enter ");
  EXPECT_EQ(far->events, "");
  EXPECT_EQ(behind->events, "enter ");

  // Moving over objects with no button held reaches nobody.
  Script("frame 7: mouse 640 360\nframe 8: mouse 784 360\n");
  engine.RunFrames(2);
  EXPECT_EQ(near->events, "enter ");
}

TEST_F(PointerEventsTest, APressOnAHudWidgetIsTheHudsAndADisabledColliderIsNotHit) {
  PointerTarget* a = Target("a", {0, 0, 0});
  eng::SceneObject* canvas = engine.CreateObject("HUD");
  canvas->AddComponent<eng::HudCanvas>()->manualHeight = 720;
  eng::SceneObject* panel = engine.CreateObject("Panel", canvas);
  auto* w = panel->AddComponent<eng::HudWidget>();
  w->interactive = true;
  w->width = 100;
  w->height = 100;
  Script("frame 2: click 640 360\n");
  engine.RunFrames(4);
  EXPECT_EQ(a->events, "");
  panel->SetActive(false);
  a->Object().GetComponent<eng::BoxCollider>()->SetEnabled(false);
  Script("frame 5: click 640 360\n");
  engine.RunFrames(3);
  EXPECT_EQ(a->events, "");
  a->Object().GetComponent<eng::BoxCollider>()->SetEnabled(true);
  Script("frame 8: click 640 360\n");
  engine.RunFrames(3);
  EXPECT_EQ(a->events, "down up ");
}

}  // namespace
