#pragma once
// The two plays of the whole game on the executable's own set-up (fktest::Game), from its first
// scene, shared by the headless test and the windowed one that photographs them:
//   - a new game in one mode: the logo, the intro, the title menu, every world level and boss
//     level through the progress menu, the story scenes, the final boss and the winner screen;
//   - a death in the first level, the lose menu's retry and the pause menu's quit.
// Input goes through the engine's input layer; the only help the plays give is to carry the
// Fuzzlet to the top of a level, to the boss computer or into the lava: every scene change,
// store write, score and menu on the way is the game's own.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/scripted_pad.h"
#include "common/whole_game.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/input/input_system.h"
#include "platform/store/store_module.h"
#include "play/game_controller.h"
#include "player/player_controller.h"

namespace fktest {

inline constexpr int kFramesPerSecond = 50;

inline bool IsWorldScene(const std::string& scene) {
  return scene == "03 underground" || scene == "04 canyon" || scene == "05 jungle" || scene == "06 spaceship";
}

// The one whole-game harness, driven by a pad the play sets between frames.
class WholeGame {
 public:
  WholeGame() { UsePad(); }
  // Puts the pad back as the input (a window's runner brings its own).
  void UsePad() { platform.Input().SetBackend(&pad); }

  eng::PreferencesStore& Prefs() { return platform.Stores().Encrypted(); }
  std::string Scene() const { return engine.ActiveSceneName(); }
  void Run(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * kFramesPerSecond))); }
  // Runs until the scene is `name`; false when `maxSeconds` pass first.
  bool RunUntil(const std::string& name, double maxSeconds) {
    for (int i = 0; i < maxSeconds * kFramesPerSecond && Scene() != name; ++i) engine.RunFrame();
    return Scene() == name;
  }
  // A key pressed for two frames and let go.
  void Tap(const std::string& key) {
    pad.held.insert(ScriptedPad::Code(key));
    engine.RunFrames(2);
    pad.held.clear();
    engine.RunFrames(3);
  }
  // The stick pushed up or down and let go.
  void Stick(float vertical) {
    pad.axes["Axis02"] = vertical;
    engine.RunFrames(2);
    pad.axes.clear();
    engine.RunFrames(3);
  }
  fk::GameController* Controller() {
    eng::SceneObject* o = engine.Find("gameController");
    return o ? o->GetComponent<fk::GameController>() : nullptr;
  }
  // Waits for play to run.
  bool WaitForPlay() {
    fk::GameController* gc = Controller();
    for (int i = 0; i < 5 * kFramesPerSecond && gc && !gc->gameActive; ++i) engine.RunFrame();
    return gc != nullptr && gc->gameActive;
  }
  // Puts the Fuzzlet on the object `name` of the level's top piece.
  bool CarryTo(const std::string& name) {
    fk::GameController* gc = Controller();
    if (gc == nullptr || gc->levelObjectsArray.empty()) return false;
    eng::SceneObject* top = gc->levelObjectsArray.back().Get();
    eng::SceneObject* target = top ? top->FindChild(name) : nullptr;
    if (target == nullptr) return false;
    engine.Find("Player")->GetTransform().SetPosition(target->GetTransform().Position());
    return true;
  }
  // A moment worth a picture ("lose_menu", "pause_menu", "final_boss", "winner", "touch_pads").
  void Moment(const std::string& name) {
    if (photograph) photograph(name);
  }

  ScriptedPad pad;  // outlives the harness, which lets go of it
  Game game{11u};
  eng::Engine& engine = game.engine;
  eng::PlatformServices& platform = game.platform;
  std::function<void(const std::string&)> photograph;
};

// From the first scene to the title menu, then a new game in `mode` (the play page lists easy,
// normal and hard) through its first story scene to the progress menu.
inline void StartNewGame(WholeGame& game, int modeIndex) {
  ASSERT_EQ(game.engine.LoadSceneNow(game.engine.SceneList().front()), "");
  ASSERT_EQ(game.Scene(), "companyLogo");
  ASSERT_TRUE(game.RunUntil("00_CutScene_00", 10));
  ASSERT_TRUE(game.RunUntil("01 mainMenu", 20));
  game.Run(1.5);
  game.Tap("Space");
  game.Run(0.6);
  for (int i = 0; i < modeIndex; ++i) game.Stick(1);
  game.Tap("Space");
  ASSERT_TRUE(game.RunUntil("11_CutScene_01", 2));
  game.Run(1);
  game.Tap("Return");
  ASSERT_TRUE(game.RunUntil("02 progressMenu", 3));
}

// From the progress menu: plays the next level.
inline void PlayNextLevel(WholeGame& game) {
  game.Run(0.7);
  game.Tap("Space");
  for (int i = 0; i < 3 * kFramesPerSecond && !IsWorldScene(game.Scene()); ++i) game.engine.RunFrame();
}

// The level-complete bonus of a level finished in under 50 s, untouched, with nothing spent.
inline int LevelBonus(int code, const std::string& mode) {
  const bool normal = mode == "normal";
  const int world = code / 10;
  const int times[] = {0, 4000, 6000, 8000, 10000};
  const int items[] = {0, 400, 600, 800, 1000};
  if (code == 44) return 0;
  const int v = items[world] * (normal ? 1 : 2);
  const int time = code % 10 == 4 ? 0 : times[world] * (normal ? 1 : 2);
  return time + v + v + v * 3 / 2;
}

// Every widget of an open menu draws over the menu's own panel, so none is dimmed by it.
inline void ExpectDrawnOverItsPanel(const eng::SceneObject& menu) {
  const auto* panel = menu.GetComponent<eng::HudWidget>();
  ASSERT_NE(panel, nullptr) << menu.GetName();
  for (const eng::HudWidget* w : menu.GetComponentsInChildren<eng::HudWidget>()) {
    if (w != panel) {
      EXPECT_GT(w->depth, panel->depth) << menu.GetName() << ": " << w->Object().GetName();
    }
  }
}

struct Mode {
  const char* name;
  int index;
  int winBonus;  // undamaged and no shield used
};

inline void PlayToTheWinnerScreen(WholeGame& game, const Mode& mode) {
  StartNewGame(game, mode.index);
  ASSERT_EQ(game.Prefs().GetString("gameMode"), mode.name);

  const std::vector<int> levels = {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43};
  const std::vector<std::string> scenes = {"03 underground", "04 canyon", "05 jungle", "06 spaceship"};
  int expectedScore = 0;
  for (int code : levels) {
    SCOPED_TRACE(code);
    ASSERT_EQ(game.Prefs().GetInt("activeWorld"), code);
    PlayNextLevel(game);
    ASSERT_EQ(game.Scene(), scenes[static_cast<size_t>(code / 10 - 1)]);
    ASSERT_TRUE(game.WaitForPlay());
    ASSERT_TRUE(game.CarryTo("showExit"));
    game.Run(0.2);
    EXPECT_FALSE(game.Controller()->gameActive) << "the level-complete line ends play";
    ASSERT_TRUE(game.CarryTo("exitLevel"));
    expectedScore += LevelBonus(code, mode.name);
    const std::string next = code == 34 ? "12_CutScene_02" : code == 43 ? "13_CutScene_03" : "02 progressMenu";
    ASSERT_TRUE(game.RunUntil(next, 5)) << game.Scene();
    EXPECT_EQ(game.Prefs().GetInt("score"), expectedScore);
    if (next != "02 progressMenu") {
      game.Run(1);
      game.Tap("Return");
      ASSERT_TRUE(game.RunUntil("02 progressMenu", 5)) << game.Scene();
    }
  }

  // The final boss: its countdown runs from its segments' numbers; the boss computer wins it.
  ASSERT_EQ(game.Prefs().GetInt("activeWorld"), 44);
  PlayNextLevel(game);
  ASSERT_EQ(game.Scene(), "06 spaceship");
  fk::GameController* gc = game.Controller();
  ASSERT_TRUE(game.WaitForPlay());
  EXPECT_GT(gc->bossTimer - eng::Time::time(), 30 + 7 * 15);
  game.Run(1.5);
  // The final boss HUD counts: the countdown on its own clock, the health on its own label.
  eng::SceneObject* countdown = game.engine.Find("timerTextFinalBoss");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->GetComponent<eng::HudLabel>()->text, std::to_string(std::lround(gc->bossTimer - eng::Time::time())));
  EXPECT_EQ(gc->healthText.Get(), game.engine.Find("healthTextFinalBoss")->GetComponent<eng::HudLabel>());
  game.Moment("final_boss");
  ASSERT_TRUE(game.CarryTo("bossComputer"));
  for (int i = 0; i < kFramesPerSecond && !gc->gameWon; ++i) game.engine.RunFrame();
  ASSERT_TRUE(gc->gameWon);
  const int secondsLeft = static_cast<int>(std::lround(gc->bossTimer - eng::Time::time()));
  const int won = game.Prefs().GetInt("score");
  EXPECT_NEAR(won, expectedScore + mode.winBonus + 100 * secondsLeft, 100);
  EXPECT_EQ(game.Prefs().GetInt("activeWorld"), 44) << "the win stores no level past the last";
  ASSERT_TRUE(game.RunUntil("14_CutScene_04", 5)) << game.Scene();
  game.Run(2.5);  // its card takes input once its text is in
  game.Tap("Return");
  ASSERT_TRUE(game.RunUntil("15_WinnerScreen", 5)) << game.Scene();
  game.Run(3);
  EXPECT_EQ(game.Prefs().GetInt("score"), won);
  game.Moment("winner");
}

inline void DieRetryAndQuit(WholeGame& game) {
  StartNewGame(game, 1);
  PlayNextLevel(game);
  ASSERT_EQ(game.Scene(), "03 underground");
  fk::GameController* gc = game.Controller();
  ASSERT_TRUE(game.WaitForPlay());
  game.Run(1);
  game.Moment("touch_pads");
  // Five hits, one at a time: the fifth kills, and the lose menu opens a second later.
  auto* player = game.engine.Find("Player")->GetComponent<fk::PlayerController>();
  for (int hit = 0; hit < 5; ++hit) {
    gc->AddPlayerHit();
    game.Run(0.1);
  }
  EXPECT_EQ(static_cast<int>(player->status), 3);
  game.Run(1.5);
  eng::SceneObject* lose = game.engine.Find("loseMenu");
  ASSERT_NE(lose, nullptr);
  EXPECT_TRUE(lose->ActiveInHierarchy());
  EXPECT_EQ(game.Prefs().GetInt("health"), 5);
  ExpectDrawnOverItsPanel(*lose);
  game.Moment("lose_menu");
  // Down moves to Quit, up back to Retry, jump retries: the same world scene, the same run.
  game.Stick(1);
  EXPECT_TRUE(game.engine.Find("loseQuitButton")->ActiveSelf());
  game.Stick(-1);
  EXPECT_TRUE(game.engine.Find("loseOkButton")->ActiveSelf());
  const std::vector<std::string> run = game.Prefs().GetStringArray("levelNames");
  game.Tap("JoystickButton0");
  ASSERT_TRUE(game.RunUntil("03 underground", 1));
  game.engine.RunFrame();
  gc = game.Controller();
  EXPECT_EQ(game.Prefs().GetStringArray("levelNames"), run);
  ASSERT_TRUE(game.WaitForPlay());
  game.Run(1);  // past the opening fade, which a pause would hold

  // Escape pauses; down three times and jump picks Quit to the title menu.
  game.Tap("Escape");
  EXPECT_TRUE(gc->gamePaused);
  EXPECT_TRUE(game.engine.Find("inGameMenu")->ActiveInHierarchy());
  ExpectDrawnOverItsPanel(*game.engine.Find("inGameMenu"));
  game.Run(0.5);
  game.Moment("pause_menu");
  for (int i = 0; i < 3; ++i) game.Stick(1);
  game.Tap("JoystickButton0");
  ASSERT_TRUE(game.RunUntil("01 mainMenu", 2)) << game.Scene();
}

}  // namespace fktest
