// The rules that keep a level's end single and final: one death, one lose menu, no hit after the
// outcome, the lava waiting in bonus rooms, what a resume brings back, which segments go, the
// exit's last steps and the final boss's explosion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/stored_keys.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "play/game_controller.h"
#include "play/spaceship_explosion_group.h"
#include "play_scene.h"

namespace {

using fktest::PlayScene;
using fktest::Received;

// Counts exact matches, so a test can tell a message sent once from one sent twice.
int Count(const std::string& entry) { return static_cast<int>(std::count(Received().begin(), Received().end(), entry)); }

// A running climbing or boss level with a lose menu, a lava layer with its death point and nine
// entries in the run (eight segments, the top piece last).
class RunningLevel {
 public:
  // The loop below runs up to and including the given number, so the default of 8 makes nine
  // entries and the last index is the top piece.
  explicit RunningLevel(int level, int segments = 8) {
    scene.Prefs().SetInt("activeWorld", level);
    scene.Start();
    auto& tables = *scene.gc->gamepadTables;
    tables.j_inputVal[4] = 0;
    tables.j_input[4] = kJump;
    menu = Object("loseMenu", false);
    scene.gc->loseMenu = menu;
    scene.gc->loseOkButton = Object("ok", false);
    scene.gc->loseQuitButton = Object("quit", false);
    // Anything Start put into the list is dropped, so an index here is also the number in the
    // segment's name.
    scene.gc->levelObjectsArray.clear();
    for (int i = 0; i <= segments; ++i) {
      eng::SceneObject* s = Object("segment" + std::to_string(i), true);
      scene.gc->levelObjectsArray.push_back(s);
    }
    scene.gc->baseLevel = Object("base", true);
    lava = Object("lava", true);
    scene.gc->lavaLayer = lava;
    death = scene.world.engine.CreateObject("deathPoint", lava);
    // The death point is a child of the lava, one unit above it, so it climbs along. The player
    // starts at height 10, and tests bring on a lava death by moving the player to -30.
    death->GetTransform().SetLocalPosition({0, 1, 0});
    scene.gc->deathPoint = death;
    scene.gc->gameActive = true;
    scene.player->GetTransform().SetPosition({0, 10, 0});
    Received().clear();
  }
  eng::SceneObject* Object(const std::string& name, bool active) {
    eng::SceneObject* o = scene.world.engine.CreateObject(name);
    o->SetActive(active);
    return o;
  }
  bool Shown(int i) const { return scene.gc->levelObjectsArray[static_cast<size_t>(i)]->ActiveSelf(); }
  // Presses jump on the lose menu and tells whether a second scene request was turned away.
  bool SecondSceneRequest() {
    // The menu gets time to open before jump confirms retry, which asks for a scene. If an earlier
    // lose menu had already made such a request, or a second menu answers the same press, the
    // extra one is logged as ignored.
    scene.RunSeconds(0.3f);
    eng::LogCapture log;
    scene.pad.down = {kJump};
    scene.world.engine.RunFrame();
    scene.pad.down.clear();
    scene.world.engine.RunFrame();
    return log.Contains("ignored");
  }

  const int kJump = fktest::ScriptedPad::Code("JoystickButton0");
  PlayScene scene;
  eng::SceneObject* menu = nullptr;
  eng::SceneObject* lava = nullptr;
  eng::SceneObject* death = nullptr;
};

TEST(OneDeath, AFatalHitIsTheOnlyDeathAndOpensOneLoseMenu) {
  struct Case {
    const char* name;
    bool lavaPassesTheBody;  // the climbing lava reaches the falling body after the hit
    bool secondHit;          // another hurt arrives while the body falls
  };
  const Case cases[] = {{"the lava reaches the body", true, false}, {"a second hurt", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningLevel level(14);
    level.scene.gc->RaiseLavaNow();
    level.scene.RunSeconds(0.1f);
    // With one health left, the next hit is fatal.
    level.scene.gc->playerHealth = 1;
    level.scene.gc->AddPlayerHit();
    EXPECT_EQ(Count("Player:DieNow"), 1);
    // Far below the death point, the body would count as caught if the lava still looked for the
    // player after the hit.
    if (c.lavaPassesTheBody) level.scene.player->GetTransform().SetPosition({0, -30, 0});
    level.scene.RunSeconds(0.5f);
    if (c.secondHit) level.scene.gc->AddPlayerHit();
    level.scene.RunSeconds(1.0f);
    EXPECT_EQ(Count("Player:DieNow"), 1);
    // The hit was the cause of death, so the lava may not announce one of its own. Health has to
    // stop at 0 as well, even after the second hurt.
    EXPECT_EQ(Count("Player:DeathByRisingLava"), 0);
    EXPECT_EQ(level.scene.gc->playerHealth, 0);
    EXPECT_TRUE(level.menu->ActiveSelf());
    level.scene.RunSeconds(1.5f);  // where a second lose menu would open
    EXPECT_FALSE(level.SecondSceneRequest());
  }
}

TEST(OneDeath, TheLavaTakesALivingPlayerOnce) {
  RunningLevel level(14);
  level.scene.gc->RaiseLavaNow();
  level.scene.RunSeconds(0.1f);
  level.scene.player->GetTransform().SetPosition({0, -30, 0});
  // A lava death sends both messages, each once, although the player stays below the death point
  // during the whole wait.
  level.scene.RunSeconds(1.5f);
  EXPECT_EQ(Count("Player:DieNow"), 1);
  EXPECT_EQ(Count("Player:DeathByRisingLava"), 1);
  EXPECT_TRUE(level.menu->ActiveSelf());
  EXPECT_FALSE(level.SecondSceneRequest());
}

TEST(DecidedLevel, NoHitChangesAWonOrLostOutcome) {
  struct Case {
    const char* name;
    int level;
    // Lambdas that capture nothing convert to a plain function pointer, so each row can carry its
    // own way of ending the level.
    void (*decide)(fk::GameController&);
    bool loseMenu;
  };
  const Case cases[] = {
      {"completed", 12, [](fk::GameController& gc) { gc.LevelCompleted(); }, false},
      {"won", 44, [](fk::GameController& gc) { gc.GameWon(); }, false},
      {"countdown ran out", 44, [](fk::GameController& gc) { gc.ShowSpaceshipLevelFail(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningLevel level(c.level);
    // One health makes the check sharp: if the later hit counted at all, health would be 0 and a
    // death would be sent.
    level.scene.gc->playerHealth = 1;
    c.decide(*level.scene.gc);
    level.scene.gc->AddPlayerHit();
    EXPECT_EQ(level.scene.gc->playerHealth, 1);
    EXPECT_EQ(Count("Player:DieNow"), 0);
    level.scene.RunSeconds(c.loseMenu ? 4.5f : 1.5f);  // the countdown's lose menu comes 4 s later
    EXPECT_EQ(level.menu->ActiveSelf(), c.loseMenu);
  }
  // A completed level's exit is not turned into a loss either, nor a lost one into a win.
  RunningLevel lost(12);
  // The reverse order: the player dies first, and completing the level afterwards must not store
  // the score review.
  lost.scene.gc->playerHealth = 1;
  lost.scene.gc->AddPlayerHit();
  lost.scene.gc->LevelCompleted();
  EXPECT_FALSE(lost.scene.Prefs().GetBool("showScore", false));
}

TEST(LavaInABonusRoom, WaitsAndComesBackByTheLevelsOwnRule) {
  struct Case {
    int level;
    bool boss;
    float backAt;  // NaN: where it waited
  };
  // A climbing level puts the lava back by its status, 28 * 3 - 13 = 71. On the two boss levels it
  // goes on from where it waited.
  const Case cases[] = {{12, false, 28 * 3 - 13}, {14, true, NAN}, {44, true, NAN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    RunningLevel level(c.level);
    level.scene.gc->bossLevel = c.boss;
    level.scene.gc->levelStatus = 3;
    level.scene.gc->RaiseLavaNow();
    level.scene.RunSeconds(0.2f);
    // Only the flag is set, without entering a room, because the flag alone has to hold the lava
    // and keep the death point from taking the player.
    level.scene.gc->bonusRoomActive = true;
    level.scene.player->GetTransform().SetPosition({0, -50, 0});  // in the room, below the death point
    const float waited = level.lava->GetTransform().Position().y;
    level.scene.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(level.lava->GetTransform().Position().y, waited);
    EXPECT_EQ(Count("Player:DieNow"), 0);
    EXPECT_TRUE(level.scene.gc->gameActive);

    // The return position is well above the lava, so the player is not caught as soon as play goes
    // on.
    level.scene.gc->returnPosition = {0, 100, 0};
    level.scene.gc->SwitchBonusRoomOff();
    const float back = level.lava->GetTransform().Position().y;
    // The marker has to be tested with isnan, since NaN compares unequal to everything, itself
    // included.
    EXPECT_FLOAT_EQ(back, std::isnan(c.backAt) ? waited : c.backAt);
    level.scene.RunSeconds(0.1f);
    EXPECT_GT(level.lava->GetTransform().Position().y, back);  // and climbs on
  }
}

TEST(ResumeAfterPause, BringsBackOnlyWhatWasShownAndNothingOncePlayStopped) {
  struct Case {
    const char* name;
    // Puts the level into the state it is paused in. What that step has hidden must still be
    // hidden after the resume, so a resume cannot simply show everything.
    void (*before)(RunningLevel&);
    bool input, gui, gameplay, player;  // shown after the resume
  };
  const Case cases[] = {
      {"in play", [](RunningLevel&) {}, true, true, true, true},
      {"the player not yet back from a portal",
       [](RunningLevel& l) { l.scene.player->SetActive(false); }, true, true, true, false},
      {"on the lose menu", [](RunningLevel& l) { l.scene.gc->ShowLoseMenu(); }, false, false, true, true},
      {"after the countdown ran out", [](RunningLevel& l) { l.scene.gc->ShowSpaceshipLevelFail(); }, false, false,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningLevel level(44);
    fk::GameController& gc = *level.scene.gc;
    gc.inputGroup = level.Object("inputGroup", true);
    gc.gameplayGUI = level.Object("gameplayGUI", true);
    gc.mainGameplayObject = level.Object("main", true);
    c.before(level);
    // The same call pauses and resumes. The first hides the gameplay interface in each case, and
    // the second has to know what was visible before that.
    gc.PauseGameStatusChange();
    EXPECT_FALSE(gc.gameplayGUI->ActiveSelf());
    gc.PauseGameStatusChange();
    EXPECT_FALSE(gc.gamePaused);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(gc.inputGroup->ActiveSelf(), c.input);
    EXPECT_EQ(gc.gameplayGUI->ActiveSelf(), c.gui);
    EXPECT_EQ(gc.mainGameplayObject->ActiveSelf(), c.gameplay);
    EXPECT_EQ(level.scene.player->ActiveSelf(), c.player);
  }
}

TEST(OldSegments, OnlySegmentsBehindThePlayerAreHidden) {
  // Seven segments: the completed level's step to 9 would reach index 7, the top piece.
  RunningLevel level(12, 7);
  // With the player at status 4, segments 4 and 3 must stay and 2 may go, so a segment is hidden
  // only when it lies at least two behind the status.
  level.scene.gc->levelStatus = 4;
  level.scene.gc->HideOldLevel(4);  // the segment the player is about to enter
  level.scene.gc->HideOldLevel(3);
  EXPECT_TRUE(level.Shown(4));
  EXPECT_TRUE(level.Shown(3));
  level.scene.gc->HideOldLevel(2);
  EXPECT_FALSE(level.Shown(2));
  level.scene.gc->LevelCompleted();
  // The wait gives the hiding that follows completion time to happen. A step to 9 would reach 9 -
  // 2 = 7, the last entry of this shorter run.
  level.scene.RunSeconds(2.2f);
  EXPECT_TRUE(level.Shown(7));  // the top piece, where the player stands
}

TEST(LevelExit, ADemoBuildOpensTheDemoScreenOnceAndClearsItsFlag) {
  PlayScene scene;
  scene.Prefs().SetInt("activeWorld", 12);
  // Set before Start, so the flag is already there when the level begins and when its exit picks a
  // scene.
  scene.gc->demoComplete = true;
  scene.Start();
  eng::LogCapture log;
  // Completion and the exit are both called, and together they may lead to one scene only. The
  // demo screen takes the place of the progress menu, the flag is cleared, and the level still
  // moves on from 12 to 13.
  scene.gc->LevelCompleted();
  scene.gc->GameOver();
  scene.RunSeconds(0.7f);
  EXPECT_TRUE(log.Contains("\"demoComplete\"")) << log.All();
  EXPECT_FALSE(log.Contains("02 progressMenu"));
  EXPECT_FALSE(scene.gc->demoComplete);
  EXPECT_EQ(scene.Prefs().GetInt("activeWorld", 0), 13);
}

TEST(SpaceshipExplosion, ZoomsStretchesExplodesAndShrinksTheShipWhileThePlanetTurns) {
  PlayScene scene;
  eng::Engine& engine = scene.world.engine;
  eng::SceneObject* group = engine.CreateObject("shipExplosionGroup");
  // The group starts hidden, and the sequence begins when the controller shows it after the
  // countdown fails.
  group->SetActive(false);
  auto* explosionGroup = group->AddComponent<fk::SpaceshipExplosionGroup>();
  auto* camera = engine.CreateObject("explosionCamera", group)->AddComponent<eng::Camera>();
  eng::SceneObject* ship = engine.CreateObject("spaceship", group);
  eng::SceneObject* blast = engine.CreateObject("explosion", group);
  blast->SetActive(false);
  auto* sparks = engine.CreateObject("sparks", ship)->AddComponent<eng::ParticleSystem>();
  eng::SceneObject* planet = engine.CreateObject("planet", group);
  explosionGroup->myCamera = camera;
  explosionGroup->spaceship = ship;
  explosionGroup->explosion = blast;
  explosionGroup->particles = {sparks};
  explosionGroup->planet = planet;
  scene.gc->shipExplosionGroup = group;
  scene.Prefs().SetInt("activeWorld", 44);
  scene.Start();

  scene.gc->ShowSpaceshipLevelFail();
  scene.world.engine.RunFrame();
  // The camera closes in from about 16.25 to 15 over the first 1.5 s. The ship keeps its normal
  // scale until that is done.
  EXPECT_NEAR(camera->orthographicSize, 16.25f, 0.05f);
  scene.RunSeconds(1.48f);
  EXPECT_NEAR(camera->orthographicSize, 15, 0.01f);
  EXPECT_EQ(ship->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  scene.RunSeconds(0.08f);  // stretching: flat in x, deep in z
  EXPECT_LT(ship->GetTransform().LocalScale().x, 0.6f);
  EXPECT_GT(ship->GetTransform().LocalScale().z, 1.8f);
  EXPECT_EQ(ship->GetTransform().LocalScale().y, 1);
  EXPECT_FALSE(blast->ActiveSelf());
  // About 1.6 s in, the stretch ends and the blast appears together with the sparks. Within
  // another 0.3 s the ship has shrunk away and the sparks stop.
  scene.RunSeconds(0.04f);
  EXPECT_TRUE(blast->ActiveSelf());
  EXPECT_TRUE(sparks->emissionEnabled);
  scene.RunSeconds(0.3f);
  EXPECT_FALSE(ship->ActiveSelf());
  EXPECT_FALSE(sparks->emissionEnabled);
  // The planet turns backwards by one degree for each second of game time, and the angle is read
  // within one full turn. At 2 s it would be 360 - 2 = 358.
  const float expected = 360 - std::fmod(eng::Time::time(), 360.0f);
  EXPECT_NEAR(planet->GetTransform().LocalEulerAngles().z, expected, 0.05f);
}

}  // namespace
