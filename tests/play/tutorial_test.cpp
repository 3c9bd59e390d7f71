// The tutorial scenes: the controls info panel, the screen-edge covers, the fade-in, the gem
// pools, the enemies' wake-up trigger, the jungle lesson with its info signs, and the exits.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/screen.h"
#include "platform/platformer/walk_ability.h"
#include "play/send_general_message.h"
#include "play/tutorial_level.h"
#include "play/tutorial_next_section.h"
#include "play/camera_controller.h"
#include "play_scene.h"

namespace {

using fktest::PlayScene;
using fktest::Received;

// True for one or more matching entries in the shared message log. Tests that must rule out
// repeats count the entries themselves.
bool Got(const std::string& what) { return std::count(Received().begin(), Received().end(), what) > 0; }

// A tutorial scene in code; the level controller's object stays switched off.
class TutorialScene {
 public:
  // Each fixture sets the screen size, so a narrow size from one test does not carry over into the
  // next. It is set before Make, because the level picks its edge cover when it starts.
  explicit TutorialScene(eng::Resolution screen = eng::HeadlessSystem::kDefaultScreen) {
    eng::Screen::SetSize(screen.width, screen.height);
  }
  // Builds the TutorialLevel with the fields `setUp` fills, then starts it.
  fk::TutorialLevel* Make(const std::function<void(fk::TutorialLevel&)>& setUp = {}) {
    eng::SceneObject* o = scene.world.engine.CreateObject("tutorialLevel");
    // The object stays inactive while the component is added, so the level does not start with
    // empty fields. Switching it on and running one frame then starts it with everything in place.
    // When Make returns, that first frame has already passed.
    o->SetActive(false);
    tutorial = o->AddComponent<fk::TutorialLevel>();
    tutorial->generalMessage = scene.box;
    // Runs after the message box is assigned, so a test can also replace the box here.
    if (setUp) setUp(*tutorial);
    o->SetActive(true);
    scene.world.engine.RunFrame();
    return tutorial;
  }
  // Pass false for things the level is expected to switch on itself; otherwise the later check
  // would hold without the level doing anything.
  eng::SceneObject* Object(const std::string& name, bool active = true) {
    eng::SceneObject* o = scene.world.engine.CreateObject(name);
    o->SetActive(active);
    return o;
  }
  std::string BoxText() const { return scene.box->theText->text; }

  PlayScene scene;
  fk::TutorialLevel* tutorial = nullptr;
};

TEST(TutorialLevel, ControlsPanelHoldsWalkingUntilTheFirstJumpAndExplainsTheTouchSides) {
  struct Case {
    const char* jumpTouchSide;
    bool swapped;
  };
  for (const Case& c : {Case{"left", true}, Case{"right", false}}) {
    SCOPED_TRACE(c.jumpTouchSide);
    TutorialScene t;
    t.scene.Prefs().SetString("jumpTouchSide", c.jumpTouchSide);
    eng::SceneObject* panel = t.Object("controlsInfo", false);
    auto* walk = t.scene.player->AddComponent<eng::WalkAbility>();
    auto* bindings = t.Object("controllers")->AddComponent<fk::Controllers>();
    // Turns row 4, the jump row, into a plain button with code 104; the value 0 marks a button,
    // not an axis direction. The scene's pad can then press jump by that code.
    bindings->gamepadTables->j_input[4] = 104;
    bindings->gamepadTables->j_inputVal[4] = 0;
    t.Make([&](fk::TutorialLevel& tl) {
      tl.controlsInfoObject = panel;
      tl.controlsInfoTextLeft = t.scene.Label("left");
      tl.controlsInfoTextRight = t.scene.Label("right");
      // These texts tell the two cases apart. With jumping on the left, both labels must be
      // rewritten with the swapped wording; with jumping on the right, neither may begin with it.
      tl.controlsInfoTextLeft->text = "scene left";
      tl.controlsInfoTextRight->text = "scene right";
      tl.playerHorizontalController = walk;
      tl.controllers = bindings;
    });
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(walk->Enabled());
    EXPECT_EQ(t.tutorial->controlsInfoTextLeft->text.starts_with("This side controls\nJUMPING."), c.swapped);
    EXPECT_EQ(t.tutorial->controlsInfoTextRight->text.starts_with("This side controls\nMOVEMENT."), c.swapped);
    // Three frames without input show that the panel waits for a jump and does not close by
    // itself.
    t.scene.world.engine.RunFrames(3);
    EXPECT_TRUE(panel->ActiveSelf());
    // The press lasts one frame and is cleared before the next. The panel therefore closes because
    // of the jump already noticed, not because of a second one.
    t.scene.pad.down.insert(104);
    t.scene.world.engine.RunFrame();
    t.scene.pad.down.clear();
    EXPECT_TRUE(panel->ActiveSelf());  // closes on the frame after
    t.scene.world.engine.RunFrame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(walk->Enabled());
  }
}

TEST(TutorialLevel, NarrowScreensUseTheNarrowEdgeCover) {
  struct Case {
    eng::Resolution screen;
    bool narrow;
  };
  // The width to height ratios are about 1.33, 1.78 and exactly 1.4. The last case fixes the edge
  // of the rule: 1.4 still gets the wide cover.
  for (const Case& c : {Case{{1024, 768}, true}, Case{{1920, 1080}, false}, Case{{1400, 1000}, false}}) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    TutorialScene t(c.screen);
    eng::SceneObject* wide = t.Object("wide");
    eng::SceneObject* narrow = t.Object("narrow", false);
    // The order in the list matters: index 0 is the wide cover and index 1 the narrow one. The
    // wide one starts switched on and the narrow one off, so the first case needs both to change.
    t.Make([&](fk::TutorialLevel& tl) { tl.blackEdges = {wide, narrow}; });
    EXPECT_EQ(wide->ActiveSelf(), !c.narrow);
    EXPECT_EQ(narrow->ActiveSelf(), c.narrow);
  }
}

TEST(TutorialLevel, FadesInFromBlackAndMovesTheBackgroundWithTheCamera) {
  TutorialScene t;
  eng::SceneObject* black = t.scene.world.engine.CreateObject("black", t.scene.canvas);
  // Starts switched off, so the check after Make shows that the level itself brings the black
  // screen up.
  black->SetActive(false);
  auto* sprite = black->AddComponent<eng::HudSprite>();
  eng::SceneObject* camera = t.Object("camera");
  // With the camera at x 5 and y 100 the tiles must end at x 2 and y 60, which fits shares of 0.4
  // across and 0.6 up. Their z becomes 1 and does not follow the camera's -10.
  camera->GetTransform().SetPosition({5, 100, -10});
  eng::SceneObject* tiles = t.Object("backgroundTiles");
  t.Make([&](fk::TutorialLevel& tl) {
    tl.blackScreen = sprite;
    tl.myCamera = camera;
    tl.backgroundTiles = tiles;
  });
  EXPECT_TRUE(black->ActiveSelf());
  EXPECT_NEAR(sprite->GetColor().a, 1, 0.05f);
  // The fade runs for about half a second: alpha is near 1 after the first frame, near 0.5 here,
  // and the object is switched off by 0.55 s.
  t.scene.RunSeconds(0.25f);
  EXPECT_NEAR(sprite->GetColor().a, 0.5f, 0.05f);
  t.scene.RunSeconds(0.3f);
  EXPECT_FALSE(black->ActiveSelf());
  const eng::Vector3 at = tiles->GetTransform().Position();
  EXPECT_NEAR(at.x, 2, 1e-4f);
  EXPECT_NEAR(at.y, 60, 1e-4f);
  EXPECT_FLOAT_EQ(at.z, 1);
}

TEST(TutorialLevel, GemPoolsWrapAfterTenAndTheFirstGemShowsTheHintOnce) {
  TutorialScene t;
  std::vector<eng::Ref<eng::BoxCollider>> pool;
  for (int i = 0; i < 10; ++i) {
    eng::SceneObject* gem = t.Object("blue" + std::to_string(i), false);
    gem->AddComponent<fktest::MessageProbe>();
    pool.push_back(gem->AddComponent<eng::BoxCollider>());
  }
  t.Make([&](fk::TutorialLevel& tl) { tl.blueGemObject = pool; });
  // Type 2 draws from the blue pool, and the last argument is handed on to the gem with its
  // AnimateGem message.
  t.tutorial->SpawnGem(2, {1, 2, 0}, -3);
  EXPECT_TRUE(t.BoxText().starts_with("Collect the Gems!"));
  EXPECT_TRUE(pool[1]->Object().ActiveSelf());  // the scene's index 0 was the last one taken
  EXPECT_EQ(pool[1]->Object().GetTransform().Position(), eng::Vector3(1, 2, 0));
  EXPECT_TRUE(Got("blue1:AnimateGem -3"));
  // Replaces the hint with another text, so a hint shown a second time would be noticed.
  t.scene.box->ShowMessage("other", false);
  // The first spawn took index 1. These ten take 2 to 9, then 0, then 1 again, so blue1 gets its
  // second message and the counter ends at 1.
  for (int i = 0; i < 10; ++i) t.tutorial->SpawnGem(2, {0, 0, 0}, 1);
  EXPECT_EQ(t.BoxText(), "other");
  EXPECT_EQ(std::count(Received().begin(), Received().end(), "blue1:AnimateGem 1"), 1);  // the eleventh
  EXPECT_EQ(t.tutorial->currentBlueGem, 1);
  eng::LogCapture log;
  // A type without a pool is reported as an error in the log, and the call returns normally.
  t.tutorial->SpawnGem(4, {0, 0, 0}, 1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "gem type 4"));
}

TEST(TutorialLevel, ThePlayerWakesTheEnemiesOnceThroughTheTrigger) {
  TutorialScene t;
  eng::SceneObject* ape = t.Object("ape");
  // The probe sits on a child of the listed enemy, so the wake-up message is recorded only if it
  // reaches below the enemy's own object.
  eng::SceneObject* arm = t.scene.world.engine.CreateObject("apeArm", ape);
  arm->AddComponent<fktest::MessageProbe>();
  // The component sits on its trigger's object.
  eng::SceneObject* zone = t.Object("wakeZone", false);
  auto* box = zone->AddComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->size = {4, 4};
  auto* tl = zone->AddComponent<fk::TutorialLevel>();
  // Make is not used here because the level has to share an object with its trigger. The same rule
  // holds, though: the fields are filled before the object is switched on.
  tl->myCollider = box;
  tl->Enemies = {ape};
  zone->SetActive(true);
  // The player gets a body and a collider so that the physics step can report the contact. It
  // starts 20 units away, well clear of the zone of size 4 at the origin, so the first frames must
  // wake nobody.
  t.scene.player->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  t.scene.player->AddComponent<eng::BoxCollider>();
  t.scene.player->GetTransform().SetPosition({20, 0, 0});
  t.scene.world.engine.RunFrames(2);
  EXPECT_FALSE(Got("apeArm:StopResting"));
  t.scene.player->GetTransform().SetPosition({0, 0, 0});
  t.scene.world.engine.RunFrames(2);
  EXPECT_EQ(std::count(Received().begin(), Received().end(), "apeArm:StopResting"), 1);
  // Leaving and coming back makes a second real entry. The count must stay at 1, since the enemies
  // are woken once only.
  t.scene.player->GetTransform().SetPosition({20, 0, 0});
  t.scene.world.engine.RunFrames(2);
  t.scene.player->GetTransform().SetPosition({0, 0, 0});
  t.scene.world.engine.RunFrames(2);
  EXPECT_EQ(std::count(Received().begin(), Received().end(), "apeArm:StopResting"), 1);
}

// ---- the jungle lesson ----

class JungleLesson : public ::testing::Test {
 protected:
  // The starting states carry meaning: arrow, hiding place and trap are off because the lesson
  // reveals them, while corner, vine and ape are on because the lesson hides them or watches for
  // them to go.
  void SetUp() override {
    arrow = t.Object("arrow", false);
    hiding = t.Object("hidingPlace", false);
    corner = t.Object("moveToCorner");
    vine = t.Object("vine");
    trap = t.Object("plantTrap", false);
    ape = t.Object("ape");
    t.Make([&](fk::TutorialLevel& tl) {
      tl.arrow = arrow;
      tl.hidingPlace = hiding;
      tl.moveToCornerCollider = corner;
      tl.vineBlockingExit = vine;
      tl.plantTrap = trap;
      tl.apeObject = ape;
    });
  }
  // An info sign with a special item, entered or left by the player.
  void Sign(int item, bool enter) {
    // Each call makes a new sign and calls its handler directly, without moving the player. A
    // leave therefore needs no earlier enter on the same sign, and what must be remembered between
    // signs is kept by the level.
    eng::SceneObject* o = t.Object("sign" + std::to_string(item));
    auto* sign = o->AddComponent<fk::SendGeneralMessage>();
    sign->generalMessage = t.scene.box;
    sign->specialItem = item;
    sign->tutorialScript = t.tutorial;
    auto* body = t.scene.player->GetComponent<eng::BoxCollider>();
    // The collider is added on the first call and reused later, so the player does not gather one
    // for each sign.
    if (body == nullptr) body = t.scene.player->AddComponent<eng::BoxCollider>();
    if (enter) {
      sign->OnTriggerEnter(*body);
    } else {
      sign->OnTriggerExit(*body);
    }
  }

  TutorialScene t;
  eng::SceneObject *arrow = nullptr, *hiding = nullptr, *corner = nullptr, *vine = nullptr, *trap = nullptr,
                   *ape = nullptr;
};

TEST_F(JungleLesson, HideWaitForTheVineThenLeadTheApeToTheTrap) {
  Sign(1, true);
  EXPECT_TRUE(arrow->ActiveSelf() && hiding->ActiveSelf());
  Sign(2, true);
  EXPECT_FALSE(arrow->ActiveSelf());
  // Reaching the hiding place switches the corner object off along with the arrow.
  EXPECT_FALSE(corner->ActiveSelf());
  EXPECT_EQ(t.BoxText(), "Wait here for the Ape to clear the vine above.");
  // Leaving before the vine is gone sends the player back to the corner.
  Sign(2, false);
  EXPECT_TRUE(arrow->ActiveSelf());
  EXPECT_EQ(t.BoxText(), "Go back to the corner until the Ape clears the vine at the exit!");
  Sign(2, true);
  // The vine is still there, so the frames spent waiting must not bring out the trap.
  t.scene.world.engine.RunFrames(3);
  EXPECT_FALSE(trap->ActiveSelf());

  eng::LogCapture log;
  // An inactive vine is what the wait looks for. The next frame ends the hiding part and brings
  // out the trap.
  vine->SetActive(false);
  t.scene.world.engine.RunFrame();
  EXPECT_TRUE(trap->ActiveSelf());
  EXPECT_FALSE(arrow->ActiveSelf() || hiding->ActiveSelf());
  EXPECT_EQ(t.BoxText(), "Great! Now lead the Ape to the plant trap and then jump on the Ape's head.");
  EXPECT_TRUE(log.Contains("Monitoring ape now"));
  // Gives the trap time to reach its final scale of 0.175 before it is compared exactly.
  t.scene.RunSeconds(0.6f);
  EXPECT_EQ(trap->GetTransform().LocalScale(), eng::Vector3(0.175f, 0.175f, 0));
  // Leaving the hiding place now changes nothing.
  Sign(2, false);
  EXPECT_FALSE(arrow->ActiveSelf());

  // The lesson counts the ape as beaten once its object is inactive, which it notices in the next
  // frame.
  ape->SetActive(false);
  t.scene.world.engine.RunFrame();
  EXPECT_EQ(t.BoxText(), "Well done! You're now ready for the jungle!");
  // After the lesson has ended, a further sign must not bring the arrow back.
  Sign(3, true);
  EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(JungleLesson, WithoutAVineTheWatchEndsAtOnce) {
  // Empties the reference itself, where the test above switches an existing vine off. With nothing
  // to wait for, the watch ends without revealing the trap, and leaving the hiding place no longer
  // shows the arrow.
  t.tutorial->vineBlockingExit = eng::ObjectRef();
  t.tutorial->NowHidingInJungle();
  t.scene.world.engine.RunFrames(2);
  EXPECT_FALSE(trap->ActiveSelf());
  t.tutorial->ExitingHidingSpace();
  EXPECT_FALSE(arrow->ActiveSelf());
}

// ---- the exits ----

class SectionExitProbe : public eng::Component {
  FK_COMPONENT(SectionExitProbe)
 public:
  void ExitLevel(float x) { exitX = x; }
  // Starts at -1 for "not called", which cannot be mistaken for the 0 that the exit sends in the
  // test below.
  float exitX = -1;
};
void SectionExitProbe::Describe(eng::ClassBuilder<SectionExitProbe>& c) { c.Method("ExitLevel", &SectionExitProbe::ExitLevel); }

TEST(TutorialExit, EachSectionLeadsToItsWorld) {
  const std::pair<int, std::string_view> cases[] = {
      {0, "03 underground"}, {1, "04 canyon"}, {2, "05 jungle"}, {3, "06 spaceship"}, {4, ""}, {-1, ""}};
  // Sections 0 to 3 have a world; 4 and -1 lie just outside and give an empty name.
  for (const auto& [section, scene] : cases) EXPECT_EQ(fk::TutorialNextSection::SceneOfSection(section), scene);
}

TEST(TutorialExit, AnyColliderSendsThePlayerOffAndFadesToTheWorldScene) {
  // The probe is a component type of this file, so it is registered before one is added to the
  // player.
  eng::RegisterComponent<SectionExitProbe>();
  TutorialScene t;
  auto* probe = t.scene.player->AddComponent<SectionExitProbe>();
  eng::SceneObject* rig = t.Object("rig");
  auto* follow = rig->AddComponent<fk::Camera_Controller>();
  eng::SceneObject* black = t.scene.world.engine.CreateObject("black", t.scene.canvas);
  black->SetActive(false);
  auto* sprite = black->AddComponent<eng::HudSprite>();
  eng::SceneObject* exitObject = t.Object("exit");
  exitObject->AddComponent<eng::BoxCollider>()->isTrigger = true;
  auto* exit = exitObject->AddComponent<fk::TutorialNextSection>();
  exit->playerScript = t.scene.player;
  exit->cameraScript = follow;
  exit->blackScreen = sprite;
  exit->currentSection = 2;
  // The crate, not the player, touches the exit: both stand at the origin because neither is
  // moved. The player named in playerScript must be sent off all the same.
  eng::SceneObject* crate = t.Object("crate");
  crate->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  crate->AddComponent<eng::BoxCollider>();
  t.scene.world.engine.RunFrames(2);
  // The player's exit call and the stop of the camera follow come at once on contact, well before
  // the fade.
  EXPECT_FLOAT_EQ(probe->exitX, 0);
  EXPECT_FALSE(follow->Enabled());
  // The fade starts after a delay: the black screen is still off about 0.45 s after the contact,
  // partly opaque at 0.75 s, and the world scene is asked for by 1.15 s.
  t.scene.RunSeconds(0.45f);
  EXPECT_FALSE(black->ActiveSelf());
  t.scene.RunSeconds(0.3f);
  EXPECT_TRUE(black->ActiveSelf());
  EXPECT_GT(sprite->GetColor().a, 0.2f);
  eng::LogCapture log;  // the fixture holds no world scene
  t.scene.RunSeconds(0.4f);
  EXPECT_TRUE(log.Contains("05 jungle")) << log.All();
}

TEST(TutorialExit, TheEndTriggerGoesBackToTheTitleMenu) {
  TutorialScene t;
  eng::SceneObject* end = t.Object("end");
  end->AddComponent<eng::BoxCollider>()->isTrigger = true;
  // Needs no fields and no fade, unlike the section exit: within two frames of the contact the
  // title menu's scene name turns up in the log.
  end->AddComponent<fk::TutorialEnd>();
  t.scene.player->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  t.scene.player->AddComponent<eng::BoxCollider>();
  eng::LogCapture log;
  t.scene.world.engine.RunFrames(2);
  EXPECT_TRUE(log.Contains("01 mainMenu")) << log.All();
}

}  // namespace
