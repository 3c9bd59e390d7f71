// The bonus room's timed sequence, rising lava and death check, pause safety, content by mode
// and quality, the parallax layers and light flicker, and the shipped room templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/stored_keys.h"
#include "enemies/enemies_components.h"
#include "enemies/laser_controller.h"
#include "level_objects/bonus_room.h"
#include "level_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/render/render_system.h"
#include "platform/render/tilemap.h"
#include "play/game_controller.h"
#include "play/message_object_bonus_room.h"

namespace {

using fktest::LevelScene;

// The log is one static for the whole test program, so its lines outlive a test; the fixture's
// constructor empties it before each test starts.
std::vector<std::string>& CameraMessages() {
  static std::vector<std::string> log;
  return log;
}
// Gives the main camera object a receiver for shakes. Describe binds the method under the name
// ShakeCamera, so a message sent by that name lands in the log. std::to_string writes six
// decimals, which is why a shake of (0.5, 30) is expected as "ShakeCamera(0.500000,30.000000)".
class CameraRecorder : public eng::Component {
  FK_COMPONENT(CameraRecorder)
 public:
  void ShakeCamera(eng::Vector2 s) { CameraMessages().push_back("ShakeCamera(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")"); }
};
void CameraRecorder::Describe(eng::ClassBuilder<CameraRecorder>& c) { c.Method("ShakeCamera", &CameraRecorder::ShakeCamera); }

// Handles to what MakeRoom built. The pointers own nothing and must not be used once root has been
// destroyed; lava and death stay null in a room made without lava.
struct Room {
  eng::SceneObject* root;
  fk::BonusRoom* room;
  eng::SceneObject *lava, *death, *cage, *smoke, *portal, *electricity, *hard, *highQuality;
};

// The constructor sets up what a room reaches outside itself: a camera to shake, a controller and
// the music source. A test adds a player if it needs one, calls MakeRoom and moves the clock with
// RunTo. In a room made at the start and never paused, the cage opens at about 1.5 s, the lava
// starts at about 6.5 s and rises from about 8.5 s, so the tests stop 0.1 s before and after these
// times.
class BonusRoomTest : public ::testing::Test {
 protected:
  BonusRoomTest() {
    eng::RegisterComponent<CameraRecorder>();
    CameraMessages().clear();
    camera = scene.Create("Main Camera");
    camera->AddComponent<CameraRecorder>();
    gcObject = scene.Create("gameController");
    gcObject->SetActive(false);  // holds the music source only; its own play never runs
    gc = gcObject->AddComponent<fk::GameController>();
    music = scene.Create("roomMusic")->AddComponent<eng::AudioSource>();
    gc->musicBonusRoom = music;
  }

  // Builds the room under an inactive root, so that its component is switched on with the object
  // fields already filled, and sends Preset as the last step. No time passes in here, so the
  // room's timers count from the moment of the call.
  Room MakeRoom(bool withLava = true) {
    Room r{};
    r.root = scene.Create("GemsRoom");
    r.root->SetActive(false);
    r.room = r.root->AddComponent<fk::BonusRoom>();
    if (withLava) {
      r.lava = scene.Create("lava", r.root);
      r.lava->GetTransform().SetLocalPosition({0, -5, 0});  // "Preset" puts it back at 0
      r.death = scene.Create("deathPoint", r.lava);
      r.death->GetTransform().SetLocalPosition({0, 2, 0});
      r.room->lavaObject = r.lava;
      r.room->deathPoint = r.death;
    }
    r.cage = scene.Create("cage", r.root);
    r.smoke = scene.Create("smoke", r.root);
    r.smoke->SetActive(false);
    r.portal = scene.Create("portal", r.root);
    r.portal->SetActive(false);
    r.electricity = scene.Create("electricity", r.root);
    r.electricity->SetActive(false);
    r.hard = scene.Create("hard", r.root);
    r.highQuality = scene.Create("highQuality", r.root);
    r.room->risingSpeed = 0.1f;
    r.room->cageObject = r.cage;
    r.room->smokeObject = r.smoke;
    r.room->portalObject = r.portal;
    r.room->electricity = r.electricity;
    r.room->hardContent = r.hard;
    r.room->highQualityContent = {eng::ObjectRef(r.highQuality)};
    r.room->musicLavaRising = eng::AudioClip(std::make_shared<eng::AudioClipData>(eng::AudioClipData{"lavaRising", "", 10}));
    // The flicker works on tilemaps, which this room has none of; the flicker test builds its own
    // room.
    r.room->doFlickerLights = false;
    r.root->SetActive(true);
    // Set after activation and before Preset, so this is the controller the room holds when the
    // message arrives and later when the music starts.
    r.room->gc = gc;
    r.root->BroadcastMessage(eng::Name("Preset"));
    return r;
  }

  // Runs until the game clock reaches t seconds.
  void RunTo(float t) {
    while (scene.Now() < t - 0.001f) scene.RunSteps(1);
  }

  // Declared first, so it is ready before the constructor's body fills the pointers below, which
  // refer to objects inside it.
  LevelScene scene;
  eng::SceneObject* camera;
  eng::SceneObject* gcObject;
  fk::GameController* gc;
  eng::AudioSource* music;
};

// A full run with the player at height 50, out of the lava's reach. The lava start shakes the
// camera, plays the music and shows the electricity, but leaves the lava at 0 and the portal
// hidden; those two change together two seconds later.
TEST_F(BonusRoomTest, CageOpensThenLavaShakesPlaysAndRisesWithThePortalShown) {
  scene.AddPlayer({0, 50, 0});
  Room r = MakeRoom();
  EXPECT_FLOAT_EQ(r.lava->GetTransform().LocalPosition().y, 0);
  RunTo(1.4f);
  EXPECT_TRUE(r.cage->ActiveSelf());
  EXPECT_FALSE(r.room->cageOpen);
  RunTo(1.6f);
  EXPECT_TRUE(r.room->cageOpen);
  EXPECT_FALSE(r.cage->ActiveSelf());
  EXPECT_TRUE(r.smoke->ActiveSelf());
  RunTo(2.7f);
  EXPECT_FALSE(r.smoke->ActiveSelf());  // hidden a second after the cage opened

  RunTo(6.4f);
  EXPECT_TRUE(CameraMessages().empty());
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(r.electricity->ActiveSelf());
  RunTo(6.6f);
  EXPECT_TRUE(r.room->initializeComplete);
  ASSERT_EQ(CameraMessages().size(), 1u);
  EXPECT_EQ(CameraMessages()[0], "ShakeCamera(0.500000,30.000000)");
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->clip.Name(), "lavaRising");
  EXPECT_TRUE(r.electricity->ActiveSelf());
  EXPECT_FALSE(r.portal->ActiveSelf());
  EXPECT_FLOAT_EQ(r.lava->GetTransform().LocalPosition().y, 0);

  RunTo(8.4f);
  EXPECT_FALSE(r.room->rising);
  RunTo(8.6f);
  EXPECT_TRUE(r.room->rising);
  EXPECT_TRUE(r.portal->ActiveSelf());
  // Read only now because the lava has already climbed for a few steps by 8.6 s. Ten more steps of
  // 0.1 add 1.0: risingSpeed counts per step, not per second.
  const float y = r.lava->GetTransform().LocalPosition().y;
  scene.RunSteps(10);
  EXPECT_NEAR(r.lava->GetTransform().LocalPosition().y - y, 1.0f, 1e-4f);  // 0.1 per physics step
  EXPECT_EQ(CameraMessages().size(), 1u);
  EXPECT_TRUE(fktest::PlayerMessages().empty());  // the death point is far below the player
}

// With no lava there is nothing to wait for, so the portal shows at about 6.5 s instead of 8.5 s.
// The run goes on to 10 s to pass the time at which a rise would have begun. No player is added,
// so the sequence has to cope without one too.
TEST_F(BonusRoomTest, WithoutLavaThePortalShowsAtTheLavaStartAndNothingElseHappens) {
  Room r = MakeRoom(false);
  RunTo(6.4f);
  EXPECT_FALSE(r.portal->ActiveSelf());
  RunTo(6.6f);
  EXPECT_TRUE(r.portal->ActiveSelf());
  RunTo(10);
  EXPECT_TRUE(CameraMessages().empty());
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(r.electricity->ActiveSelf());
  EXPECT_FALSE(r.room->rising);
}

// The player at height 1 is under the death point at 2 all along, so silence until 8.4 s shows
// that the check depends on rising and not on height alone.
TEST_F(BonusRoomTest, APlayerBelowTheDeathPointDiesOnEveryStepWhileRising) {
  scene.AddPlayer({0, 1, 0});  // the death point sits at 2 from the start
  const Room r = MakeRoom();
  RunTo(8.4f);
  EXPECT_TRUE(fktest::PlayerMessages().empty());  // not before the lava rises
  EXPECT_FALSE(r.room->rising);
  RunTo(8.6f);
  // Some messages have already come between the start of the rise and 8.6 s, so the count is taken
  // as a difference: five steps, five more messages.
  const size_t before = fktest::PlayerMessages().size();
  scene.RunSteps(5);
  EXPECT_EQ(fktest::PlayerMessages().size() - before, 5u);
  for (const std::string& m : fktest::PlayerMessages()) EXPECT_EQ(m, "DeathByRisingLava");
}

// The room starts with no player in the scene, and its reference must stay empty without stopping
// the search. The late player at -100 is below the death point, which does no harm before the
// rise.
TEST_F(BonusRoomTest, ThePlayerIsLookedForUntilItAppears) {
  Room r = MakeRoom();
  RunTo(1);
  EXPECT_FALSE(r.room->player);
  eng::SceneObject* p = scene.AddPlayer({0, -100, 0});
  RunTo(1.6f);
  EXPECT_EQ(r.room->player.Get(), p);
}

// Deactivating the root is the pause. The one from 1 s to 4 s lasts three seconds, so the cage
// moves from 1.5 s to 4.5 s and the lava start from 6.5 s to 9.5 s.
TEST_F(BonusRoomTest, APauseMovesTheTimedStepsOnAndHidesThePlayer) {
  eng::SceneObject* p = scene.AddPlayer({0, 50, 0});
  Room r = MakeRoom();
  RunTo(1);
  r.root->SetActive(false);
  EXPECT_TRUE(r.room->paused);
  // The player is not a child of the room, so it is the room's own code that hides it.
  EXPECT_FALSE(p->ActiveSelf());
  RunTo(4);
  r.root->SetActive(true);
  EXPECT_FALSE(r.room->paused);
  RunTo(4.4f);
  EXPECT_FALSE(r.room->cageOpen);
  RunTo(4.6f);
  EXPECT_TRUE(r.room->cageOpen);
  RunTo(9.4f);
  EXPECT_FALSE(r.room->initializeComplete);
  RunTo(9.6f);
  EXPECT_TRUE(r.room->initializeComplete);
  EXPECT_EQ(CameraMessages().size(), 1u);

  // A pause after the lava start does not run it again; the rise still waits its two seconds.
  r.root->SetActive(false);
  RunTo(11);
  r.root->SetActive(true);
  // The room came back at 11 s, and two whole seconds from there give 13 s, which lies between the
  // two stops.
  RunTo(12.9f);
  EXPECT_FALSE(r.room->rising);
  RunTo(13.1f);
  EXPECT_TRUE(r.room->rising);
  EXPECT_EQ(CameraMessages().size(), 1u);
}

// Destroying a room must not be taken for a pause, which would hide the player with no room left
// to bring it back.
TEST_F(BonusRoomTest, DestroyingTheRoomLeavesThePlayerAlone) {
  eng::SceneObject* p = scene.AddPlayer({0, 50, 0});
  Room r = MakeRoom();
  RunTo(1);
  scene.Engine().Destroy(r.root);
  scene.RunSteps(1);
  EXPECT_TRUE(p->ActiveSelf());
}

TEST_F(BonusRoomTest, ContentByGameModeAndQuality) {
  // A null entry leaves the key unwritten, so the first case shows the defaults. Hard content is
  // hidden for "easy" alone, as "normal" shows it too, and the high quality content is hidden for
  // "low".
  struct Case { const char* mode; const char* quality; bool hardShown, highShown; };
  const Case cases[] = {{nullptr, nullptr, true, true},  // the room's own default mode is "hard"
                        {"easy", nullptr, false, true},
                        {"normal", "low", true, false},
                        {"hard", "high", true, true}};
  for (const Case& c : cases) {
    // Without this a value from the case before would stay, and a null entry would no longer mean
    // unset. It has to come before MakeRoom, since the room picks its content while it is being
    // set up.
    scene.world.Prefs().DeleteAll();
    if (c.mode) fk::Write(fk::keys::kGameMode, std::string(c.mode));
    if (c.quality) fk::Write(fk::keys::kQuality, std::string(c.quality));
    Room r = MakeRoom();
    EXPECT_EQ(r.hard->ActiveSelf(), c.hardShown) << (c.mode ? c.mode : "none");
    EXPECT_EQ(r.highQuality->ActiveSelf(), c.highShown) << (c.quality ? c.quality : "none");
    scene.Engine().Destroy(r.root);
  }
}

// The root sits at height 4, so world and local heights differ by 4; the shadow and front layers
// are compared in local space and the others in world space. With the camera at x 10, the expected
// x values show each layer's share: a, b and c at 4, 3 and 7 move with the camera, while shadow
// and front at -2 and -1 move against it.
TEST_F(BonusRoomTest, ParallaxLayersFollowTheCamera) {
  eng::SceneObject* root = scene.Create("GemsRoom");
  root->GetTransform().SetPosition({0, 4, 0});
  root->SetActive(false);
  auto* room = root->AddComponent<fk::BonusRoom>();
  room->doFlickerLights = false;
  eng::SceneObject* tiles = scene.Create("bg", root);
  eng::SceneObject* shadow = scene.Create("shadow", root);
  eng::SceneObject* front = scene.Create("front", root);
  room->backgroundTiles = tiles;
  room->foregroundShadow = shadow;
  room->extremeForeground = front;
  eng::SceneObject* bgObject = scene.Create("bgController");
  // Kept inactive until its three tiles are assigned, as the room's root is.
  bgObject->SetActive(false);
  auto* bg = bgObject->AddComponent<fk::BonusRoomBackgroundController>();
  eng::SceneObject* a = scene.Create("a");
  eng::SceneObject* b = scene.Create("b");
  eng::SceneObject* c = scene.Create("c");
  bg->bgTileA = a;
  bg->bgTileB = b;
  bg->bgTileC = c;
  root->SetActive(true);
  bgObject->SetActive(true);
  camera->GetTransform().SetPosition({10, 32, -10});
  scene.RunSteps(1);
  auto near = [](eng::Vector3 v, eng::Vector3 w) { return (v - w).Length() < 1e-4f; };
  EXPECT_TRUE(near(tiles->GetTransform().Position(), {1, 14, 0})) << eng::ToString(tiles->GetTransform().Position());
  EXPECT_TRUE(near(shadow->GetTransform().LocalPosition(), {-2, 10.4f, 0}));
  EXPECT_TRUE(near(front->GetTransform().LocalPosition(), {-1, -0.8f, 0}));
  EXPECT_TRUE(near(a->GetTransform().Position(), {4, 19.2f, 1}));
  EXPECT_TRUE(near(b->GetTransform().Position(), {3, 9.6f, 1}));
  EXPECT_TRUE(near(c->GetTransform().Position(), {7, 38.8f, 1}));
}

// Front and back must share one colour and differ in alpha alone, 1 against 0.4. Both are checked
// on each of 150 steps because the colour keeps changing.
TEST_F(BonusRoomTest, LightFlickerBlendsTowardsWarmColoursWithTheBackgroundFaded) {
  eng::SceneObject* root = scene.Create("GemsRoom");
  root->SetActive(false);
  auto* room = root->AddComponent<fk::BonusRoom>();
  auto* front = scene.Create("front", root)->AddComponent<eng::Tilemap>();
  auto* back = scene.Create("back", root)->AddComponent<eng::Tilemap>();
  room->foregroundTilemaps = {eng::Ref<eng::Tilemap>(front)};
  room->backgroundTilemap = back;
  root->SetActive(true);
  // Plain white would pass the checks in the loop, so at least one step has to show blue clearly
  // below 1.
  bool changed = false;
  for (int i = 0; i < 150; ++i) {
    scene.RunSteps(1);
    const eng::Color f = front->GetColor();
    const eng::Color k = back->GetColor();
    ASSERT_FLOAT_EQ(f.a, 1);
    ASSERT_FLOAT_EQ(k.a, 0.4f);
    EXPECT_FLOAT_EQ(k.r, f.r);
    // Blends of white and hue-0.1 colours stay warm: red ≥ green ≥ blue, never below 0.75 red.
    EXPECT_GE(f.r + 1e-4f, f.g);
    // Hue 0.1 lies between red and yellow: at full saturation and value it is red 1, green 0.6,
    // blue 0, and mixing in white keeps that order. The small allowance covers rounding where the
    // channels are nearly equal.
    EXPECT_GE(f.g + 1e-4f, f.b);
    EXPECT_GE(f.r, 0.75f - 1e-4f);
    if (f.b < 0.99f) changed = true;
  }
  EXPECT_TRUE(changed);
}

// The list has one entry, so 0 is its only valid index and 3 must end in a log line that names the
// entry.
TEST_F(BonusRoomTest, MessagesGoToTheControllersMessageBoxAndABadIndexIsReported) {
  Room r = MakeRoom(false);
  r.room->textMessageInfo = {"Grab the gems!"};
  eng::LogCapture log;
  r.room->SendOutMessage(3);
  EXPECT_TRUE(log.Contains("textMessageInfo entry 3")) << log.All();
  r.room->SendOutMessage(0);  // no message box on this controller: nothing to show, no crash
  r.room->HideMessage();
}

}  // namespace

namespace {

// Every world's three rooms load as the game controller loads them, with what it looks for.
TEST_F(BonusRoomTest, EveryShippedRoomLoadsAndRunsToItsExit) {
  // The component types have to be known before the first template is loaded, as the test accepts
  // no log entry from loading a room.
  eng::RegisterRenderComponents();
  fk::RegisterEnemiesComponents();  // the spaceship rooms' SpaceCat
  eng::SceneObject* p = scene.AddPlayer({0, 0, 0});
  for (const char* world : {"Underground", "Canyon", "Jungle", "Spaceship"}) {
    for (const char* name : {"GemsRoom01", "GemsRoom02", "GemsRoom03"}) {
      const std::string path = std::string("LEVELS/") + world + "/" + name;
      SCOPED_TRACE(path);
      eng::LogCapture log;
      eng::SceneObject* source = scene.Engine().LoadTemplate(path);
      ASSERT_NE(source, nullptr) << log.All();
      eng::SceneObject* room = scene.Engine().Instantiate(source);
      ASSERT_NE(room, nullptr);
      EXPECT_TRUE(log.Entries().empty()) << log.All();
      auto* bonus = room->GetComponent<fk::BonusRoom>();
      ASSERT_NE(bonus, nullptr);
      room->BroadcastMessage(eng::Name("Preset"));
      eng::SceneObject* positioner = room->FindChild("playerPositioner");
      ASSERT_NE(positioner, nullptr);
      // One player serves all twelve rooms, so it is moved to each room's own start before the
      // heights are compared.
      p->GetTransform().SetPosition(positioner->GetTransform().Position());
      ASSERT_TRUE(bonus->lavaObject && bonus->deathPoint && bonus->portalObject && bonus->cageObject);
      EXPECT_GT(bonus->risingSpeed, 0);
      EXPECT_EQ(bonus->portalObject->GetTag(), "Portal");
      EXPECT_FALSE(bonus->portalObject->ActiveSelf());
      EXPECT_GE(bonus->textMessageInfo.size(), 1u);
      // The player starts above the lava's death point and the exit sits above the player.
      EXPECT_LT(bonus->deathPoint->GetTransform().Position().y, positioner->GetTransform().Position().y);
      EXPECT_GT(bonus->portalObject->GetTransform().Position().y, positioner->GetTransform().Position().y + 20);
      // The cage's info sign shows the room's own first text.
      auto* sign = room->GetComponentInChildren<fk::MessageObjectBonusRoom>();
      ASSERT_NE(sign, nullptr);
      EXPECT_EQ(sign->lm.Get(), bonus);
      // The cast turns a negative id into a huge number, so this one check covers both ends of the
      // range.
      EXPECT_LT(static_cast<size_t>(sign->id), bonus->textMessageInfo.size());
      // The spaceship's rooms have their SpaceCat, which turns at the ends of its walk.
      auto* cat = room->GetComponentInChildren<fk::SpaceCatBonusRoom>();
      EXPECT_EQ(cat != nullptr, std::string(world) == "Spaceship");
      // Starting beyond any real position lets the first sample replace both values.
      float catLeft = 1e9f, catRight = -1e9f;
      // The clock runs on from room to room, so the time is measured from here. 8.7 s is just past
      // the start of the rise at about 8.5 s.
      const float start = scene.Now();
      while (scene.Now() < start + 8.7f - 0.001f) {
        scene.RunSteps(1);
        if (cat == nullptr) continue;
        const float x = cat->myController->GetTransform().Position().x;
        catLeft = std::min(catLeft, x);
        catRight = std::max(catRight, x);
      }
      if (cat) {
        EXPECT_LT(catRight, 6.5f) << "turned at the right edge";
        EXPECT_LT(catLeft, -2) << "and walked back past the cage";
      }
      EXPECT_TRUE(bonus->rising);
      EXPECT_TRUE(bonus->portalObject->ActiveSelf());
      // The list is not emptied between rooms, so a death message from an earlier room would show
      // up here as well.
      EXPECT_TRUE(fktest::PlayerMessages().empty());  // not yet reached by the lava
      scene.Engine().Destroy(room);
      scene.RunSteps(1);
    }
  }
}

}  // namespace
