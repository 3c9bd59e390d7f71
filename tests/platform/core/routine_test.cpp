/*
 * Runs coroutines through the engine's frame loop and checks the exact frame and physics step in
 * which they resume. The routines of the main test component append stamped lines to its log; a
 * test starts them, advances the engine by whole frames and compares the log or its length. Other
 * tests follow a routine's handle as its object is switched off or destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "recorder.h"

using coretest::Recorder;

namespace {

// Runs routines built by the test and records when each resumes.
class Runner : public eng::Component {
  FK_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  bool condition = false;

  // The stamp holds the frame, a 'p' if a physics step is under way, and the step count:
  // "resume@f2ps2" is frame 2, inside step 2.
  void Mark(const std::string& what) {
    eng::Engine& e = eng::Engine::Current();
    log.push_back(what + "@f" + std::to_string(e.FrameCount()) + (e.InPhysicsStep() ? "p" : "") +
                  "s" + std::to_string(e.PhysicsStepCount()));
  }

  // Leaves two log entries, one before and one after the chosen wait, so a log of size one means
  // it is still waiting. Only kinds 3 and 4 use the seconds; an unlisted kind does not wait at
  // all.
  eng::Routine WaitOnce(int kind, float seconds) {
    Mark("begin");
    switch (kind) {
      case 0: co_await eng::NextFrame{}; break;
      case 1: co_await eng::NextPhysicsStep{}; break;
      case 2: co_await eng::EndOfFrame{}; break;
      case 3: co_await eng::WaitSeconds{seconds}; break;
      case 4: co_await eng::WaitRealSeconds{seconds}; break;
      // The lambda reads the member through this at each check, so a test can change it while the
      // routine waits.
      case 5: co_await eng::WaitUntil{[this] { return condition; }}; break;
      default: break;
    }
    Mark("resume");
  }

  // Has no end of its own and logs once per resumption, so the log size counts the frames it lived
  // through.
  eng::Routine Forever() {
    for (;;) {
      co_await eng::NextFrame{};
      Mark("tick");
    }
  }

  eng::Routine Child(float seconds) {
    co_await eng::WaitSeconds{seconds};
    Mark("child done");
  }

  // Awaiting a child routine holds the parent until the child has finished, not just until its
  // first wait.
  eng::Routine Parent() {
    co_await Child(0.04f);
    Mark("parent after child");
  }

  eng::Routine Sequence() {
    Mark("a");
    co_await eng::NextFrame{};
    Mark("b");
  }

  eng::Routine Named() {
    Mark("named");
    co_await eng::NextFrame{};
    Mark("named again");
  }
};
// Binding the routine by name is what lets a test start it from a string.
void Runner::Describe(eng::ClassBuilder<Runner>& c) { c.Method("Named", &Runner::Named); }

class Routines : public coretest::CoreTest {
 protected:
  Routines() {
    // The type is registered before a component of it is added.
    eng::RegisterComponent<Runner>();
    runner = engine.CreateObject("runner")->AddComponent<Runner>();
  }
  Runner* runner;
};

struct WaitCase {
  const char* name;
  int kind;
  float seconds;
  float timeScale;
  int framesToRun;
  const char* expectedResume;  // frame, 'p' for inside a physics step, step count
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeAtTheStatedFrameOrStep) {
  const WaitCase& c = GetParam();
  engine.SetTimeScale(c.timeScale);
  // This frame brings the counts to frame 1, step 1, or step 0 at time scale 0, so a next-frame
  // wait is expected at "f2".
  engine.RunFrame();  // start the routine from inside frame 1's pass... here: between frames
  // The wait begins at 0.02 s. One of 0.03 s is due at 0.05 s, which is first reached by frame 3,
  // ending at 0.06 s.
  runner->StartRoutine(runner->WaitOnce(c.kind, c.seconds));
  engine.RunFrames(c.framesToRun);
  ASSERT_EQ(runner->log.size(), 2u) << c.name;
  EXPECT_EQ(runner->log[1], c.expectedResume) << c.name;
}

// With the default headless clock a frame is 0.02 s: one physics step per frame.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutineWaits,
    ::testing::Values(WaitCase{"next frame", 0, 0, 1, 3, "resume@f2s2"},
                      WaitCase{"next physics step", 1, 0, 1, 3, "resume@f2ps2"},
                      WaitCase{"end of frame", 2, 0, 1, 3, "resume@f2s2"},
                      WaitCase{"zero seconds", 3, 0, 1, 3, "resume@f2s2"},
                      WaitCase{"0.03 s on the 0.02 s step", 3, 0.03f, 1, 4, "resume@f3s3"},
                      WaitCase{"0.04 s", 3, 0.04f, 1, 4, "resume@f3s3"},
                      WaitCase{"real time while paused", 4, 0.05f, 0, 5, "resume@f4s0"}),
    [](const auto& p) { return coretest::CaseName(p.param.name); });

TEST_F(Routines, GameTimeWaitNeverResumesWhilePaused) {
  engine.SetTimeScale(0);
  runner->StartRoutine(runner->WaitOnce(3, 0.01f));
  // At time scale 0 game time stands still, so even 0.01 s does not pass in twenty frames; one
  // normal frame of 0.02 s then covers it.
  engine.RunFrames(20);
  EXPECT_EQ(runner->log.size(), 1u);
  engine.SetTimeScale(1);
  engine.RunFrame();
  EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(Routines, ConditionIsCheckedEveryFrameFromTheNext) {
  runner->StartRoutine(runner->WaitOnce(5, 0));
  // The condition fails in frames 1 to 3 and first holds in frame 4, which gives the expected
  // stamp.
  engine.RunFrames(3);
  EXPECT_EQ(runner->log.size(), 1u);
  runner->condition = true;
  engine.RunFrame();
  ASSERT_EQ(runner->log.size(), 2u);
  EXPECT_EQ(runner->log[1], "resume@f4s4");
}

TEST_F(Routines, RunSynchronouslyUntilTheirFirstWait) {
  runner->StartRoutine(runner->Sequence());
  // No frame has run yet, so the entry can only come from the start call itself.
  ASSERT_EQ(runner->log.size(), 1u);
  EXPECT_EQ(runner->log[0], "a@f0s0");
}

TEST_F(Routines, StopOnDeactivationAndDoNotResumeOnReactivation) {
  eng::RoutineHandle h = runner->StartRoutine(runner->Forever());
  engine.RunFrames(2);
  EXPECT_EQ(runner->log.size(), 2u);
  runner->Object().SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  runner->Object().SetActive(true);
  engine.RunFrames(2);
  // The count stays at two because reactivating the object does not revive the stopped routine.
  EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(Routines, SurviveDisablingTheComponent) {
  runner->StartRoutine(runner->Forever());
  // Disabling the component leaves its object active, and routines stop with the object, so all
  // three frames still tick.
  runner->SetEnabled(false);
  engine.RunFrames(3);
  EXPECT_EQ(runner->log.size(), 3u);
}

TEST_F(Routines, StopOnDestroy) {
  eng::RoutineHandle h = runner->StartRoutine(runner->Forever());
  engine.Destroy(&runner->Object());
  // The handle can still be asked after its component is destroyed, and reports that the routine
  // has ended.
  EXPECT_FALSE(h.IsRunning());
  engine.RunFrames(2);  // nothing resumes a freed component
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(Routines, WaitForAnotherRoutineAndCopiesRunSideBySide) {
  runner->StartRoutine(runner->Parent());
  runner->StartRoutine(runner->Forever());
  runner->StartRoutine(runner->Forever());
  // The child's wait starts at time 0 and is due at 0.04 s, the end of frame 2, so frame 1 shows
  // only the two ticks.
  engine.RunFrames(4);
  std::vector<std::string> expected = {"tick@f1s1", "tick@f1s1", "child done@f2s2", "parent after child@f2s2",
                                       "tick@f2s2", "tick@f2s2", "tick@f3s3", "tick@f3s3", "tick@f4s4", "tick@f4s4"};
  // The two copies of Forever tick in each frame; the child's 0.04 s end at frame 2 and its parent
  // resumes at once, before the routines that were waiting behind it.
  EXPECT_EQ(runner->log, expected);
}

TEST_F(Routines, StopOneRoutineByHandle) {
  eng::RoutineHandle a = runner->StartRoutine(runner->Forever());
  eng::RoutineHandle b = runner->StartRoutine(runner->Forever());
  engine.RunFrame();
  runner->StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  engine.RunFrame();
  // Two ticks come from frame 1 and one from frame 2, where only the second routine is left.
  EXPECT_EQ(runner->log.size(), 3u);
}

TEST_F(Routines, StartedByNameReturnsAHandle) {
  eng::RoutineHandle h = runner->StartRoutine("Named");
  EXPECT_TRUE(h.IsRunning());
  engine.RunFrame();
  // The routine has a single wait, so it finishes in the first frame and its handle stops running
  // without a stop call.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(runner->log.back(), "named again@f1s1");
}

TEST_F(Routines, NotStartedOnAnInactiveObject) {
  runner->Object().SetActive(false);
  // The start is refused, but a handle still comes back and can be queried.
  EXPECT_FALSE(runner->StartRoutine(runner->Forever()).IsRunning());
}

// A routine that deactivates its own object mid-run is stopped safely once it suspends.
class SelfStopper : public eng::Component {
  FK_COMPONENT(SelfStopper)
 public:
  int after = 0;
  eng::Routine Run() {
    co_await eng::NextFrame{};
    // The routine is still executing when its object goes inactive, so it carries on to the next
    // wait. It is not resumed from there, and the counter below stays at zero.
    Object().SetActive(false);
    co_await eng::NextFrame{};
    ++after;
  }
};
void SelfStopper::Describe(eng::ClassBuilder<SelfStopper>&) {}

TEST_F(Routines, DeactivatingItsOwnObjectFromInsideIsSafe) {
  eng::RegisterComponent<SelfStopper>();
  auto* s = engine.CreateObject("s")->AddComponent<SelfStopper>();
  eng::RoutineHandle h = s->StartRoutine(s->Run());
  // Frame 1 resumes the routine and switches the object off; the two further frames would raise
  // the counter if it were still waiting.
  engine.RunFrames(3);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(s->after, 0);
}

}  // namespace
