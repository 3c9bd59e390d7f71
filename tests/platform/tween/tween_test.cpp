#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"

using eng::Ease;
using eng::Tween;
using eng::Vector3;

namespace {

// A component with a tweenable value and a setter method, as game code has them.
class Gauge : public eng::Component {
  FK_COMPONENT(Gauge)
 public:
  float level = 0;
  std::vector<float> seen;
  int completions = 0;
  void UpdateLevel(float v) {
    level = v;
    seen.push_back(v);
  }
  void Completed() { ++completions; }
};
void Gauge::Describe(eng::ClassBuilder<Gauge>& c) { c.Field("level", &Gauge::level); }

class Tweens : public ::testing::Test {
 protected:
  Tweens() : engine(Config()), tweens(engine) { eng::RegisterComponent<Gauge>(); }
  ~Tweens() override { eng::Random::SetSource(nullptr); }
  static eng::EngineConfig Config() {
    eng::EngineConfig c;
    c.assetsDir = FK_TWEEN_FIXTURES;
    return c;
  }
  eng::SceneObject* Make(const char* name, Vector3 position = {}) {
    eng::SceneObject* o = engine.CreateObject(name);
    o->GetTransform().SetLocalPosition(position);
    return o;
  }
  float X(eng::SceneObject* o) const { return o->GetTransform().LocalPosition().x; }

  eng::Engine engine;
  eng::TweenModule tweens;
};

// Every ease from 2 to 10 over 1 s, read at a quarter of the way each frame.
TEST_F(Tweens, EasesFromANonZeroStart) {
  struct Case {
    Ease ease;
    float values[5];
  };
  const Case cases[] = {
      {Ease::Linear, {2, 4, 6, 8, 10}},
      {Ease::OutQuad, {2, 5.5f, 8, 9.5f, 10}},
      {Ease::InOutQuad, {2, 3, 6, 9, 10}},
      {Ease::InOutSine, {2, 3.17157f, 6, 8.82843f, 10}},
      {Ease::OutBack, {2, 8.53928f, 10.70158f, 10.51309f, 10}},
      {Ease::OutBounce, {2, 5.78125f, 8.125f, 9.78125f, 10}},
      {Ease::OutElastic, {2, 9.29289f, 10.125f, 10.04419f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::EaseName(c.ease));
    eng::SceneObject* o = Make("o", {2, 0, 0});
    Tween::LocalMoveX(o, 10, 1.0f).SetEase(c.ease);
    engine.RunFrame(0.0);  // starts the tween: t = 0
    EXPECT_FLOAT_EQ(X(o), c.values[0]);
    for (int q = 1; q <= 4; ++q) {
      engine.RunFrame(0.25);
      EXPECT_NEAR(X(o), c.values[q], 1e-4) << "t = " << q * 0.25;
    }
    EXPECT_EQ(X(o), 10.0f);  // the end value exactly
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    engine.Destroy(o);
  }
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
  eng::SceneObject* o = Make("o");
  Tween::LocalMoveX(o, 8, 1.0f);
  engine.RunFrame(0.25);
  EXPECT_NEAR(X(o), 8 * 0.4375f, 1e-5);
}

TEST_F(Tweens, KillByIdStopsEveryTweenWithThatIdWithoutCompletion) {
  eng::SceneObject* a = Make("a");
  eng::SceneObject* b = Make("b");
  eng::SceneObject* c = Make("c");
  int completed = 0;
  Tween::LocalMoveX(a, 10, 0.2f).SetId(7).OnComplete([&] { ++completed; });
  Tween::LocalMoveX(b, 10, 0.2f).SetId(7).OnComplete([&] { ++completed; });
  Tween::LocalMoveX(c, 10, 0.2f).SetId("7").OnComplete([&] { completed += 100; });  // another id
  engine.RunFrames(2);
  const float aAt = X(a);
  EXPECT_TRUE(Tween::IsTweening(7));
  EXPECT_EQ(Tween::Kill(7), 2);
  EXPECT_FALSE(Tween::IsTweening(7));
  engine.RunFrames(20);
  EXPECT_EQ(X(a), aAt);  // stopped where it stood
  EXPECT_LT(X(b), 10.0f);
  EXPECT_EQ(X(c), 10.0f);
  EXPECT_EQ(completed, 100);
}

TEST_F(Tweens, DelayedTweenTakesItsStartValueWhenItStarts) {
  eng::SceneObject* o = Make("o");
  Tween::LocalMoveX(o, 10, 0.1f).SetEase(Ease::Linear);
  Tween::LocalMoveX(o, 20, 0.1f).SetDelay(0.1f);  // starts at 0.1 s, where the first one ends
  engine.RunFrames(5);
  EXPECT_FLOAT_EQ(X(o), 10.0f);
  engine.RunFrames(2);  // 0.04 s into the second: out-quad at 0.4 is 0.64
  EXPECT_NEAR(X(o), 10 + 10 * 0.64f, 1e-4);
  engine.RunFrames(3);
  EXPECT_EQ(X(o), 20.0f);
}

TEST_F(Tweens, OnOnePropertyTheLaterCreatedWins) {
  for (bool upFirst : {true, false}) {
    SCOPED_TRACE(upFirst);
    eng::SceneObject* o = Make("o");
    Tween::LocalMoveX(o, upFirst ? 10.0f : -10.0f, 0.2f);
    Tween::LocalMoveX(o, upFirst ? -10.0f : 10.0f, 0.2f);
    engine.RunFrames(5);
    EXPECT_EQ(X(o) < 0, upFirst);
    engine.RunFrames(10);
    EXPECT_EQ(X(o), upFirst ? -10.0f : 10.0f);
    engine.Destroy(o);
  }
}

TEST_F(Tweens, OneAxisTweensOfOneObjectCombine) {
  eng::SceneObject* o = Make("o", {1, 1, 5});
  Tween::MoveX(o, 4, 0.2f);
  Tween::MoveY(o, -3, 0.4f).SetDelay(0.1f);
  engine.RunFrames(30);
  EXPECT_EQ(o->GetTransform().Position(), Vector3(4, -3, 5));
}

TEST_F(Tweens, RealTimeTweenRunsWhileTheTimeScaleIsZero) {
  eng::SceneObject* hud = Make("hud");
  eng::SceneObject* world = Make("world");
  bool done = false;
  engine.SetTimeScale(0);
  Tween::LocalMoveX(hud, 10, 0.1f).SetRealTime().OnComplete([&] { done = true; });
  Tween::LocalMoveX(world, 10, 0.1f);
  engine.RunFrames(5);
  EXPECT_EQ(X(hud), 10.0f);
  EXPECT_TRUE(done);
  EXPECT_EQ(X(world), 0.0f);
  engine.SetTimeScale(1);
  engine.RunFrames(5);
  EXPECT_EQ(X(world), 10.0f);
}

TEST_F(Tweens, DestroyedTargetDropsTheTweenAndItsCallback) {
  eng::SceneObject* o = Make("o");
  auto* gauge = Make("g")->AddComponent<Gauge>();
  int calls = 0;
  Tween::LocalMoveX(o, 10, 0.1f).OnComplete([&] { ++calls; });
  Tween::Float<Gauge>(gauge, [](Gauge& g) { return g.level; }, [](Gauge& g, float v) { g.level = v; }, 1, 0.1f)
      .OnComplete([&] { ++calls; });
  engine.RunFrames(2);
  engine.Destroy(o);
  engine.Destroy(&gauge->Object());
  engine.RunFrames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, CallbackOwnerGoneDropsOnlyTheCallback) {
  eng::SceneObject* o = Make("o");
  auto* owner = Make("owner")->AddComponent<Gauge>();
  Tween::LocalMoveX(o, 10, 0.1f).OnComplete(owner, &Gauge::Completed);
  engine.Destroy(&owner->Object());
  engine.RunFrames(6);
  EXPECT_EQ(X(o), 10.0f);  // the target still reaches its end
}

TEST_F(Tweens, TweensOnInactiveObjectsKeepRunning) {
  eng::SceneObject* o = Make("o");
  auto* gauge = o->AddComponent<Gauge>();
  Tween::Scale(o, 3.0f, 0.1f).OnComplete(gauge, &Gauge::Completed);
  o->SetActive(false);
  engine.RunFrames(6);
  EXPECT_EQ(o->GetTransform().LocalScale(), Vector3(3, 3, 3));
  EXPECT_EQ(gauge->completions, 1);
}

TEST_F(Tweens, SetterMethodGetsEveryValueFromItsStartToItsEnd) {
  auto* gauge = Make("g")->AddComponent<Gauge>();
  gauge->level = 5;  // a From value ignores the current one
  Tween::Value(gauge, 0.6f, 0.0f, 0.1f, &Gauge::UpdateLevel).SetEase(Ease::Linear);
  engine.RunFrames(5);
  ASSERT_EQ(gauge->seen.size(), 5u);
  EXPECT_NEAR(gauge->seen[0], 0.48f, 1e-5);
  EXPECT_EQ(gauge->seen.back(), 0.0f);
}

TEST_F(Tweens, RotationShortestWayFullTurnsAndRelative) {
  struct Case {
    const char* name;
    float startZ, endZ;
    eng::RotateMode mode;
    bool relative;
    float halfway, end;
  };
  const Case cases[] = {
      {"shortest across zero", 350, 10, eng::RotateMode::Shortest, false, 0, 10},
      {"shortest backwards", 10, 300, eng::RotateMode::Shortest, false, 335, 300},
      {"a full turn to 360", 0, 360, eng::RotateMode::FullTurns, false, 180, 0},
      {"full turns the long way", 10, 300, eng::RotateMode::FullTurns, false, 155, 300},
      {"relative whole turn", 90, 360, eng::RotateMode::FullTurns, true, 270, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::SceneObject* o = Make("o");
    o->GetTransform().SetLocalEulerAngles({0, 0, c.startZ});
    Tween::Rotate(o, {0, 0, c.endZ}, 1.0f, c.mode).SetRelative(c.relative).SetEase(Ease::Linear);
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, c.halfway, 1e-3);
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, c.end, 1e-3);
    engine.Destroy(o);
  }
}

// Scripted directions: the first shake at 0 degrees, each next one turned by exactly 180.
TEST_F(Tweens, ShakeVisitsItsPointsFadingOutAndEndsWhereItStarted) {
  struct Case {
    const char* name;
    float strength;
    bool snapping, fadeOut;
    float x[4];  // at 0.25, 0.5, 0.75 and 1 of the way
  };
  const Case cases[] = {
      {"fading", 2, false, true, {3, 1 - 4.0f / 3, 1 + 2.0f / 3, 1}},
      {"steady", 2, false, false, {3, -1, 3, 1}},
      {"snapped", 2.4f, true, true, {3, -1, 2, 1}},  // 3.4, -0.6, 1.8 rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = std::make_shared<eng::ScriptedRandom>();
    script->Floats({0, 0, 0});
    eng::Random::SetSource(script);
    eng::SceneObject* o = Make("o", {1, 2, 0});
    bool done = false;
    // 3 shakes per second over 1 s: points at a quarter, half and three quarters.
    Tween::ShakePosition(o, 1.0f, c.strength, 3, 90, c.snapping, c.fadeOut).OnComplete([&] { done = true; });
    for (int q = 0; q < 4; ++q) {
      engine.RunFrame(0.25);
      EXPECT_NEAR(X(o), c.x[q], 1e-4) << "quarter " << q + 1;
      EXPECT_NEAR(o->GetTransform().LocalPosition().y, 2, 1e-4);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(o->GetTransform().LocalPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(script->FloatsLeft(), 0u);
    engine.Destroy(o);
  }
}

TEST_F(Tweens, ShakeRotationTurnsAboutZ) {
  auto script = std::make_shared<eng::ScriptedRandom>();
  script->Floats({0, 0});
  eng::Random::SetSource(script);
  eng::SceneObject* o = Make("o");
  Tween::ShakeRotation(o, 0.5f, 30, 4, 90, false);  // two shakes, not fading
  engine.RunFrame(0.5 / 3);
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 30, 1e-3);
  engine.RunFrame(0.5 / 3);
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 330, 1e-3);
}

// The icon pulse: a completion starts the next round; a kill by id ends the chain.
TEST_F(Tweens, CompletionCanStartTheNextTweenAndAKillEndsTheChain) {
  auto* gauge = Make("icon")->AddComponent<Gauge>();
  int rounds = 0;
  std::function<void()> pulse = [&] {
    ++rounds;
    Tween::Float<Gauge>(gauge, [](Gauge& g) { return g.level; }, [](Gauge& g, float v) { g.level = v; },
                        rounds % 2 ? 1.0f : 0.0f, 0.1f)
        .SetId("Ramping")
        .OnComplete(gauge, [&] { pulse(); });
  };
  pulse();
  engine.RunFrames(20);  // 0.4 s: four rounds done, the fifth running
  EXPECT_EQ(rounds, 5);
  EXPECT_EQ(Tween::Kill("Ramping"), 1);
  engine.RunFrames(20);
  EXPECT_EQ(rounds, 5);
}

TEST_F(Tweens, RelativeFromAndKillOfATarget) {
  eng::SceneObject* o = Make("o", {0, 1, 0});
  Tween::LocalMoveY(o, 3, 0.1f).SetRelative();
  engine.RunFrames(5);
  EXPECT_EQ(o->GetTransform().LocalPosition().y, 4.0f);

  Tween::Scale(o, 15.0f, 0.2f).From(16.25f);
  engine.RunFrame(0.0);
  EXPECT_EQ(o->GetTransform().LocalScale(), Vector3(16.25f, 16.25f, 16.25f));
  Tween::LocalMoveX(o, 5, 0.2f);
  EXPECT_EQ(Tween::KillTweensOf(o), 2);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, SceneChangeDropsTheOldScenesTweens) {
  eng::SceneObject* o = Make("o");
  eng::SceneObject* kept = Make("kept");
  kept->SetKeepOnSceneChange(true);
  bool called = false;
  Tween::LocalMoveX(o, 10, 0.2f).OnComplete([&] { called = true; });
  Tween::LocalMoveX(kept, 10, 0.2f);
  ASSERT_EQ(engine.LoadSceneNow("empty"), "");
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  engine.RunFrames(12);
  EXPECT_FALSE(called);
  EXPECT_EQ(X(kept), 10.0f);
}

TEST_F(Tweens, TweenWithoutAModuleIsLoggedAndInert) {
  eng::Engine other;  // current now, and without tweens
  eng::LogCapture log;
  eng::SceneObject* o = other.CreateObject("o");
  Tween t = Tween::LocalMoveX(o, 1, 0.1f).SetId(3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(log.Contains("no tween module"));
}

}  // namespace
