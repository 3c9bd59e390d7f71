// The follow cameras (band, zoom, shake), the narrow-screen camera set-up and the small scene
// utilities: the listener that follows the player, the post-processing switch and the music
// ramp.

#include <gtest/gtest.h>

#include "common/play_world.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "play/camera_controller.h"
#include "play/camera_controller_vertical.h"
#include "play/correct_camera_for_ios.h"
#include "play/exit_level.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "play/music_ramp_up.h"
#include "play/my_audio_listener.h"
#include "play/play_components.h"
#include "play/post_process_mobile.h"
#include "play_scene.h"

namespace {

// The follow camera and the edge covers treat these two shapes differently: 16:9 counts as wide,
// 4:3 as narrow.
constexpr eng::Resolution kWide{1920, 1080}, kNarrow{1024, 768};

// Holds one engine with a player, a camera rig and a separate object to shake. The player starts
// at x 10, beyond the widest landscape band used here (8), so a settled rig shows the band edge
// and not the player's own x.
class CameraWorld {
 public:
  explicit CameraWorld(eng::Resolution screen = kWide) : world(FK_TEST_FIXTURES "/play", screen), tweens(world.engine) {
    fk::RegisterPlayComponents();
    player = world.engine.CreateObject("Player");
    player->GetTransform().SetPosition({10, 50, 0});
    rig = world.engine.CreateObject("Main Camera");
    rig->GetTransform().SetPosition({0, 40, -10});
    camera = rig->AddComponent<eng::Camera>();
    camera->orthographicSize = 15;
    shaken = world.engine.CreateObject("shaken");
  }
  // Adds the follow camera without running a frame, so a test can still set fields such as
  // targetOffset or cameraRange before the controller first runs.
  fk::Camera_Controller* Follow() {
    auto* follow = rig->AddComponent<fk::Camera_Controller>();
    follow->objectToFollow = player;
    follow->myCamera = camera;
    follow->cameraParent = shaken;
    return follow;
  }
  // Turns seconds into whole frames of 0.02 s. The added half rounds to the nearest count, because
  // the cast alone would cut a quotient such as 9.9999 down to 9; 0.5 s gives 25 frames.
  void RunSeconds(float s) { world.engine.RunFrames(static_cast<int>(s / 0.02f + 0.5f)); }
  eng::Vector3 RigAt() const { return rig->GetTransform().Position(); }

  // Must stay above the tween module, which is built from this world's engine. Members are
  // destroyed in reverse order, so the tweens also go before the engine does.
  fktest::PlayWorld world;
  eng::TweenModule tweens;
  eng::SceneObject* player = nullptr;
  eng::SceneObject* rig = nullptr;
  eng::Camera* camera = nullptr;
  eng::SceneObject* shaken = nullptr;
};

// The band limits the rig's x itself, not its distance from the player. With the player at x 10
// the rig stops at 3 on a wide screen, 5 on a narrow one and 8 zoomed in on either. Its height has
// no such limit here: 50 plus the offset 4 gives 54.
TEST(FollowCamera, SettlesOnTheBandEdgeSidewaysAndAboveThePlayer) {
  struct Case {
    eng::Resolution screen;
    bool zoomIn;
    float settledX;
  };
  const Case cases[] = {{kWide, false, 3}, {kWide, true, 8}, {kNarrow, false, 5}, {kNarrow, true, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + (c.zoomIn ? " zoomed in" : ""));
    CameraWorld w(c.screen);
    fk::Camera_Controller* follow = w.Follow();
    follow->targetOffset = 4;
    w.world.engine.RunFrame();
    if (c.zoomIn) follow->ToggleZoom();
    // 20 s is 1000 frames. At 2% of the remaining way per frame, about two billionths of the
    // distance is left, far inside the 0.01 tolerance.
    w.RunSeconds(20);
    EXPECT_NEAR(w.RigAt().x, c.settledX, 0.01f);
    EXPECT_NEAR(w.RigAt().y, 54, 0.01f);
    EXPECT_FLOAT_EQ(w.RigAt().z, -10);
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, c.zoomIn ? 11 : 15);
  }
}

TEST(FollowCamera, CatchesUpSidewaysAtHalfItsVerticalRate) {
  CameraWorld w;
  w.Follow();
  // x 2 lies inside the wide band of 3, so the target is the player's own position, 2 across and 2
  // up from the rig. Equal distances make the two rates directly comparable.
  w.player->GetTransform().SetPosition({2, 42, 0});
  w.world.engine.RunFrame();
  // One 0.02 s frame at speed 2: 4% of the way up, 2% of the way across.
  EXPECT_NEAR(w.RigAt().y, 40 + 2 * 0.04f, 1e-4f);
  EXPECT_NEAR(w.RigAt().x, 2 * 0.02f, 1e-4f);
  // Stopped, it stays.
  w.rig->GetComponent<fk::Camera_Controller>()->SetEnabled(false);
  const eng::Vector3 at = w.RigAt();
  // 50 further frames would visibly move a running camera, so the exact comparison proves that
  // disabling it stops both axes.
  w.RunSeconds(1);
  EXPECT_EQ(w.RigAt(), at);
}

// The second toggle comes while the first zoom is still running. It must replace that zoom and not
// queue behind it or be ignored.
TEST(FollowCamera, AToggleDuringAZoomEndsZoomedOutAtSeventeenAndTheBaseBand) {
  CameraWorld w(kNarrow);
  fk::Camera_Controller* follow = w.Follow();
  follow->cameraRange = 2;  // a scene value: zooming out returns to the base band, not to it
  w.world.engine.RunFrame();
  follow->ToggleZoom();
  // Ten frames in, the band is already past the narrow base of 5 on its way to 8, which shows that
  // the zoom has begun.
  w.RunSeconds(0.2f);
  EXPECT_GT(follow->cameraRange, 5);
  follow->ToggleZoom();
  w.RunSeconds(0.6f);
  EXPECT_FALSE(follow->zoomedIn);
  // Zooming out ends at a fixed 17, not at the 15 the camera had before the first toggle.
  EXPECT_FLOAT_EQ(w.camera->orthographicSize, 17);
  EXPECT_FLOAT_EQ(follow->cameraRange, 5);
  EXPECT_FALSE(eng::Tween::IsTweening(std::string("zooming")));
}

TEST(FollowCamera, ShakeCameraMessageShakesTheParentForTwoSeconds) {
  CameraWorld w;
  w.Follow();
  w.shaken->GetTransform().SetPosition({1, 2, 3});
  eng::LogCapture log;
  // The message goes by name, as other objects would send it, and asks for a receiver. The log
  // check that follows therefore also covers the message being handled.
  w.rig->SendMessage(eng::Name("ShakeCamera"), eng::Vector2(0.5f, 30.7f), eng::SendOptions::RequireReceiver);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
  w.RunSeconds(0.5f);
  EXPECT_NE(w.shaken->GetTransform().Position(), eng::Vector3(1, 2, 3));
  // A shift of up to 0.5 on each of three axes is at most 0.5 * sqrt(3) = 0.866 long, just under
  // this bound of 0.875.
  EXPECT_LE((w.shaken->GetTransform().Position() - eng::Vector3(1, 2, 3)).Length(), 0.5f * 1.75f);
  // Together with the first half second this makes 2.1 s, just past the shake's two. The exact
  // comparison requires the parent to be put back where it was, not merely near it.
  w.RunSeconds(1.6f);
  EXPECT_EQ(w.shaken->GetTransform().Position(), eng::Vector3(1, 2, 3));
}

// The player is level with the rig at y 40, so only sideways movement counts. Its x of 20 is
// beyond the band edge at 11, and the first frame covers 4% of those 11, twice the landscape
// camera's sideways share.
TEST(FollowCamera, VerticalCameraUsesTheWideBandAtTheFullRate) {
  CameraWorld w;
  auto* follow = w.rig->AddComponent<fk::Camera_Controller_Vertical>();
  follow->objectToFollow = w.player;
  w.player->GetTransform().SetPosition({20, 40, 0});
  w.world.engine.RunFrame();
  EXPECT_NEAR(w.RigAt().x, 11 * 0.04f, 1e-4f);
  w.RunSeconds(20);
  EXPECT_NEAR(w.RigAt().x, 11, 0.01f);
}

// ---- who stops the follow camera ----

TEST(FollowCamera, DeathStopsTheCameraOfTheLayoutInUse) {
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "landscape");
    fktest::PlayScene scene;
    scene.Start();
    eng::SceneObject* rig = scene.world.engine.CreateObject("rig");
    auto* landscape = rig->AddComponent<fk::Camera_Controller>();
    auto* portrait = rig->AddComponent<fk::Camera_Controller_Vertical>();
    // Both scripts are assigned in either layout, so the check can also show that the one not in
    // use is left running.
    scene.gc->cameraScript = landscape;
    scene.gc->cameraScriptVertical = portrait;
    scene.gc->VerticalGameplay = vertical;
    // Set after Start(), because start-up reads the health from the preferences and would
    // overwrite it. Two hits then separate a survived hit from the fatal one.
    scene.gc->playerHealth = 2;
    scene.gc->AddPlayerHit();
    EXPECT_TRUE(landscape->Enabled() && portrait->Enabled());
    scene.gc->AddPlayerHit();
    EXPECT_EQ(landscape->Enabled(), vertical);
    EXPECT_EQ(portrait->Enabled(), !vertical);
  }
}

// Records the player's exit call.
class ExitProbe : public eng::Component {
  FK_COMPONENT(ExitProbe)
 public:
  void ExitLevel(float x) { exitX = x; }
  // Differs from the exit's x of -3, so a call that was never made cannot pass for a correct one.
  float exitX = -1;
};
// Registering the method by name lets play code reach it without knowing the probe's type.
void ExitProbe::Describe(eng::ClassBuilder<ExitProbe>& c) { c.Method("ExitLevel", &ExitProbe::ExitLevel); }

TEST(FollowCamera, TheExitTriggerStopsTheCameraAndSendsThePlayerToItsX) {
  eng::RegisterComponent<ExitProbe>();
  fktest::PlayScene scene;
  scene.Start();
  auto* probe = scene.player->AddComponent<ExitProbe>();
  eng::SceneObject* rig = scene.world.engine.CreateObject("rig");
  scene.gc->cameraScript = rig->AddComponent<fk::Camera_Controller>();
  eng::SceneObject* top = scene.world.engine.CreateObject("top");
  auto* lm = top->AddComponent<fk::LevelManager>();
  scene.world.engine.RunFrame();
  eng::SceneObject* exit = scene.world.engine.CreateObject("exit", top);
  exit->GetTransform().SetPosition({-3, 230, 0});
  exit->AddComponent<eng::BoxCollider>()->isTrigger = true;
  exit->AddComponent<fk::ExitLevel>()->lm = lm;
  // The player gets a kinematic body and a collider, so physics can report the overlap with the
  // trigger while the test alone decides where the player is.
  scene.player->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  scene.player->AddComponent<eng::BoxCollider>();
  scene.player->GetTransform().SetPosition({-3, 230, 0});
  eng::LogCapture quiet;  // the fixture has no progress menu to fade to
  scene.world.engine.RunFrames(2);
  EXPECT_TRUE(lm->exitedLevel);
  EXPECT_FALSE(scene.gc->cameraScript->Enabled());
  EXPECT_FLOAT_EQ(probe->exitX, -3);
}

// ---- narrow-screen camera set-up ----

TEST(CorrectCameraForNarrowScreens, ChangesCamerasAndEdgesOnlyOnNarrowScreens) {
  struct Case {
    eng::Resolution screen;
    float ortho;
    float size, y;
    bool edgesSwapped;
  };
  // The second case shows that ortho 0 leaves the camera untouched while the edges still swap. In
  // the third, y becomes the offset 7 itself, not 2 + 7.
  const Case cases[] = {{kWide, 9, 15, 2, false}, {kNarrow, 0, 15, 2, true}, {kNarrow, 9, 9, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + " ortho " + std::to_string(c.ortho));
    CameraWorld w(c.screen);
    w.rig->GetTransform().SetLocalPosition({1, 2, -10});
    eng::SceneObject* wide = w.world.engine.CreateObject("wideEdges");
    eng::SceneObject* narrow = w.world.engine.CreateObject("narrowEdges");
    narrow->SetActive(false);
    auto* fix = w.world.engine.CreateObject("fix")->AddComponent<fk::CorrectCameraFor_iOS>();
    fix->ortho = c.ortho;
    fix->myCamera = w.camera;
    fix->yOffset = 7;
    fix->blackEdges = {wide, narrow};
    w.world.engine.RunFrame();
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, c.size);
    EXPECT_EQ(w.rig->GetTransform().LocalPosition(), eng::Vector3(1, c.y, -10));
    EXPECT_EQ(wide->ActiveSelf(), !c.edgesSwapped);
    EXPECT_EQ(narrow->ActiveSelf(), c.edgesSwapped);
  }
}

// ---- scene utilities ----

TEST(SceneUtilities, TheListenerFollowsThePlayerOnlyWhilePlayRuns) {
  fktest::PlayScene scene;
  scene.Start();
  fk::GameController* gc = scene.gc;
  // Start() has already set play going, so it is switched off before the listener exists;
  // otherwise the listener could follow at once.
  gc->gameActive = false;
  auto* listener = scene.world.engine.CreateObject("listener")->AddComponent<fk::MyAudioListener>();
  listener->gc = gc;
  listener->player = scene.player;
  scene.player->GetTransform().SetPosition({4, 5, 0});
  scene.world.engine.RunFrames(3);
  EXPECT_EQ(listener->GetTransform().Position(), eng::Vector3(0, 0, 0));
  gc->gameActive = true;
  scene.world.engine.RunFrames(2);
  EXPECT_EQ(listener->GetTransform().Position(), eng::Vector3(4, 5, 0));
  gc->gameActive = false;
  // The listener needs one frame with play stopped to notice the end. Without it the flag would be
  // back on before the listener ran again.
  scene.world.engine.RunFrame();
  scene.player->GetTransform().SetPosition({9, 9, 0});
  // Once play has stopped it never follows again.
  gc->gameActive = true;
  scene.world.engine.RunFrames(2);
  EXPECT_EQ(listener->GetTransform().Position(), eng::Vector3(4, 5, 0));
}

TEST(SceneUtilities, PostProcessingSwitchesItselfOffAndTheMusicRampsInOverASecond) {
  CameraWorld w;
  eng::SceneObject* post = w.world.engine.CreateObject("postProcess");
  post->AddComponent<fk::PostProcessMobile>();
  eng::SceneObject* musicObject = w.world.engine.CreateObject("music");
  auto* music = musicObject->AddComponent<eng::AudioSource>();
  musicObject->AddComponent<fk::musicRampUp>();
  w.world.engine.RunFrame();
  EXPECT_FALSE(post->ActiveSelf());
  EXPECT_NEAR(music->volume, 0, 1e-4f);
  w.RunSeconds(0.5f);
  // The ramp climbs by about 0.02 per frame, so the tolerance of 0.03 allows for being one frame
  // early or late.
  EXPECT_NEAR(music->volume, 0.5f, 0.03f);
  w.RunSeconds(0.6f);
  music->volume = 0.3f;  // past the first second the ramp leaves the volume alone
  w.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(music->volume, 0.3f);
}

}  // namespace
