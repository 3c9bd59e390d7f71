// Drips, continuous streams, the lava surface and tiles, standalone rising lava, and the two
// tilemap generators.

#include <gtest/gtest.h>

#include <memory>

#include "level_objects/lava_drip.h"
#include "level_objects/lava_surface.h"
#include "level_objects/rising_lava.h"
#include "level_objects/tile_generators.h"
#include "level_scene.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tilemap.h"

namespace {

using fktest::LevelScene;
using State = fk::LavaDrip::FlowState;

// The stream is a child of the drip and its y scale is the length of the pour. The texture is a
// child of the stream and scrolls inside it.
struct Drip {
  fk::LavaDrip* drip;
  eng::SceneObject* stream;
  eng::SceneObject* texture;
};

Drip MakeDrip(LevelScene& scene, float initialOffset, eng::SceneObject* block = nullptr) {
  eng::SceneObject* source = scene.Create("drip");
  // Different x and y values, so that a drip growing back to its own scale can be told from one
  // growing to a uniform or default scale.
  source->GetTransform().SetLocalScale({2, 3, 1});
  eng::SceneObject* stream = scene.Create("stream", source);
  stream->GetTransform().SetLocalScale({1, 0, 1});
  eng::SceneObject* texture = scene.Create("texture", stream);
  // Inactive while the fields are filled in, so that the drip's first run sees the test's values,
  // above all the block position and the initial offset.
  source->SetActive(false);
  auto* d = source->AddComponent<fk::LavaDrip>();
  d->flowObject = stream;
  d->lavaFlowObject = texture;
  d->lavaBlock = block;
  d->flowLength = 1;
  // One value serves two purposes: units of length gained per step while pouring, and units the
  // texture scrolls per step.
  d->flowSpeed = 0.25f;
  d->flowDuration = 0.5f;
  d->stoppingFlowDuration = 0.2f;
  d->timeBetweenFlows = 1;
  d->initialOffset = initialOffset;
  source->SetActive(true);
  return {d, stream, texture};
}

float StreamLength(const Drip& d) { return d.stream->GetTransform().LocalScale().y; }

TEST(LavaDrip, PoursAtOnceGrowsToItsLengthOnlyStopsShrinksAndFormsAgain) {
  LevelScene scene;
  Drip d = MakeDrip(scene, 100);  // no reset during this test
  scene.RunSteps(1);
  EXPECT_EQ(d.drip->state, State::startFlow);  // nextFlow 0 by default: a pour at once
  scene.RunSteps(1);
  EXPECT_EQ(d.drip->state, State::flowing);
  EXPECT_TRUE(d.drip->flowing);
  float longest = 0;
  while (d.drip->state == State::flowing) {
    scene.RunSteps(1);
    // Tracks the maximum over the whole pour, because the final length alone would not reveal a
    // stream that overshot and was cut back. Four steps of 0.25 reach the length of 1, well within
    // the 0.5 s pour.
    longest = std::max(longest, StreamLength(d));
  }
  EXPECT_FLOAT_EQ(longest, 1);  // 0.25 a step, capped at the length
  const float stopped = scene.Now();
  EXPECT_EQ(d.drip->state, State::endFlow);
  while (d.drip->state == State::endFlow && scene.Now() < stopped + 2) scene.RunSteps(1);
  // One step is added to the 0.2 s tween, because the reset that follows it is seen on a step of
  // its own.
  EXPECT_NEAR(scene.Now() - stopped, 0.2f + 0.02f, 0.03f);  // the shrink tween, then the reset
  EXPECT_EQ(d.drip->state, State::idle);
  EXPECT_FALSE(d.drip->flowing);
  // The reset writes the whole scale: x is kept, the length returns to 0, and z becomes 0 although
  // it started as 1.
  EXPECT_EQ(d.stream->GetTransform().LocalScale(), eng::Vector3(1, 0, 0));
  EXPECT_NEAR(d.drip->nextFlow, scene.Now(), 0.03f + 1);
  // The drip forms from nothing back to its own scale over the wait, then pours again.
  EXPECT_LT(d.drip->Object().GetTransform().LocalScale().x, 0.2f);
  // Just short of the 1 s wait, then 0.2 s more to pass it. The pair brackets the moment of the
  // next pour without depending on an exact step.
  scene.RunSeconds(0.9f);
  EXPECT_EQ(d.drip->state, State::idle);
  EXPECT_EQ(StreamLength(d), 0);
  scene.RunSeconds(0.2f);
  // Growing back ends at the drip's own x and y, with z at 0.
  EXPECT_EQ(d.drip->Object().GetTransform().LocalScale(), eng::Vector3(2, 3, 0));
  EXPECT_NE(d.drip->state, State::idle);
}

TEST(LavaDrip, ResetAfterTheInitialOffsetInterruptsAPourOnceAndOnlyOnce) {
  LevelScene scene;
  // The one-time reset comes at 0.5 s. It starts a new wait of 1 s, so the next pour is due at
  // about 1.5 s.
  Drip d = MakeDrip(scene, 0.5f);
  d.drip->flowDuration = 0.42f;  // ends 0.44 s in: the shrink still runs at the reset
  // 23 steps, or 0.46 s: the pour has ended and its 0.2 s shrink would run until about 0.64 s.
  // Three more steps reach 0.52 s, just past the reset.
  scene.RunSeconds(0.46f);
  ASSERT_EQ(d.drip->state, State::endFlow);
  scene.RunSeconds(0.06f);
  EXPECT_EQ(d.drip->state, State::idle);
  const float next = d.drip->nextFlow;
  EXPECT_NEAR(next, 1.5f, 0.03f);
  scene.RunSeconds(0.5f);  // the interrupted shrink must not reset the cycle a second time
  // Compared exactly: if the cut-off shrink still finished, it would reset the cycle at about 0.64
  // s and move the next pour to about 1.64 s. The test stops at 1.02 s, before the pour that is
  // due.
  EXPECT_EQ(d.drip->nextFlow, next);
  EXPECT_EQ(d.drip->state, State::idle);
}

TEST(LavaDrip, MovingTheBlockSetsTheLengthOnTheNextStepEvenMidPour) {
  LevelScene scene;
  eng::SceneObject* block = scene.Create("lavaBlock");
  // Set before the drip is made, so that 6 is the position from which the drip measures later
  // moves.
  block->GetTransform().SetLocalPosition({0, 6, 0});
  Drip d = MakeDrip(scene, 100, block);
  // Outlasts the whole test, so the length changes happen in the middle of one pour.
  d.drip->flowDuration = 5;
  scene.RunSteps(3);
  EXPECT_EQ(d.drip->flowLength, 1);  // the block has not moved since the drip first ran
  block->GetTransform().SetLocalPosition({0, 7.5f, 0});
  scene.RunSteps(1);
  // The block's move is added to the length: 7.5 - 6 = 1.5, and 1 + 1.5 = 2.5. The new position is
  // then stored, so the same move is not added again on the next step.
  EXPECT_EQ(d.drip->flowLength, 2.5f);
  EXPECT_EQ(d.drip->lavaBlockPosition, 7.5f);
  // Twenty steps at 0.25 could add 5 units, more than enough to reach 2.5, so the cap is what
  // holds the stream there.
  scene.RunSteps(20);
  EXPECT_EQ(StreamLength(d), 2.5f);
  block->GetTransform().SetLocalPosition({0, 4, 0});  // a length of -1: no visible stream
  scene.RunSteps(1);
  // The move is measured from the stored 7.5: 4 - 7.5 = -3.5, and 2.5 - 3.5 = -1. The length is
  // not held at zero.
  EXPECT_EQ(d.drip->flowLength, -1);
  EXPECT_EQ(StreamLength(d), 2.5f);  // it only grows while below the length
}

TEST(LavaTexture, DripAndContinuousStreamScrollDownAndWrapAtTheirLimits) {
  LevelScene scene;
  Drip d = MakeDrip(scene, 100);
  // Large steps bring the texture to its limit within five steps.
  d.drip->flowSpeed = 2.5f;
  eng::SceneObject* stream = scene.Create("continuous");
  eng::SceneObject* tex = scene.Create("lava", stream);
  auto* c = stream->AddComponent<fk::LavaDripContinuous>();
  c->lavaObject = tex;
  c->lavaSpeed = 2;
  struct Step { float drip; float continuous; };
  // Drip: -2.5, -5, -7.5, -10 then -12.5 <= -10.24 wraps; stream: -2, -4, -6, -8 <= -8 wraps.
  const Step expected[] = {{-2.5f, -2}, {-5, -4}, {-7.5f, -6}, {-10, 0}, {0, -2}};
  // A wrap puts the texture back at exactly 0 and drops the excess: -12.5 becomes 0, not -2.26.
  // Both textures move and wrap within the same step, so neither is ever seen at or past its
  // limit.
  for (const Step& e : expected) {
    scene.RunSteps(1);
    EXPECT_EQ(d.texture->GetTransform().LocalPosition(), eng::Vector3(0, e.drip, 0));
    EXPECT_EQ(tex->GetTransform().LocalPosition(), eng::Vector3(0, e.continuous, 0));
  }
}

TEST(LavaSurface, ElementsPopAtRandomTimesAndPlacesAndAnInactiveAnimatorOnlyMoves) {
  LevelScene scene;
  auto script = std::make_shared<eng::ScriptedRandom>();
  // First run: the two next pops, 0.1 s and 0.3 s on. Element 0 pops: next in 5 s, x 1.5;
  // then element 1 pops: next in 5 s, x -2.
  script->Floats({0.1f, 0.3f, 5, 1.5f, 5, -2});
  // The random source is global, so it is set before the surface starts drawing numbers and given
  // back at the end, where other tests would otherwise draw from this script.
  eng::Random::SetSource(script);
  eng::SceneObject* surface = scene.Create("surface");
  eng::SceneObject* b1 = scene.Create("bubble1", surface);
  eng::SceneObject* b2 = scene.Create("bubble2", surface);
  // Nonzero y and z show that a pop changes x alone.
  b1->GetTransform().SetLocalPosition({0, 0.5f, 1});
  b2->GetTransform().SetLocalPosition({0, 0.5f, 1});
  auto* a1 = b1->AddComponent<eng::Animator>();
  auto* a2 = b2->AddComponent<eng::Animator>();
  a1->SetController("lavaSurface");
  a2->SetController("lavaSurface");
  // Element 1 must still get its new x, but its animation state must stay at bubbleIdle.
  a2->SetEnabled(false);
  surface->SetActive(false);
  auto* s = surface->AddComponent<fk::LavaSurface>();
  s->surfaceElements = {b1, b2};
  s->surfaceElementAnims = {a1, a2};
  // The pairs are the lowest and highest wait of each element in seconds. The scripted waits sit
  // on these limits, and the scripted x values lie within -3 and 3.
  s->frequencyRange = {{0.1f, 5}, {0.3f, 5}};
  s->elementRange = {{-3, 3}, {-3, 3}};
  surface->SetActive(true);
  scene.RunSteps(1);
  EXPECT_EQ(s->elementTotal, 2);
  // The first step drew only the two waits. The other four numbers are left for two pops, which
  // take a wait and then an x each.
  ASSERT_EQ(script->FloatsLeft(), 4u);
  EXPECT_EQ(b1->GetTransform().LocalPosition(), eng::Vector3(0, 0.5f, 1));
  // Seven more steps reach 0.16 s, after the first pop at 0.1 s and before the second at 0.3 s.
  // The next 0.2 s pass the second one, while the repeat pops are still about 5 s away.
  scene.RunSeconds(0.14f);
  EXPECT_EQ(b1->GetTransform().LocalPosition(), eng::Vector3(1.5f, 0.5f, 1));
  EXPECT_EQ(a1->CurrentState(), "bubble1");
  EXPECT_EQ(b2->GetTransform().LocalPosition(), eng::Vector3(0, 0.5f, 1));
  scene.RunSeconds(0.2f);
  EXPECT_EQ(b2->GetTransform().LocalPosition(), eng::Vector3(-2, 0.5f, 1));
  EXPECT_EQ(a2->CurrentState(), "bubbleIdle");
  // All six numbers are used, so nothing was drawn beyond the expected calls, not even for the
  // element with the disabled animator.
  EXPECT_EQ(script->FloatsLeft(), 0u);
  eng::Random::SetSource(nullptr);
}

TEST(LavaSurface, ElementsWithoutRangesAreReportedAndLeftStill) {
  LevelScene scene;
  // Must exist before the surface is activated, as the error is logged while the surface starts.
  eng::LogCapture log;
  eng::SceneObject* surface = scene.Create("surface");
  eng::SceneObject* b1 = scene.Create("bubble1", surface);
  eng::SceneObject* b2 = scene.Create("bubble2", surface);
  surface->SetActive(false);
  auto* s = surface->AddComponent<fk::LavaSurface>();
  s->surfaceElements = {b1, b2};
  // Two elements but one range of each kind, so elementTotal is cut to 1. Equal limits make the
  // draw certain without a script: a pop about once per step, and x at 4.
  s->frequencyRange = {{0.02f, 0.02f}};
  s->elementRange = {{4, 4}};
  surface->SetActive(true);
  scene.RunSteps(5);
  EXPECT_EQ(s->elementTotal, 1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'surface'")) << log.All();
  EXPECT_EQ(b1->GetTransform().LocalPosition().x, 4);
  EXPECT_EQ(b2->GetTransform().LocalPosition().x, 0);
}

TEST(LavaTiles, TextureOffsetFollowsTheGameClock) {
  LevelScene scene;
  eng::SceneObject* o = scene.Create("lavaTiles");
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  auto* t = o->AddComponent<fk::LavaTiles>();
  t->myRenderer = r;
  t->lavaMotion = {0.5f, -2};
  scene.RunSteps(50);
  const eng::Vector2 off = r->GetMaterial().GetTextureOffset();
  EXPECT_NEAR(off.x, scene.Now() * 0.5f, 0.02f);
  // One step moves y by 0.04 and x by only 0.01, hence the wider tolerance here. After 50 steps,
  // or 1 s, the offset is about (0.5, -2).
  EXPECT_NEAR(off.y, scene.Now() * -2, 0.05f);
}

TEST(RisingLava, WaitsShakesInPlaceThenRisesEveryStepForGood) {
  LevelScene scene;
  eng::SceneObject* parent = scene.Create("segment");
  // A parent away from the origin shows that the lava shakes and rises in local space; world
  // coordinates would be off by 28.
  parent->GetTransform().SetPosition({0, 28, 0});
  eng::SceneObject* o = scene.Create("risingLava", parent);
  // The z of 2 serves as a marker: it stays while the lava waits and turns 0 once the lava follows
  // the shaking object.
  o->GetTransform().SetLocalPosition({3, -10, 2});
  auto* lava = o->AddComponent<fk::RisingLava>();
  lava->lavaSpeed = 0.1f;
  scene.RunSeconds(0.9f);
  EXPECT_EQ(o->GetTransform().LocalPosition(), eng::Vector3(3, -10, 2));
  ASSERT_NE(lava->shakeObject.Get(), nullptr);
  EXPECT_EQ(lava->shakeObject.Get()->GetTransform().LocalPosition(), eng::Vector3(3, -10, 2));
  scene.RunSeconds(0.12f);  // the shake has begun: from now on the lava follows it, z 0
  float farthest = 0;
  // The time bound keeps the loop finite if the flow never starts; the assertion after it then
  // fails the test.
  while (!lava->flowing && scene.Now() < 3) {
    scene.RunSteps(1);
    const eng::Vector3 p = o->GetTransform().LocalPosition();
    // Largest distance from the resting place (3, -10) on either axis. Adding 10 to y is
    // subtracting the rest value -10.
    farthest = std::max({farthest, std::abs(p.x - 3), std::abs(p.y + 10)});
    EXPECT_EQ(p.z, 0);
  }
  ASSERT_TRUE(lava->flowing);
  EXPECT_NEAR(lava->startTime, 2, 0.05f);
  EXPECT_GT(farthest, 0.01f);  // it did shake
  EXPECT_LE(farthest, 0.5f + 1e-4f);
  const float y = o->GetTransform().LocalPosition().y;
  scene.RunSteps(100);
  // 100 steps of 0.1 are 10 units. The tolerance allows for two steps more or less.
  EXPECT_NEAR(o->GetTransform().LocalPosition().y, y + 10, 0.2f);
}

TEST(TileIndex, NumberAfterTheFirstUnderscore) {
  struct Case { const char* name; std::optional<int> index; };
  // What follows the first underscore must be a number to its end: "Lava_2_3" leaves "2_3" and
  // "Lava_12b" leaves "12b", and both give no index instead of a partial one.
  const Case cases[] = {{"groundLava_3", 3},  {"undergroundT_17", 17}, {"Lava", std::nullopt},
                        {"Lava_", std::nullopt}, {"Lava_x", std::nullopt}, {"Lava_2_3", std::nullopt},
                        {"Lava_12b", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(fk::tiles::TileIndex(c.name), c.index) << c.name;
}

// Holds a source map, a target map and an inactive generator object. Each test paints the maps,
// adds its generator and fills in the fields, then activates the object, because the work is done
// once it runs.
class Generators : public ::testing::Test {
 protected:
  Generators() {
    eng::SceneObject* grid = scene.Create("grid");
    painted = scene.Create("painted", grid)->AddComponent<eng::Tilemap>();
    filled = scene.Create("filled", grid)->AddComponent<eng::Tilemap>();
    generator = scene.Create("generator");
    generator->SetActive(false);
  }
  LevelScene scene;
  eng::Tilemap* painted = nullptr;
  eng::Tilemap* filled = nullptr;
  eng::SceneObject* generator = nullptr;
};

TEST_F(Generators, LavaTilesAreCopiedWithTheirMatrixOtherTilesClearAndEmptyCellsStay) {
  // Mirrored in x, so a copy that kept only the tile and lost the matrix would differ from it.
  const eng::Matrix4x4 mirrored = eng::Matrix4x4::TRS({0, 0, 0}, eng::Quaternion(), {-1, 1, 1});
  painted->SetTile({2, 3}, "groundLava_1");
  painted->SetTransformMatrix({2, 3}, mirrored);
  // With the next two tiles this marks the limits in x: -30 and 29 are scanned, 30 is not.
  painted->SetTile({-30, -10}, "Lava_0");
  painted->SetTile({29, 12}, "Lava_0");
  painted->SetTile({30, 0}, "Lava_0");   // outside the scanned cells
  painted->SetTile({5, 5}, "rock_1");     // not lava: clears the filled cell
  filled->SetTile({5, 5}, "old");
  filled->SetTile({6, 6}, "kept");        // empty painted cell: left as it is
  painted->SetTile({7, 7}, "Lava_9");     // no such entry: reported and left empty
  eng::LogCapture log;
  auto* g = generator->AddComponent<fk::LavaTileGenerator>();
  g->lavaBaseTilemap = painted;
  g->lavaOnlyTilemap = filled;
  // The number in the painted name is the position in this list, from 0: "groundLava_1" gives
  // lavaB and "Lava_0" gives lavaA. "Lava_9" points past the two entries.
  g->lavaTiles = {"lavaA", "lavaB"};
  generator->SetActive(true);
  scene.RunSteps(1);
  EXPECT_EQ(filled->GetTileName({2, 3}), "lavaB");
  EXPECT_EQ(filled->GetTransformMatrix({2, 3}), mirrored);
  EXPECT_EQ(filled->GetTileName({-30, -10}), "lavaA");
  EXPECT_EQ(filled->GetTileName({29, 12}), "lavaA");
  EXPECT_FALSE(filled->HasTile({30, 0}));
  EXPECT_FALSE(filled->HasTile({5, 5}));
  EXPECT_EQ(filled->GetTileName({6, 6}), "kept");
  EXPECT_FALSE(filled->HasTile({7, 7}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Lava_9' at cell (7, 7)")) << log.All();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Done"));
}

TEST_F(Generators, HighlightsOnlyForUndergroundTilesExceptSevenAndTwentyFour) {
  struct Case { const char* painted; const char* highlight; };  // "" = no highlight
  // A highlight needs "undergroundT" or "undergroundB" before the underscore, and a number other
  // than 7 or 24. The number picks the entry in highlightTiles: 0 gives hA, 2 gives hC.
  const Case cases[] = {{"undergroundT_0", "hA"}, {"undergroundB_2", "hC"}, {"undergroundT_7", ""},
                        {"undergroundB_24", ""},  {"undergroundX_1", ""},  {"underground_1", ""},
                        {"grassT_1", ""},         {nullptr, ""}};
  // x -100 and y 99 lie inside the scanned cells, while x 100 lies outside. The eight cases stand
  // three cells apart, from -100 to -79.
  int x = -100;
  for (const Case& c : cases) {
    if (c.painted) painted->SetTile({x, 99}, c.painted);
    // Each target cell starts filled, so an expected empty name proves that the generator cleared
    // it. This includes the cell with nothing painted, which the lava generator would leave alone.
    filled->SetTile({x, 99}, "stale");
    x += 3;
  }
  const eng::Matrix4x4 turned = eng::Matrix4x4::TRS({0, 0, 0}, eng::Quaternion(), {1, -1, 1});
  painted->SetTransformMatrix({-100, 99}, turned);
  filled->SetTile({100, 0}, "outside");
  auto* g = generator->AddComponent<fk::LevelHighlightsGenerator>();
  g->platformTilemap = painted;
  g->highlightTilemap = filled;
  g->highlightTiles = {"hA", "hB", "hC"};
  generator->SetActive(true);
  scene.RunSteps(1);
  // Runs through the same x values as the set-up loop, so each case is compared with its own cell.
  x = -100;
  for (const Case& c : cases) {
    EXPECT_EQ(filled->GetTileName({x, 99}), c.highlight) << (c.painted ? c.painted : "(empty)");
    x += 3;
  }
  EXPECT_EQ(filled->GetTransformMatrix({-100, 99}), turned);
  EXPECT_EQ(filled->GetTileName({100, 0}), "outside");
}

}  // namespace
