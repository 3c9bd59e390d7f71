/*
 * Checks how a LevelManager runs one level segment: difficulty sets, portal counting, mirroring,
 * parallax, link gating, relayed messages, signs and exits. The fixture builds the segment
 * inactive, so a test fills in the manager's fields first and then calls StartSegment, which
 * activates it and runs one frame. Enemies are plain objects carrying a probe; what they are sent
 * lands in the shared Received() list as "name:message", in order of arrival. The trigger tests
 * add a player body and trigger boxes, so that the same manager calls come from contacts instead
 * of from the test.
 */
#include "play/level_manager.h"

#include <gtest/gtest.h>

#include "common/stored_keys.h"
#include "play/exit_level.h"
#include "play/show_exit.h"
#include "play/tile_mask_controller.h"
#include "play_scene.h"

namespace {

using fk::LevelManager;
using fktest::Received;
using Names = std::vector<std::string>;

// A segment with a LevelManager beside the started controller.
class SegmentFixture : public ::testing::Test {
 protected:
  // The controller is started before the segment exists, so the manager can find it when it
  // starts. The segment is switched off before the component is added; otherwise the manager could
  // start with its fields still unset.
  void SetUp() override {
    scene.Start();
    segment = scene.world.engine.CreateObject("section001_LC");
    segment->SetActive(false);
    lm = segment->AddComponent<LevelManager>();
  }
  // Without a parent the object goes under the segment, so it is shown, hidden and mirrored along
  // with it.
  eng::SceneObject* Child(const std::string& name, eng::SceneObject* parent = nullptr) {
    return scene.world.engine.CreateObject(name, parent ? parent : segment);
  }
  // The probe writes each message to Received() under this object's name, so names must differ
  // within a test for the expected lists to be readable.
  eng::SceneObject* Enemy(const std::string& name) {
    eng::SceneObject* e = Child(name);
    e->AddComponent<fktest::MessageProbe>();
    return e;
  }
  // Fields and preferences that matter at the start must be set before this call. The one frame
  // gives the manager its start and first update.
  void StartSegment() {
    segment->SetActive(true);
    scene.world.engine.RunFrame();
  }
  void Mode(const std::string& mode) { scene.Prefs().SetString("gameMode", mode); }

  fktest::PlayScene scene;
  eng::SceneObject* segment = nullptr;
  LevelManager* lm = nullptr;
};

// "normal" shows the easy set alone, while "easy" adds the very easy set to it. "speedy" gets the
// hard set. The cases run on one manager, so each call must also switch off what the previous mode
// showed: going from "easy" to "normal" has to hide veryEasy again.
TEST_F(SegmentFixture, DifficultyElementSetsFollowTheMode) {
  struct Case {
    const char* mode;
    bool veryEasy, easy, hard;
  };
  const Case cases[] = {{"easy", true, true, false},
                        {"normal", false, true, false},
                        {"hard", false, false, true},
                        {"speedy", false, false, true}};
  eng::SceneObject* veryEasy = Child("veryEasy");
  eng::SceneObject* easy = Child("easy");
  eng::SceneObject* hard = Child("hard");
  lm->veryEasyElements = {veryEasy};
  lm->easyElements = {easy};
  lm->hardElements = {hard, eng::ObjectRef()};  // a missing entry is skipped
  StartSegment();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Mode(c.mode);
    // Called directly for each mode, because the segment has already started and the mode has
    // changed since then.
    lm->ActivateLevelManager();
    EXPECT_EQ(veryEasy->ActiveSelf(), c.veryEasy);
    EXPECT_EQ(easy->ActiveSelf(), c.easy);
    EXPECT_EQ(hard->ActiveSelf(), c.hard);
  }
}

// The portal opens on equality, checked as each can or enemy is counted, so overshooting one total
// keeps it shut for good. With 5 cans and 2 enemies required, "cccccee" ends at 5 and 2 and opens.
// Six cans followed by two enemies end at 6 and 2, and no step along the way had 5 and 2 together.
TEST(SegmentPortal, OpensOnlyWhenBothCountsMatchTheirTotalsAtOnce) {
  struct Case {
    const char* name;
    const char* mode;
    bool removePortal;
    std::string events;  // c: a can, e: an enemy
    bool opens;
  };
  // The "easy" mode takes its can total from the VeryEasy field (5) and "normal" from the Easy
  // field (1), while both use the Easy enemy total of 2. "hard" needs 1 and 1. Hence "cee" is
  // enough for "normal", and "ce" for "hard".
  const Case cases[] = {
      {"easy: the last enemy opens it", "easy", false, "cccccee", true},
      {"easy: the last can opens it", "easy", false, "eecccc" "c", true},
      {"easy: a sixth can before the last enemy keeps it shut", "easy", false, "cccccce" "e", false},
      {"normal uses the easy enemy total and its own cans", "normal", false, "cee", true},
      {"hard uses the hard totals", "hard", false, "ce", true},
      {"a removed portal never opens", "easy", true, "cccccee", false},
      {"an unknown mode never checks", "speedy", false, "cccccee", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case starts the can and enemy counts at zero and leaves no message box
    // open from the case before.
    fktest::PlayScene scene;
    scene.Start();
    eng::SceneObject* seg = scene.world.engine.CreateObject("segment");
    auto* manager = seg->AddComponent<LevelManager>();
    eng::SceneObject* portal = scene.world.engine.CreateObject("portal", seg);
    portal->SetActive(false);
    manager->portal = portal;
    manager->totalCansInLevelVeryEasy = 5;
    manager->totalCansInLevelEasy = 1;
    manager->totalCansInLevelHard = 1;
    manager->totalEnemiesInLevelEasy = 2;
    manager->totalEnemiesInLevelHard = 1;
    scene.Prefs().SetString("gameMode", c.mode);
    scene.world.engine.RunFrame();
    // Sent as a message by name instead of as a call, so the case also covers the manager's
    // receiving of "RemovePortal".
    if (c.removePortal) seg->SendMessage(eng::Name("RemovePortal"), {}, eng::SendOptions::RequireReceiver);
    for (char e : c.events) e == 'c' ? manager->GotQTC() : manager->GotEnemy();
    EXPECT_EQ(portal->ActiveSelf(), c.opens);
    EXPECT_EQ(fktest::PlayScene::Shown(*scene.shortBox), c.opens);
    if (c.opens) {
      EXPECT_EQ(scene.shortBox->theText->text, "PORTAL OPENED!");
      scene.RunSeconds(1.5f);  // the short box closes itself
      EXPECT_FALSE(fktest::PlayScene::Shown(*scene.shortBox));
    }
  }
}

// Things that must stay readable inside a mirrored segment are mirrored a second time. The can's
// local x scale goes from 0.5 to -0.5, and under the segment's -1 that gives 0.5 again, so the can
// looks as it did before. The sign is treated alike, and enemies are told by message to turn
// themselves.
TEST_F(SegmentFixture, MirroringFlipsTheSegmentItsCansSignAndEnemies) {
  eng::SceneObject* can = Child("QTC_hanging");
  can->GetTransform().SetLocalScale({0.5f, 0.7f, 1});
  lm->QTC = {can};
  lm->Enemies = {Enemy("glommer")};
  lm->extraItems = true;
  auto* platforms = Child("platforms")->AddComponent<eng::CompositeCollider>();
  lm->platformSlidingValues = platforms;
  auto* sign = Child("sign")->AddComponent<eng::TextMesh>();
  sign->SetAlignment(eng::TextMesh::kTopLeft);
  lm->levelText = sign;
  segment->SetActive(true);
  lm->FlipLevel();
  EXPECT_EQ(segment->GetTransform().LocalScale(), eng::Vector3(-1, 1, 1));
  EXPECT_TRUE(lm->flipped);
  EXPECT_EQ(lm->flipValue, -1);
  EXPECT_EQ(can->GetTransform().LocalScale(), eng::Vector3(-0.5f, 0.7f, 1));
  EXPECT_EQ(Received(), (Names{"glommer:FlipEnemy(true)"}));
  EXPECT_FLOAT_EQ(platforms->vertexDistance, 0.01f);
  EXPECT_FLOAT_EQ(platforms->offsetDistance, 0.01f);
  EXPECT_EQ(sign->Object().GetTransform().LocalScale(), eng::Vector3(-1, 1, 1));
  // Mirroring the sign about its own origin moves the text to the other side of it, so the
  // alignment has to change along with the scale.
  EXPECT_EQ(sign->GetAlignment(), eng::TextMesh::kMiddleRight);
  // Any alignment but top-left becomes middle-left.
  sign->SetAlignment(eng::TextMesh::kBottomCenter);
  lm->FlipLevel();
  EXPECT_EQ(sign->GetAlignment(), eng::TextMesh::kMiddleLeft);
}

// The far layer is checked in world space, the two near layers in the segment's local space.
// Unequal motion factors, 2 for x and 3 for y, would expose a mix-up of the axes.
TEST_F(SegmentFixture, ParallaxLayersFollowTheCameraAndNearOnesMirror) {
  eng::SceneObject* camera = scene.world.engine.CreateObject("Main Camera");
  camera->GetTransform().SetPosition({10, 56 + 14, -10});
  segment->GetTransform().SetPosition({0, 56, 0});
  eng::SceneObject* far = Child("far");
  eng::SceneObject* shadow = Child("shadow");
  eng::SceneObject* extreme = Child("extreme");
  lm->backgroundTiles = far;
  lm->foregroundShadow = shadow;
  lm->extremeForeground = extreme;
  lm->foregrondShadowMotionIncrease = {2, 3};
  StartSegment();  // offsetValue: the segment's own position (0, 56, 0)
  // d = 14: far (0 + 1, 56 + 2 - 1); shadow (-0.1*10*2, 13.2 - 0.05*3*14); extreme (-1, 2 - 1.4).
  EXPECT_NEAR(far->GetTransform().Position().x, 1, 1e-4);
  EXPECT_NEAR(far->GetTransform().Position().y, 57, 1e-4);
  EXPECT_NEAR(shadow->GetTransform().LocalPosition().x, -2, 1e-4);
  EXPECT_NEAR(shadow->GetTransform().LocalPosition().y, 11.1f, 1e-4);
  EXPECT_NEAR(extreme->GetTransform().LocalPosition().x, -1, 1e-4);
  EXPECT_NEAR(extreme->GetTransform().LocalPosition().y, 0.6f, 1e-4);

  // The near layers' local x changes sign because the parent's x scale is now -1. For the shadow,
  // local 2 under scale -1 is a world offset of -2, the same as before the flip, so it still
  // drifts the same way on screen.
  lm->FlipLevel();
  scene.world.engine.RunFrame();
  EXPECT_NEAR(shadow->GetTransform().LocalPosition().x, 2, 1e-4);
  EXPECT_NEAR(extreme->GetTransform().LocalPosition().x, 1, 1e-4);
  EXPECT_NEAR(far->GetTransform().Position().x, 1, 1e-4);  // the far layer moves the same way
}

// Segments are 28 units apart and numbered downwards from 8: 84 / 28 = 3 gives "Level 5". A height
// between steps (98 / 28 = 3.5) gives an empty text, and so does 224, which would be level 0.
TEST(LevelSign, CountsSegmentsFromTheTopAndKeepsOtherHeights) {
  EXPECT_EQ(LevelManager::LevelSignText(0), "Level 8");
  EXPECT_EQ(LevelManager::LevelSignText(84), "Level 5");
  EXPECT_EQ(LevelManager::LevelSignText(196), "Level 1");
  EXPECT_EQ(LevelManager::LevelSignText(98), "");
  EXPECT_EQ(LevelManager::LevelSignText(224), "");
}

// An empty result from LevelSignText must not overwrite the sign. At height 98 the scene's own
// text stays; at 28 the sign becomes 8 - 1 = 7.
TEST_F(SegmentFixture, SegmentAtAnOddHeightKeepsItsSignText) {
  auto* sign = Child("sign")->AddComponent<eng::TextMesh>();
  sign->text = "scene text";
  lm->levelText = sign;
  segment->GetTransform().SetPosition({0, 98, 0});
  StartSegment();
  EXPECT_EQ(sign->text, "scene text");
  segment->GetTransform().SetPosition({0, 28, 0});
  // Run again by hand, since moving the segment after its start does not by itself show that the
  // sign is worked out anew.
  lm->OnStart();
  EXPECT_EQ(sign->text, "Level 7");
}

// Each link is a vector of from node, to node and kind. Kind 1 affects one direction, kind 2 both.
TEST_F(SegmentFixture, LinkGatingCutsAndOpensTheGraphByKind) {
  auto graph = std::make_shared<eng::PathGraph>();
  for (int id : {2, 3, 5}) graph->AddNode(id, {0, 0, 0});
  for (auto [a, b] : {std::pair{2, 5}, {5, 2}, {3, 5}, {5, 3}}) graph->AddConnection(a, b, false, 1, {});
  lm->SetPathGraph(graph);
  StartSegment();
  // The first link joins 3 to itself, which is not in the graph and must be passed over. In the
  // second, 2.7 is cut to 2 and 5.2 to 5; rounding would give 3 to 5 and leave 2 to 5 open.
  lm->UpdateTransporterConnection({{3, 3, 2}, {2.7f, 5.2f, 1}, {3, 5, 2}}, false);
  EXPECT_TRUE(graph->FindConnection(2, 5)->disabled);
  EXPECT_FALSE(graph->FindConnection(5, 2)->disabled);  // kind 1: one direction only
  EXPECT_TRUE(graph->FindConnection(3, 5)->disabled);
  EXPECT_TRUE(graph->FindConnection(5, 3)->disabled);
  lm->UpdateTransporterConnection({{3, 5, 2}}, true);
  EXPECT_FALSE(graph->FindConnection(3, 5)->disabled);
  EXPECT_FALSE(graph->FindConnection(5, 3)->disabled);
  // A copy of the segment starts without the graph and gates nothing.
  auto* copy = scene.world.engine.Instantiate(segment)->GetComponent<LevelManager>();
  copy->UpdateTransporterConnection({{2, 5, 1}}, true);
  // The copy asked to open this link. It is still closed, so the graph was neither shared with the
  // copy nor touched by it.
  EXPECT_TRUE(graph->FindConnection(2, 5)->disabled);
}

// One list checks both order and recipients. PauseAudio goes to the enemies, then the hard set,
// then the easy set, and not to the very easy set. PlayerEnteredPortal resets the ape and the
// plantTrap but passes over the glommer, although all three are built alike here.
TEST_F(SegmentFixture, RelaysReachTheirTargetsInOrder) {
  lm->Enemies = {Enemy("ape"), Enemy("glommer"), Enemy("plantTrap")};
  lm->hardElements = {Enemy("lavaFlowHard")};
  lm->easyElements = {Enemy("lavaFlowEasy")};
  lm->veryEasyElements = {Enemy("lavaFlowVeryEasy")};
  StartSegment();
  lm->PauseAudio();
  lm->PlayerEnteredPortal();
  lm->EnemyDefeated();
  segment->SendMessage(eng::Name("RefreshEnemies"));
  EXPECT_EQ(Received(), (Names{"ape:PauseAudio", "glommer:PauseAudio", "plantTrap:PauseAudio",
                               "lavaFlowHard:PauseAudio", "lavaFlowEasy:PauseAudio", "ape:ResetNow",
                               "plantTrap:ResetNow", "ape:EnemyDefeated", "glommer:EnemyDefeated",
                               "plantTrap:EnemyDefeated", "ape:RefreshRequest", "glommer:RefreshRequest",
                               "plantTrap:RefreshRequest"}));
}

TEST_F(SegmentFixture, BossElectricityAndLowQualityAreSetUpAtStart) {
  eng::SceneObject* group = Child("electricity");
  // Enemy puts the barrier directly under the segment, so it has to be moved into the group whose
  // children get the set-up message.
  Enemy("barrier")->SetParent(group, false);
  lm->bossElectricity = true;
  lm->electricitygroup = group;
  eng::SceneObject* decoration = Child("decoration");
  lm->highQualityContent = {decoration};
  scene.Prefs().SetString("quality", "low");
  StartSegment();
  EXPECT_EQ(Received(), (Names{"barrier:SetUpAutoToggle"}));
  EXPECT_FALSE(decoration->ActiveSelf());
}

// The text is copied from the controller's label in each frame until gameWon is set. Changing the
// label to "41" afterwards shows that the final text is not overwritten.
TEST_F(SegmentFixture, BossTimerSignCopiesTheClockUntilTheGameIsWon) {
  auto* sign = Child("bossTimer")->AddComponent<eng::TextMesh>();
  auto* shadow = Child("bossTimerShadow")->AddComponent<eng::TextMesh>();
  lm->bossTimerText = sign;
  lm->bossTimerTextShadow = shadow;
  StartSegment();
  scene.gc->gameActive = false;  // the clock leaves the label to the test
  scene.gc->timeText->text = "42";
  scene.world.engine.RunFrame();
  EXPECT_EQ(sign->text, "in 42");
  EXPECT_EQ(shadow->text, "in 42");
  scene.gc->gameWon = true;
  scene.world.engine.RunFrame();
  EXPECT_EQ(sign->text, "Deactivated");
  scene.gc->timeText->text = "41";
  scene.world.engine.RunFrame();
  EXPECT_EQ(shadow->text, "Deactivated");
}

// Halfway through a cycle of 1 s, from blue to white, red has risen from 0 to about 0.5 while blue
// stays at 1. The background takes the same colour at a fixed alpha of 0.4.
TEST_F(SegmentFixture, HighlightsFlickerTowardAWarmColour) {
  auto* highlight = Child("highlight")->AddComponent<eng::Tilemap>();
  auto* background = Child("background")->AddComponent<eng::Tilemap>();
  highlight->SetColor({0, 0, 1, 1});
  lm->tilemapHighlights = {highlight};
  lm->backgroundTilemap = background;
  // Saturation 0 and value 1: the target is white. A cycle of 1 s.
  scene.world.random->Floats({0.0f, 1.0f, 1.0f});
  StartSegment();
  scene.RunSeconds(0.5f);
  const eng::Color c = highlight->GetColor();
  EXPECT_NEAR(c.r, 0.5f, 0.03f);
  EXPECT_NEAR(c.b, 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_FLOAT_EQ(background->GetColor().a, 0.4f);
  EXPECT_FLOAT_EQ(background->GetColor().r, c.r);
  // Hidden, it stops; shown again, it starts over from the tilemap's colour.
  segment->SetActive(false);
  highlight->SetColor({0, 0, 0, 1});
  scene.RunSeconds(0.2f);
  EXPECT_EQ(highlight->GetColor(), eng::Color(0, 0, 0, 1));
}

// ---- contacts: the entry trigger and the exit triggers --------------------------------------

class TriggerFixture : public SegmentFixture {
 protected:
  // A kinematic box for the player, moved by its transform.
  void PlayerBody() {
    // Starts at x = 50, far from the triggers near x = 0, so a later move into one counts as an
    // entry.
    scene.player->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
    scene.player->AddComponent<eng::BoxCollider>();
    scene.player->GetTransform().SetPosition({50, 0, 0});
  }
  // A box 4 units wide and high, reaching 2 units to each side of its object.
  eng::BoxCollider* Trigger(eng::SceneObject* o) {
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4};
    return box;
  }
  // The first frame lets the engine register the player outside the trigger; without it the jump
  // might not count as an entry. The two frames afterwards give the contact time to be found and
  // reported.
  void WalkIn(eng::Vector3 at) {
    scene.world.engine.RunFrame();
    scene.player->GetTransform().SetPosition(at);
    scene.world.engine.RunFrames(2);
  }
};

// The manager disables its entry collider after the first entry, so leaving and walking in again
// sends no second StopResting.
TEST_F(TriggerFixture, PlayerEnteringTheSegmentWakesItsEnemiesOnce) {
  PlayerBody();
  lm->myCollider = Trigger(segment);
  lm->Enemies = {Enemy("spaceCat")};
  StartSegment();
  WalkIn({0, 0, 0});
  EXPECT_EQ(Received(), (Names{"spaceCat:StopResting"}));
  EXPECT_FALSE(lm->myCollider->Enabled());
  scene.player->GetTransform().SetPosition({50, 0, 0});
  WalkIn({0, 0, 0});
  EXPECT_EQ(Received().size(), 1u);
}

TEST_F(TriggerFixture, NonPlayerEnteringTheSegmentWakesNothing) {
  PlayerBody();
  // The body still touches the trigger as before; the changed tag alone makes the manager ignore
  // it and keep its collider enabled.
  scene.player->SetTag("Enemy");
  lm->myCollider = Trigger(segment);
  lm->Enemies = {Enemy("spaceCat")};
  StartSegment();
  WalkIn({0, 0, 0});
  EXPECT_TRUE(Received().empty());
  EXPECT_TRUE(lm->myCollider->Enabled());
}

// The two triggers stand at heights 10 and 20, so the player reaches them one at a time. Each
// report is then repeated by a direct call to check that it takes effect once: the score is not
// added again, and activeWorld goes from 12 to 13 and not on to 14.
TEST_F(TriggerFixture, ShowExitCompletesTheLevelOnceAndExitLevelLeavesIt) {
  PlayerBody();
  eng::SceneObject* barrier = Child("barrier");
  barrier->SetActive(false);
  lm->exitBarrier = barrier;
  eng::SceneObject* showExit = Child("showExit");
  showExit->GetTransform().SetPosition({0, 10, 0});
  Trigger(showExit);
  showExit->AddComponent<fk::ShowExit>()->lm = lm;
  eng::SceneObject* exit = Child("exit");
  exit->GetTransform().SetPosition({0, 20, 0});
  Trigger(exit);
  exit->AddComponent<fk::ExitLevel>()->lm = lm;
  scene.Prefs().SetInt("activeWorld", 12);
  scene.Prefs().SetInt("score", 1000);
  scene.gc->score = 300;
  scene.gc->undamaged = false;
  scene.gc->shieldUsed = scene.gc->sonicAttackUsed = true;
  StartSegment();

  WalkIn({0, 10, 0});
  EXPECT_TRUE(lm->levelComplete);
  EXPECT_TRUE(barrier->ActiveSelf());
  EXPECT_FALSE(scene.gc->gameActive);
  const int scoreAfterCompletion = scene.Prefs().GetInt("score", 0);
  lm->ShowExit();  // a second report changes nothing
  EXPECT_EQ(scene.Prefs().GetInt("score", 0), scoreAfterCompletion);

  WalkIn({0, 20, 0});
  EXPECT_TRUE(lm->exitedLevel);
  EXPECT_EQ(scene.Prefs().GetInt("activeWorld", 0), 13);
  lm->ExitLevel();
  EXPECT_EQ(scene.Prefs().GetInt("activeWorld", 0), 13);
}

// Completion and the barrier belong to the segment and work without a controller, whereas
// exitedLevel stays false. Text 0 exists, so SendOutMessage(0) passes the id check and reaches the
// point where a controller would be needed.
TEST_F(SegmentFixture, WithoutAControllerTheExitStillLatchesAndShowsTheBarrier) {
  scene.gcObject->SetActive(false);  // not found by name
  eng::SceneObject* barrier = Child("barrier");
  barrier->SetActive(false);
  lm->exitBarrier = barrier;
  lm->textMessageInfo = {"text"};
  StartSegment();
  EXPECT_FALSE(lm->gc);
  lm->ShowExit();
  lm->ExitLevel();
  lm->SendOutMessage(0);
  lm->HideMessage();
  EXPECT_TRUE(lm->levelComplete);
  EXPECT_TRUE(barrier->ActiveSelf());
  EXPECT_FALSE(lm->exitedLevel);
}

TEST_F(SegmentFixture, SignTextsShowInTheMessageBoxAndBadIdsAreRefused) {
  // The second text holds a backslash and the letter n as two characters, which the shown text
  // must turn into a real line break.
  lm->textMessageInfo = {"first", "GEMS\\nROOM"};
  StartSegment();
  lm->SendOutMessage(1);
  EXPECT_TRUE(fktest::PlayScene::Shown(*scene.box));
  EXPECT_EQ(scene.box->theText->text, "GEMS\nROOM");
  eng::LogCapture log;
  // With two texts the valid ids are 0 and 1, so these are one past the end and one below the
  // start. Each is logged, and the box keeps its earlier text.
  lm->SendOutMessage(2);
  lm->SendOutMessage(-1);
  EXPECT_EQ(scene.box->theText->text, "GEMS\nROOM");
  EXPECT_EQ(log.Count("sign id"), 2);
  lm->HideMessage();
  scene.RunSeconds(0.5f);
  EXPECT_FALSE(fktest::PlayScene::Shown(*scene.box));
}

// In hard mode without a hard mask the easy mask is shown instead, so the level is not left
// without one.
TEST_F(SegmentFixture, TileMaskFollowsTheHardMode) {
  struct Case {
    const char* mode;
    bool withHardMask;
    bool easyActive, hardActive;
  };
  const Case cases[] = {{"hard", true, false, true}, {"normal", true, true, false}, {"hard", false, true, true}};  // an unset hard mask is left alone
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.withHardMask ? " with a hard mask" : " without"));
    Mode(c.mode);
    eng::SceneObject* holder = Child("tileMask");
    // Kept off until both masks are assigned. The easy mask begins hidden and the hard one shown,
    // so the "normal" case requires both to change.
    holder->SetActive(false);
    auto* masks = holder->AddComponent<fk::TileMaskController>();
    eng::SceneObject* easy = Child("easyMask");
    eng::SceneObject* hard = Child("hardMask");
    easy->SetActive(false);
    masks->tileMaskEasy = easy;
    if (c.withHardMask) masks->tileMaskHard = hard;
    holder->SetActive(true);
    segment->SetActive(true);
    scene.world.engine.RunFrame();
    EXPECT_EQ(easy->ActiveSelf(), c.easyActive);
    EXPECT_EQ(hard->ActiveSelf(), c.hardActive);
  }
}

}  // namespace
