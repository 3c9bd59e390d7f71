/*
 * Checks the order in which the engine calls a component from creation to destruction, and what
 * handles report once their object is gone. Recorder components append labelled entries such as
 * "a:start" to the shared Events() list, and most tests compare that whole list, so an extra or
 * missing call fails as surely as a wrong order. Frames advance only when a test calls RunFrame,
 * which separates what happens inside a call from what waits for the next frame. Two small
 * components create or destroy objects from within their own frame call.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "recorder.h"

using coretest::Events;
using coretest::Recorder;
using Strings = std::vector<std::string>;

class Lifecycle : public coretest::CoreTest {};

TEST_F(Lifecycle, RunsInOrderAcrossFramesAndDestroy) {
  Recorder* r = MakeRecorder("a");
  EXPECT_EQ(Events(), (Strings{"a:create", "a:enable"}));  // inside the creating call
  engine.RunFrame();
  engine.RunFrame();
  r->Object().SetActive(false);
  engine.Destroy(&r->Object());
  // Start appears once, ahead of the first physics step. Deactivating already gave the disable, so
  // destroying the inactive object adds only a:destroy.
  EXPECT_EQ(Events(), (Strings{"a:create", "a:enable", "a:start", "a:physics", "a:frame", "a:late", "a:physics",
                               "a:frame", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(Lifecycle, MessagesToANewObjectArriveBeforeItsStart) {
  Recorder* r = MakeRecorder("a");
  // The message is delivered inside this call, before any frame has run.
  r->Object().SendMessage("TakeInt", 7);
  engine.RunFrame();
  EXPECT_EQ(Events(), (Strings{"a:create", "a:enable", "a:int 7", "a:start", "a:physics", "a:frame", "a:late"}));
}

TEST_F(Lifecycle, CreatedOnceEnabledAtEveryActivationStartedOnce) {
  Recorder* r = MakeRecorder("a");
  engine.RunFrame();
  // Silences the physics, frame and late entries, so the second frame would add to the list only
  // if start ran again.
  r->recordFrames = false;
  r->Object().SetActive(false);
  r->Object().SetActive(true);
  engine.RunFrame();
  EXPECT_EQ(Events(), (Strings{"a:create", "a:enable", "a:start", "a:physics", "a:frame", "a:late", "a:disable",
                               "a:enable"}));
}

TEST_F(Lifecycle, ObjectCreatedUnderAnInactiveParentIsCreatedOnlyWhenActivated) {
  eng::SceneObject* parent = engine.CreateObject("parent");
  parent->SetActive(false);
  eng::SceneObject* child = engine.CreateObject("child", parent);
  auto* r = child->AddComponent<Recorder>();
  // The inactive parent holds back the create call, so the label is in place when the first entry
  // is written.
  r->label = "c";
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Events(), (Strings{"c:create", "c:enable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoStepsButStillMessagesAndRoutines) {
  Recorder* r = MakeRecorder("a");
  engine.RunFrame();
  Events().clear();
  r->SetEnabled(false);
  engine.RunFrame();
  r->Object().SendMessage("Ping");
  // The frame run while disabled leaves no entry; the ping arrives all the same.
  EXPECT_EQ(Events(), (Strings{"a:disable", "a:ping"}));
  r->SetEnabled(true);
  engine.RunFrame();
  EXPECT_EQ(Events(), (Strings{"a:disable", "a:ping", "a:enable", "a:physics", "a:frame", "a:late"}));
}

TEST_F(Lifecycle, ComponentEnabledLaterStartsBeforeItsFirstStep) {
  eng::SceneObject* o = engine.CreateObject("o");
  // Keeping the object inactive allows the label and the disabled state to be set before create
  // runs.
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->label = "a";
  r->SetEnabled(false);
  o->SetActive(true);
  engine.RunFrame();
  // Create follows the object's activation even for a disabled component, while enable and start
  // wait until it is enabled.
  EXPECT_EQ(Events(), (Strings{"a:create"}));
  r->SetEnabled(true);
  engine.RunFrame();
  EXPECT_EQ(Events(), (Strings{"a:create", "a:enable", "a:start", "a:physics", "a:frame", "a:late"}));
}

// Objects created during a pass take part from the next one.
class Spawner : public eng::Component {
  FK_COMPONENT(Spawner)
 public:
  void OnFrame() override {
    if (spawned) return;
    // Set before creating anything, so later frames spawn nothing more.
    spawned = true;
    eng::SceneObject* o = eng::Engine::Current().CreateObject("late");
    // Inactive while it is assembled, so that "late" is already the label when activation triggers
    // create and enable.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->label = "late";
    o->SetActive(true);
  }
  bool spawned = false;
};
void Spawner::Describe(eng::ClassBuilder<Spawner>&) {}

TEST_F(Lifecycle, ObjectCreatedDuringAPassJoinsFromTheNextPass) {
  engine.CreateObject("spawner")->AddComponent<Spawner>();
  engine.RunFrame();
  // Create and enable ran inside the spawner's call, but the new object got no start or step in
  // that frame.
  EXPECT_EQ(Events(), (Strings{"late:create", "late:enable"}));
  engine.RunFrame();
  EXPECT_EQ(Events(), (Strings{"late:create", "late:enable", "late:start", "late:physics", "late:frame", "late:late"}));
}

class SelfDestroyer : public eng::Component {
  FK_COMPONENT(SelfDestroyer)
 public:
  void OnFrame() override {
    ++frames;
    // The component destroys its own object and then still reads its victim member. This works
    // because the memory is released only at the end of the frame.
    eng::Engine::Current().Destroy(&Object());
    eng::Engine::Current().Destroy(victim.Get());
  }
  eng::ObjectRef victim;
  int frames = 0;
};
void SelfDestroyer::Describe(eng::ClassBuilder<SelfDestroyer>&) {}

TEST_F(Lifecycle, DestroyInsideACallbackIsSafeAndHandlesReadMissingAtOnce) {
  Recorder* victim = MakeRecorder("victim");
  // The child is never destroyed directly; its handle must read missing because its parent goes.
  eng::SceneObject* child = engine.CreateObject("child", &victim->Object());
  eng::ObjectRef childRef(child);
  eng::Ref<Recorder> victimRef(victim);
  auto* d = engine.CreateObject("d")->AddComponent<SelfDestroyer>();
  d->victim = &victim->Object();
  eng::ObjectRef selfRef(&d->Object());
  engine.RunFrame();
  EXPECT_TRUE(selfRef.IsMissing());
  EXPECT_TRUE(victimRef.IsMissing());
  EXPECT_TRUE(childRef.IsMissing());
  EXPECT_EQ(engine.Find("victim"), nullptr);
  // The victim was destroyed by a component that ran before it in the frame pass, or after:
  // either way it got disabled and destroyed once, and never a frame call after that.
  auto count = [](const std::string& e) { return std::count(Events().begin(), Events().end(), e); };
  EXPECT_EQ(count("victim:disable"), 1);
  EXPECT_EQ(count("victim:destroy"), 1);
  engine.RunFrame();  // memory freed at the end of the last frame; nothing touches it
  EXPECT_EQ(count("victim:destroy"), 1);
}

TEST_F(Lifecycle, DestroyDetachesFromTheParentAtOnce) {
  eng::SceneObject* parent = engine.CreateObject("parent");
  eng::SceneObject* a = engine.CreateObject("a", parent);
  engine.CreateObject("b", parent);
  engine.Destroy(a);
  // There is no frame in between, so the child list shrinks inside Destroy and "b" moves to index
  // 0.
  EXPECT_EQ(parent->ChildCount(), 1);
  EXPECT_EQ(parent->Child(0)->GetName(), "b");
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  eng::SceneObject* o = engine.CreateObject("o");
  eng::ObjectRef ref(o);
  engine.Destroy(o, 0.05f);
  // Two frames must leave the object alive and the third must remove it. For a delay of 0.05 a
  // frame therefore counts as less than 0.025 and at least about 0.0167 of game time.
  engine.RunFrames(2);
  EXPECT_FALSE(ref.IsMissing());
  engine.RunFrame();
  EXPECT_TRUE(ref.IsMissing());
}

TEST_F(Lifecycle, MissingHandlesAreNoOps) {
  eng::ObjectRef none;
  eng::Ref<Recorder> gone;
  EXPECT_FALSE(none);
  EXPECT_EQ(gone.Get(), nullptr);
  // The casts choose between the object and component overloads, which a bare nullptr would leave
  // ambiguous.
  engine.Destroy(static_cast<eng::SceneObject*>(nullptr));
  engine.Destroy(static_cast<eng::Component*>(nullptr));
  EXPECT_EQ(engine.Instantiate(nullptr), nullptr);

  // Showing through a handle: a live object changes, an unset or destroyed one is skipped.
  eng::SceneObject* shown = engine.CreateObject("shown");
  const eng::ObjectRef live(shown);
  eng::SetActive(live, false);
  EXPECT_FALSE(shown->ActiveSelf());
  eng::SetActive(live, true);
  EXPECT_TRUE(shown->ActiveSelf());
  engine.Destroy(shown);
  // The handle reads missing at once after Destroy, so the call is skipped although no frame has
  // run yet.
  eng::SetActive(live, true);
  eng::SetActive(none, true);
}

TEST_F(Lifecycle, SlotReuseDoesNotRevivePreviousHandles) {
  eng::SceneObject* a = engine.CreateObject("a");
  eng::ObjectRef old(a);
  engine.Destroy(a);
  // Finishing a frame releases the destroyed object, so its slot is free when b is created.
  engine.RunFrame();
  eng::SceneObject* b = engine.CreateObject("b");
  // An id pairs a slot index with a generation. Comparing the index alone would make the old
  // handle point to b.
  EXPECT_EQ(old.Id().index, b->Id().index);  // the slot was reused...
  EXPECT_TRUE(old.IsMissing());              // ...under a new generation
}
