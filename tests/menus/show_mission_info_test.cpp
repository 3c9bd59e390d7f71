// The side-mission panel: a small panel built in code for the reward table and the outfit
// cycle, and the panels of the title and progress menus from their scene data.

#include "menus/show_mission_info.h"

#include <gtest/gtest.h>

#include <set>

#include "common/stored_keys.h"
#include "menu_world.h"
#include "menus/main_menu.h"
#include "menus/progress_menu.h"
#include "platform/core/log.h"
#include "progression/missions.h"

namespace {

using fktest::At;
using fktest::MenuWorld;

// Wires a panel by hand to a real Missions component, so a test can set single fields and read the
// pieces directly. The scene tests at the end check the same panel as the shipped scenes wire it.
class MissionPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine& e = world.engine;
    missions = e.CreateObject("missions")->AddComponent<fk::Missions>();
    controllers = e.CreateObject("controllers")->AddComponent<fk::Controllers>();
    inGameMenu = e.CreateObject("inGameMenu");
    inGameMenu->SetActive(false);
    panelObject = e.CreateObject("panel");
    // The panel does its work when it is switched on, so it stays off until its references are set
    // and a test shows it.
    panelObject->SetActive(false);
    panel = panelObject->AddComponent<fk::ShowMissionInfo>();
    auto label = [&](const char* name) { return e.CreateObject(name, panelObject)->AddComponent<eng::HudLabel>(); };
    panel->missionDetails = label("missionDetails");
    panel->completedDetails = label("completedDetails");
    panel->task01Text = label("task1");
    panel->task02Text = label("task2");
    panel->task03Text = label("task3");
    panel->rewardInfoText = label("rewardInfo");
    panel->missionRewardText = label("reward");
    panel->missionRewardText->text = "unchanged";
    eng::SceneObject* figure = e.CreateObject("figure", panelObject);
    // Placed away from the origin so that the outfit cycle's move to (0, 0, 0) can be seen.
    figure->GetTransform().SetLocalPosition({3, 4, 0});
    panel->playerObject = figure;
    auto pieces = [&](std::vector<eng::ObjectRef>& into, int n, const char* kind) {
      for (int i = 0; i < n; ++i) {
        eng::SceneObject* o = e.CreateObject(kind + std::to_string(i), figure);
        o->AddComponent<eng::SpriteRenderer>();
        into.push_back(o);
      }
    };
    pieces(panel->topMounts, 20, "top");
    pieces(panel->midMounts, 8, "mid");
    pieces(panel->bottomMounts, 6, "bottom");
    auto sprite = [&](int top) { return panel->topMounts[static_cast<size_t>(top)]->GetComponent<eng::SpriteRenderer>(); };
    // The hat fields point at sprites that also sit in topMounts, as in the panel's own data: a
    // tint set through wizardHat is read back from topMounts[13].
    panel->baseballCap = sprite(0), panel->hairBow = sprite(1), panel->punkHair = sprite(8);
    panel->cowboyHat = sprite(10), panel->tennisHeadband = sprite(11), panel->wizardHat = sprite(13);
    panel->missionsScript = missions;
    panel->controllers = controllers;
    panel->inGameMenu = inGameMenu;
    e.RunFrame();
  }
  // The order matters. Missions sets up the tasks from the stored number, and the panel then reads
  // both as it is switched on. Switching it off first is needed because activating an object that
  // is already active changes nothing.
  void ShowMission(int n) {
    world.Prefs().SetInt("currentMission", n);
    missions->SetUpCurrentMission();
    panelObject->SetActive(false);
    panelObject->SetActive(true);
  }
  // The shown pieces, as "top11", "bottom1".
  std::set<std::string> Shown() {
    std::set<std::string> names;
    for (const auto* list : {&panel->topMounts, &panel->midMounts, &panel->bottomMounts}) {
      for (const eng::ObjectRef& p : *list) {
        // Looks at the piece's own flag and not at its parents, so the pieces can still be read
        // after the panel is hidden.
        if (p->ActiveSelf()) names.insert(p->GetName());
      }
    }
    return names;
  }
  float FigureScale() { return panel->playerObject->GetTransform().LocalScale().x; }

  MenuWorld world;
  fk::Missions* missions = nullptr;
  fk::Controllers* controllers = nullptr;
  eng::SceneObject* inGameMenu = nullptr;
  eng::SceneObject* panelObject = nullptr;
  fk::ShowMissionInfo* panel = nullptr;
};

// Mission n shows top piece n - 1, with a middle or bottom piece for some outfits: 12 gives top11
// and bottom1. The baseball cap takes its colour from the stored vector, with alpha 1. The rows
// share one panel, so each starts from the scale the row before it left.
TEST_F(MissionPanel, EachMissionShowsItsRewardPiecesLineScaleAndColour) {
  world.Prefs().SetVector3("baseballCap", {0.2f, 0.3f, 0.4f});
  struct Case {
    int mission;
    std::set<std::string> pieces;
    const char* line;
    float scale;
    int tintedTop;  // -1: none
    eng::Color colour;
  };
  // In this order: mission 1 keeps the first draw's 245, mission 18 keeps 17's 218.
  const Case cases[] = {
      {1, {"top0"}, "REWARD: BASEBALL CAP!", 245, 0, {0.2f, 0.3f, 0.4f, 1}},
      {12, {"top11", "bottom1"}, "REWARD: TENNIS PLAYER!", 294, 11, {0.5f, 1, 0, 1}},
      {14, {"top13", "bottom2"}, "REWARD: WIZARD OUTFIT!", 167, 13, {0, 0.5f, 1, 1}},
      {17, {"top16", "mid6", "bottom3"}, "REWARD: PIRATE OUTFIT!", 218, -1, {}},
      {18, {"top17", "bottom4"}, "REWARD: SCIENTIST OUTFIT!", 218, -1, {}},
      {20, {"top19", "bottom5"}, "REWARD: EXPLORER OUTFIT!", 208, -1, {}},
  };
  for (const Case& c : cases) {
    ShowMission(c.mission);
    const std::string n = std::to_string(c.mission);
    EXPECT_EQ(Shown(), c.pieces) << n;
    EXPECT_EQ(panel->missionRewardText->text, c.line) << n;
    EXPECT_EQ(panel->missionDetails->text, "SIDE MISSION " + n);
    EXPECT_EQ(panel->rewardInfoText->text, "Complete side mission\n" + n + " to unlock:");
    EXPECT_FLOAT_EQ(FigureScale(), c.scale) << n;
    if (c.tintedTop >= 0) {
      const eng::Color got = panel->topMounts[static_cast<size_t>(c.tintedTop)]->GetComponent<eng::SpriteRenderer>()->GetColor();
      EXPECT_EQ(got, c.colour) << n;
    }
    EXPECT_EQ(panel->task01Text->text, missions->ReturnMissionTask(1));
    EXPECT_EQ(panel->task03Text->text, missions->ReturnMissionTask(3));
  }
}

// Mission 5 has no scale of its own. It shows 245 at first, but once mission 4 has set 203 it
// keeps 203, so the figure's size depends on what was shown before.
TEST_F(MissionPanel, AKeptScaleIsTheLastOneThisPanelSet) {
  ShowMission(5);
  EXPECT_FLOAT_EQ(FigureScale(), 245);
  ShowMission(4);
  EXPECT_FLOAT_EQ(FigureScale(), 203);
  ShowMission(5);
  EXPECT_FLOAT_EQ(FigureScale(), 203);
}

// A task counts as done when its progress equals its quantity, so tasks 1 and 3 give 2 of 3. The
// counts are stored after the first showing, and the panel must be switched off and on to read
// them.
TEST_F(MissionPanel, CountsCompletedTasksAndShowsAllDoneAsMissionTwentyOne) {
  ShowMission(3);
  world.Prefs().SetInt("task1Progress", world.Prefs().GetInt("taskQuantity1"));
  world.Prefs().SetInt("task3Progress", world.Prefs().GetInt("taskQuantity3"));
  panelObject->SetActive(false);
  panelObject->SetActive(true);
  EXPECT_EQ(panel->completedDetails->text, "2 OF 3.");

  ShowMission(20);
  const std::string lastTask = missions->ReturnMissionTask(2);
  // SetUpCurrentMission is left out here, so the panel has to cope with number 21 beside the task
  // texts of mission 20. It shows no pieces and leaves the reward line as it was.
  world.Prefs().SetInt("currentMission", 21);  // the tasks of mission 20 stay stored
  panel->missionRewardText->text = "unchanged";
  panelObject->SetActive(false);
  panelObject->SetActive(true);
  EXPECT_EQ(panel->missionDetails->text, "SIDE MISSION 21");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(panel->missionRewardText->text, "unchanged");
  EXPECT_EQ(panel->task02Text->text, lastTask);
}

TEST_F(MissionPanel, PopsInUnlessShownFullSize) {
  ShowMission(2);
  EXPECT_FLOAT_EQ(panelObject->GetTransform().LocalScale().x, 0.01f);
  world.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(panelObject->GetTransform().LocalScale().x, 1);
  panel->startFullSize = true;
  // Half size is neither the start nor the end of the pop-in, so finding it again proves that the
  // scale was left alone.
  panelObject->GetTransform().SetLocalScale({0.5f, 1, 1});
  ShowMission(2);
  EXPECT_FLOAT_EQ(panelObject->GetTransform().LocalScale().x, 0.5f);
}

// The scripted random value 19 gives look 20 first, that is top19 and bottom5. Looks change every
// 2 s: after 20 comes the bare figure, which keeps the scale 208, and then look 1 with top0. The
// reward line isn't touched. The panel itself starts at 0.001, not at the 0.01 of a mission page.
TEST_F(MissionPanel, TheOutfitCycleStartsOneLookAfterTheRandomOneAndPassesTheBareFigure) {
  panel->allMissionsCompleted = true;
  world.random->Ints({19});
  panelObject->SetActive(true);
  EXPECT_EQ(panel->playerObject->GetTransform().LocalPosition(), eng::Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(panelObject->GetTransform().LocalScale().x, 0.001f);
  EXPECT_EQ(Shown(), (std::set<std::string>{"top19", "bottom5"}));
  EXPECT_FLOAT_EQ(FigureScale(), 208);
  world.RunSeconds(2.01);
  EXPECT_TRUE(Shown().empty()) << "after look 20 the bare figure";
  EXPECT_FLOAT_EQ(FigureScale(), 208);
  world.RunSeconds(2);
  EXPECT_EQ(Shown(), std::set<std::string>{"top0"});
  EXPECT_EQ(panel->missionRewardText->text, "unchanged");
  // Hiding the panel ends the cycle.
  panelObject->SetActive(false);
  // Two more changes would fall into these 4 s if the cycle were still running.
  world.RunSeconds(4);
  EXPECT_EQ(Shown(), std::set<std::string>{"top0"});
}

TEST_F(MissionPanel, ASelectPressClosesThePanelAndShowsTheMenuBehindIt) {
  ShowMission(1);
  world.engine.RunFrame();
  ASSERT_EQ(world.Script(At(world, 0, "tap Space")), "");
  world.engine.RunFrame();
  EXPECT_FALSE(panelObject->ActiveSelf());
  EXPECT_TRUE(inGameMenu->ActiveSelf());
}

// Goes through the title menu by input alone, so it also covers the hand-over between menu and
// panel: the jump that opens the page must not close it, and the next one must close it and bring
// the menu back.
TEST(MissionPanelScenes, TheTitleMenusMissionPageShowsThePanelAndJumpReturns) {
  MenuWorld world;
  eng::LogCapture log;
  world.Prefs().SetInt("currentMission", 12);
  ASSERT_EQ(world.Load("01 mainMenu"), "");
  world.RunSeconds(1.5);
  auto* menu = world.Get<fk::MainMenu>("mainMenu");
  auto* mainInfo = world.Get<eng::HudLabel>("generalMessage_text");
  ASSERT_NE(mainInfo, nullptr);
  EXPECT_EQ(mainInfo->text, "Start playing Fuzzlet Kerflumps!");
  // Down twice to the side missions, then jump: the press that opens the panel leaves it open.
  ASSERT_EQ(world.Script(At(world, 0, "axis Axis02 1") + At(world, 2, "axis Axis02 0") + At(world, 4, "axis Axis02 1") +
                         At(world, 6, "axis Axis02 0") + At(world, 8, "tap Space")),
            "");
  // The axis returns to 0 between the two pushes, which makes them two moves instead of one held
  // direction.
  world.RunSeconds(0.3);
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::Missions);
  eng::SceneObject* panel = world.engine.Find("missionStatusObject");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(world.Get<eng::HudLabel>("mm_missionDetails")->text, "SIDE MISSION 12");
  EXPECT_EQ(world.Get<eng::HudLabel>("mm_missionRewardText")->text, "REWARD: TENNIS PLAYER!");
  EXPECT_EQ(mainInfo->text, "Complete side missions to\nunlock new outfits.");
  ASSERT_EQ(world.Script(At(world, 0, "tap Space")), "");
  world.RunSeconds(0.1);
  EXPECT_FALSE(panel->ActiveInHierarchy());
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::MainMenu);
  EXPECT_TRUE(world.engine.Find("mainMenuGroup") != nullptr);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, ""));
}

// The stored mission number picks the page: 3 opens the ordinary one and 21 the one for all
// missions done. Checking the component as well as the object shows that the panel is really
// running there, not just that its page is visible.
TEST(MissionPanelScenes, TheProgressMenuShowsTheMissionPageOrTheAllDoneCycle) {
  struct Case {
    int mission;
    const char* page;
  };
  for (const Case c : {Case{3, "missionMenu"}, Case{21, "missionCompleteMenu"}}) {
    MenuWorld world;
    eng::LogCapture log;
    world.Prefs().SetInt("currentMission", c.mission);
    ASSERT_EQ(world.Load("02 progressMenu"), "");
    world.RunSeconds(2);
    auto* menu = world.Get<fk::ProgressMenu>("progressMenu");
    ASSERT_NE(menu, nullptr);
    menu->SelectMissionDetails();
    world.engine.RunFrame();
    eng::SceneObject* page = world.engine.Find(c.page);
    ASSERT_NE(page, nullptr) << c.page;
    EXPECT_TRUE(page->GetComponent<fk::ShowMissionInfo>()->IsActiveAndEnabled());
    if (c.mission == 3) {
      EXPECT_EQ(world.Get<eng::HudLabel>("pm_missionDetails")->text, "SIDE MISSION 3");
    }
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << c.page;
  }
}

}  // namespace
