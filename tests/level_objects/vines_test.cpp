// Thorn vines: hits and shakes, breaking, the gem thrown by the vine's lay and the segment's
// mirroring, and the visible root switched off a second later.

#include <gtest/gtest.h>

#include "level_objects/level_objects_components.h"
#include "level_objects/vines.h"
#include "play/level_manager.h"
#include "play/play_scene.h"
#include "play/tutorial_level.h"

namespace {

using fktest::Received;

// Calls the static GemThrow with a given coin, so no scene or random source is needed. An exact
// right angle gives an offset from the vine's root and a throw direction of 1 or -1; other angles
// give no gem.
TEST(VineGems, ThrowFollowsTheLayAndTheMirroring) {
  struct Case {
    float rotation;
    bool mirrored;
    int coin;
    bool drops;
    eng::Vector3 offset;
    int direction;
  };
  // At 0 and 180 the gem starts one unit up and the coin picks the side, 1 giving 1 and 0 giving
  // -1. At 90 and 270 the coin is 0 in every row, yet the direction follows the sign of the x
  // offset, which mirroring turns round: -3 becomes 3 and -1 becomes 1. The 90.5 row shows that
  // half a degree off is already too much.
  const Case cases[] = {
      {0, false, 1, true, {0, 1, 0}, 1},    {180, true, 0, true, {0, 1, 0}, -1},
      {90, false, 0, true, {-3, 0, 0}, -1}, {90, true, 0, true, {3, 0, 0}, 1},
      {270, false, 0, true, {-1, 0, 0}, -1}, {270, true, 0, true, {1, 0, 0}, 1},
      {45, false, 0, false, {}, 0},         {90.5f, true, 0, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    eng::Vector3 offset;
    int direction = 0;
    EXPECT_EQ(fk::Vines::GemThrow(c.rotation, c.mirrored, c.coin, offset, direction), c.drops);
    // The offset and direction mean nothing without a drop, so they are not compared.
    if (!c.drops) continue;
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(direction, c.direction);
  }
}

// Builds a segment with a manager and one vine under it. A test sets its fields on the sleeping
// vine, calls StartVine, clears Received() and then hits. A further MakeVine repoints vine and
// root to the newest vine.
class VineScene : public ::testing::Test {
 protected:
  void SetUp() override {
    fk::RegisterLevelObjectsComponents();
    auto& engine = scene.world.engine;
    std::vector<eng::Ref<eng::BoxCollider>>* pools[] = {&scene.gc->redGemObject, &scene.gc->greenGemObject,
                                                        &scene.gc->blueGemObject, &scene.gc->yellowGemObject};
    const char* names[] = {"gemRed", "gemGreen", "gemBlue", "gemYellow"};
    for (int colour = 0; colour < 4; ++colour) {
      for (int i = 0; i < 10; ++i) {
        eng::SceneObject* gem = engine.CreateObject(names[colour]);
        // The probe records what the gem is sent as "name:message argument", which is how the
        // tests tell the colour and direction of a throw.
        gem->AddComponent<fktest::MessageProbe>();
        gem->SetActive(false);
        pools[colour]->push_back(gem->AddComponent<eng::BoxCollider>());
      }
    }
    scene.Start();
    eng::SceneObject* segment = engine.CreateObject("section001_CC");
    lm = segment->AddComponent<fk::LevelManager>();
    lm->gc = scene.gc;
    MakeVine(segment);
  }
  // A vine of the segment, or of the scene when parent is none; inactive until StartVine.
  void MakeVine(eng::SceneObject* parent) {
    auto& engine = scene.world.engine;
    eng::SceneObject* vineObject = engine.CreateObject("vine", parent);
    // Kept asleep while its references are set, so that its start code finds them all in place.
    vineObject->SetActive(false);
    root = engine.CreateObject("vineRoot", vineObject);
    // Gem positions in the tests are this point plus the throw's offset: (4, 10, 0) and (0, 1, 0)
    // make (4, 11, 0).
    root->GetTransform().SetPosition({4, 10, 0});
    vine = vineObject->AddComponent<fk::Vines>();
    auto* box = vineObject->AddComponent<eng::BoxCollider>();
    vine->myCollider = box;
    vine->myController = root;
    vine->lm = lm;
    vine->shadow = engine.CreateObject("shadow", vineObject);
    vine->hitSmoke = engine.CreateObject("hitSmoke", vineObject)->AddComponent<eng::ParticleSystem>();
    vine->deathSmoke = engine.CreateObject("deathSmoke", vineObject)->AddComponent<eng::ParticleSystem>();
    auto* anim = vineObject->AddComponent<eng::Animator>();
    std::string error;  // the play fixture's assets are not the game's: take the game's vine animator
    anim->controller.data = eng::LoadAnimatorController(FK_ASSETS_DIR, "vines", error);
    // A failed ASSERT returns from this helper alone; the calling test goes on with myAnim unset.
    ASSERT_TRUE(anim->controller.data) << error;
    vine->myAnim = anim;
  }
  // Health and rotation must be set before the activation. The random values are queued first too,
  // because the vine draws them as it starts in the frame run here.
  void StartVine(int health, float rotation) {
    vine->vineHealth = health;
    root->GetTransform().SetLocalEulerAngles({0, 0, rotation});
    scene.world.random->Floats({0.25f, 1.05f});  // pulse start and speed
    vine->Object().SetActive(true);
    scene.world.engine.RunFrame();
  }
  fk::LevelManager* lm = nullptr;
  fk::Vines* vine = nullptr;
  eng::SceneObject* root = nullptr;
  fktest::PlayScene scene;
};

TEST_F(VineScene, PulsesOutOfStepAndBreaksAfterItsLastHitDroppingOneGem) {
  StartVine(2, 0);
  EXPECT_NEAR(vine->myAnim->NormalizedTime(), 0.25f, 0.05f);
  EXPECT_FLOAT_EQ(vine->myAnim->speed, 1.05f);
  // The record is shared by all probes and outlives a single step, so it is emptied before the
  // hits whose messages are counted.
  Received().clear();
  // The first hit goes by message name, the later ones by a direct call, so both ways in are
  // covered. With health 2 it leaves one hit and the collider stays on.
  vine->Object().SendMessage(eng::Name("TakeDamage"));
  EXPECT_TRUE(vine->hitSmoke->IsPlaying());
  EXPECT_TRUE(vine->myCollider->Enabled());
  scene.world.engine.RunFrames(20);  // the shake ends with the root's scale reset
  EXPECT_EQ(root->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  EXPECT_TRUE(Received().empty());

  // The colour comes from the drawn number: 95 gives yellow here, 70 blue and 40 green in the
  // tests below.
  scene.world.random->Ints({1}).Floats({95});  // coin: +1; colour: yellow
  vine->TakeDamage();
  EXPECT_FALSE(vine->myCollider->Enabled());
  EXPECT_FALSE(vine->shadow->ActiveSelf());
  EXPECT_TRUE(vine->deathSmoke->IsPlaying());
  EXPECT_EQ(Received(), std::vector<std::string>{"gemYellow:AnimateGem 1"});
  EXPECT_EQ(scene.gc->yellowGemObject[0]->Object().GetTransform().Position(), eng::Vector3(4, 11, 0));
  scene.world.engine.RunFrames(20);
  // The vine itself is squashed flat well before its root is switched off, so the two are checked
  // at different times.
  EXPECT_EQ(vine->Object().GetTransform().LocalScale().y, 0);
  EXPECT_TRUE(root->ActiveSelf());
  // Hits that still arrive before the root is switched off break nothing and drop nothing.
  scene.world.random->Ints({0, 0}).Floats({10, 10});
  // Values are queued for two more drops, so a wrongly repeated break would show up as a second
  // message.
  vine->TakeDamage();
  vine->TakeDamage();
  EXPECT_EQ(Received().size(), 1u);
  scene.world.engine.RunFrames(40);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(VineScene, InATutorialItsGemGoesToTheTutorialControllerUnmirrored) {
  struct Case {
    float rotation;
    eng::Vector3 at;
    const char* message;
  };
  const Case cases[] = {{0, {4, 11, 0}, "gemBlue:AnimateGem 1"}, {270, {3, 10, 0}, "gemBlue:AnimateGem -1"}};
  eng::SceneObject* tutorialObject = scene.world.engine.CreateObject("tutorial");
  // The tutorial is never activated; the vine uses just its gem lists and counters.
  tutorialObject->SetActive(false);
  auto* tutorial = tutorialObject->AddComponent<fk::TutorialLevel>();
  tutorial->redGemObject = scene.gc->redGemObject;
  tutorial->greenGemObject = scene.gc->greenGemObject;
  tutorial->blueGemObject = scene.gc->blueGemObject;
  tutorial->yellowGemObject = scene.gc->yellowGemObject;
  // The segment's manager is flipped but the vine has no lm, so at 270 the gem still goes left,
  // from x 4 to 3, with direction -1.
  lm->flipped = true;  // a tutorial's gem ignores any mirroring
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    MakeVine(nullptr);
    vine->lm = nullptr;
    vine->tutorial = tutorial;
    StartVine(1, c.rotation);
    Received().clear();
    scene.world.random->Ints({1}).Floats({70});  // coin: +1; colour: blue
    vine->TakeDamage();
    // ASSERT, since the next check looks up a gem by index and needs one to have been thrown.
    ASSERT_EQ(Received(), std::vector<std::string>{c.message});
    // After a throw the counter names the gem just used, so the second pass finds its own gem.
    EXPECT_EQ(scene.gc->blueGemObject[static_cast<size_t>(tutorial->currentBlueGem)]->Object().GetTransform().Position(),
              c.at);
  }
}

// The counterpart of the tutorial's 270 case: here the vine has a flipped manager, so the offset
// of -1 becomes 1 and x goes from 4 to 5.
TEST_F(VineScene, MirroredWallVineThrowsItsGemToTheRight) {
  lm->flipped = true;
  StartVine(1, 270);
  Received().clear();
  scene.world.random->Floats({40});
  vine->TakeDamage();
  EXPECT_EQ(Received(), std::vector<std::string>{"gemGreen:AnimateGem 1"});
  EXPECT_EQ(scene.gc->greenGemObject[0]->Object().GetTransform().Position(), eng::Vector3(5, 10, 0));
}

TEST_F(VineScene, WithoutAManagerOrWithAnOddLayItBreaksWithoutAGem) {
  for (bool manager : {false, true}) {
    SCOPED_TRACE(manager);
    MakeVine(&lm->Object());
    if (!manager) vine->lm = nullptr;
    // Each pass has a single cause for the missing gem: first no manager at a valid angle, then a
    // manager at 45 degrees.
    StartVine(1, manager ? 45 : 0);
    Received().clear();
    vine->TakeDamage();
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(vine->myCollider->Enabled());
    scene.world.engine.RunFrames(60);
    EXPECT_FALSE(root->ActiveSelf());
  }
}

}  // namespace
