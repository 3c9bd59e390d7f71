// The cut scenes: subtitles, skip input, the black overlay and the scenes' own flow.

#include <gtest/gtest.h>

#include "menu_world.h"
#include "menus/black_image_fade.h"
#include "menus/cut_scene_01_subtitles.h"
#include "menus/cut_scene_02_subtitles.h"
#include "menus/cut_scene_03_subtitles.h"
#include "menus/cut_scene_04_subtitles.h"
#include "menus/monitor_input.h"
#include "menus/temp_cut_scene_controller.h"
#include "platform/core/log.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/sprite_renderer.h"

namespace {

using fktest::At;
using fktest::MenuWorld;

// Borrowed pointers; the labels belong to the objects created in the world's engine.
struct Labels {
  eng::HudLabel *left, *right, *center;
};

// Works for any of the subtitle classes, as they share the three label fields. The labels begin
// with "old", so a test can tell a label that was cleared from one that was never touched.
template <class T>
T* MakeSubtitles(MenuWorld& world, Labels& out) {
  auto label = [&](const char* name) {
    auto* l = world.engine.CreateObject(name)->AddComponent<eng::HudLabel>();
    l->text = "old";
    return l;
  };
  out = {label("left"), label("right"), label("center")};
  auto* s = world.engine.CreateObject("subtitles")->AddComponent<T>();
  s->leftText = out.left;
  s->rightText = out.right;
  s->centerText = out.center;
  return s;
}

// A key is a letter for the label, L, R or C, and a line number counted from one: "R05" puts
// Lines()[4] on the right label and clears the other two. A key that names no label or no line
// clears all three.
TEST(Subtitles, ThePartsOfTheKeyPickTheLabelAndTheLine) {
  struct Case {
    const char* key;
    const char* left;
    const char* right;
    const char* center;
  };
  // Held in a string of its own because the table below keeps pointers into it.
  const std::string line5(fk::CutScene01Subtitles::Lines()[4]);
  const Case cases[] = {
      {"R05", "", line5.c_str(), ""},
      {"L05", line5.c_str(), "", ""},
      {"C05", "", "", line5.c_str()},
      {"X05", "", "", ""},  // no such label: all cleared
      {"L24", "", "", ""},  // no line 24 in cut scene 1
      {"L00", "", "", ""},
      {"L", "", "", ""},    // a key too short to name a line
      {"", "", "", ""},
      {"Lx5", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    MenuWorld world;
    // Without this preference ShowSubtitle would leave "old" in the labels and even the clearing
    // cases would fail.
    world.Prefs().SetBool("subtitles", true);
    Labels labels{};
    auto* subtitles = MakeSubtitles<fk::CutScene01Subtitles>(world, labels);
    subtitles->ShowSubtitle(c.key);
    EXPECT_EQ(labels.left->text, c.left);
    EXPECT_EQ(labels.right->text, c.right);
    EXPECT_EQ(labels.center->text, c.center);
  }
}

// withText counts the lines that have words. Where emptyLast is set one blank line follows, so cut
// scene 2 has 12 + 1 = 13 entries and key "C13" is a valid way to clear the screen.
TEST(Subtitles, EachSceneHasItsCountOfLinesAndItsEmptyLast) {
  struct Case {
    std::span<const char* const> lines;
    size_t withText;
    bool emptyLast;
  };
  const Case cases[] = {{fk::CutScene01Subtitles::Lines(), 23, false},
                        {fk::CutScene02Subtitles::Lines(), 12, true},
                        {fk::CutScene03Subtitles::Lines(), 15, true},
                        {fk::CutScene04Subtitles::Lines(), 8, true}};
  for (const Case& c : cases) {
    // ASSERT, because the loop below indexes up to withText and a shorter list would be read past
    // its end.
    ASSERT_EQ(c.lines.size(), c.withText + (c.emptyLast ? 1 : 0));
    for (size_t i = 0; i < c.withText; ++i) {
      const std::string line(c.lines[i]);
      EXPECT_FALSE(line.empty()) << "line " << i + 1;
      EXPECT_LE(line.size(), 100u) << line;
    }
    if (c.emptyLast) {
      EXPECT_STREQ(c.lines.back(), "");
    }
  }
  EXPECT_STREQ(fk::CutScene03Subtitles::Lines()[0], "Aaaaaaaah!");
}

TEST(Subtitles, OffLeavesEveryLabelAsItWasAndTheEmptyLineClears) {
  MenuWorld world;
  Labels labels{};
  auto* two = MakeSubtitles<fk::CutScene02Subtitles>(world, labels);
  // No preference is stored yet, which counts as off.
  two->ShowSubtitle("L01");
  EXPECT_EQ(labels.left->text, "old");
  EXPECT_EQ(labels.center->text, "old");
  world.Prefs().SetBool("subtitles", true);
  two->ShowSubtitle("C13");
  EXPECT_EQ(labels.left->text, "");
  EXPECT_EQ(labels.right->text, "");
  EXPECT_EQ(labels.center->text, "");
}

TEST(Subtitles, CutSceneThreeLogsTheKeyAndItsLetter) {
  MenuWorld world;
  world.Prefs().SetBool("subtitles", true);
  Labels labels{};
  auto* three = MakeSubtitles<fk::CutScene03Subtitles>(world, labels);
  // Set up after the labels and the component, so the captured text comes from the ShowSubtitle
  // call.
  eng::LogCapture log;
  three->ShowSubtitle("C01");
  EXPECT_TRUE(log.Contains("theCard: C01"));
  EXPECT_TRUE(log.Contains("theSubtitle.Substring(0, 1) C"));
  EXPECT_TRUE(log.Contains("here01"));
  EXPECT_EQ(labels.center->text, "Aaaaaaaah!");
}

// A frame is 0.02 s. The tap at frame 10 falls in the first second and is lost. The press at frame
// 40 is still held when that second ends, and holding is enough: the scene changes by frame 51, at
// 1.02 s.
TEST(MonitorInput, IgnoresTheFirstSecondThenLoadsTheProgressMenuOnce) {
  MenuWorld world;
  ASSERT_EQ(world.Load("11_CutScene_01"), "");
  ASSERT_EQ(world.Script(At(world, 10, "tap Space") + At(world, 40, "down Space")), "");
  world.engine.RunFrames(49);  // 0.98 s
  EXPECT_EQ(world.engine.ActiveSceneName(), "11_CutScene_01");
  EXPECT_FALSE(world.Get<fk::MonitorInput>("story")->skipPressed);
  world.engine.RunFrames(2);
  EXPECT_EQ(world.engine.ActiveSceneName(), "02 progressMenu");
}

// Space is held from the first frame. It has no effect at 1.9 s and takes effect within the next
// 0.2 s, so a key held since before counts here, unlike on the winner screen.
TEST(TempCutScene, IgnoresInputUntilItsTextHasFadedIn) {
  MenuWorld world;
  ASSERT_EQ(world.Load("14_CutScene_04"), "");
  ASSERT_EQ(world.Script(At(world, 0, "down Space")), "");
  world.RunSeconds(1.9);
  EXPECT_EQ(world.engine.ActiveSceneName(), "14_CutScene_04");
  auto* card = world.Get<fk::TempCutSceneController>("card");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->inputActive);
  EXPECT_EQ(world.RunUntilSceneChanges(0.2), "15_WinnerScreen");
}

class Overlay : public ::testing::Test {
 protected:
  // Returns the overlay inactive, because the alpha it has when it starts decides what it does: 1
  // clears it, 0 darkens it and then loads a scene, and a value between leaves it alone. The test
  // activates it.
  fk::BlackImageFade* Make(float alpha, bool winning) {
    eng::SceneObject* o = world.engine.CreateObject("overlay");
    o->SetActive(false);
    auto* r = o->AddComponent<eng::SpriteRenderer>();
    r->GetMaterial().SetColor({0, 0, 0, alpha});
    auto* fade = o->AddComponent<fk::BlackImageFade>();
    fade->myMaterial = r;
    fade->winningCutScene = winning;
    renderer = r;
    return fade;
  }
  MenuWorld world;
  eng::SpriteRenderer* renderer = nullptr;
};

// Both kinds reach alpha 0 within 0.6 s; they differ in whether the object is then switched off.
TEST_F(Overlay, AnOpaqueOverlayFadesInAndHidesItselfUnlessWinning) {
  for (bool winning : {false, true}) {
    fk::BlackImageFade* fade = Make(1, winning);
    fade->Object().SetActive(true);
    world.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(renderer->GetMaterial().GetColor().a, 0);
    EXPECT_EQ(fade->Object().ActiveSelf(), winning);
    // Longer than the 1.5 s wait and the fade of a clear overlay, so a fade-out started by mistake
    // would have asked for its scene by now.
    world.RunSeconds(3.0);
    EXPECT_FALSE(world.engine.SceneSwitchPending()) << "no fade-out follows a fade-in";
    // Removes the old overlay so that the next pass watches just its own.
    eng::Destroy(&fade->Object());
  }
}

TEST(ClearOverlay, FadesOutAfterOneAndAHalfSecondsAndLoadsTheNextScene) {
  struct Case {
    bool winning;
    const char* next;
  };
  for (const Case c : {Case{false, "02 progressMenu"}, Case{true, "15_WinnerScreen"}}) {
    // A world for each case, since each one ends in a scene change.
    MenuWorld fresh;
    eng::SceneObject* o = fresh.engine.CreateObject("overlay");
    o->SetActive(false);
    auto* r = o->AddComponent<eng::SpriteRenderer>();
    r->GetMaterial().SetColor({0, 0, 0, 0});
    auto* fade = o->AddComponent<fk::BlackImageFade>();
    fade->myMaterial = r;
    fade->winningCutScene = c.winning;
    o->SetActive(true);
    // Half a second into the fade, as it starts at 1.5 s: already visibly dark, but no scene
    // loaded. The name is still empty because the world began without a scene.
    fresh.RunSeconds(2.0);
    EXPECT_GT(r->GetMaterial().GetColor().a, 0.3f);
    EXPECT_EQ(fresh.engine.ActiveSceneName(), "");
    EXPECT_EQ(fresh.RunUntilSceneChanges(0.6), c.next);
  }
}

TEST_F(Overlay, AHalfClearOverlayDoesNothing) {
  fk::BlackImageFade* fade = Make(0.5f, false);
  fade->Object().SetActive(true);
  world.RunSeconds(3.0);
  EXPECT_FLOAT_EQ(renderer->GetMaterial().GetColor().a, 0.5f);
  EXPECT_FALSE(world.engine.SceneSwitchPending());
  EXPECT_EQ(world.engine.ActiveSceneName(), "");
}

// seconds is an upper limit counted from 1.5 s after loading, so the first scene has to end by
// 63.5 s. The log capture is opened before the load, so errors from loading fail the test too.
TEST(CutScenes, EachLoadsAndPlaysThroughToItsNextSceneWithoutInput) {
  struct Case {
    const char* scene;
    const char* next;
    double seconds;
  };
  const Case cases[] = {{"11_CutScene_01", "02 progressMenu", 62},
                        {"12_CutScene_02", "02 progressMenu", 37},
                        {"13_CutScene_03", "02 progressMenu", 44},
                        {"14_CutScene_04", "15_WinnerScreen", 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    MenuWorld world;
    world.Prefs().SetBool("subtitles", true);
    eng::LogCapture log;
    ASSERT_EQ(world.Load(c.scene), "");
    world.RunSeconds(1.5);
    // The three labels are joined because the scenes need not show their first line on the same
    // one.
    std::string shown;
    for (const char* name : {"leftText", "rightText", "centerText"}) {
      shown += world.engine.Find(name)->GetComponent<eng::HudLabel>()->text;
    }
    EXPECT_NE(shown, "") << "line 01 shows at 1 s";
    EXPECT_EQ(world.RunUntilSceneChanges(c.seconds), c.next);
    for (const eng::LogEntry& e : log.Entries()) {
      EXPECT_NE(e.level, eng::LogLevel::Error) << e.text;
    }
  }
}

}  // namespace
