// The story scenes' actors, each in a small scene built in code and driven by its handlers
// as the clips' animation events call them (by name).

#include <gtest/gtest.h>

#include <memory>

#include "menu_world.h"
#include "menus/black_image_fade.h"
#include "menus/captain.h"
#include "menus/captain_cut_scene_04.h"
#include "menus/captain_scene_03.h"
#include "menus/communicator_scene_03.h"
#include "menus/cut_scene_02_subtitles.h"
#include "menus/fuzzlet_cut_scene_02.h"
#include "menus/fuzzlet_scene_03.h"
#include "menus/laser_scene_03.h"
#include "menus/number_one.h"
#include "platform/anim/animator.h"

namespace {

using fktest::MenuWorld;

// Gives each test an empty world to build its actor in. The clips don't run here, so the test
// makes the handler calls itself and steps the clock to just before and just after each expected
// change.
class StoryActors : public ::testing::Test {
 protected:
  // An object that the actor is to show starts inactive. An actor that acts as soon as it is
  // switched on is also made inactive, and activated once its fields are set.
  eng::SceneObject* Make(const std::string& name, bool active = true) {
    eng::SceneObject* o = world.engine.CreateObject(name);
    o->SetActive(active);
    return o;
  }
  void Call(eng::SceneObject* actor, const char* handler) { actor->SendMessage(eng::Name(handler), {}, eng::SendOptions::RequireReceiver); }
  static float Teleport(const eng::Renderer& r) { return r.GetMaterial().GetFloat("_Teleport"); }
  static eng::AudioClip Clip(const char* name) {
    return eng::AudioClip(std::make_shared<eng::AudioClipData>(eng::AudioClipData{name, "", 30}));
  }

  MenuWorld world;
};

// Counted from HideFuzzlet, the beam holds at 0 until 1 s, is part way at 1.5 s, has reached 1 by
// 2.38 s, and the cargo bay replaces the jungle at about 2.5 s. The script sits on the very object
// it hides, so this sequence must keep running while its own object is inactive.
TEST_F(StoryActors, CutSceneTwosFuzzletBeamsUpOneSecondAfterHidingAndTheCargoBayFollows) {
  eng::SceneObject* rotator = Make("fuzzletRotator");
  auto* fuzzlet = rotator->AddComponent<fk::FuzzletCutScene02>();  // the actor hides its own object
  auto* beam = Make("teleporter")->AddComponent<eng::SpriteRenderer>();
  auto* pallet = Make("palletShadow")->AddComponent<eng::SpriteRenderer>();
  eng::SceneObject* jungle = Make("jungle");
  eng::SceneObject* cargoBay = Make("cargoBay", false);
  fuzzlet->teleporter = beam;
  fuzzlet->palletShadow = pallet;
  fuzzlet->fuzzletRotator = rotator;
  fuzzlet->jungleScene = jungle;
  fuzzlet->cargoBayScene = cargoBay;
  world.RunSeconds(2.1);  // the start's three turns
  Call(rotator, "HideFuzzlet");
  EXPECT_FALSE(rotator->ActiveSelf());
  world.RunSeconds(0.98);
  EXPECT_FLOAT_EQ(Teleport(*beam), 0) << "the beam-up waits 1 s";
  world.RunSeconds(0.52);
  EXPECT_GT(Teleport(*beam), 0);
  EXPECT_LT(Teleport(*beam), 1);
  // The shadow fades in step with the beam: its alpha is 1 minus the beam's value in the same
  // frame.
  EXPECT_FLOAT_EQ(pallet->GetColor().a, 1 - Teleport(*beam));
  world.RunSeconds(0.88);  // t + 2.38
  EXPECT_FLOAT_EQ(Teleport(*beam), 1);
  EXPECT_FALSE(cargoBay->ActiveSelf());
  world.RunSeconds(0.14);  // t + 2.52
  EXPECT_TRUE(cargoBay->ActiveSelf());
  EXPECT_FALSE(jungle->ActiveSelf());
}

// With beamingIn set, the beam runs the other way, from 1 down to 0 in about a second. The black
// object is shown in the first frame; the figure and the disabled animator are switched on by the
// time the beam reaches 0. The rotator turns for about two seconds, beyond the beam.
TEST_F(StoryActors, CutSceneTwosFuzzletBeamsInAtStartAndSpinsThreeTurns) {
  eng::SceneObject* actor = Make("fuzzletActor");
  eng::SceneObject* rotator = Make("fuzzletRotator");
  eng::SceneObject* figure = Make("fuzzlet", false);
  eng::SceneObject* black = Make("black", false);
  auto* fuzzlet = actor->AddComponent<fk::FuzzletCutScene02>();
  auto* anim = actor->AddComponent<eng::Animator>();
  anim->SetEnabled(false);
  auto* beam = Make("teleporter")->AddComponent<eng::SpriteRenderer>();
  fuzzlet->beamingIn = true;
  fuzzlet->teleporter = beam;
  fuzzlet->myAnim = anim;
  fuzzlet->fuzzletObject = figure;
  fuzzlet->fuzzletRotator = rotator;
  fuzzlet->blackObject = black;
  world.engine.RunFrame();
  EXPECT_TRUE(black->ActiveSelf());
  // One frame of the fall has already passed, hence the tolerance.
  EXPECT_NEAR(Teleport(*beam), 1, 0.1);
  EXPECT_FALSE(figure->ActiveSelf());
  world.RunSeconds(1.04);
  EXPECT_FLOAT_EQ(Teleport(*beam), 0);
  EXPECT_TRUE(figure->ActiveSelf());
  EXPECT_TRUE(anim->Enabled());
  // -1080 is 0 the shortest way; the spin takes the three turns, so half way it is turned.
  const float halfWay = rotator->GetTransform().LocalEulerAngles().z;
  EXPECT_GT(halfWay, 10);
  EXPECT_LT(halfWay, 350);
  world.RunSeconds(1.1);
  // -1080 degrees is three full turns, so the rotator comes to rest at the angle it started from.
  EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().z, 0, 0.01);
}

// The overlay is made visible while still clear and is opaque after half a second. The load waits
// for a full second from the call: at 0.96 s the old scene is still active, at 1.02 s the progress
// menu is.
TEST_F(StoryActors, TheCaptainsFadeOutLoadsTheProgressMenuOneSecondAfterTheCall) {
  eng::SceneObject* actor = Make("captain");
  auto* captain = actor->AddComponent<fk::Captain>();
  auto* black = Make("black", false)->AddComponent<eng::SpriteRenderer>();
  captain->blackMaterial = black;
  world.engine.RunFrame();
  Call(actor, "FadeOut");
  EXPECT_TRUE(black->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(black->GetMaterial().GetColor().a, 0);
  world.RunSeconds(0.52);
  EXPECT_FLOAT_EQ(black->GetMaterial().GetColor().a, 1);
  world.RunSeconds(0.44);
  EXPECT_NE(world.engine.ActiveSceneName(), "02 progressMenu");
  world.RunSeconds(0.06);
  EXPECT_EQ(world.engine.ActiveSceneName(), "02 progressMenu");
}

// Each handler works on a reference that the scene supplies. StartAudio switches an object on
// instead of playing a one-shot, so the count of 1 comes from FistStrike alone. The subtitle key
// L01 puts the first line into the left label, with subtitles turned on in the stored settings
// before the first frame.
TEST_F(StoryActors, TheCaptainsShowsAndSoundsAndSubtitlesGoWhereTheSceneSays) {
  eng::SceneObject* actor = Make("captain");
  auto* captain = actor->AddComponent<fk::Captain>();
  eng::SceneObject* audioObject = Make("audioObject", false);
  eng::SceneObject* shadow = Make("shadow", false);
  auto* armrest = Make("armrest")->AddComponent<eng::SpriteRenderer>();
  auto* audio = actor->AddComponent<eng::AudioSource>();
  auto* subtitles = Make("subtitles")->AddComponent<fk::CutScene02Subtitles>();
  subtitles->leftText = Make("left")->AddComponent<eng::HudLabel>();
  captain->audioObject = audioObject;
  captain->shadow = shadow;
  captain->armrestLeft = armrest;
  captain->myAudio = audio;
  captain->fistStrike = Clip("fist");
  captain->cutsceneScript = subtitles;
  world.Prefs().SetBool("subtitles", true);
  world.engine.RunFrame();
  for (const char* h : {"StartAudio", "TurnOnShadow", "UpdateLeftArmrest", "FistStrike"}) Call(actor, h);
  EXPECT_TRUE(audioObject->ActiveSelf());
  EXPECT_TRUE(shadow->ActiveSelf());
  EXPECT_EQ(armrest->sortingOrder, 10);
  EXPECT_EQ(audio->OneShotCount(), 1u);
  actor->SendMessage(eng::Name("ShowSubtitle"), std::string("L01"), eng::SendOptions::RequireReceiver);
  EXPECT_EQ(subtitles->leftText->text, fk::CutScene02Subtitles::Lines()[0]);
  Call(actor, "HideLeftArmrest");
  EXPECT_FALSE(armrest->Object().ActiveSelf());
}

// The actor stays inactive until its animator, shadow and smoke are set, because it goes into the
// falling state as soon as it starts. Each handler then moves it to one state and sets the shadow:
// on for the landing, off for the jump and the purr.
TEST_F(StoryActors, CutSceneThreesFuzzletFallsLandsJumpsAndPurrs) {
  eng::SceneObject* actor = Make("fuzzlet", false);
  auto* anim = actor->AddComponent<eng::Animator>();
  ASSERT_TRUE(anim->SetController("Fuzzlet"));
  auto* fuzzlet = actor->AddComponent<fk::Fuzzlet_Scene03>();
  eng::SceneObject* shadow = Make("shadow", false);
  eng::SceneObject* smoke = Make("smoke", false);
  fuzzlet->myAnim = anim;
  fuzzlet->shadow = shadow;
  fuzzlet->smokeObject = smoke;
  actor->SetActive(true);
  world.engine.RunFrame();
  EXPECT_EQ(anim->CurrentState(), "falling");
  struct Step {
    const char* handler;
    const char* state;
    bool shadow;
  };
  for (const Step s : {Step{"LandAnim", "jumpLanding", true}, Step{"JumpAnim", "jump", false}, Step{"PurrNow", "purr", false}}) {
    Call(actor, s.handler);
    EXPECT_EQ(anim->CurrentState(), s.state) << s.handler;
    EXPECT_EQ(shadow->ActiveSelf(), s.shadow) << s.handler;
  }
  world.RunSeconds(0.12);
  EXPECT_FALSE(anim->IsInTransition()) << "the cross-fades take 0.1 s";
  Call(actor, "ShowSmoke");
  EXPECT_TRUE(smoke->ActiveSelf());
  // Nothing is checked after these two; the calls ask for a receiver, so the handlers have to
  // exist for the clip's events.
  for (const char* silent : {"ScreachNow", "PlayCrashSound"}) Call(actor, silent);
}

// The shot is traced frame by frame from FireLaser: the laser starts in frame 1, the base reaches
// full width in frame 2, the tip reaches half width and the spark appears in frame 3, and the
// laser hides itself in frame 4. Base and tip begin at width 0 so that each step can be seen.
TEST_F(StoryActors, TheLaserShowsForThreePhysicsStepsOnceOnly) {
  eng::SceneObject* laser = Make("laser", false);
  eng::SceneObject* base = Make("base");
  eng::SceneObject* tip = Make("tip");
  eng::SceneObject* spark = Make("spark", false);
  base->GetTransform().SetLocalScale({0, 1, 1});
  tip->GetTransform().SetLocalScale({0, 1, 1});
  auto* shot = laser->AddComponent<fk::Laser_Scene03>();
  shot->laserBase = base;
  shot->laserTip = tip;
  shot->sparkObject = spark;
  eng::SceneObject* captainObject = Make("captain");
  auto* captain = captainObject->AddComponent<fk::Captain_Scene03>();
  captain->laserObject = laser;
  world.engine.RunFrame();
  Call(captainObject, "FireLaser");
  EXPECT_TRUE(laser->ActiveSelf());
  // One step a frame: it starts in the first step and acts in each of the next three.
  world.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(base->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(tip->GetTransform().LocalScale().x, 0);
  world.engine.RunFrame();
  EXPECT_TRUE(laser->ActiveSelf());
  EXPECT_FLOAT_EQ(tip->GetTransform().LocalScale().x, 0.5f);
  EXPECT_TRUE(spark->ActiveSelf());
  world.engine.RunFrame();
  EXPECT_FALSE(laser->ActiveSelf());

  // The base is narrowed again by hand, so a replayed shot would show as a width of 1. It stays 0,
  // and with no shot running nothing hides the laser.
  base->GetTransform().SetLocalScale({0, 1, 1});
  Call(captainObject, "FireLaser");
  world.engine.RunFrames(4);
  EXPECT_TRUE(laser->ActiveSelf()) << "a second showing does not replay the shot";
  EXPECT_FLOAT_EQ(base->GetTransform().LocalScale().x, 0);
}

// ShootComputer turns the screen white at once, which the blue start colour makes visible, holds
// it for a second and then fades it to dark grey by 2 s. The two shadow moves build on each other:
// the second changes x from -4.69 to -5.48 at the same height.
TEST_F(StoryActors, CutSceneThreesCaptainShootsTheScreenMovesItsShadowAndBeamsOut) {
  eng::SceneObject* actor = Make("captain");
  auto* captain = actor->AddComponent<fk::Captain_Scene03>();
  auto* screen = Make("screen")->AddComponent<eng::SpriteRenderer>();
  screen->SetColor({0, 0, 1, 1});
  eng::SceneObject* glow = Make("glow");
  eng::SceneObject* shadow = Make("shadow", false);
  eng::SceneObject* beam = Make("beamOut", false);
  eng::SceneObject* black = Make("black", false);
  captain->screen = screen;
  captain->screenGlow = glow;
  captain->shadow = shadow;
  captain->beamOutObject = beam;
  captain->blackObject = black;
  world.engine.RunFrame();
  Call(actor, "ShootComputer");
  EXPECT_FALSE(glow->ActiveSelf());
  EXPECT_EQ(screen->GetColor(), eng::Color::White());
  world.RunSeconds(0.98);
  EXPECT_EQ(screen->GetColor(), eng::Color::White()) << "the fade waits 1 s";
  world.RunSeconds(1.04);
  EXPECT_EQ(screen->GetColor(), eng::Color(0.2f, 0.2f, 0.2f, 1));

  Call(actor, "ShadowOn");
  Call(actor, "MoveShadow1");
  world.RunSeconds(1.16);
  EXPECT_EQ(shadow->GetTransform().LocalPosition(), eng::Vector3(-4.69f, -4.25f, 0));
  EXPECT_EQ(shadow->GetTransform().LocalScale(), eng::Vector3(-1.84f, 0.42f, 1));
  Call(actor, "MoveShadow2");
  world.RunSeconds(0.62);
  EXPECT_EQ(shadow->GetTransform().LocalPosition(), eng::Vector3(-5.48f, -4.25f, 0));

  // BeamOut comes last because it hides the captain's own object along with the shadow, after
  // showing the beam and the black overlay.
  Call(actor, "BeamOut");
  EXPECT_TRUE(beam->ActiveSelf());
  EXPECT_FALSE(shadow->ActiveSelf());
  EXPECT_TRUE(black->ActiveSelf());
  EXPECT_FALSE(actor->ActiveSelf());
}

// The communicator begins to grow when it is switched on, not when the scene starts, so it is made
// inactive at scale 0. By 0.54 s it must match its final scale and place in the hand. The
// officer's two sounds are one-shots and add up.
TEST_F(StoryActors, TheCommunicatorGrowsIntoTheHandAndNumberOnePlaysOneShots) {
  eng::SceneObject* communicator = Make("communicator", false);
  communicator->GetTransform().SetLocalScale({0, 0, 0});
  communicator->AddComponent<fk::Communicator_Scene03>();
  eng::SceneObject* officer = Make("numberOne");
  auto* numberOne = officer->AddComponent<fk::NumberOne>();
  auto* audio = officer->AddComponent<eng::AudioSource>();
  numberOne->myAudio = audio;
  numberOne->buttonPress = Clip("button");
  numberOne->doorClose = Clip("door");
  world.engine.RunFrame();
  communicator->SetActive(true);
  world.RunSeconds(0.54);
  EXPECT_EQ(communicator->GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  EXPECT_EQ(communicator->GetTransform().LocalPosition(), eng::Vector3(0.404f, -0.533f, -0.44f));
  Call(officer, "PressButton");
  Call(officer, "CloseDoor");
  EXPECT_EQ(audio->OneShotCount(), 2u);
}

// One overlay serves both fades, and its alpha when shown decides the direction. It starts opaque,
// so FadeIn clears it and it hides itself within 0.6 s. Left clear by that, it darkens when
// FadeOut shows it again, and the progress menu is loaded afterwards.
TEST_F(StoryActors, CutSceneFoursCaptainFadesTheOverlayOutAndTheSceneEnds) {
  eng::SceneObject* actor = Make("captain");
  auto* captain = actor->AddComponent<fk::Captain_cutScene04>();
  eng::SceneObject* overlay = Make("black", false);
  auto* black = overlay->AddComponent<eng::SpriteRenderer>();
  // The opaque start is what makes the first showing a fade-in; a clear overlay would darken and
  // end the scene.
  black->GetMaterial().SetColor({0, 0, 0, 1});
  auto* fade = overlay->AddComponent<fk::BlackImageFade>();
  fade->myMaterial = black;
  captain->blackObject = fade;
  eng::SceneObject* claps = Make("claps", false);
  captain->claps = claps;
  world.engine.RunFrame();
  Call(actor, "PlayClaps");
  EXPECT_TRUE(claps->ActiveSelf());
  Call(actor, "FadeIn");
  EXPECT_TRUE(overlay->ActiveSelf());
  world.RunSeconds(0.6);
  EXPECT_FALSE(overlay->ActiveSelf()) << "the opaque overlay faded the scene in and hid itself";
  Call(actor, "FadeOut");
  EXPECT_EQ(world.RunUntilSceneChanges(1.5), "02 progressMenu");
}

// Runs the shipped scene, so the handlers are called by its clips at their own times. The checks
// at 2, 12 and 21 s fall inside the jungle, cargo bay and bridge parts, and each of the later two
// also makes sure that the part before has gone.
TEST(StoryScenes, CutSceneTwoMovesFromTheJungleToTheBridgeAndTheCaptainEndsIt) {
  MenuWorld world;
  ASSERT_EQ(world.Load("12_CutScene_02"), "");
  world.RunSeconds(2);
  EXPECT_TRUE(world.engine.Find("fuzzletFigure")) << "beamed in";
  EXPECT_TRUE(world.engine.Find("jungleScene"));
  world.RunSeconds(10);  // HideFuzzlet at 9 s: the cargo bay at 11.5 s
  EXPECT_FALSE(world.engine.Find("jungleScene"));
  EXPECT_TRUE(world.engine.Find("cargoBayScene"));
  world.RunSeconds(9);
  EXPECT_TRUE(world.engine.Find("bridgeScene"));
  EXPECT_FALSE(world.engine.Find("cargoBayScene"));
  world.RunSeconds(12.4);  // 33.4 s: FadeOut at 33.5 loads the progress menu 1 s later
  EXPECT_EQ(world.RunUntilSceneChanges(1.2), "02 progressMenu");
  // Together with the 1.2 s limit from 33.4 s, this pins the change to between 34.4 and 34.6 s,
  // around the expected 34.5.
  EXPECT_GT(world.engine.GameTime(), 34.4);
}

// The laser is looked for at 16.02 s and again 0.1 s later, a gap long enough for its few physics
// steps to end. At the close the captain has hidden himself, so the overlay alone has to carry the
// fade and the load of the progress menu.
TEST(StoryScenes, CutSceneThreeFiresTheLaserOnceAndTheCaptainsBeamOutEndsIt) {
  MenuWorld world;
  ASSERT_EQ(world.Load("13_CutScene_03"), "");
  world.RunSeconds(16.02);
  EXPECT_TRUE(world.engine.Find("laser"));
  world.RunSeconds(0.1);
  EXPECT_FALSE(world.engine.Find("laser"));
  EXPECT_TRUE(world.engine.Find("laserSpark") == nullptr) << "the spark hides with the laser";
  world.RunSeconds(25);  // 41.1 s: the captain has beamed out
  EXPECT_FALSE(world.engine.Find("captain"));
  EXPECT_TRUE(world.engine.Find("blackImage")) << "the clear overlay, shown again, starts the fade-out";
  EXPECT_EQ(world.RunUntilSceneChanges(3), "02 progressMenu");
}

}  // namespace
