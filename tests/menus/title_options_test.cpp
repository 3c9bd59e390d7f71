// The title menu's options page, its audio and credits pages, the way into the controls screen,
// and the sound and music switches of the scene.

#include <gtest/gtest.h>

#include <memory>

#include "menu_world.h"
#include "menus/customize_controls.h"
#include "menus/main_menu.h"
#include "menus/music_on_off.h"
#include "menus/sound_on_off.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace {

using fktest::At;
using fktest::MenuWorld;
using Mode = fk::MainMenu::MenuModes;

// Stands in for the controls screen: counts the calls the title menu passes on by name.
class ControlsProbe : public eng::Component {
  FK_COMPONENT(ControlsProbe)
 public:
  // One letter per call in order of arrival, so a single string comparison checks both which calls
  // came and in what order.
  std::string calls;
  void Up() { calls += "U"; }
  void Down() { calls += "D"; }
  void Left() { calls += "L"; }
  void Right() { calls += "R"; }
  void Select() { calls += "S"; }
};
// The menu reaches these methods by the quoted names, so those strings must match what it sends;
// the C++ names are free to differ.
void ControlsProbe::Describe(eng::ClassBuilder<ControlsProbe>& c) {
  c.Method("MoveSelectionUp", &ControlsProbe::Up)
      .Method("MoveSelectionDown", &ControlsProbe::Down)
      .Method("MoveSelectionLeft", &ControlsProbe::Left)
      .Method("MoveSelectionRight", &ControlsProbe::Right)
      .Method("SelectUpdateControl", &ControlsProbe::Select);
}

// Each test calls Open first, because menu and info are null until then. A failed ASSERT inside a
// helper returns from that helper, not from the test.
class TitleOptions : public ::testing::Test {
 protected:
  void Open() {
    ASSERT_EQ(world.Load("01 mainMenu"), "");
    world.engine.RunFrame();
    menu = world.Get<fk::MainMenu>("mainMenu");
    ASSERT_NE(menu, nullptr);
    // The clips are built in memory, long enough that a sound started early in a test still counts
    // when Sounds is read again later.
    auto clip = [](const char* name) {
      return eng::AudioClip(std::make_shared<eng::AudioClipData>(eng::AudioClipData{name, "", 60}));
    };
    menu->selectionChange = clip("change");
    menu->selectionMade = clip("made");
    world.RunSeconds(1.4);
    info = world.Get<eng::HudLabel>("generalMessage_text");  // found once the box shows
    ASSERT_NE(info, nullptr);
  }
  // One press of a stick direction ("Axis02 1" is down) or of a key.
  void Stick(const char* axis, int value) {
    // Press and release go into one script, and the frames below run past both. The axis is back
    // at 0 when the helper returns, so calling Down twice counts as two presses rather than one
    // held stick.
    ASSERT_EQ(world.Script(At(world, 0, std::string("axis ") + axis + " " + std::to_string(value)) +
                           At(world, 2, std::string("axis ") + axis + " 0")),
              "");
    world.engine.RunFrames(4);
  }
  void Down() { Stick("Axis02", 1); }
  void Up() { Stick("Axis02", -1); }
  void Right() { Stick("Axis01", 1); }
  void Left() { Stick("Axis01", -1); }
  void Jump() {
    ASSERT_EQ(world.Script(At(world, 0, "tap Space")), "");
    world.engine.RunFrames(2);
  }
  // A running total, so tests note it before an action and compare afterwards: unchanged means
  // silent, one more means one sound.
  size_t Sounds() { return menu->myAudio->OneShotCount(); }  // the clips outlast a test
  std::string Label(const char* name) { return world.Get<eng::HudLabel>(name)->text; }
  // A missing object and a hidden one both give false. Parents count too: an item that is switched
  // on inside a hidden group is not active here.
  bool Active(const char* name) {
    eng::SceneObject* o = world.engine.Find(name);
    return o != nullptr && o->ActiveInHierarchy();
  }
  void OpenOptions() {
    // Calls the button's handler directly, so the way into the page doesn't depend on what the
    // main menu has selected. The wait outlasts the pop-in, which is still running after 0.5
    // seconds.
    menu->Pressed_MM_Button("optionsText");
    world.RunSeconds(0.7);
  }
  void OpenAudio() {
    OpenOptions();
    // The options page opens on item 1, so one press down lands on item 2.
    Down();  // Audio and text
    Jump();
    ASSERT_EQ(menu->menuMode, Mode::Audio);
  }

  MenuWorld world;
  // Both pointers are filled by Open and refer to components living in the world above.
  fk::MainMenu* menu = nullptr;
  eng::HudLabel* info = nullptr;
};

TEST_F(TitleOptions, OptionsPopInThenShowTheControlsTextAndTheGamepadCyclesItemsOneToFour) {
  Open();
  menu->Pressed_MM_Button("optionsText");
  EXPECT_EQ(menu->menuMode, Mode::Options);
  EXPECT_EQ(menu->optionsSelection, 1);
  EXPECT_FALSE(Active("mainMenuGroup"));
  world.RunSeconds(0.5);
  EXPECT_NE(info->text, "CONTROLS\nCustomize the input controls.") << "still popping in";
  world.RunSeconds(0.2);
  EXPECT_EQ(info->text, "CONTROLS\nCustomize the input controls.");
  EXPECT_TRUE(Active("optionsHighlight1"));
  struct Step {
    bool down;
    int to;
    const char* text;
  };
  // Starting on item 1, Up wraps to 4 and Down wraps back to 1, then two more presses reach 2 and
  // 3. Each step depends on where the one before it ended.
  const Step steps[] = {{false, 4, "Go back to the Main Menu"}, {true, 1, "CONTROLS\nCustomize the input controls."},
                        {true, 2, "AUDIO AND TEXT\nCustomize the sound\nand music. Also set up\nlocalized subtitles"},
                        {true, 3, "CREDITS\nCheck out the names\nof the people who\nmade this game possible ? "}};
  for (const Step& s : steps) {
    s.down ? Down() : Up();
    EXPECT_EQ(menu->optionsSelection, s.to);
    EXPECT_EQ(info->text, s.text);
  }
  // The loop ended on item 3, so this press reaches 4, the Back item.
  Down();
  Jump();  // Back
  EXPECT_EQ(menu->menuMode, Mode::MainMenu);
  EXPECT_TRUE(Active("mainMenuGroup"));
  EXPECT_FALSE(Active("optionsMenuGroup"));
}

TEST_F(TitleOptions, SelectOnTheAudioRowsSwitchesAndStoresEachSetting) {
  Open();
  OpenAudio();
  EXPECT_EQ(menu->audioSelection, 0);
  world.engine.RunFrame();
  EXPECT_EQ(info->text, "AUDIO\nControl the global audio setting.");
  EXPECT_TRUE(Active("audioHighlight"));
  EXPECT_EQ(Label("audioSelectText"), "On");
  EXPECT_EQ(Label("subtitlesSelectText"), "Off");
  struct Case {
    int row;
    const char* key;
    const char* label;
    const char* shown;
  };
  // Each Select flips the row; the second of a pair flips it back.
  const Case cases[] = {{2, "subtitles", "subtitlesSelectText", "On"}, {2, "subtitles", "subtitlesSelectText", "Off"},
                        {1, "music", "musicSelectText", "Off"}, {0, "audio", "audioSelectText", "Off"},
                        {0, "audio", "audioSelectText", "On"}};
  for (const Case& c : cases) {
    while (menu->audioSelection != c.row) Down();
    const size_t before = Sounds();
    Jump();
    EXPECT_EQ(Label(c.label), c.shown) << c.key;
    EXPECT_EQ(Sounds(), before) << "Select on a switch row plays no sound";
    // Subtitles are stored as a boolean, while audio and music are stored as the words "on" and
    // "off", so the two kinds are read back differently.
    if (std::string(c.key) == "subtitles") {
      EXPECT_EQ(world.Prefs().GetBool("subtitles", false), std::string(c.shown) == "On");
    } else {
      EXPECT_EQ(world.Prefs().GetString(c.key), std::string(c.shown) == "On" ? "on" : "off");
    }
  }
  EXPECT_FALSE(world.Get<fk::MusicOnOff>("soundSettings")->myAudio->IsActiveAndEnabled()) << "music is off";
}

TEST_F(TitleOptions, RightAndLeftSwitchTheSoundAndTheBackRowTakesOnlyLeftsSound) {
  Open();
  eng::AudioListener* listener = world.Get<eng::AudioListener>("Main Camera");
  ASSERT_NE(listener, nullptr);
  OpenAudio();
  eng::LogCapture log;
  // The page opens on row 0, the audio row. The stored word, the label, the camera's listener and
  // the log line must all change together, so each is checked after the switch.
  Right();
  EXPECT_EQ(world.Prefs().GetString("audio"), "off");
  EXPECT_EQ(Label("audioSelectText"), "Off");
  EXPECT_FALSE(listener->IsActiveAndEnabled());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "audio? off"));
  Left();
  EXPECT_EQ(world.Prefs().GetString("audio"), "on");
  EXPECT_TRUE(listener->IsActiveAndEnabled());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "audio? on"));

  while (menu->audioSelection != 3) Down();
  // The subtitles value is noted here so that the presses on Back can be shown to leave it alone.
  const bool subtitles = world.Prefs().GetBool("subtitles", false);
  size_t before = Sounds();
  Right();
  EXPECT_EQ(Sounds(), before) << "right on Back does nothing";
  Left();
  EXPECT_EQ(Sounds(), before + 1) << "left on Back plays the change sound";
  EXPECT_EQ(world.Prefs().GetBool("subtitles", false), subtitles);
  EXPECT_EQ(world.Prefs().GetString("music"), "");
  EXPECT_EQ(menu->menuMode, Mode::Audio);
}

TEST_F(TitleOptions, LeavingTheAudioPageKeepsTheOptionsHighlightAndTheLastInfoText) {
  Open();
  OpenAudio();
  // Three presses take the selection from row 0 to row 3.
  Down();
  Down();
  Down();  // Back
  world.engine.RunFrame();
  EXPECT_EQ(info->text, "BACK\nReturn to the OPTIONS menu.");
  Jump();
  EXPECT_EQ(menu->menuMode, Mode::Options);
  EXPECT_TRUE(Active("optionsMenuGroup"));
  EXPECT_FALSE(Active("audioMenuGroup"));
  // Item 2 is the one that opened the audio page, so the selection comes back to where the player
  // left it.
  EXPECT_EQ(menu->optionsSelection, 2);
  EXPECT_TRUE(Active("optionsHighlight2"));
  // Waits as if for a pop-in, then finds the audio page's text still there: this way back doesn't
  // rewrite the info text. The return from the credits does.
  world.RunSeconds(0.5);
  EXPECT_EQ(info->text, "BACK\nReturn to the OPTIONS menu.");
}

TEST_F(TitleOptions, CreditsReturnToTheOptionsPageOnItsFirstItem) {
  Open();
  OpenOptions();
  Down();
  Down();
  Jump();  // Credits
  EXPECT_EQ(menu->menuMode, Mode::Credits);
  EXPECT_TRUE(Active("creditsMenuGroup"));
  // A press that did act here would change the mode or the selection before Jump is tried.
  Down();
  EXPECT_EQ(menu->menuMode, Mode::Credits) << "no direction acts on the credits";
  const size_t before = Sounds();
  Jump();
  EXPECT_EQ(menu->menuMode, Mode::Options);
  EXPECT_EQ(menu->optionsSelection, 1);
  EXPECT_FALSE(Active("creditsMenuGroup"));
  EXPECT_EQ(Sounds(), before + 1);
  // The return replays the opening of the options page, so the text of item 1 appears after the
  // same wait as on a first visit.
  world.RunSeconds(0.7);
  EXPECT_EQ(info->text, "CONTROLS\nCustomize the input controls.");
}

TEST_F(TitleOptions, TheControlsScreenGetsTheGamepadAndReturnsToTheOptions) {
  // The type has to be registered before it can be added to an object below.
  eng::RegisterComponent<ControlsProbe>();
  Open();
  eng::SceneObject* screen = menu->controlsScript.Get();
  ASSERT_NE(screen, nullptr);
  // The probe sits on the very object that the menu's reference names, so messages sent to that
  // screen reach it.
  auto* controls = screen->AddComponent<ControlsProbe>();
  OpenOptions();
  // The options page opens on item 1, so no move is needed before the select.
  Jump();  // Controls
  EXPECT_EQ(menu->menuMode, Mode::Controls);
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_FALSE(Active("optionsMenuGroup"));
  Down();
  Up();
  Left();
  Right();
  Jump();
  EXPECT_EQ(controls->calls, "DULRS");
  // The probe has no way back of its own, so the test makes the call that ends the screen's turn.
  menu->ReturnFromCustomizeControls();
  EXPECT_EQ(menu->menuMode, Mode::Options);
  EXPECT_TRUE(Active("optionsMenuGroup"));
}

TEST_F(TitleOptions, TheScenesControlsScreenTakesTheCursorAndReturnsToTheOptions) {
  Open();
  OpenOptions();
  Jump();  // Controls
  auto* controls = world.Get<fk::CustomizeControls>("controlsScreen");
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(menu->menuMode, Mode::Controls);
  // The starting row is read rather than assumed; y grows downwards, so one press down adds 1.
  const int row = controls->currentPosition.y;
  Down();
  EXPECT_EQ(controls->currentPosition.y, row + 1);
  controls->ReturnToMainMenu();
  // The screen asks for the return, and the result is looked at after one more frame.
  world.engine.RunFrame();
  EXPECT_EQ(menu->menuMode, Mode::Options);
  EXPECT_TRUE(Active("optionsMenuGroup"));
  EXPECT_FALSE(Active("controlsScreen"));
}

TEST(SoundSwitches, ScenesStartSilentWhenTheStoreSaysOff) {
  struct Case {
    const char* audio;
    const char* music;
  };
  // Each pass builds its own world, so no stored value carries over. The two mixed cases show that
  // one switch leaves the other's component running, and the last shows both on.
  for (const Case c : {Case{"off", "on"}, Case{"on", "off"}, Case{"on", "on"}}) {
    MenuWorld world;
    // The store is filled before the scene loads, because the switches take their starting state
    // from it.
    world.Prefs().SetString("audio", c.audio);
    world.Prefs().SetString("music", c.music);
    ASSERT_EQ(world.Load("01 mainMenu"), "");
    world.engine.RunFrame();
    EXPECT_EQ(world.Get<eng::AudioListener>("Main Camera")->IsActiveAndEnabled(), std::string(c.audio) == "on");
    EXPECT_EQ(world.Get<eng::AudioSource>("music")->IsActiveAndEnabled(), std::string(c.music) == "on");
  }
}

}  // namespace
