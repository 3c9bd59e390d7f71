/*
 * Runs effect and decoration components in small scenes built in code and checks them after a set
 * number of frames of 0.02 s. Most effect objects are built inactive, since activation is what
 * starts a burst, and activating them again is a replay. The timed effects are checked for
 * switching their own object off, the others for the colour, scale or position they write. Each
 * test has its own LevelScene, so no object carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "common/flicker_colour.h"

#include "level_objects/ambient_decorations.h"
#include "level_objects/burst_effects.h"
#include "level_objects/level_scene.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"

namespace {

using fktest::LevelScene;

// Follows one burst from activation through peak, landing and switch-off, then a second one. The
// puffs are only switched off, so p0 and the mats pointers stay good for the replay.
TEST(DamageSmoke, BurstsFromTheTableFadesAndSwitchesOffAndReplaysFresh) {
  LevelScene scene;
  auto* fx = scene.Create("damageSmoke");
  fx->SetActive(false);
  auto* smoke = fx->AddComponent<fk::DamageSmoke>();
  std::vector<eng::SpriteRenderer*> mats;
  for (int i = 0; i < 8; ++i) {
    auto* puff = scene.Create("puff" + std::to_string(i), fx);
    mats.push_back(puff->AddComponent<eng::SpriteRenderer>());
    smoke->smallSmoke.push_back(eng::ObjectRef(puff));
    smoke->smallSmokeMaterial.push_back(mats.back());
  }
  fx->SetActive(true);
  // Start positions are set at once.
  EXPECT_FLOAT_EQ(smoke->smallSmoke[2].Get()->GetTransform().LocalPosition().y, 0.25f);
  scene.Engine().RunFrames(20);  // 0.4 s: past the peak, before the fade
  const auto* p0 = smoke->smallSmoke[0].Get();
  EXPECT_GT(p0->GetTransform().LocalPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(mats[0]->GetMaterial().GetColor().a, 1.0f);
  scene.Engine().RunFrames(20);  // 0.8 s: landed on its floor, faded
  EXPECT_NEAR(p0->GetTransform().LocalPosition().y, -1.0f, 1e-3);
  // The landing place varies from burst to burst, so the first puff is held to a range, while the
  // fifth lands on exactly one of two values.
  const float x0 = p0->GetTransform().LocalPosition().x;
  EXPECT_LE(x0, -0.5f);
  EXPECT_GE(x0, -5.0f);
  const float x4 = smoke->smallSmoke[4].Get()->GetTransform().LocalPosition().x;
  EXPECT_TRUE(x4 == -2.0f || x4 == -1.0f) << x4;
  EXPECT_NEAR(mats[3]->GetMaterial().GetColor().a, 0.0f, 1e-4);
  // 20 + 20 + 12 frames make 1.04 s.
  scene.Engine().RunFrames(12);  // past 1 s
  EXPECT_FALSE(fx->ActiveSelf());
  EXPECT_FALSE(smoke->smallSmoke[0].Get()->ActiveSelf());
  EXPECT_TRUE(smoke->smallSmoke[5].Get()->ActiveSelf());  // only the first four are switched off

  fx->SetActive(true);  // a fresh burst: reset at once
  EXPECT_TRUE(smoke->smallSmoke[0].Get()->ActiveSelf());
  EXPECT_FLOAT_EQ(mats[3]->GetMaterial().GetColor().a, 1.0f);
  // Back at its start offset before any frame has run, not at the place where the first burst
  // landed.
  EXPECT_FLOAT_EQ(p0->GetTransform().LocalPosition().x, -0.25f);
}

// One puff and no materials, where a full effect has eight of each. The effect must report this
// and still end, or its object would stay on; 55 frames are 1.1 s, past the usual one second.
TEST(DamageSmoke, ShortPuffListIsReportedAndStillSwitchesOff) {
  LevelScene scene;
  eng::LogCapture log;
  auto* fx = scene.Create("damageSmoke");
  fx->SetActive(false);
  auto* smoke = fx->AddComponent<fk::DamageSmoke>();
  smoke->smallSmoke.push_back(eng::ObjectRef(scene.Create("only")));
  fx->SetActive(true);
  scene.Engine().RunFrames(55);
  EXPECT_FALSE(fx->ActiveSelf());
  EXPECT_TRUE(log.Contains("damageSmoke"));
}

// The lifetime ends between frame 32 (0.64 s) and frame 34 (0.68 s).
TEST(ParticlePlayer, SwitchesItsObjectOffAfterItsLifetimeAndAReplayGetsAWholeOne) {
  LevelScene scene;
  auto* fx = scene.Create("sparkle");
  fx->SetActive(false);
  fx->AddComponent<fk::ParticlePlayer>();
  fx->SetActive(true);
  scene.Engine().RunFrames(32);  // 0.64 s
  EXPECT_TRUE(fx->ActiveSelf());
  scene.Engine().RunFrames(2);
  EXPECT_FALSE(fx->ActiveSelf());

  fx->SetActive(true);
  scene.Engine().RunFrames(25);  // 0.5 s in, enabled again: the first switch-off must not cut it short
  fx->SetActive(false);
  fx->SetActive(true);
  // Now 1.0 s after the first activation of this replay but only 0.5 s after the second. A
  // switch-off left over from the first would have come by 0.68 s; nine more frames complete the
  // second one's own 34.
  scene.Engine().RunFrames(25);
  EXPECT_TRUE(fx->ActiveSelf());
  scene.Engine().RunFrames(9);
  EXPECT_FALSE(fx->ActiveSelf());
}

// The alpha is sampled after 1, 13 and 43 frames, that is 0.02 s, 0.26 s and 0.86 s. The last
// check takes anything above 0.9 because the fade may stop just short of 1.
TEST(StartText, FadesInOverHalfASecondWithoutForcingOne) {
  LevelScene scene;
  auto* obj = scene.Create("label");
  auto* label = obj->AddComponent<eng::HudWidget>();
  auto* text = obj->AddComponent<fk::StartText>();
  text->mySprite = label;
  scene.Engine().RunFrames(1);
  const float early = label->GetColor().a;
  EXPECT_LT(early, 0.2f);
  scene.Engine().RunFrames(12);
  EXPECT_GT(label->GetColor().a, early);
  EXPECT_LT(label->GetColor().a, 1.0f);
  scene.Engine().RunFrames(30);
  EXPECT_GT(label->GetColor().a, 0.9f);
  EXPECT_LE(label->GetColor().a, 1.0f);
}

// lerpSpeed is left at its default here, so five frames change neither value, yet the sprite is
// still coloured, with the current value as the brightness.
TEST(LightFlicker, ZeroSpeedFreezesAndAMoveRedrawsTheTargetOnPassing) {
  LevelScene scene;
  auto* obj = scene.Create("bg");
  auto* sprite = obj->AddComponent<eng::SpriteRenderer>();
  auto* flicker = obj->AddComponent<fk::LightFlicker>();
  flicker->bgColor = sprite;
  scene.Engine().RunFrames(5);
  EXPECT_FLOAT_EQ(flicker->playerCurrentFlickerValue, 0.9f);
  EXPECT_FLOAT_EQ(flicker->playerFlickerValue, 0.92f);
  EXPECT_EQ(sprite->GetMaterial().GetColor(), fk::FromHsv(0.111f, 0.025f, 0.9f));

  flicker->lerpSpeed = 1;  // 0.02 per frame: passes 0.92 on the first frame
  scene.Engine().RunFrames(1);
  // 0.9 + 1 × 0.02 reaches the target of 0.92, and the next target has to lie between 0.85 and 1.
  EXPECT_NEAR(flicker->playerCurrentFlickerValue, 0.92f, 1e-5);
  EXPECT_GE(flicker->playerFlickerValue, 0.85f);
  EXPECT_LE(flicker->playerFlickerValue, 1.0f);
}

TEST(Decorations, ScaleTurnParallaxAndShadow) {
  LevelScene scene;
  auto* shrink = scene.Create("shrink");
  shrink->AddComponent<fk::ScaleObject>()->scaleSpeed = -0.5f;
  auto* spin = scene.Create("spin");
  spin->AddComponent<fk::RedLightSpinner>();
  auto* cam = scene.Create("cam");
  auto* tree = scene.Create("tree");
  tree->GetTransform().SetPosition({3, 4, 7});
  auto* mover = tree->AddComponent<fk::TreeMover>();
  mover->cameraPos = eng::ObjectRef(cam);
  mover->xScale = 0.5f;
  mover->yScale = 0.25f;
  auto* shadow = scene.Create("shadow");
  shadow->GetTransform().SetPosition({0, -2, 1});
  shadow->AddComponent<fk::ShadowFollow>()->trackedObject = eng::ObjectRef(cam);

  // One frame with the camera at the origin comes before the move; with the three after it, each
  // component gets four updates.
  scene.Engine().RunFrames(1);
  cam->GetTransform().SetPosition({10, 8, -10});
  scene.Engine().RunFrames(3);
  const eng::Vector3 s = shrink->GetTransform().LocalScale();
  // 1 + 4 × -0.5 = -1: the step is per frame, with no stop at zero, and z is left alone.
  EXPECT_FLOAT_EQ(s.x, -1.0f);  // through zero into a mirrored scale
  EXPECT_FLOAT_EQ(s.z, 1.0f);
  // Four frames of 7 degrees.
  EXPECT_NEAR(spin->GetTransform().LocalEulerAngles().z, 28.0f, 1e-3);
  const eng::Vector3 t = tree->GetTransform().Position();
  // The start position plus the scaled camera position: 3 + 10 × 0.5 = 8 and 4 + 8 × 0.25 = 6. The
  // depth of 7 is not kept but set to 0.
  EXPECT_FLOAT_EQ(t.x, 8.0f);
  EXPECT_FLOAT_EQ(t.y, 6.0f);
  EXPECT_FLOAT_EQ(t.z, 0.0f);
  const eng::Vector3 sh = shadow->GetTransform().Position();
  // The shadow takes the camera's x and keeps its own height.
  EXPECT_FLOAT_EQ(sh.x, 10.0f);
  EXPECT_FLOAT_EQ(sh.y, -2.0f);
}

}  // namespace
