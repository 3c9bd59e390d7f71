/*
 * Checks how the engine turns frame lengths into clock readings and fixed physics steps. Each case
 * runs a number of equal frames at one time scale and compares the calls a component received with
 * the expected count.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace {

class Counter : public eng::Component {
  FK_COMPONENT(Counter)
 public:
  int steps = 0, frames = 0;
  void OnPhysicsStep() override { ++steps; }
  void OnFrame() override { ++frames; }
};
void Counter::Describe(eng::ClassBuilder<Counter>&) {}

struct ClockCase {
  const char* name;
  double frameSeconds;
  float timeScale;
  int frames;
  int expectedSteps;
};

// The fixture supplies the engine and each ClockCase supplies the numbers, so a new case needs
// only another row below.
class Clocks : public coretest::CoreTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Clocks, PhysicsStepsFollowGameTime) {
  const ClockCase& c = GetParam();
  eng::RegisterComponent<Counter>();
  auto* counter = engine.CreateObject("c")->AddComponent<Counter>();
  engine.SetTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) engine.RunFrame(c.frameSeconds);
  EXPECT_EQ(counter->steps, c.expectedSteps) << c.name;
  EXPECT_EQ(counter->frames, c.frames) << c.name;
  EXPECT_EQ(engine.PhysicsStepCount(), c.expectedSteps);
}

// Steps are 0.02 s of scaled time. Sixty frames of 1/60 s make one second, so 50 steps; the 2 s
// frame counts as 0.25 s, which holds 12 whole steps; at half speed 10 * 0.02 * 0.5 = 0.1 s gives
// 5.
INSTANTIATE_TEST_SUITE_P(
    Frames, Clocks,
    ::testing::Values(ClockCase{"one step per 0.02 s frame", 0.02, 1, 10, 10},
                      ClockCase{"60 fps owes 50 steps a second", 1.0 / 60, 1, 60, 50},
                      ClockCase{"a long frame is capped at 0.25 s", 2.0, 1, 1, 12},
                      ClockCase{"paused: no steps", 0.02, 0, 10, 0},
                      ClockCase{"half speed", 0.02, 0.5f, 10, 5}),
    [](const auto& p) { return coretest::CaseName(p.param.name); });

class ClockBasics : public coretest::CoreTest {};

TEST_F(ClockBasics, ClocksReadScaledUnscaledAndRealTime) {
  engine.SetTimeScale(0);
  // Five default frames of 0.02 s add up to the 0.1 s of unscaled time, while the zero scale holds
  // game time still.
  engine.RunFrames(5);
  EXPECT_DOUBLE_EQ(engine.GameTime(), 0);
  EXPECT_DOUBLE_EQ(engine.DeltaTime(), 0);
  EXPECT_NEAR(engine.UnscaledTime(), 0.1, 1e-9);
  engine.SetTimeScale(1);
  engine.RunFrame(1.0);
  EXPECT_NEAR(engine.GameTime(), 0.25, 1e-9);  // capped frame
  // Real time is not capped: 0.1 + 1.0 = 1.1, although game time took only 0.25 of the long frame.
  EXPECT_NEAR(engine.RealTimeSinceStart(), 1.1, 1e-9);
  EXPECT_EQ(engine.FrameCount(), 6);
}

}  // namespace
