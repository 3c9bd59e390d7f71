// The outfit catalogue, the dressed figure of the progress menu and the outfit screen: browsing,
// the lock rule, wearing a look and editing its colour by gamepad, keyboard and touch.

#include <gtest/gtest.h>

#include "common/message_box.h"
#include "menus/customize_fuzzlet.h"
#include "menus/progress_menu.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/hud/hud_scale_tween.h"
#include "platform/hud/hud_widget.h"
#include "player/outfit_catalogue.h"
#include "player/player_outfit_only.h"
#include "player/player_world.h"

namespace {

using eng::KeyCode;
using fk::CustomizeFuzzlet;
using fktest::PlayerWorld;

// Implements the message box as a component, so the screen can hold it by reference while a test
// reads back the last text it was sent.
class RecordingBox : public eng::Component, public fk::MessageBox {
  FK_COMPONENT(RecordingBox)

 public:
  std::string text;
  bool shown = false;
  void ShowMessage(std::string newText, bool) override {
    text = std::move(newText);
    shown = true;
  }
  // Hiding leaves the text in place, so a check on the text alone does not prove that the box is
  // still shown.
  void HideMessage() override { shown = false; }
};
void RecordingBox::Describe(eng::ClassBuilder<RecordingBox>&) {}

TEST(OutfitCatalogue, ALookIsLockedUntilItsMissionIsDone) {
  struct Case {
    int look, currentMission;
    bool locked;
  };
  // The cases pin one rule: look n stays locked while the current mission is n or lower. At
  // mission 6 look 5 is free and look 6 is not, and look 20 needs mission 21. Look 0 fits the same
  // comparison, since mission 1 is already past it.
  const Case cases[] = {{0, 1, false}, {1, 1, true},   {20, 1, true},   {5, 6, false},
                        {6, 6, true},  {20, 21, false}, {19, 20, false}, {20, 20, true}};
  for (const Case& c : cases) EXPECT_EQ(fk::IsOutfitLocked(c.look, c.currentMission), c.locked) << c.look;
  EXPECT_STREQ(fk::OutfitOf(0).name, "No Outfit");
  EXPECT_STREQ(fk::OutfitOf(20).name, "Explorer");
  // Compares the address of the key and not its text, so the catalogue entry has to point at this
  // very constant.
  EXPECT_EQ(fk::OutfitOf(14).colour, &fk::keys::kWizardHat);
}

// Builds the pieces that get switched on and off, both for the progress menu figure and for the
// preview of the outfit screen. The six tint renderers sit on objects of their own, so a colour
// check does not depend on which pieces are shown.
struct Figure {
  std::vector<eng::ObjectRef> tops, middles, bottoms;
  std::vector<eng::Ref<eng::SpriteRenderer>> tinted;
  void Make(eng::Engine& engine, eng::SceneObject* parent) {
    for (int i = 0; i < 20; ++i) tops.push_back(engine.CreateObject("top" + std::to_string(i), parent));
    for (int i = 0; i < 8; ++i) middles.push_back(engine.CreateObject("mid" + std::to_string(i), parent));
    for (int i = 0; i < 6; ++i) {
      bottoms.push_back(engine.CreateObject("bottom" + std::to_string(i), parent));
      tinted.push_back(engine.CreateObject("tint" + std::to_string(i), parent)->AddComponent<eng::SpriteRenderer>());
    }
    // With the pieces hidden at the start, an index that Shown reports later was switched on by
    // the code under test. The tint objects are left active.
    for (auto* pieces : {&tops, &middles, &bottoms}) {
      for (auto& p : *pieces) p->SetActive(false);
    }
  }
  // "top:mid:bottom" of the pieces shown, -1 for none.
  std::string Shown() const {
    // Returns the lowest active index, so a second piece left on at a higher index goes unnoticed.
    // Only -1 proves that the whole group is hidden.
    auto first = [](const std::vector<eng::ObjectRef>& v) {
      for (size_t i = 0; i < v.size(); ++i) {
        if (v[i]->ActiveSelf()) return static_cast<int>(i);
      }
      return -1;
    };
    return std::to_string(first(tops)) + ":" + std::to_string(first(middles)) + ":" + std::to_string(first(bottoms));
  }
};

TEST(PlayerOutfitOnly, TheFigureWearsTheStoredLookAndChangesOnUpdate) {
  PlayerWorld w(false);
  w.platform.Stores().Encrypted().SetInt("outfit", 17);
  eng::SceneObject* o = w.engine.CreateObject("progressFuzzlet");
  // The object stays inactive while its fields are filled, so the component starts with its pieces
  // and the stored look already in place.
  o->SetActive(false);
  auto* figure = o->AddComponent<fk::PlayerOutfitOnly>();
  Figure f;
  f.Make(w.engine, o);
  figure->hatObject = f.tops;
  figure->mouthObject = f.middles;
  figure->accessoryObject = f.bottoms;
  figure->coloredOutfits = f.tinted;
  o->SetActive(true);
  w.Run(1);
  // In the looks checked here the top piece sits at the look's number less one, 17 giving 16. The
  // middle and bottom indices follow no such offset.
  EXPECT_EQ(f.Shown(), "16:6:3");

  w.platform.Stores().Encrypted().SetInt("outfit", 14);
  w.platform.Stores().Encrypted().SetVector3("wizardHat", {0.2f, 0.4f, 0.6f});
  eng::LogCapture log;
  figure->UpdateOutfit();
  // Look 14 shows no middle piece, so the -1 proves that piece 6 of the former look was switched
  // off as well.
  EXPECT_EQ(f.Shown(), "13:-1:2");
  // The stored vector's x, y and z become red, green and blue, with alpha set to 1.
  EXPECT_EQ(f.tinted[5]->GetColor(), eng::Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Fuzzlet Name :progressFuzzlet"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Wizard hat color: "));
}

// Wires a complete outfit screen but leaves it switched off. A test first writes its preferences
// through Prefs, then calls Open, and from there drives the screen by Press or by calling the
// touch handlers on cf directly.
struct OutfitScreen {
  PlayerWorld w{false};
  eng::SceneObject* object = nullptr;
  CustomizeFuzzlet* cf = nullptr;
  RecordingBox* box = nullptr;
  Figure preview;
  eng::SceneObject* lockIcon = nullptr;

  OutfitScreen() {
    eng::RegisterComponent<RecordingBox>();
    eng::RegisterComponent<fk::ProgressMenu>();
    box = w.engine.CreateObject("messageBox")->AddComponent<RecordingBox>();
    eng::SceneObject* pm = w.engine.CreateObject("progressMenu");
    pm->SetActive(false);
    auto* progress = pm->AddComponent<fk::ProgressMenu>();
    // The menu script is disabled before its object becomes active, so the outfit screen gets a
    // valid menu to refer to without that menu running beside it.
    progress->SetEnabled(false);
    progress->controllers = w.controllers;
    pm->SetActive(true);

    object = w.engine.CreateObject("customizeFuzzlet");
    object->SetActive(false);
    cf = object->AddComponent<CustomizeFuzzlet>();
    auto child = [&](const std::string& name) { return w.engine.CreateObject(name, object); };
    auto label = [&](const std::string& name) { return child(name)->AddComponent<eng::HudLabel>(); };
    cf->progressMenuScript = progress;
    cf->generalMessage = eng::Ref<fk::MessageBox>(box->Id());
    cf->outfitNameText = label("name");
    cf->colorText = label("colorRow");
    cf->selectOutfitText = label("selectRow");
    // The rows are, from 0 to 3, browsing, colour, select and return to the progress menu; the
    // tests count their down presses on this order.
    for (int i = 0; i < 4; ++i) {
      cf->customizationObjects.push_back(child("row" + std::to_string(i)));
      cf->customizationHighlights.push_back(child("rowHighlight" + std::to_string(i)));
    }
    cf->playerGroup = child("playerGroup");
    preview.Make(w.engine, cf->playerGroup.Get());
    cf->topMounts = preview.tops;
    cf->midMounts = preview.middles;
    cf->bottomMounts = preview.bottoms;
    // The order of the tint renderers matters to the tests: index 3 is read as the cowboy hat in
    // the colour editor test.
    cf->baseballCap = preview.tinted[0];
    cf->hairBow = preview.tinted[1];
    cf->punkHair = preview.tinted[2];
    cf->cowboyHat = preview.tinted[3];
    cf->tennisHeadband = preview.tinted[4];
    cf->wizardHat = preview.tinted[5];
    cf->customizeChoicesTextGroup = child("choices");
    cf->customizeColorGroup = child("colorEditor");
    // The editor has five stops, from 0 to 4: red, green, blue, accept and cancel. Accept is thus
    // three presses down from red and cancel four.
    for (int i = 0; i < 5; ++i) cf->colorSelectHighlights.push_back(child("colorHighlight" + std::to_string(i)));
    cf->redColorValueText = label("red");
    cf->greenColorValueText = label("green");
    cf->blueColorValueText = label("blue");
    cf->myAudio = object->AddComponent<eng::AudioSource>();
    cf->selectionChange = PlayerWorld::Clip("change", 0.2);
    cf->selectionMade = PlayerWorld::Clip("made", 0.2);
    cf->customizeLeftButton = child("leftArrow");
    cf->customizeRightButton = child("rightArrow");
    lockIcon = child("lockIcon");
    cf->lockedButtonAnim = lockIcon->AddComponent<eng::HudScaleTween>();
  }
  eng::PreferencesStore& Prefs() { return w.platform.Stores().Encrypted(); }
  // Activates the screen and runs a frame, so preferences that should shape the opening state must
  // be written before this call.
  void Open() {
    object->SetActive(true);
    w.Run(1);
  }
  void Press(KeyCode k) {
    w.Press(k);
    w.Run(1);
  }
  // Joins the three channel labels as red, green, blue. The labels show one decimal, so small
  // float errors do not appear in this text.
  std::string Values() const {
    return cf->redColorValueText->text + " " + cf->greenColorValueText->text + " " + cf->blueColorValueText->text;
  }
};

TEST(CustomizeFuzzlet, BrowsingShowsEachLookWithItsLockAndWraps) {
  OutfitScreen s;
  s.Prefs().SetInt("currentMission", 6);
  s.Open();
  EXPECT_EQ(s.cf->outfitNameText->text, "SELECTED: No Outfit");
  EXPECT_EQ(s.box->text, "This is your currently\n selected outfit.");
  EXPECT_FALSE(s.lockIcon->ActiveSelf());
  s.Press(KeyCode::LeftArrow);
  EXPECT_EQ(s.cf->outfitNameText->text, "Explorer");  // 0 wraps to 20
  EXPECT_EQ(s.preview.Shown(), "19:-1:5");
  EXPECT_FLOAT_EQ(s.cf->customizationObjects[0]->GetTransform().LocalScale().x, 208);
  // Two presses are needed from look 20: the first wraps forward to 0, the second reaches look 1.
  s.Press(KeyCode::RightArrow);
  s.Press(KeyCode::RightArrow);
  EXPECT_EQ(s.cf->outfitNameText->text, "Baseball Cap");
  EXPECT_EQ(s.box->text, "Use 'Select This Outfit'\nto choose this outfit.");
  // Five steps from look 1 lead to look 6, the first one still locked at mission 6.
  for (int i = 0; i < 5; ++i) s.Press(KeyCode::RightArrow);
  EXPECT_EQ(s.cf->selectedOutfit, 6);
  EXPECT_EQ(s.box->text, "Complete side mission 6\nto unlock this outfit.");
  EXPECT_TRUE(s.lockIcon->ActiveSelf());
  EXPECT_FLOAT_EQ(s.cf->selectOutfitText->GetAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(s.cf->colorText->GetAlpha(), 0.25f);
  s.Press(KeyCode::DownArrow);  // the colour row
  EXPECT_EQ(s.box->text, "The color of this outfit\ncannot be modified");
  s.Press(KeyCode::DownArrow);
  EXPECT_EQ(s.box->text, "Complete side mission 6\nto unlock this outfit.");
  s.Press(KeyCode::Space);  // select a locked look: refused
  EXPECT_EQ(s.Prefs().GetInt("outfit", 0), 0);
  s.Press(KeyCode::DownArrow);
  EXPECT_EQ(s.box->text, "Return to the\nprogress menu.");
  s.Press(KeyCode::DownArrow);
  EXPECT_EQ(s.cf->customizationSelection, 0);  // 3 wraps to 0
}

TEST(CustomizeFuzzlet, SelectWearsAnUnlockedLookAndTheWornOneOnlyLogs) {
  OutfitScreen s;
  // Mission 21 is the lowest at which all looks up to 20 are free.
  s.Prefs().SetInt("currentMission", 21);
  s.Open();
  s.Press(KeyCode::RightArrow);
  s.Press(KeyCode::RightArrow);  // Hair Bow
  s.Press(KeyCode::DownArrow);
  s.Press(KeyCode::DownArrow);  // select this outfit
  s.Press(KeyCode::Space);
  EXPECT_EQ(s.Prefs().GetInt("outfit", 0), 2);
  EXPECT_EQ(s.cf->outfitNameText->text, "SELECTED: Hair Bow");
  EXPECT_EQ(s.cf->myAudio->clip.Name(), "made");

  s.cf->myAudio->Stop();
  // Emptying the clip makes the last check meaningful: had the repeated selection played a sound,
  // a clip would be set again.
  s.cf->myAudio->clip = {};
  eng::LogCapture log;
  s.Press(KeyCode::Space);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Already selected this outfit!"));
  EXPECT_FALSE(s.cf->myAudio->clip.IsSet());  // no sound
}

TEST(CustomizeFuzzlet, TheGamepadColourEditorStepsTogglesAndStoresOnAccept) {
  OutfitScreen s;
  s.Prefs().SetInt("currentMission", 1);  // Cowboy is locked, but its colour may still be edited
  s.Open();
  // Eleven steps from look 0 reach look 11, which is locked at mission 1. The gamepad path opens
  // the editor all the same, while the touch button refuses a locked look.
  for (int i = 0; i < 11; ++i) s.Press(KeyCode::RightArrow);
  s.Press(KeyCode::DownArrow);
  EXPECT_EQ(s.box->text, "CUSTOMIZE COLOR\nSelect this to change the\ncolor of this outfit.");
  eng::LogCapture log;
  s.Press(KeyCode::Space);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Fire up color selection option"));
  EXPECT_TRUE(s.cf->Editing());
  EXPECT_EQ(s.Values(), "0.7 0.5 0.0");  // the default colour
  s.Press(KeyCode::RightArrow);           // red up
  s.Press(KeyCode::DownArrow);
  // Green starts at 0.5 and moves by 0.1, so five presses reach 0 and the last two test the lower
  // bound.
  for (int i = 0; i < 7; ++i) s.Press(KeyCode::LeftArrow);  // green down, never below 0
  s.Press(KeyCode::DownArrow);
  s.Press(KeyCode::Space);  // blue 0 toggles to 1
  EXPECT_EQ(s.Values(), "0.8 0.0 1.0");
  // Red is taken from the current colour because 0.7 plus 0.1 in float need not equal the literal
  // 0.8. Green and blue sit exactly on 0 and 1 and can be compared as they are.
  EXPECT_EQ(s.preview.tinted[3]->GetColor(), eng::Color(s.cf->currentOutfitColor.x, 0, 1, 1));
  s.Press(KeyCode::DownArrow);  // accept
  s.Press(KeyCode::Space);
  EXPECT_FALSE(s.cf->Editing());
  const eng::Vector3 stored = s.Prefs().GetVector3("cowboyHat", {});
  EXPECT_NEAR(stored.x, 0.8f, 1e-5f);
  EXPECT_EQ(stored.z, 1);
  // Accepting a colour stores it under the look's own key and leaves the worn look alone, so a
  // locked look can be coloured without being worn.
  EXPECT_EQ(s.Prefs().GetInt("outfit", 0), 0);  // still not worn

  // Cancel drops the edit and shows the stored colour again.
  s.Press(KeyCode::Space);
  s.Press(KeyCode::RightArrow);
  for (int i = 0; i < 4; ++i) s.Press(KeyCode::DownArrow);  // cancel
  s.Press(KeyCode::Space);
  // The reopened edit had raised red from 0.8 to 0.9. Both the store and the current colour must
  // read 0.8 again, or the cancel kept part of the edit.
  EXPECT_NEAR(s.Prefs().GetVector3("cowboyHat", {}).x, 0.8f, 1e-5f);
  EXPECT_NEAR(s.cf->currentOutfitColor.x, 0.8f, 1e-5f);
}

TEST(CustomizeFuzzlet, ChannelToggleAndTouchSteps) {
  struct Case {
    float in, out;
  };
  // Exact 0 and 1 swap, while other values go to the nearest whole number with halves going to the
  // even one: 0.5 gives 0 and 1.5 gives 2.
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{0.3f, 0}, Case{0.5f, 0}, Case{0.7f, 1}, Case{1.5f, 2}}) {
    EXPECT_EQ(CustomizeFuzzlet::ToggleChannel(c.in), c.out) << c.in;
  }

  OutfitScreen s;
  s.Prefs().SetInt("currentMission", 21);
  s.Prefs().SetVector3("baseballCap", {0.1f, 0.1f, 0.1f});
  s.Open();
  s.cf->ButtonRightPressed();  // Baseball Cap
  s.cf->ButtonCustomizeColorPressed();
  EXPECT_TRUE(s.cf->Editing());
  EXPECT_FALSE(s.cf->customizeLeftButton->ActiveSelf());
  s.cf->RedColorLower();
  s.cf->GreenColorLower();
  s.cf->BlueColorLower();
  // One touch step down from 0.1 takes green to 0, while red and blue stay at 0.1.
  EXPECT_EQ(s.Values(), "0.1 0.0 0.1");
  s.cf->RedColorHigher();
  EXPECT_EQ(s.Values(), "0.2 0.0 0.1");
  // Steps in float keep a channel in 0 to 1: up three and down four, up eleven.
  for (int i = 0; i < 3; ++i) s.cf->GreenColorHigher();
  for (int i = 0; i < 4; ++i) s.cf->GreenColorLower();
  for (int i = 0; i < 11; ++i) s.cf->BlueColorHigher();
  EXPECT_EQ(s.Values(), "0.2 0.0 1.0");
  // The labels would round away a tiny overshoot, so the raw channels are compared with the
  // bounds.
  EXPECT_GE(s.cf->currentOutfitColor.y, 0.0f);
  EXPECT_LE(s.cf->currentOutfitColor.z, 1.0f);
  // Left by gamepad accept, the touch arrows stay hidden; a touch accept brings them back.
  for (int i = 0; i < 3; ++i) s.Press(KeyCode::DownArrow);
  s.Press(KeyCode::Space);
  EXPECT_FALSE(s.cf->Editing());
  EXPECT_FALSE(s.cf->customizeLeftButton->ActiveSelf());
  // The editor is reopened by touch because the gamepad accept left the arrows hidden;
  // AcceptColorChanges, the touch accept, must restore both.
  s.cf->ButtonCustomizeColorPressed();
  s.cf->AcceptColorChanges();
  EXPECT_TRUE(s.cf->customizeLeftButton->ActiveSelf());
  EXPECT_TRUE(s.cf->customizeRightButton->ActiveSelf());
}

TEST(CustomizeFuzzlet, TheTouchButtonsRefuseALockedLookWithAFlash) {
  OutfitScreen s;
  s.Prefs().SetInt("currentMission", 9);
  s.Open();
  for (int i = 0; i < 9; ++i) s.cf->ButtonRightPressed();  // Punk, colourable but locked
  // Browsing onto a locked look already shows the icon. It is hidden by hand so that the check
  // below proves the refused press brings it back.
  s.lockIcon->SetActive(false);
  s.cf->ButtonCustomizeColorPressed();
  EXPECT_FALSE(s.cf->Editing());
  EXPECT_EQ(s.box->text, "Complete side mission 9\nto unlock this outfit.");
  EXPECT_TRUE(s.lockIcon->ActiveSelf());
  EXPECT_TRUE(s.cf->lockedButtonAnim->Enabled());
  s.cf->SelectOutfit();
  EXPECT_EQ(s.Prefs().GetInt("outfit", 0), 0);
  // One step back is look 8, free at mission 9, which shows that the refusals above left browsing
  // and selecting usable.
  s.cf->ButtonLeftPressed();  // Pig is free
  s.cf->SelectOutfit();
  EXPECT_EQ(s.Prefs().GetInt("outfit", 0), 8);
}

}  // namespace
