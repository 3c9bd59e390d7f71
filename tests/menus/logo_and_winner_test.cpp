// The company-logo scene, the intro and the winner screen, loaded from the game's scene data.

#include <gtest/gtest.h>

#include <cmath>

#include "menu_world.h"
#include "menus/fuzzlet_in_space.h"
#include "menus/winning_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/sprite_renderer.h"
#include "platform/system/headless_system.h"

namespace {

using fktest::At;
using fktest::MenuWorld;

// Loads the logo, intro and winner scenes into a MenuWorld, runs them to chosen moments of game
// time and reads named objects, stored preferences and the active scene. Preferences, a substitute
// screen and scripted random values are put in place before the code that reads them starts. Key
// presses are scripted with At, which counts frames from the next one, so a script is loaded at
// the moment its offsets refer to. The drifting fuzzlet is built by hand instead of coming from a
// scene.
struct ResolutionCase {
  const char* what;
  // A stored width of 0 stands for a first start: the loop then writes neither key.
  int storedWidth, storedHeight;
  std::vector<eng::Resolution> supported;
  eng::Resolution applied;
};

TEST(CompanyLogo, ChoosesTheResolutionOnTheFirstStartAndAppliesTheStoredOneAfter) {
  const ResolutionCase cases[] = {
      {"first start on a 1920 x 1080 screen", 0, 0, {{1280, 720}, {1920, 1080}}, {1920, 1080}},
      {"first start without 1920 x 1080 keeps the current size", 0, 0, {{1024, 768}, {1280, 720}}, {1280, 720}},
      {"a later start applies the stored size", 1600, 900, {{1600, 900}, {1920, 1080}}, {1600, 900}},
      // A stored size the screen does not offer is chosen afresh, as on a first start.
      {"a damaged stored size", 1280, 0, {{1280, 720}, {1920, 1080}}, {1920, 1080}},
      {"a size another screen had", 3840, 2160, {{1024, 768}, {1280, 720}}, {1280, 720}},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.what);
    MenuWorld world;
    // This screen takes the place of the world's own and must be current before the scene loads.
    // It starts at 1280 x 720, the size expected wherever 1920 x 1080 is not offered.
    eng::HeadlessSystem screen(eng::Settings(), world.folder.Path(), {1280, 720}, c.supported);
    screen.MakeCurrent();
    // Only the width is tested, so the damaged case still writes its height of 0 and the scene has
    // to cope with it.
    if (c.storedWidth != 0) {
      world.Prefs().SetInt("screenWidth", c.storedWidth);
      world.Prefs().SetInt("screenHeight", c.storedHeight);
    }
    ASSERT_EQ(world.Load("companyLogo"), "");
    world.engine.RunFrame();
    EXPECT_EQ(screen.ScreenSize(), c.applied);
    EXPECT_TRUE(screen.IsFullScreen());
    // The size is written back as well, so a rejected stored value is replaced and does not return
    // on the next start.
    EXPECT_EQ(world.Prefs().GetInt("screenWidth"), c.applied.width);
    EXPECT_EQ(world.Prefs().GetInt("screenHeight"), c.applied.height);
  }
}

TEST(CompanyLogo, MovesTheLogosAndLoadsTheIntroAtFourAndAHalfSeconds) {
  MenuWorld world;
  eng::LogCapture log;
  ASSERT_EQ(world.Load("companyLogo"), "");
  eng::SceneObject* logo = world.engine.Find("logo");
  ASSERT_NE(logo, nullptr);
  world.RunSeconds(1.0);
  auto* cover = world.Get<eng::SpriteRenderer>("black");
  ASSERT_NE(cover, nullptr);
  EXPECT_FLOAT_EQ(cover->GetColor().a, 0) << "the cover fades out from 0.1 s to 0.6 s";
  world.RunSeconds(1.7);  // the logo motion runs from 1.5 s to 2.5 s
  EXPECT_NEAR(logo->GetTransform().LocalPosition().y, 0, 1e-4);
  EXPECT_NEAR(world.engine.Find("pwLogo")->GetTransform().LocalPosition().x, 0, 1e-4);
  EXPECT_NEAR(world.engine.Find("fkLogo")->GetTransform().LocalEulerAngles().x, 90, 1e-3);
  EXPECT_FLOAT_EQ(world.Get<eng::SpriteRenderer>("fkLogo")->GetColor().a, 0.25f);
  // 1.0 + 1.7 + 1.6 = 4.3 s, just before the change. The next call allows 0.5 s more, which
  // brackets the 4.5 s mark from both sides.
  world.RunSeconds(1.6);  // 4.3 s
  EXPECT_EQ(world.engine.ActiveSceneName(), "companyLogo");
  EXPECT_EQ(world.RunUntilSceneChanges(0.5), "00_CutScene_00");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, ""));
}

TEST(Intro, LeadsToTheTitleMenuAtItsEndOrOnASkipInput) {
  {
    MenuWorld world;
    ASSERT_EQ(world.Load("00_CutScene_00"), "");
    // Just past the end of the fly-off, so the ship's scale and depth have reached their final
    // values.
    world.RunSeconds(5.1);
    eng::SceneObject* ship = world.engine.Find("spaceshipPart1b");
    ASSERT_NE(ship, nullptr);
    EXPECT_NEAR(ship->GetTransform().LocalScale().x, 0.02f, 1e-4) << "the ship flies off from 4 s to 5 s";
    EXPECT_NEAR(ship->GetTransform().LocalPosition().z, 300, 1e-3);
    EXPECT_EQ(world.RunUntilSceneChanges(10), "01 mainMenu");
  }
  {
    MenuWorld world;
    ASSERT_EQ(world.Load("00_CutScene_00"), "");
    world.RunSeconds(0.5);
    ASSERT_EQ(world.Script(At(world, 0, "down Return")), "");
    // Half a second in, the scene is far from its own end, so a change within two frames can come
    // only from the key.
    world.engine.RunFrames(2);
    EXPECT_EQ(world.engine.ActiveSceneName(), "01 mainMenu");
  }
}

class WinnerScreen : public ::testing::Test {
 protected:
  // Called by the tests and not from SetUp, so that each can store its preferences before the
  // scene reads them.
  void Start() {
    ASSERT_EQ(world.Load("15_WinnerScreen"), "");
    world.engine.RunFrame();
  }
  MenuWorld world;
};

TEST_F(WinnerScreen, ResetsTheLevelCodeAndShowsTheStoredScore) {
  // Any value other than 11 would do here; it makes the reset visible.
  world.Prefs().SetInt("activeWorld", 44);
  world.Prefs().SetInt("score", 123456);
  Start();
  EXPECT_EQ(world.Prefs().GetInt("activeWorld"), 11);
  world.RunSeconds(3.0);
  auto* value = world.Get<eng::HudLabel>("scoreValuetext");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text, "123456");
  EXPECT_TRUE(world.engine.Find("continueButton") != nullptr);
  EXPECT_TRUE(world.Get<fk::WinningScene>("winningScene")->canContinue);
  EXPECT_NEAR(world.engine.Find("greatJobText")->GetTransform().LocalPosition().x, 0, 1e-3);
  // Both lines stand clear of each other, and the music shown after the black fade plays.
  const eng::ScreenRect escaped = world.Get<eng::HudLabel>("youEscapedText")->GetScreenRect();
  const eng::ScreenRect greatJob = world.Get<eng::HudLabel>("greatJobText")->GetScreenRect();
  // Either order passes; the two labels just must not share any height on the screen.
  EXPECT_TRUE(escaped.min.y > greatJob.max.y || greatJob.min.y > escaped.max.y);
  auto* music = world.engine.Find("winningScene")->GetComponent<fk::WinningScene>()->music.Get();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->GetComponent<eng::AudioSource>(), nullptr);
  EXPECT_TRUE(music->GetComponent<eng::AudioSource>()->IsPlaying());
}

TEST_F(WinnerScreen, ShowsZeroWhenNoScoreIsStored) {
  Start();
  world.RunSeconds(3.0);
  EXPECT_EQ(world.Get<eng::HudLabel>("scoreValuetext")->text, "0");
}

TEST_F(WinnerScreen, IgnoresInputUntilItCanContinueAndAKeyHeldSinceBefore) {
  Start();
  // Space held from 0.5 s and never released; Return tapped at 2.0 s.
  ASSERT_EQ(world.Script(At(world, 25, "down Space") + At(world, 100, "tap Return")), "");
  // At 0.02 s a frame, frame 25 is 0.5 s and frame 100 is 2.0 s, so both presses begin before
  // canContinue is set.
  world.RunSeconds(2.95);
  EXPECT_TRUE(world.Get<fk::WinningScene>("winningScene")->canContinue);
  // Space is still down during this half second. The scene must stay, because continuing takes a
  // new press.
  world.RunSeconds(0.5);
  EXPECT_EQ(world.engine.ActiveSceneName(), "15_WinnerScreen");
  // A fresh tap after canContinue leaves within a single frame.
  ASSERT_EQ(world.Script(At(world, 0, "tap Return")), "");
  world.engine.RunFrame();
  EXPECT_EQ(world.engine.ActiveSceneName(), "01 mainMenu");
}

TEST(FuzzletInSpace, DriftsAcrossAndBackSpinningEachWay) {
  MenuWorld world;
  // Per pass: the purr delay, the start height, the end height.
  world.random->Floats({2.0f, 1.0f, -3.0f, 1.5f, 2.0f, 0.5f});
  eng::SceneObject* fuzzlet = world.engine.CreateObject("fuzzlet");
  eng::SceneObject* rotator = world.engine.CreateObject("rotator", fuzzlet);
  auto* drift = fuzzlet->AddComponent<fk::fuzzletInSpace>();
  drift->rotator = rotator;
  world.engine.RunFrame();  // starts the first pass; the tweens start with the next frame
  EXPECT_EQ(drift->direction, 1);
  // A quarter of the five-second pass: x is -13 + 6.5 = -6.5, and y has gone a quarter of the way
  // from 1 to -3, which is 0.
  world.RunSeconds(1.25);
  EXPECT_NEAR(fuzzlet->GetTransform().Position().x, -13 + 26 * 0.25f, 0.3);
  EXPECT_NEAR(fuzzlet->GetTransform().Position().y, 0.0f, 0.05);
  EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().z, 180, 8) << "a quarter of +720";
  // 3.75 s finish the first pass and 0.625 s are an eighth of the second: x is 13 - 3.25 = 9.75,
  // and the spin of -90 degrees reads as 270.
  world.RunSeconds(3.75 + 0.625);  // 0.625 s into the second pass
  EXPECT_EQ(drift->direction, -1);
  // The next pass starts a frame or two after the last one ends.
  EXPECT_NEAR(fuzzlet->GetTransform().Position().x, 13 - 26 * 0.125f, 0.3);
  EXPECT_NEAR(fuzzlet->GetTransform().Position().z, 80, 1e-4);
  EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().z, 270, 8) << "an eighth of -720";
}

}  // namespace
