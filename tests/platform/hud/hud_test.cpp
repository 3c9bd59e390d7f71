/*
 * Drives the HUD with scripted mouse, touch and keyboard input and checks what reaches game
 * components. A fixture loads a small JSON scene into an engine that has an input system and a HUD
 * system attached. The input tests load a script with absolute frame numbers, run frames, and
 * compare what a recording component or a text field holds at that point. Script and frame count
 * must stay in step, so an extra RunFrame call shifts what later checks see.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/hud/hud_button.h"
#include "platform/hud/hud_canvas.h"
#include "platform/hud/hud_scale_tween.h"
#include "platform/hud/hud_system.h"
#include "platform/hud/hud_text_input.h"
#include "platform/hud/hud_widget.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/core/screen.h"

namespace {

// Records what the HUD tells a game component.
class PointerProbe : public eng::Component {
  FK_COMPONENT(PointerProbe)

 public:
  std::vector<int> chosen;
  std::vector<std::string> submitted;
  std::vector<bool> presses;
  std::vector<eng::Vector2> drags;
  std::vector<eng::Vector2> pressPositions;
  int clicks = 0;

  void Choose(int level) { chosen.push_back(level); }
  void Submitted(std::string text) { submitted.push_back(std::move(text)); }
  void OnPress(bool pressed) {
    presses.push_back(pressed);
    // Taken during the event, because LastEventPosition gives only the latest position: read after
    // the run, it would yield the release point for both entries.
    pressPositions.push_back(eng::Hud::LastEventPosition());
  }
  void OnDrag(eng::Vector2 delta) { drags.push_back(delta); }
  void OnClick() { ++clicks; }
};

// The scene text binds "Choose" and "Submitted" by these strings, so renaming one here without
// changing the JSON breaks the binding.
void PointerProbe::Describe(eng::ClassBuilder<PointerProbe>& c) {
  c.Method("Choose", &PointerProbe::Choose)
      .Method("Submitted", &PointerProbe::Submitted)
      .Method("OnPress", &PointerProbe::OnPress)
      .Method("OnDrag", &PointerProbe::OnDrag)
      .Method("OnClick", &PointerProbe::OnClick);
}

// A 1280 x 720 screen and a canvas 720 units tall: one unit is one pixel, (0, 0) the centre.
// The button is 200 x 80 at (100, 50): screen x 640..840, y 370..450.
constexpr const char* kScene = R"({"objects": [{"id": "hud", "name": "HUD",
  "components": [{"type": "HudCanvas", "fields": {"manualHeight": 720}}],
  "children": [
    {"id": "menu", "name": "Menu", "components": [{"type": "PointerProbe"}]},
    {"name": "PlayButton", "position": [100, 50, 0], "components": [
      {"type": "HudSprite", "fields": {"spriteName": "button", "width": 200, "height": 80, "depth": 1}},
      {"type": "HudButton", "fields": {"onClick": [{"target": {"ref": "menu"}, "method": "Choose", "arg": 7}]}}]},
    {"name": "Pad", "position": [-400, -200, 0], "components": [
      {"type": "HudWidget", "fields": {"width": 300, "height": 300, "interactive": true}},
      {"type": "PointerProbe"}]},
    {"name": "NameInput", "position": [0, -300, 0], "components": [
      {"type": "HudWidget", "fields": {"width": 400, "height": 60}},
      {"type": "HudTextInput", "fields": {"characterLimit": 5, "label": {"ref": "nameLabel"},
        "onSubmit": {"target": {"ref": "menu"}, "method": "Submitted"}}}],
      "children": [{"id": "nameLabel", "name": "Label", "components": [{"type": "HudLabel"}]}]}
  ]}]})";

// Loads the scene afresh for each test. In it a ref names an object's id, not its name, and may
// point forward, as the input's label does. NameInput, 400 x 60 at (0, -300), covers screen x
// 440..840, y 30..90, so clicks at (640, 60) land on it.
class HudTest : public ::testing::Test {
 protected:
  // Component types are registered before the load because the scene text names them. If the load
  // assertion fails, SetUp returns with the pointers still null, and GoogleTest then skips the
  // test body that would use them.
  void SetUp() override {
    eng::RegisterRenderComponents();
    eng::RegisterHudComponents();
    eng::RegisterComponent<PointerProbe>();
    eng::Screen::SetSize(1280, 720);
    eng::SceneLoader::Result result;
    ASSERT_EQ(eng::SceneLoader::LoadSceneText(engine, kScene, "hud.json", result), "");
    root = engine.Instantiate(result.roots.at(0));
    menu = root->FindChild("Menu")->GetComponent<PointerProbe>();
    pad = root->FindChild("Pad")->GetComponent<PointerProbe>();
  }
  // The screen size is static state that outlives the fixture. Without the reset, the size one
  // test sets would carry over into whatever runs next.
  void TearDown() override { eng::Screen::ResetToDefault(); }
  void Script(const std::string& text) { ASSERT_EQ(input.LoadScriptText(text, "hud.input"), ""); }

  // Declared before the two systems that take it, so it is built first and destroyed last.
  eng::Engine engine;
  eng::InputSystem input{engine};
  eng::HudSystem hud{engine};
  eng::SceneObject* root = nullptr;
  PointerProbe* menu = nullptr;
  PointerProbe* pad = nullptr;
};

TEST_F(HudTest, AScriptedClickOnAButtonCallsItsBoundMethodWithItsArgument) {
  Script("frame 2: click 740 410\n"   // on the button
         "frame 5: click 900 410\n"   // beside it
         "frame 8: touch 1 began 650 380\nframe 9: touch 1 ended 650 380\n");
  // A click presses in its own frame and lets go in the next, here 2 and 3, so the call is due
  // only in frame 3.
  engine.RunFrames(2);
  EXPECT_TRUE(menu->chosen.empty());  // a click fires on the release
  engine.RunFrame();
  EXPECT_EQ(menu->chosen, std::vector<int>{7});
  engine.RunFrames(4);
  EXPECT_EQ(menu->chosen, std::vector<int>{7});
  engine.RunFrames(2);
  EXPECT_EQ(menu->chosen, (std::vector<int>{7, 7}));  // a touch on the button works the same
}

TEST_F(HudTest, PressingAndLettingGoElsewhereIsNoClick) {
  // Down on the button in frame 1, moved in 2 and 3, let go in 4 at x 1000. The fifth frame would
  // reveal a late click.
  Script("frame 1: drag 740 410 1000 410 2\n");
  engine.RunFrames(5);
  EXPECT_TRUE(menu->chosen.empty());
}

TEST_F(HudTest, ADragReportsItsDeltasInScreenPixelsAndTheLastEventPosition) {
  // The pad covers screen x 90..390, y 10..310.
  Script("frame 1: drag 200 100 230 100 3\n");
  engine.RunFrames(5);
  EXPECT_EQ(pad->presses, (std::vector<bool>{true, false}));
  EXPECT_EQ(pad->drags, (std::vector<eng::Vector2>{{10, 0}, {10, 0}, {10, 0}}));
  EXPECT_EQ(pad->pressPositions, (std::vector<eng::Vector2>{{200, 100}, {230, 100}}));
  // Movement does not cancel a click: this drag starts and ends on the pad. The touch below ends
  // at x 700, off the pad, and adds none.
  EXPECT_EQ(pad->clicks, 1);

  // A drag goes on reaching the pad after the pointer leaves it, and the release goes there too.
  Script("frame 6: touch 0 began 300 100\nframe 7: touch 0 moved 700 150\nframe 8: touch 0 ended 700 150\n");
  engine.RunFrames(3);
  EXPECT_EQ(pad->drags.back(), eng::Vector2(400, 50));
  EXPECT_EQ(pad->presses, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(pad->clicks, 1);
  EXPECT_EQ(eng::Hud::LastPointerId(), 0);
}

// The cover shares the button's centre but spans only screen x 715..765, y 385..435. So (740, 410)
// lies on both and depth 5 beats 1, while (650, 380) lies on the button alone.
TEST_F(HudTest, TheHighestDepthTakesThePointerAndHiddenWidgetsTakeNothing) {
  eng::SceneObject* cover = engine.CreateObject("Cover", root);
  cover->GetTransform().SetLocalPosition({100, 50, 0});
  auto* w = cover->AddComponent<eng::HudWidget>();
  w->interactive = true;
  w->width = 50;
  w->height = 50;
  w->depth = 5;
  EXPECT_EQ(hud.WidgetAt({740, 410}), w);
  EXPECT_EQ(hud.WidgetAt({650, 380})->Object().GetName(), "PlayButton");
  w->SetAlpha(0);
  EXPECT_EQ(hud.WidgetAt({740, 410})->Object().GetName(), "PlayButton");
  root->FindChild("PlayButton")->SetActive(false);
  EXPECT_EQ(hud.WidgetAt({740, 410}), nullptr);
}

TEST_F(HudTest, TextInputTakesTypingWhileFocusedAndSubmitsTheTypedText) {
  auto* field = root->FindChild("NameInput")->GetComponent<eng::HudTextInput>();
  auto* label = root->FindChild("NameInput/Label")->GetComponent<eng::HudLabel>();
  // The doubled backslash hands the script its own two-character escape for a backspace. The hex
  // escapes are the UTF-8 bytes of é. A hex escape in C++ swallows any hex digits that follow, so
  // the character after it must not be one; v is not.
  Script("frame 1: text ignored\n"
         "frame 2: click 640 60\n"           // focus the input
         "frame 3: text L\xC3\xA9vel1!\n"    // six characters, limit five
         "frame 4: text \\b\n"
         "frame 5: tap Return\n"
         "frame 6: click 1200 700\n"         // elsewhere: focus goes
         "frame 7: text zz\n");
  // Focus comes with the press in frame 2, before the release. The text of frame 1 is lost because
  // no field had the focus then.
  engine.RunFrames(2);
  EXPECT_TRUE(field->IsSelected());
  EXPECT_EQ(field->value, "");
  engine.RunFrame();
  // The limit counts characters, not bytes: these five take six bytes.
  EXPECT_EQ(field->value, "L\xC3\xA9vel");
  engine.RunFrame();
  EXPECT_EQ(field->value, "L\xC3\xA9ve");
  EXPECT_EQ(label->text, "L\xC3\xA9ve");
  engine.RunFrame();
  EXPECT_EQ(menu->submitted, std::vector<std::string>{"L\xC3\xA9ve"});
  engine.RunFrames(2);
  EXPECT_FALSE(field->IsSelected());
  EXPECT_EQ(field->value, "L\xC3\xA9ve");
}

// An orthographic size is half the visible height, so 5 shows 10 world units on 720 pixels, 72 to
// a unit. World (1, 1, 0) is one unit right of and above the camera's axis, hence HUD (72, 72).
TEST_F(HudTest, PlacingAWidgetOverAWorldPositionThroughACamera) {
  eng::SceneObject* camObject = engine.CreateObject("Main Camera");
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<eng::Camera>();
  cam->orthographicSize = 5;  // 72 pixels per world unit
  eng::SceneObject* label = engine.CreateObject("PointsText", root);
  label->AddComponent<eng::HudLabel>();
  root->GetTransform().SetPosition({1000, 0, 0});  // wherever the HUD root sits in the world

  ASSERT_TRUE(eng::Hud::PlaceOverWorld(*label, {1, 1, 0}, *cam));
  const eng::Vector2 first = label->GetComponent<eng::HudLabel>()->HudPosition();
  EXPECT_NEAR(first.x, 72, 1e-3);
  EXPECT_NEAR(first.y, 72, 1e-3);

  // The point now lies 144 pixels from the centre, but the canvas stays 720 units tall at 2 pixels
  // a unit: 144 / 2 = 72.
  eng::Screen::SetSize(2560, 1440);  // twice the pixels: the same virtual place
  ASSERT_TRUE(eng::Hud::PlaceOverWorld(*label, {1, 1, 0}, *cam));
  const eng::Vector2 p = label->GetComponent<eng::HudLabel>()->HudPosition();
  EXPECT_NEAR(p.x, 72, 1e-3);
  EXPECT_NEAR(p.y, 72, 1e-3);

  eng::SceneObject* loose = engine.CreateObject("NoCanvas");
  EXPECT_FALSE(eng::Hud::PlaceOverWorld(*loose, {1, 1, 0}, *cam));
}

// The point tried, (900, 420), would miss the unzoomed button, which ends at x 840. Zoomed by 1 /
// 0.75, the button spans about x 640..907, y 373..480, so a hit shows that hit testing follows the
// zoom too.
TEST_F(HudTest, AHudCameraZoomsTheCanvas) {
  eng::SceneObject* camObject = engine.CreateObject("UI Camera");
  auto* cam = camObject->AddComponent<eng::Camera>();
  cam->orthographicSize = 0.75f;
  auto* canvas = root->GetComponent<eng::HudCanvas>();
  canvas->hudCamera = cam;
  EXPECT_FLOAT_EQ(canvas->PixelsPerUnit(), 1 / 0.75f);
  // The button (100, 50) now spans x 640 + (0..200)/0.75.
  EXPECT_EQ(hud.WidgetAt({640 + 260, 360 + 60})->Object().GetName(), "PlayButton");
}

TEST_F(HudTest, WidgetAlphaMultipliesDownAndColoursAreClamped) {
  auto* label = root->FindChild("NameInput/Label")->GetComponent<eng::HudLabel>();
  root->FindChild("NameInput")->GetComponent<eng::HudWidget>()->SetAlpha(0.5f);
  label->SetAlpha(0.5f);
  label->SetColor({2, 0.5f, -1, 0.8f});
  EXPECT_FLOAT_EQ(label->FinalAlpha(), 0.25f);
  // Red 2 clamps to 1 and blue -1 to 0. The colour's own alpha joins the product: 0.8 * 0.5 * 0.5
  // = 0.2.
  EXPECT_EQ(label->FinalColor(), eng::Color(1, 0.5f, 0, 0.2f));
}

TEST_F(HudTest, AFocusedInputShowsABlinkingCaretAtTheInsertionPointOnRealTime) {
  auto* field = root->FindChild("NameInput")->GetComponent<eng::HudTextInput>();
  engine.SetTimeScale(0);  // a paused game: the caret still blinks
  Script("frame 2: click 640 60\n"
         "frame 3: text ab\n"
         "frame 40: text \\b\n"
         "frame 41: click 1200 700\n");
  engine.RunFrame();
  EXPECT_FALSE(field->CaretShown());  // no focus, no caret
  engine.RunFrames(2);
  EXPECT_TRUE(field->CaretShown());
  EXPECT_EQ(field->CaretIndex(), 2u);
  // 50 frames of 20 ms a second: lit for 25 frames, dark for 25, from the last change.
  std::vector<bool> shown;
  // Typing in frame 3 restarts the blink, so frames 3..27 are lit. Sampling starts at 4 and
  // therefore catches 24 of those 25.
  for (int f = 4; f <= 39; ++f) {
    engine.RunFrame();
    shown.push_back(field->CaretShown());
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 24);  // frames 4..27 lit, 28..39 dark
  EXPECT_FALSE(shown.back());
  engine.RunFrame();  // the backspace lights it again, one character back
  EXPECT_TRUE(field->CaretShown());
  EXPECT_EQ(field->CaretIndex(), 1u);
  engine.RunFrame();  // a click away takes the focus and the caret
  EXPECT_FALSE(field->IsSelected());
  EXPECT_FALSE(field->CaretShown());
  field->SetSelected(true);  // focus from code starts lit too
  EXPECT_TRUE(field->CaretShown());
}

TEST_F(HudTest, ScaleTweenPlaysForwardOnRealTimeAndResets) {
  eng::SceneObject* icon = engine.CreateObject("LockIcon", root);
  auto* tween = icon->AddComponent<eng::HudScaleTween>();
  // Disabled first, so that any movement shows PlayForward starts the tween itself.
  tween->SetEnabled(false);
  tween->from = {1, 1, 1};
  tween->to = {2, 2, 1};
  tween->duration = 0.1f;  // five frames
  engine.SetTimeScale(0);  // paused game: the HUD still moves
  tween->PlayForward();
  // Two of five frames give 1 + 2/5 = 1.4. The next five run two past the end, where the scale
  // must stop at the target.
  engine.RunFrames(2);
  EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.4f, 1e-4);
  engine.RunFrames(5);
  EXPECT_EQ(icon->GetTransform().LocalScale(), eng::Vector3(2, 2, 1));
  EXPECT_TRUE(tween->IsFinished());
  tween->ResetToBeginning();
  EXPECT_EQ(icon->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  tween->style = eng::HudScaleTween::kPingPong;
  // No second PlayForward is needed after the reset. Two frames back from 2 give 2 - 2/5 = 1.6.
  engine.RunFrames(7);  // up in five frames, back down two
  EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.6f, 1e-4);
}

}  // namespace
