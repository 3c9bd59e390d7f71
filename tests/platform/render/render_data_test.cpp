/*
 * Checks the data that render components hold and what the render system gathers from them,
 * without looking at drawn pictures. Components are made either in code or from scene text that is
 * loaded and then instantiated, so both routes into the same fields are covered. The render system
 * reads the live objects of its engine when a draw list is built, and it serves capture requests
 * while a frame runs. Several tests also capture the log, because bad input is reported there
 * while the old state is kept.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/render/light_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace {

class RenderDataTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::RegisterRenderComponents(); }

  // Loads scene text and returns a live instance of its first root. A load error is recorded as a
  // test failure without stopping the test, and null comes back when the text produced no roots.
  eng::SceneObject* Load(const std::string& text) {
    eng::SceneLoader::Result result;
    const std::string error = eng::SceneLoader::LoadSceneText(engine, text, "render.json", result);
    EXPECT_EQ(error, "");
    return result.roots.empty() ? nullptr : engine.Instantiate(result.roots[0]);
  }

  eng::Engine engine;
  // Declared after the engine because it is constructed from a reference to it; members are built
  // in this order and destroyed in reverse.
  eng::RenderSystem render{engine};
};

TEST_F(RenderDataTest, SpriteColourIsClampedFromCodeAndSceneData) {
  auto* sprite = engine.CreateObject("Gem")->AddComponent<eng::SpriteRenderer>();
  // Colours set on the sprite are limited to 0..1 per channel: 1.5 becomes 1, -0.2 becomes 0 and
  // alpha 2 becomes 1. Setting the alpha afterwards leaves the other three channels alone.
  sprite->SetColor({1.5f, -0.2f, 0.5f, 2});
  EXPECT_EQ(sprite->GetColor(), eng::Color(1, 0, 0.5f, 1));
  sprite->SetAlpha(0.25f);
  EXPECT_EQ(sprite->GetColor(), eng::Color(1, 0, 0.5f, 0.25f));

  eng::SceneObject* o = Load(R"({"objects": [{"name": "Icon", "components": [{"type": "SpriteRenderer",
      "fields": {"sprite": "heart", "color": [3, 0.5, 0.5, 1], "flipX": true, "sortingOrder": 4}}]}]})");
  auto* loaded = o->GetComponent<eng::SpriteRenderer>();
  // The red value 3 from the scene text comes out as 1, so loading applies the same limit as the
  // setter.
  EXPECT_EQ(loaded->GetColor(), eng::Color(1, 0.5f, 0.5f, 1));
  EXPECT_TRUE(loaded->flipX);
  EXPECT_EQ(loaded->sortingOrder, 4);
}

TEST_F(RenderDataTest, EachRendererOwnsItsMaterialValues) {
  eng::SceneObject* o = Load(R"({"objects": [{"name": "Sign", "components": [{"type": "SpriteRenderer",
      "fields": {"material": {"color": [1, 1, 1, 0.5], "floats": {"_HitEffectBlend": 0.01},
                              "textures": {"_MainTex": {"offset": [0.5, 0], "scale": [0.1, 1]}}}}}]}]})");
  auto* sprite = o->GetComponent<eng::SpriteRenderer>();
  eng::Material& m = sprite->GetMaterial();
  EXPECT_EQ(m.GetColor(), eng::Color(1, 1, 1, 0.5f));
  m.SetColor({1, 1, 1, 2});  // material colours set in code are not clamped: shaders take them as glow
  EXPECT_EQ(m.GetColor("_Color"), eng::Color(1, 1, 1, 2));
  EXPECT_FLOAT_EQ(m.GetFloat("_HitEffectBlend"), 0.01f);
  EXPECT_EQ(m.GetTextureOffset(), eng::Vector2(0.5f, 0));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), eng::Vector2(0.1f, 1));
  // A float that was never set reads as 0, which looks the same as a stored 0. HasFloat is the way
  // to tell the two apart.
  EXPECT_FLOAT_EQ(m.GetFloat("_Distortion"), 0);
  EXPECT_FALSE(m.HasFloat("_Distortion"));

  // Instantiating a live object must give the copy a material of its own. If the two shared one,
  // writing 1 through the copy would change the 0.01 read from the original.
  eng::SceneObject* copy = engine.Instantiate(o);
  copy->GetComponent<eng::SpriteRenderer>()->GetMaterial().SetFloat("_HitEffectBlend", 1);
  EXPECT_FLOAT_EQ(m.GetFloat("_HitEffectBlend"), 0.01f);

  eng::SceneLoader::Result r;
  const std::string error = eng::SceneLoader::LoadSceneText(
      engine, R"({"objects": [{"name": "Bad", "components": [{"type": "SpriteRenderer",
      "fields": {"material": {"floats": {"_Distortion": "high"}}}}]}]})", "bad.json", r);
  // The error has to name the path to the faulty field inside the material, so that whoever edits
  // the scene data can find it.
  EXPECT_NE(error.find("floats._Distortion"), std::string::npos) << error;
}

TEST_F(RenderDataTest, DrawListOrdersByLayerThenOrderThenDepth) {
  // The position in this list is the first sort key. It outranks the sorting order, so "back" with
  // order 100 still comes first and "front" with order -5 comes last.
  render.SetSortingLayers({"Background", "Default", "Foreground"});
  auto add = [&](const char* name, const char* layer, int order, float z) {
    eng::SceneObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition({0, 0, z});
    auto* s = o->AddComponent<eng::SpriteRenderer>();
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
  };
  add("front", "Foreground", -5, 0);
  add("near", "Default", 1, -1);
  // Shares layer and order with "near", so depth decides: the larger z is farther away and is
  // drawn first, letting the nearer sprite cover it.
  add("far", "Default", 1, 3);
  add("back", "Background", 100, 0);
  add("low", "Default", 0, 0);
  add("hidden", "Default", 0, 0)->SetVisible(false);
  eng::LogCapture log;
  add("unknown", "Nowhere", 0, 0);

  std::vector<std::string> names;
  for (eng::Renderer* r : render.BuildDrawList().renderers) names.push_back(r->Object().GetName());
  // "unknown" names a layer that is not in the list and is sorted as if it were in Default, with a
  // warning. It ties with "low" on order and depth, and the one created first stays first.
  EXPECT_EQ(names, (std::vector<std::string>{"back", "low", "unknown", "far", "near", "front"}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Nowhere"));
}

TEST_F(RenderDataTest, DrawListCarriesLitLightsLiveParticlesAndTheVignette) {
  auto* light = engine.CreateObject("lavaLight")->AddComponent<eng::Light2D>();
  // A light with intensity 0 adds nothing to the picture, so it must be missing from the list.
  engine.CreateObject("dark")->AddComponent<eng::Light2D>()->intensity = 0;
  auto* volume = engine.CreateObject("PostProcess")->AddComponent<eng::PostProcessVolume>();
  volume->GetVignette().SetIntensity(1.7f);
  eng::DrawList list = render.BuildDrawList();
  EXPECT_EQ(list.lights, std::vector<eng::Light2D*>{light});
  ASSERT_NE(list.vignette, nullptr);
  // The intensity 1.7 is limited to 1. Once the volume's object is inactive, a newly built list
  // has a null vignette, so users of the list must check the pointer.
  EXPECT_FLOAT_EQ(list.vignette->intensity, 1.0f);
  volume->Object().SetActive(false);
  EXPECT_EQ(render.BuildDrawList().vignette, nullptr);
}

TEST_F(RenderDataTest, ParticlesPlayStopAndRunOut) {
  eng::SceneObject* o = engine.CreateObject("Smoke");
  // The object stays inactive while it is configured, so that playOnAwake is already off when
  // activation wakes the component.
  o->SetActive(false);
  auto* ps = o->AddComponent<eng::ParticleSystem>();
  ps->playOnAwake = false;
  ps->duration = 0.1f;
  ps->startLifetime = 0.1f;
  o->SetActive(true);
  EXPECT_FALSE(ps->IsPlaying());

  ps->Play();
  EXPECT_TRUE(ps->IsEmitting());
  engine.RunFrames(6);  // 0.12 s: emission over, particles still alive
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsEmitting());
  // Eleven frames of 0.02 s make 0.22 s. A particle emitted just before 0.1 s lives until just
  // before 0.2 s, so by now none is left.
  engine.RunFrames(5);  // past duration + lifetime
  EXPECT_FALSE(ps->IsPlaying());

  ps->loop = true;
  ps->Play();
  // A looping system with emission switched off still counts as playing, so the two states have to
  // be asked for separately.
  ps->SetEmissionEnabled(false);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsEmitting());
  ps->Stop();
  EXPECT_TRUE(ps->IsAlive());  // stopped particles fade over their lifetime
  engine.RunFrames(6);
  EXPECT_FALSE(ps->IsAlive());
  // The two Play calls are counted; activating the object with playOnAwake off added nothing.
  EXPECT_EQ(ps->PlayCount(), 2);
}

TEST_F(RenderDataTest, ScreenCaptureIsFilledAtTheEndOfTheFrame) {
  eng::Screen::SetSize(64, 32);
  std::shared_ptr<const eng::CaptureRequest> request = eng::ScreenCapture::CaptureAtEndOfFrame();
  ASSERT_NE(request, nullptr);
  // Asking for a capture just hands back a shared request. The engine frame fills it in, so the
  // texture may be read once done is true.
  EXPECT_FALSE(request->done);
  engine.RunFrame();
  ASSERT_TRUE(request->done);
  ASSERT_NE(request->texture, nullptr);
  EXPECT_EQ(request->texture->width, 64);
  EXPECT_EQ(request->texture->height, 32);
  // Four bytes per pixel, so 64 x 32 pixels need 8192 bytes.
  EXPECT_EQ(request->texture->pixels.size(), 64u * 32u * 4u);
  EXPECT_EQ(render.CapturesTaken(), 1);
  engine.RunFrame();
  EXPECT_EQ(render.CapturesTaken(), 1);  // only asked-for frames are captured
  eng::Screen::ResetToDefault();
}

TEST_F(RenderDataTest, WorldTextAlignmentCodes) {
  auto* text = engine.CreateObject("LevelSign")->AddComponent<eng::TextMesh>();
  // One number carries both directions: 257 is 256 + 1 and 516 is 512 + 4. The two helpers split
  // it into -1, 0 or 1, where -1 is left and 1 is right or top.
  text->SetAlignment(257);
  EXPECT_EQ(eng::TextMesh::HorizontalPart(text->GetAlignment()), -1);
  EXPECT_EQ(eng::TextMesh::VerticalPart(text->GetAlignment()), 1);
  text->SetAlignment(516);
  EXPECT_EQ(eng::TextMesh::HorizontalPart(516), 1);
  EXPECT_EQ(eng::TextMesh::VerticalPart(516), 0);
  eng::LogCapture log;
  // A code that is not recognised is refused with an error, and the previous 516 stays in force.
  text->SetAlignment(3);
  EXPECT_EQ(text->GetAlignment(), 516);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "alignment code 3"));
}

TEST_F(RenderDataTest, LineRendererPointsInLocalSpaceFollowTheObject) {
  eng::SceneObject* o = engine.CreateObject("Beam");
  o->GetTransform().SetPosition({5, 1, 0});
  auto* line = o->AddComponent<eng::LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositionCount(2);
  line->SetPosition(1, {2, 0, 0});
  eng::LogCapture log;
  line->SetPosition(2, {9, 9, 9});
  // Point 0 was never set and sits at the local origin, so it lands on the object at (5, 1, 0).
  // Point 1 becomes 5 + 2 = 7 in x. Index 2 lies past the count of 2, so that write is dropped
  // instead of growing the line.
  EXPECT_EQ(line->WorldPositions(), (std::vector<eng::Vector3>{{5, 1, 0}, {7, 1, 0}}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "position index 2"));
}

TEST(ColorForName, StableAndDistinct) {
  EXPECT_EQ(eng::ColorForName("gemRed"), eng::ColorForName("gemRed"));
  EXPECT_NE(eng::ColorForName("gemRed"), eng::ColorForName("gemBlue"));
  const eng::Color c = eng::ColorForName("");
  EXPECT_GT(c.r + c.g + c.b, 0.5f);
}

}  // namespace
