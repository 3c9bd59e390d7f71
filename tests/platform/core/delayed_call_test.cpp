/*
 * Checks calls that a component schedules by method name: when they fire, what cancels them and
 * what they survive. The recorder writes each call into the shared Events list, which the tests
 * compare after running frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "recorder.h"

using coretest::Events;
using coretest::Recorder;
using Strings = std::vector<std::string>;

namespace {

class DelayedCalls : public coretest::CoreTest {
 protected:
  // Leaves each test at game time 0.02 with an empty event list and frame events switched off, so
  // only the calls under test and state changes show up.
  DelayedCalls() {
    r = MakeRecorder("a");
    r->recordFrames = false;
    engine.RunFrame();  // past its start
    Events().clear();
  }
  Recorder* r;
};

TEST_F(DelayedCalls, FireAfterGameTimeAndALaterCallDoesNotCancelAnEarlierOne) {
  r->Invoke("Ping", 0.04f);   // due at t = 0.06
  r->Invoke("Ping", 0.06f);   // due at t = 0.08
  // The three frames reach t = 0.04, 0.06 and 0.08, so the calls arrive one by one.
  engine.RunFrame();
  EXPECT_TRUE(Events().empty());
  engine.RunFrame();
  EXPECT_EQ(Events().size(), 1u);
  engine.RunFrame();
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(DelayedCalls, FireWhileTheObjectIsInactive) {
  r->Invoke("Ping", 0.02f);
  r->Object().SetActive(false);
  engine.RunFrame();
  EXPECT_EQ(Events(), (Strings{"a:disable", "a:ping"}));
}

TEST_F(DelayedCalls, AreDroppedWhenTheComponentIsDestroyed) {
  r->Invoke("Ping", 0.02f);
  engine.Destroy(&r->Object());
  // Destroying the object records events of its own, which are not what this test is about.
  Events().clear();
  engine.RunFrames(3);
  EXPECT_TRUE(Events().empty());
}

TEST_F(DelayedCalls, CancelByNameAndRepeat) {
  r->Invoke("TakeInt", 0.02f);
  // The first number is the delay and the second the interval: 0.02 + 0.02 = 0.04, then every 0.04
  // s.
  r->InvokeRepeating("Ping", 0.02f, 0.04f);
  EXPECT_TRUE(r->IsInvoking("TakeInt"));
  r->CancelInvoke("TakeInt");
  EXPECT_FALSE(r->IsInvoking("TakeInt"));
  engine.RunFrames(5);  // fires at t = 0.04, 0.08, 0.12
  EXPECT_EQ(Events(), (Strings{"a:ping", "a:ping", "a:ping"}));
  // Without a name it drops whatever is still scheduled.
  r->CancelInvoke();
  engine.RunFrames(5);
  EXPECT_EQ(Events().size(), 3u);
}

TEST_F(DelayedCalls, StopWhilePausedAndAnUnknownMethodIsRefused) {
  eng::LogCapture log;
  engine.SetTimeScale(0);
  r->Invoke("Ping", 0.01f);
  r->Invoke("Nope", 0.01f);
  engine.RunFrames(5);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(log.Contains("has no method \"Nope\""));
  engine.SetTimeScale(1);
  // Time stood at 0.02, so the call was due at 0.03 and fires in the frame that reaches 0.04.
  engine.RunFrame();
  EXPECT_EQ(Events(), (Strings{"a:ping"}));
}

}  // namespace
