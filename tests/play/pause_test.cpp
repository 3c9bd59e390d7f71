// Pause and resume, the pause menus, switching into a bonus room and back, and the tutorial
// text over its marker.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_controller.h"
#include "play/in_game_menu.h"
#include "play/in_game_menu_xbox.h"
#include "play_scene.h"

namespace {

using fktest::PlayScene;
using fktest::Received;

// Entries have the form "object:Message" and pile up until the list is cleared. A test that cares
// when a message came must clear the list first, and order and repeats are not looked at here.
bool Got(const std::string& what) {
  return std::find(Received().begin(), Received().end(), what) != Received().end();
}

// These follow from SetUp, which gives binding i the button 100 + i: jump is binding 4 and menu is
// binding 8.
constexpr int kMenuKey = 108, kJumpKey = 104;

// A play scene with the pause menu's objects, two segments and the pad's bindings: buttons for
// jump and menu, the vertical axis for up and down.
class PauseFixture : public ::testing::Test {
 protected:
  // The asset folder can be chosen by a derived fixture, since the bonus room tests need room
  // templates to load. The audio system is built on the scene's engine, so the scene has to exist
  // first.
  explicit PauseFixture(const std::string& assets = FK_TEST_FIXTURES "/segmentrun")
      : scene(assets), audio(scene.world.engine) {}

  void SetUp() override {
    fk::GameController* gc = scene.gc;
    auto& tables = *gc->gamepadTables;
    // Each binding gets a button of its own, so a press can set off one action only. Up and down
    // are then turned into the two directions of Axis02 by their nonzero values.
    for (int i = 0; i < fk::kBindingCount; ++i) tables.j_input[static_cast<size_t>(i)] = 100 + i;
    tables.j_inputVal[2] = -1;
    tables.j_inputVal[3] = 1;
    tables.j_inputAxis[2] = tables.j_inputAxis[3] = "Axis02";
    eng::Engine& e = scene.world.engine;
    gc->gameplayGUI = e.CreateObject("gameplayGUI", scene.canvas);
    gc->inputGroup = e.CreateObject("inputGroup", scene.canvas);
    // Things that belong to the paused state start hidden and things that belong to play start
    // shown, so both directions of the switch can be seen in the tests.
    gc->pauseMenuMusic = Hidden("pauseMenuMusic");
    gc->progressMenuImage = Hidden("progressMenuImage");
    gc->bgSoundsObject = e.CreateObject("bgSounds");
    gc->missionStatusObject = Hidden("missionStatus");
    gc->mainGameplayObject = e.CreateObject("mainGameplay");
    gc->music = e.CreateObject("music")->AddComponent<eng::AudioSource>();
    gc->music->clip = eng::AudioClip(std::make_shared<eng::AudioClipData>(eng::AudioClipData{"level", "", 60}));
    gc->musicBonusRoom = e.CreateObject("musicBonusRoom")->AddComponent<eng::AudioSource>();
    gc->musicLavaRoom = eng::AudioClip(std::make_shared<eng::AudioClipData>(eng::AudioClipData{"room", "", 60}));
    missions = e.CreateObject("missions")->AddComponent<fk::Missions>();
    gc->missionsScript = missions;

    menuObject = Hidden("inGameMenu");
    menu = menuObject->AddComponent<fk::InGameMenu>();
    menu->gc = gc;
    // One icon for each menu entry. The shown one marks the current entry, which is what Marker
    // reads.
    for (int i = 0; i < 4; ++i) menu->fuzzletIcons.push_back(Hidden("icon" + std::to_string(i)));
    gc->inGameMenu = menuObject;
    scene.Start();
    menu->gamepadTables = gc->gamepadTables;
    // The segments are added after Start and hang under the main gameplay object, so hiding that
    // object takes them out of the scene too. Their probes write the messages they get into the
    // list that Got searches.
    for (int i = 0; i < 2; ++i) {
      eng::SceneObject* segment = e.CreateObject("segment" + std::to_string(i), gc->mainGameplayObject.Get());
      segment->AddComponent<fktest::MessageProbe>();
      gc->levelObjectsArray.push_back(segment);
    }
    // The music has to be playing before the tests begin, or a pause would have nothing to stop.
    scene.gc->music->Play();
  }

  eng::SceneObject* Hidden(const std::string& name) {
    eng::SceneObject* o = scene.world.engine.CreateObject(name, scene.canvas);
    o->SetActive(false);
    return o;
  }
  // Presses a button for one frame.
  void Press(int key) {
    // The button is taken away again after the frame, so a second Press of the same key counts as
    // a new press and not as one long hold.
    scene.pad.down.insert(key);
    scene.world.engine.RunFrame();
    scene.pad.down.erase(key);
  }
  void Axis(float value) { scene.pad.axes["Axis02"] = value; }
  // Gives the index of the first shown icon, or -1 when none is shown.
  int Marker() const {
    for (int i = 0; i < 4; ++i) {
      if (menu->fuzzletIcons[static_cast<size_t>(i)]->ActiveSelf()) return i;
    }
    return -1;
  }

  // The scene must stay declared before the audio system: members are built in this order and
  // destroyed in reverse, so the engine outlives the system that uses it.
  PlayScene scene;
  eng::AudioSystem audio;
  fk::Missions* missions = nullptr;
  eng::SceneObject* menuObject = nullptr;
  fk::InGameMenu* menu = nullptr;
};

TEST_F(PauseFixture, TheMenuBindingPausesAndResumesWithoutMovingTheClock) {
  fk::GameController* gc = scene.gc;
  scene.RunSeconds(1);
  const float startTime = gc->startTime;
  const std::string clock = gc->timeText->text;
  // Messages from starting up are dropped, so the ones checked below can only come from the pause
  // and the resume.
  Received().clear();

  Press(kMenuKey);
  EXPECT_TRUE(gc->gamePaused);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_FALSE(gc->gameplayGUI->ActiveSelf());
  EXPECT_TRUE(menuObject->ActiveSelf());
  EXPECT_TRUE(gc->pauseMenuMusic->ActiveSelf());
  EXPECT_TRUE(gc->progressMenuImage->ActiveSelf());
  EXPECT_FALSE(gc->bgSoundsObject->ActiveSelf());
  EXPECT_TRUE(gc->music->IsPaused());
  EXPECT_TRUE(Got("segment0:PauseAudio") && Got("segment1:PauseAudio") && Got("Player:PauseAudio"));
  EXPECT_EQ(Marker(), 0);

  // Frames keep running during the pause, but with the time scale at 0 the game clock stands still
  // and the label keeps its text.
  scene.RunSeconds(2);
  EXPECT_EQ(gc->timeText->text, clock);
  // Pressed again while paused it resumes at once; the menu's own delayed return never fires.
  Press(kMenuKey);
  EXPECT_FALSE(gc->gamePaused);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(menuObject->ActiveSelf());
  EXPECT_TRUE(gc->gameplayGUI->ActiveSelf());
  EXPECT_TRUE(gc->bgSoundsObject->ActiveSelf());
  EXPECT_FALSE(gc->pauseMenuMusic->ActiveSelf());
  EXPECT_FALSE(gc->music->IsPaused());
  EXPECT_TRUE(Got("segment0:UnpauseAudio") && Got("Player:UnpauseAudio") && Got("Player:SetNextPurr"));
  // The start time needs no correction on resume, because the clock it is measured against stood
  // still. One second before the pause and one after it give "2", and the two paused seconds do
  // not count.
  EXPECT_FLOAT_EQ(gc->startTime, startTime);
  scene.RunSeconds(1);
  EXPECT_FALSE(gc->gamePaused);
  EXPECT_EQ(gc->timeText->text, "2");
}

TEST_F(PauseFixture, TheMenuBindingDoesNothingOnceThePlayHasStopped) {
  // With play stopped, the menu binding must not open a pause over the level's ending.
  scene.gc->gameActive = false;
  Press(kMenuKey);
  EXPECT_FALSE(scene.gc->gamePaused);
}

TEST_F(PauseFixture, MenuStepsOncePerPushAndWrapsBothWays) {
  scene.gc->PauseGameStatusChange();
  struct Step {
    float axis;
    int frames;
    int marker;
  };
  // Held for several frames it still moves one step; released, the next push moves again.
  const Step steps[] = {{1, 5, 1}, {0, 1, 1}, {1, 1, 2}, {0, 1, 2}, {-1, 3, 1}, {0, 1, 1},
                        {-1, 1, 0}, {0, 1, 0}, {-1, 1, 3}, {0, 1, 3}, {1, 1, 0}};
  // Four entries form a ring. From 0, one push down gives 1 even when held for five frames, and
  // the next gives 2. Three pushes up go through 1 and 0 and wrap to 3, and a last push down wraps
  // back to 0. The rows with axis 0 are the releases that make the next push count.
  for (const Step& s : steps) {
    Axis(s.axis);
    // The game is paused throughout, so the menu has to read the stick frame by frame, not by game
    // time.
    scene.world.engine.RunFrames(s.frames);
    EXPECT_EQ(Marker(), s.marker) << "axis " << s.axis;
  }
}

TEST_F(PauseFixture, ChoosingReturnResumesAfterAFifthOfASecondOfRealTime) {
  scene.gc->PauseGameStatusChange();
  scene.world.engine.RunFrame();
  Press(kJumpKey);
  EXPECT_TRUE(menu->selectionMade);
  // The choice is taken at once but the resume waits: the game is still paused eight frames after
  // the press and running again after eleven. The wait has to use real time, since game time does
  // not advance during a pause and the delay would never end.
  scene.world.engine.RunFrames(8);
  EXPECT_TRUE(scene.gc->gamePaused);
  scene.world.engine.RunFrames(3);
  EXPECT_FALSE(scene.gc->gamePaused);
  EXPECT_FALSE(menuObject->ActiveSelf());
}

TEST_F(PauseFixture, MissionsEntryHandsOverToThePanelAndARepeatedChoiceIsIgnored) {
  // The menu holds its own reference to the missions panel, apart from the controller's, and needs
  // it to show the panel.
  menu->missionStatusObject = scene.gc->missionStatusObject;
  scene.gc->PauseGameStatusChange();
  menu->RequestMissions();
  EXPECT_TRUE(scene.gc->missionStatusObject->ActiveSelf());
  EXPECT_FALSE(menuObject->ActiveSelf());
  // The panel brings the menu back: a fresh choice is allowed again.
  menuObject->SetActive(true);
  EXPECT_FALSE(menu->selectionMade);
  EXPECT_EQ(Marker(), 0);
  // The first choice sets the flag that blocks further ones until the menu is shown again, so the
  // restart that follows must leave the stored start mode alone.
  menu->RequestReturnToGame();
  menu->RequestRestart();  // ignored: a choice was made
  EXPECT_NE(scene.Prefs().GetString("atGameStart"), "reloadLevels");
}

TEST_F(PauseFixture, RestartAndQuitResetTheInOneGameTasks) {
  // A flag, not a member-function pointer: g++ 12's sanitizers mis-check such a call here.
  struct Case {
    bool restart;
    const char* atGameStart;
  };
  const Case cases[] = {{true, "reloadLevels"}, {false, "loadLevels"}};
  for (const Case& c : cases) {
    // A negative quantity marks a task that must be done within one game, so task 1 loses its
    // progress when the run is given up. Task 2 has a positive quantity and keeps its 2.
    scene.Prefs().SetInt("taskQuantity1", -3);
    scene.Prefs().SetInt("task1Progress", 2);
    scene.Prefs().SetInt("taskQuantity2", 4);
    scene.Prefs().SetInt("task2Progress", 2);
    scene.Prefs().SetString("atGameStart", "loadLevels");
    // Hiding and showing the menu clears the choice made in the previous round. Without it the
    // second case would be ignored as a repeated choice.
    menuObject->SetActive(false);
    menuObject->SetActive(true);
    eng::LogCapture log;  // the fixture has no world or title scene to load
    if (c.restart) {
      menu->RequestRestart();
    } else {
      menu->RequestQuitToMM();
    }
    EXPECT_EQ(scene.Prefs().GetInt("task1Progress"), 0);
    EXPECT_EQ(scene.Prefs().GetInt("task2Progress"), 2);
    EXPECT_EQ(scene.Prefs().GetString("atGameStart"), c.atGameStart);
  }
}

// ---- the console menu ----

TEST_F(PauseFixture, ConsoleMenuWalksByArrowKeysAndChoosesWithoutResettingTasks) {
  eng::LogCapture log;  // the fixture folder has no input table
  eng::InputSystem input(scene.world.engine);
  eng::SceneObject* o = Hidden("consoleMenu");
  auto* console = o->AddComponent<fk::InGameMenuXbox>();
  console->gc = scene.gc;
  for (int i = 0; i < 3; ++i) console->fuzzletIcons.push_back(Hidden("consoleIcon" + std::to_string(i)));
  o->SetActive(true);
  // The script counts frames from the start of the engine, and SetUp may already have run some, so
  // the taps are placed relative to the current count: one in each of the next three frames.
  const int64_t f = scene.world.engine.FrameCount();
  ASSERT_EQ(input.LoadScriptText("frame " + std::to_string(f + 1) + ": tap UpArrow\nframe " + std::to_string(f + 2) +
                                     ": tap UpArrow\nframe " + std::to_string(f + 3) + ": tap Space\n",
                                 "script"),
            "");
  // Task 1 is set up as an in-one-game task, which the other pause menu would reset on quitting.
  // This menu leaves its progress at 2.
  scene.Prefs().SetInt("taskQuantity1", -3);
  scene.Prefs().SetInt("task1Progress", 2);
  scene.gc->PauseGameStatusChange();
  scene.world.engine.RunFrame();
  EXPECT_EQ(console->selection, fk::InGameMenuXbox::selections::Return);  // up from Restart wraps
  EXPECT_TRUE(console->fuzzletIcons[2]->ActiveSelf());
  scene.world.engine.RunFrame();
  // A second tap moves on to the entry above Return, which is quitting. The third frame's Space
  // then confirms it.
  EXPECT_EQ(console->selection, fk::InGameMenuXbox::selections::QuitToMM);
  scene.world.engine.RunFrame();
  EXPECT_TRUE(console->selectionMade);
  EXPECT_TRUE(log.Contains("01 mainMenu")) << log.All();  // quit to the title menu, missing here
  EXPECT_EQ(scene.Prefs().GetInt("task1Progress"), 2);
}

// ---- bonus rooms ----

class BonusRoomFixture : public PauseFixture {
 protected:
  BonusRoomFixture() : PauseFixture(FK_TEST_FIXTURES "/play") {}
  void SetUp() override {
    // The level has to be stored before the base SetUp, which starts the scene. Level 32 lies in
    // the jungle world.
    scene.Prefs().SetInt("activeWorld", 32);
    PauseFixture::SetUp();
    eng::Engine& e = scene.world.engine;
    eng::SceneObject* camera = e.CreateObject("Main Camera");
    // The camera's height of 60 and the player's 62 are different on purpose here, as the
    // controller keeps both and has to put each back in its own place.
    camera->GetTransform().SetPosition({1, 60, -10});
    scene.gc->myCamera = camera->AddComponent<eng::Camera>();
    quad = Hidden("captureQuad");
    scene.gc->screenCaptureObject = quad;
    scene.gc->screenCapture = quad->AddComponent<eng::SpriteRenderer>();
    scene.gc->lavaLayer = e.CreateObject("lava");
    scene.player->GetTransform().SetPosition({-2, 62, 0});
    playerBox = scene.player->AddComponent<eng::BoxCollider>();
    // The random source is scripted, so the choice of room is known: index 1 gives GemsRoom02.
    scene.world.random->Ints({1});  // the second of the three rooms
  }
  // The render system is needed for the captured picture of the run. As a member of the derived
  // fixture it is built after the scene and destroyed before it.
  eng::RenderSystem render{scene.world.engine};
  eng::SceneObject* quad = nullptr;
  eng::BoxCollider* playerBox = nullptr;
};

TEST_F(BonusRoomFixture, EnteringHidesTheRunLoadsARoomAndBringsThePlayerInAfterADelay) {
  fk::GameController* gc = scene.gc;
  // A scale other than 1 shows that the player grows back to its own size and not simply to full
  // size.
  scene.player->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  // The request only raises the flag and switches the player's collider off, so nothing can touch
  // the player any more. The switch to the room itself happens in the next frame.
  gc->EnterBonusRoomRequest();
  EXPECT_TRUE(gc->enteringBonusRoom);
  EXPECT_FALSE(playerBox->Enabled());
  scene.world.engine.RunFrame();
  EXPECT_TRUE(gc->bonusRoomActive);
  EXPECT_FALSE(gc->mainGameplayObject->ActiveSelf());
  EXPECT_FALSE(scene.player->ActiveSelf());
  EXPECT_TRUE(quad->ActiveSelf());
  ASSERT_TRUE(gc->rewardRoom);
  EXPECT_EQ(gc->rewardRoom->GetName(), "GemsRoom02(Clone)");
  EXPECT_TRUE(Got("GemsRoom02(Clone):Preset"));
  EXPECT_EQ(scene.player->GetTransform().Position(), eng::Vector3(2, 5, 0));
  // The places to go back to are kept before the player and the camera are moved into the room.
  EXPECT_EQ(gc->returnPosition, eng::Vector3(-2, 62, 0));
  EXPECT_FLOAT_EQ(gc->cameraReturnPosition, 60);
  EXPECT_EQ(gc->myCamera->Object().GetTransform().Position(), eng::Vector3(0, 14.5f, -10));
  // The level's music is turned down to 0 rather than stopped, so leaving only has to raise its
  // volume again.
  EXPECT_FLOAT_EQ(gc->music->volume, 0);
  EXPECT_FLOAT_EQ(gc->musicBonusRoom->volume, 0.5f);
  EXPECT_TRUE(gc->musicBonusRoom->IsPlaying());

  scene.world.engine.RunFrame();
  EXPECT_TRUE(gc->screenCapture->GetMaterial().GetTexture());  // the run as it looked
  // The player stays hidden for a bit over a second after the switch, then appears and gets its
  // collider and movement back.
  scene.RunSeconds(1.08f);
  EXPECT_FALSE(scene.player->ActiveSelf());
  scene.RunSeconds(0.2f);
  EXPECT_TRUE(scene.player->ActiveSelf());
  EXPECT_TRUE(playerBox->Enabled());
  EXPECT_TRUE(Got("Player:ReEnableMoveScript") && Got("Player:TurnOffDamageFlicker"));
  scene.RunSeconds(0.6f);
  EXPECT_EQ(scene.player->GetTransform().LocalScale(), eng::Vector3(0.5f, 0.5f, 1)) << "grown back to its own size";
  EXPECT_GT(gc->screenCapture->GetMaterial().GetFloat("_Distortion"), 0.5f);
  // The transition outlasts the player's return. Some 1.9 s after the request it is still running
  // with the distorted picture on top, and 0.2 s later both the flag and the picture are gone.
  EXPECT_TRUE(gc->enteringBonusRoom);
  scene.RunSeconds(0.2f);
  EXPECT_FALSE(gc->enteringBonusRoom);
  EXPECT_FALSE(quad->ActiveSelf());
}

TEST_F(BonusRoomFixture, LeavingPutsTheLavaUnderTheReachedSegmentAndThePlayerBack) {
  fk::GameController* gc = scene.gc;
  gc->levelStatus = 3;
  // A lava step under way when the room is entered stays where it stopped.
  gc->UpdateLevelSegments(4);
  scene.RunSeconds(0.5f);
  // The level status is set back to 3 after the lava step, since the height on leaving is worked
  // out from it.
  gc->levelStatus = 3;
  gc->EnterBonusRoomRequest();
  // The request takes effect a frame later, so the height is read only after the room is active.
  // In the 3 s that follow, a lava step still under way would move it.
  scene.RunSeconds(0.1f);
  const float stoppedAt = gc->lavaLayer->GetTransform().Position().y;
  scene.RunSeconds(3);
  EXPECT_FLOAT_EQ(gc->lavaLayer->GetTransform().Position().y, stoppedAt);
  eng::SceneObject* room = gc->rewardRoom.Get();
  ASSERT_NE(room, nullptr);
  eng::SceneObject* cage = Hidden("cage");
  eng::SceneObject* smoke = Hidden("smoke");
  // The cage and its smoke are handed over only now, just before leaving, because they belong to
  // the return.
  gc->returnCageObject = cage;
  gc->returnCageSmoke = smoke;

  gc->ExitBonusRoomRequest();
  scene.world.engine.RunFrame();
  EXPECT_FALSE(gc->bonusRoomActive);
  // With status 3 the lava goes to 28 * 3 - 13 = 71, not to the height where it stopped.
  EXPECT_FLOAT_EQ(gc->lavaLayer->GetTransform().Position().y, 71);
  EXPECT_TRUE(gc->mainGameplayObject->ActiveSelf());
  EXPECT_FALSE(gc->rewardRoom);
  EXPECT_EQ(scene.player->GetTransform().Position(), eng::Vector3(-2, 62, 0));
  EXPECT_TRUE(scene.player->ActiveSelf());
  EXPECT_FLOAT_EQ(gc->myCamera->Object().GetTransform().Position().y, 60);
  EXPECT_FLOAT_EQ(gc->music->volume, 1);
  EXPECT_TRUE(Got("Player:ReturningFromBonusRoom"));
  // The player stays out of contacts inside its cage for a second.
  EXPECT_TRUE(cage->ActiveSelf());
  EXPECT_FALSE(playerBox->Enabled());
  scene.RunSeconds(1.02f);
  EXPECT_FALSE(cage->ActiveSelf());
  EXPECT_TRUE(smoke->ActiveSelf());
  EXPECT_TRUE(playerBox->Enabled());
  EXPECT_FALSE(gc->returnCageObject);
  // The bonus music fades from 0.5 to nothing over 2 s, then stops.
  EXPECT_NEAR(gc->musicBonusRoom->volume, 0.25f, 0.02f);
  // With 1.02 s already gone, this passes the 2 s mark, so the fade is over and the source has
  // stopped.
  scene.RunSeconds(1.1f);
  EXPECT_FALSE(gc->musicBonusRoom->IsPlaying());
  EXPECT_FALSE(Got("segment0:RefreshEnemies"));
}

TEST_F(BonusRoomFixture, LeavingWithoutACageFreesThePlayerAtOnceAndTheSpaceshipRefreshesItsEnemies) {
  struct Case {
    int level;
    const char* folder;
    bool refresh;
  };
  // Enemies are refreshed on return only in level 42. Level 44 uses the same folder, but as the
  // boss level it is left out.
  const Case cases[] = {{32, "LEVELS/Jungle/", false}, {42, "LEVELS/Spaceship/", true}, {44, "LEVELS/Spaceship/", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Received().clear();
    scene.gc->activeWorld = c.level;
    scene.gc->filePath = c.folder;
    scene.world.random->Ints({0});
    // The switches are called directly, so the request, its one-frame wait and the entry effects
    // are not part of this test.
    scene.gc->SwitchBonusRoomOn({0, 30, 0});
    EXPECT_TRUE(scene.gc->rewardRoom);
    // The entry would have switched the collider off. With no cage set, leaving has to switch it
    // on again at once, as there is no cage delay to do it later.
    playerBox->SetEnabled(false);
    scene.gc->SwitchBonusRoomOff();
    EXPECT_TRUE(playerBox->Enabled());
    EXPECT_EQ(Got("segment0:RefreshEnemies") && Got("segment1:RefreshEnemies"), c.refresh);
  }
}

TEST_F(BonusRoomFixture, AMissingRoomTemplateSaysWhichPath) {
  // The room index queued in SetUp is still unused, so the path looked for is this folder followed
  // by GemsRoom02.
  scene.gc->filePath = "LEVELS/Nowhere/";
  eng::LogCapture log;
  scene.gc->SwitchBonusRoomOn({0, 30, 0});
  EXPECT_TRUE(log.Contains("LEVELS/Nowhere/GemsRoom02")) << log.All();
  EXPECT_FALSE(scene.gc->rewardRoom);
  // A room that cannot be loaded does not undo the switch: the bonus room state stays on, just
  // without a room object.
  EXPECT_TRUE(scene.gc->bonusRoomActive);
}

// ---- the tutorial text ----

TEST_F(PauseFixture, TutorialTextFollowsItsMarkerUntilTheBasePieceIsHidden) {
  fk::GameController* gc = scene.gc;
  eng::Engine& e = scene.world.engine;
  eng::SceneObject* camera = e.CreateObject("Main Camera");
  camera->GetTransform().SetPosition({0, 0, -10});
  gc->myCamera = camera->AddComponent<eng::Camera>();
  gc->tutorialText = scene.Label("tutorialText");
  // The hint starts hidden, because the controller only begins it when it is hidden while the base
  // piece is shown.
  gc->tutorialText->Object().SetActive(false);
  gc->baseLevel = e.CreateObject("base");
  gc->tutorialObject = e.CreateObject("tutorialPosition");
  // Enabled again with a hidden hint and a shown base piece, the controller starts the hint.
  scene.gcObject->SetActive(false);
  scene.gcObject->SetActive(true);
  EXPECT_TRUE(gc->tutorialText->Object().ActiveSelf());
  scene.world.engine.RunFrames(3);
  EXPECT_TRUE(gc->tutorialText->Object().ActiveSelf());
  // Hiding the base piece is what ends the hint, and it may take up to two frames to disappear.
  gc->baseLevel->SetActive(false);
  scene.world.engine.RunFrames(2);
  EXPECT_FALSE(gc->tutorialText->Object().ActiveSelf());
}

}  // namespace
