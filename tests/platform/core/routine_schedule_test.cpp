// When routines resume, counted in exact steps and frames: each wait once, waits begun inside a
// physics step counted from that step, and nothing resumed on an object that is being switched off.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/module.h"
#include "recorder.h"

namespace {

using Strings = std::vector<std::string>;

enum class Kind { PhysicsStep, Frame, EndOfFrame, Seconds, Until };

// Loops on one kind of wait, counting its resumptions; starts routines from every place the
// frame loop calls game code.
class Looper : public eng::Component {
  FK_COMPONENT(Looper)
 public:
  int ticks = 0;
  std::vector<int64_t> resumedAtStep;  // the step count when a NextPhysicsStep wait resumed
  std::function<void(Looper&)> onFrame, onPhysicsStep, onDelayed;

  void OnFrame() override {
    if (onFrame) onFrame(*this);
  }
  void OnPhysicsStep() override {
    if (onPhysicsStep) onPhysicsStep(*this);
  }
  void Delayed() {
    if (onDelayed) onDelayed(*this);
  }

  eng::Routine Loop(Kind kind) {
    for (;;) {
      switch (kind) {
        case Kind::PhysicsStep: co_await eng::NextPhysicsStep{}; break;
        case Kind::Frame: co_await eng::NextFrame{}; break;
        case Kind::EndOfFrame: co_await eng::EndOfFrame{}; break;
        case Kind::Seconds: co_await eng::WaitSeconds{0}; break;
        case Kind::Until: co_await eng::WaitUntil{[] { return true; }}; break;
      }
      ++ticks;
    }
  }
  // Waits for the next physics step, noting the step it began in and the one it resumed in.
  eng::Routine StepOnce() {
    eng::Engine& e = eng::Engine::Current();
    begunAtStep.push_back(e.PhysicsStepCount());
    co_await eng::NextPhysicsStep{};
    resumedAtStep.push_back(e.InPhysicsStep() ? e.PhysicsStepCount() : -1);
  }
  // Started from a routine resumed at the frame's routine point.
  eng::Routine FrameThenStep() {
    co_await eng::NextFrame{};
    co_await StepOnce();
  }
  // Started from a routine resumed after the physics step's routines.
  eng::Routine StepThenStep() {
    co_await eng::NextPhysicsStep{};
    co_await StepOnce();
  }
  std::vector<int64_t> begunAtStep;
};
void Looper::Describe(eng::ClassBuilder<Looper>& c) { c.Method("Delayed", &Looper::Delayed); }

// Stands for the physics module: calls game code where the contact callbacks run.
class ContactPass : public eng::EngineModule {
 public:
  std::function<void()> callback;
  void OnContactCallbacks() override {
    if (callback) std::exchange(callback, nullptr)();
  }
};

class RoutineSchedule : public coretest::CoreTest {
 protected:
  RoutineSchedule() {
    eng::RegisterComponent<Looper>();
    engine.AddModule(&contacts, 0);
  }
  ~RoutineSchedule() override { engine.RemoveModule(&contacts); }
  Looper* Make(const std::string& name, eng::SceneObject* parent = nullptr) {
    return engine.CreateObject(name, parent)->AddComponent<Looper>();
  }
  ContactPass contacts;
};

// ---- each wait resumes once, and a reused slot is a new routine -----------------------------------

enum class Ending { StopByHandle, StopAll, Deactivate, Destroy };

struct RestartCase {
  const char* name;
  Kind kind;
  Ending ending;
};

class RestartedLoops : public RoutineSchedule, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartedLoops, TickOncePerWaitHoweverTheLastOneEnded) {
  const RestartCase& c = GetParam();
  Looper* previous = nullptr;  // stopped, its object kept
  for (int round = 0; round < 4; ++round) {
    // Started at once after the last one ended: it takes the same slot.
    Looper* looper = Make("looper" + std::to_string(round));
    eng::RoutineHandle h = looper->StartRoutine(looper->Loop(c.kind));
    engine.RunFrames(10);  // one physics step per frame
    EXPECT_EQ(looper->ticks, 10) << c.name << ", round " << round;
    if (previous) {
      EXPECT_EQ(previous->ticks, 10) << c.name << ": a stopped routine never resumes";
    }
    switch (c.ending) {
      case Ending::StopByHandle: looper->StopRoutine(h); break;
      case Ending::StopAll: looper->StopAllRoutines(); break;
      case Ending::Deactivate: looper->Object().SetActive(false); break;
      case Ending::Destroy: engine.Destroy(&looper->Object()); break;
    }
    EXPECT_FALSE(h.IsRunning());
    previous = c.ending == Ending::Destroy ? nullptr : looper;
  }
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartedLoops,
    ::testing::Values(RestartCase{"physics step, stopped by handle", Kind::PhysicsStep, Ending::StopByHandle},
                      RestartCase{"physics step, all stopped", Kind::PhysicsStep, Ending::StopAll},
                      RestartCase{"physics step, object switched off", Kind::PhysicsStep, Ending::Deactivate},
                      RestartCase{"physics step, object destroyed", Kind::PhysicsStep, Ending::Destroy},
                      RestartCase{"next frame, object switched off", Kind::Frame, Ending::Deactivate},
                      RestartCase{"end of frame, stopped by handle", Kind::EndOfFrame, Ending::StopByHandle},
                      RestartCase{"end of frame, object destroyed", Kind::EndOfFrame, Ending::Destroy},
                      RestartCase{"zero seconds, stopped by handle", Kind::Seconds, Ending::StopByHandle},
                      RestartCase{"condition, object switched off", Kind::Until, Ending::Deactivate}),
    [](const auto& p) { return coretest::CaseName(p.param.name); });

TEST_F(RoutineSchedule, ASlotReusedOnAnotherObjectIsANewRoutine) {
  // The routine on `old` waits for a step and is stopped; the next routine, on another object,
  // takes its slot and must not inherit its place in the step's waiter list.
  Looper* old = Make("old");
  Looper* next = Make("next");
  for (int i = 0; i < 5; ++i) {
    eng::RoutineHandle h = old->StartRoutine(old->Loop(Kind::PhysicsStep));
    old->StopRoutine(h);
  }
  eng::RoutineHandle fresh = next->StartRoutine(next->Loop(Kind::PhysicsStep));
  EXPECT_EQ(fresh.Index(), 0u) << "the slot is reused";
  engine.RunFrames(10);
  EXPECT_EQ(old->ticks, 0);
  EXPECT_EQ(next->ticks, 10);
}

// ---- a wait for the next physics step resumes in the next step, wherever it began ----------------

enum class From { Outside, FrameCall, PhysicsStepCall, ContactCallback, DelayedCall, FrameRoutine, StepRoutine };

struct StepCase {
  const char* name;
  From from;
};

class NextStepWaits : public RoutineSchedule, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NextStepWaits, ResumeInTheStepAfterTheOneTheyBeganIn) {
  const StepCase& c = GetParam();
  Looper* looper = Make("looper");
  engine.RunFrame(0.06);  // three steps a frame from here on
  auto start = [](Looper& l) { l.StartRoutine(l.StepOnce()); };
  switch (c.from) {
    case From::Outside: start(*looper); break;
    case From::FrameCall:
      looper->onFrame = [&](Looper& l) {
        if (l.begunAtStep.empty()) start(l);
      };
      break;
    case From::PhysicsStepCall:
      looper->onPhysicsStep = [&](Looper& l) {
        if (l.begunAtStep.empty()) start(l);
      };
      break;
    case From::ContactCallback: contacts.callback = [&] { start(*looper); }; break;
    case From::DelayedCall:
      looper->onDelayed = start;
      looper->Invoke("Delayed", 0);
      break;
    case From::FrameRoutine: looper->StartRoutine(looper->FrameThenStep()); break;
    case From::StepRoutine: looper->StartRoutine(looper->StepThenStep()); break;
  }
  engine.RunFrame(0.06);
  engine.RunFrame(0.06);
  ASSERT_EQ(looper->begunAtStep.size(), 1u) << c.name;
  ASSERT_EQ(looper->resumedAtStep.size(), 1u) << c.name;
  EXPECT_EQ(looper->resumedAtStep[0], looper->begunAtStep[0] + 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Places, NextStepWaits,
                         ::testing::Values(StepCase{"between frames", From::Outside},
                                           StepCase{"a frame call", From::FrameCall},
                                           StepCase{"a physics step call", From::PhysicsStepCall},
                                           StepCase{"a contact callback", From::ContactCallback},
                                           StepCase{"a delayed call", From::DelayedCall},
                                           StepCase{"a routine resumed with the frame", From::FrameRoutine},
                                           StepCase{"a routine resumed after a step", From::StepRoutine}),
                         [](const auto& p) { return coretest::CaseName(p.param.name); });

TEST_F(RoutineSchedule, AStepLoopStartedInAStepTicksOncePerStepFromTheNext) {
  Looper* looper = Make("looper");
  bool started = false;
  looper->onPhysicsStep = [&](Looper& l) {
    if (!std::exchange(started, true)) l.StartRoutine(l.Loop(Kind::PhysicsStep));
  };
  engine.RunFrame(0.06);  // started in step 1; ticks in steps 2 and 3
  EXPECT_EQ(looper->ticks, 2);
  engine.RunFrame(0.06);
  EXPECT_EQ(looper->ticks, 5);
}

// ---- switching an object off stops all its routines before any waiter wakes ------------------------

class Family : public eng::Component {
  FK_COMPONENT(Family)
 public:
  std::vector<std::string>* log = nullptr;
  eng::RoutineHandle waitFor;
  std::vector<eng::RoutineHandle> mustBeStopped;

  eng::Routine Forever() {
    for (;;) co_await eng::NextFrame{};
  }
  eng::Routine Parent() {
    co_await Forever();
    Note("parent went on");
  }
  eng::Routine WaitOnOther() {
    co_await waitFor;
    int stillRunning = 0;
    for (eng::RoutineHandle h : mustBeStopped) stillRunning += h.IsRunning() ? 1 : 0;
    Note("woke, " + std::to_string(stillRunning) + " still running");
  }
  void Note(const std::string& what) { log->push_back(Object().GetName() + " " + what); }
};
void Family::Describe(eng::ClassBuilder<Family>&) {}

enum class Off { DeactivateA, DestroyA, DeactivateBoth, DestroyBoth };

struct OffCase {
  const char* name;
  Off off;
  Strings expected;
};

class SwitchingOff : public coretest::CoreTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(SwitchingOff, StopsEveryRoutineOfTheObjectBeforeWakingAndWakesNoneOnAnInactiveObject) {
  const OffCase& c = GetParam();
  eng::RegisterComponent<Family>();
  Strings log;
  // Under `both`: object a with a parent routine awaiting its child and a sibling component
  // awaiting that child too; object b awaiting a's parent routine. `watcher` stays outside.
  eng::SceneObject* both = engine.CreateObject("both");
  eng::SceneObject* a = engine.CreateObject("a", both);
  eng::SceneObject* b = engine.CreateObject("b", both);
  auto* first = a->AddComponent<Family>();
  auto* sibling = a->AddComponent<Family>();
  auto* waiterOnB = b->AddComponent<Family>();
  auto* watcher = engine.CreateObject("watcher")->AddComponent<Family>();
  for (Family* f : {first, sibling, waiterOnB, watcher}) f->log = &log;

  const eng::RoutineHandle parent = first->StartRoutine(first->Parent());
  const eng::RoutineHandle child = engine.LastStartedRoutine();
  sibling->waitFor = child;
  const eng::RoutineHandle onSibling = sibling->StartRoutine(sibling->WaitOnOther());
  waiterOnB->waitFor = parent;
  waiterOnB->StartRoutine(waiterOnB->WaitOnOther());
  watcher->waitFor = child;
  watcher->mustBeStopped = {parent, child, onSibling};
  watcher->StartRoutine(watcher->WaitOnOther());
  engine.RunFrames(2);
  ASSERT_TRUE(log.empty());

  switch (c.off) {
    case Off::DeactivateA: a->SetActive(false); break;
    case Off::DestroyA: engine.Destroy(a); break;
    case Off::DeactivateBoth: both->SetActive(false); break;
    case Off::DestroyBoth: engine.Destroy(both); break;
  }
  engine.RunFrames(2);
  EXPECT_EQ(log, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchingOff,
    ::testing::Values(OffCase{"a switched off", Off::DeactivateA, {"b woke, 0 still running", "watcher woke, 0 still running"}},
                      OffCase{"a destroyed", Off::DestroyA, {"b woke, 0 still running", "watcher woke, 0 still running"}},
                      OffCase{"a and b switched off", Off::DeactivateBoth, {"watcher woke, 0 still running"}},
                      OffCase{"a and b destroyed", Off::DestroyBoth, {"watcher woke, 0 still running"}}),
    [](const auto& p) { return coretest::CaseName(p.param.name); });

// ---- inside a physics step the clock is the step's -----------------------------------------------

struct StepClockCase {
  const char* name;
  double frameSeconds;
  float timeScale;
};

class StepClock : public RoutineSchedule, public ::testing::WithParamInterface<StepClockCase> {};

TEST_P(StepClock, DeltaIsTheFixedStepAndWaitsCountFromTheStepsTime) {
  const StepClockCase& c = GetParam();
  engine.SetTimeScale(c.timeScale);
  Looper* looper = Make("looper");
  Looper* doomed = Make("doomed");
  std::vector<float> deltas, times;
  int64_t resumedFrame = -1, calledFrame = -1;
  looper->onPhysicsStep = [&](Looper& l) {
    deltas.push_back(eng::Time::deltaTime());
    times.push_back(eng::Time::time());
    if (engine.PhysicsStepCount() != 1) return;
    // Begun at t = 0.02, all due at t = 0.12.
    l.StartRoutine([](int64_t& frame) -> eng::Routine {
      co_await eng::WaitSeconds{0.1f};
      frame = eng::Engine::Current().FrameCount();
    }(resumedFrame));
    l.onDelayed = [&](Looper&) { calledFrame = engine.FrameCount(); };
    l.Invoke("Delayed", 0.1f);
    engine.Destroy(&doomed->Object(), 0.1f);
  };
  eng::ObjectRef doomedRef(&doomed->Object());
  int64_t destroyedFrame = -1;
  for (int i = 0; i < 4; ++i) {
    engine.RunFrame(c.frameSeconds);
    if (destroyedFrame < 0 && !doomedRef) destroyedFrame = engine.FrameCount();
  }
  // Frames end at t = 0.06, 0.12, 0.18, 0.24: what is due at 0.12 happens in frame 2.
  EXPECT_EQ(resumedFrame, 2) << c.name;
  EXPECT_EQ(calledFrame, 2) << c.name;
  EXPECT_EQ(destroyedFrame, 2) << c.name;
  ASSERT_EQ(deltas.size(), 12u) << c.name;
  for (size_t i = 0; i < deltas.size(); ++i) {
    EXPECT_EQ(deltas[i], 0.02f) << c.name << ", step " << i + 1;
    EXPECT_FLOAT_EQ(times[i], 0.02f * static_cast<float>(i + 1)) << c.name << ", step " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, StepClock,
                         ::testing::Values(StepClockCase{"three steps in a 0.06 s frame", 0.06, 1},
                                           StepClockCase{"three steps at time scale 3", 0.02, 3}),
                         [](const auto& p) { return coretest::CaseName(p.param.name); });

TEST_F(RoutineSchedule, AtHalfSpeedAStepStillLastsTheFixedStep) {
  engine.SetTimeScale(0.5f);
  Looper* looper = Make("looper");
  std::vector<float> deltas;
  looper->onPhysicsStep = [&](Looper&) { deltas.push_back(eng::Time::deltaTime()); };
  engine.RunFrames(4);
  EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.02f}));
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.01f) << "between steps: the frame's scaled delta";
}

// ---- awaitables written as temporaries ----------------------------------------------------------

// g++ 12 misplaces the destruction of a temporary that owns memory inside a co_await: a
// condition that owns memory does not compile, one that refers to the routine's locals does.
using OwningCondition = decltype([text = std::string("owned")] { return text.empty(); });
using ReferringCondition = decltype([text = static_cast<const std::string*>(nullptr)] { return text->empty(); });
static_assert(!std::is_constructible_v<eng::WaitUntil, OwningCondition>);
static_assert(std::is_constructible_v<eng::WaitUntil, ReferringCondition>);
static_assert(std::is_trivially_destructible_v<eng::WaitUntil>);

class Holder : public eng::Component {
  FK_COMPONENT(Holder)
 public:
  bool open = false;
  int checks = 0;
  std::string seen;
  eng::Routine Hold(std::string text) {
    std::string copy = text + text;  // owns heap memory for as long as the routine waits
    co_await eng::WaitUntil{[&copy, this] {
      ++checks;
      return open && copy.size() == 2 * kLength;
    }};
    seen = copy;
  }
  static constexpr size_t kLength = 40;
};
void Holder::Describe(eng::ClassBuilder<Holder>&) {}

TEST_F(RoutineSchedule, ABracedConditionReferringToTheRoutinesLocalsIsCheckedOncePerFrame) {
  eng::RegisterComponent<Holder>();
  auto* h = engine.CreateObject("h")->AddComponent<Holder>();
  h->StartRoutine(h->Hold(std::string(Holder::kLength, 'x')));
  engine.RunFrames(3);
  EXPECT_EQ(h->checks, 3);
  h->open = true;
  engine.RunFrames(2);
  EXPECT_EQ(h->checks, 4);
  EXPECT_EQ(h->seen, std::string(2 * Holder::kLength, 'x'));
}

}  // namespace
