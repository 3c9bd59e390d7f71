#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "recorder.h"

using coretest::Events;
using coretest::Recorder;
using Strings = std::vector<std::string>;

namespace {

class Messages : public coretest::CoreTest {
 protected:
  // root(a) -> b -> c, root -> d
  Messages() {
    a = MakeRecorder("a");
    b = MakeRecorder("b", &a->Object());
    c = MakeRecorder("c", &b->Object());
    d = MakeRecorder("d", &a->Object());
    Events().clear();
  }
  Recorder *a, *b, *c, *d;
};

TEST_F(Messages, BroadcastGoesDepthFirstWithChildrenInOrder) {
  a->Object().BroadcastMessage("Ping");
  EXPECT_EQ(Events(), (Strings{"a:ping", "b:ping", "c:ping", "d:ping"}));
}

TEST_F(Messages, UpwardsGoesToTheObjectAndItsAncestors) {
  c->Object().SendMessageUpwards("Ping");
  EXPECT_EQ(Events(), (Strings{"c:ping", "b:ping", "a:ping"}));
}

TEST_F(Messages, InactiveObjectsReceiveNothing) {
  b->Object().SetActive(false);
  Events().clear();
  a->Object().BroadcastMessage("Ping");
  b->Object().SendMessage("Ping");
  c->Object().SendMessageUpwards("Ping");  // reaches only the active ancestor
  EXPECT_EQ(Events(), (Strings{"a:ping", "d:ping", "a:ping"}));
}

TEST_F(Messages, ArgumentsAreCheckedAndAHandlerWithoutParameterTakesAny) {
  eng::LogCapture log;
  a->Object().SendMessage("TakeInt", 3);
  a->Object().SendMessage("TakeFloat", 2);  // an int widens to float
  a->Object().SendMessage("TakeString", std::string("hi"));
  a->Object().SendMessage("TakeObject", eng::ObjectRef(&d->Object()));
  a->Object().SendMessage("Ping", 5);
  a->Object().SendMessage("TakeInt", std::string("nope"));
  EXPECT_EQ(Events(), (Strings{"a:int 3", "a:float 2.000000", "a:string hi", "a:object d", "a:ping"}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"TakeInt\" to \"a\": wrong argument type string"));
}

TEST_F(Messages, OnlyARequiredReceiverThatIsMissingIsLogged) {
  eng::LogCapture log;
  a->Object().SendMessage("NoSuchMethod");
  EXPECT_TRUE(log.Entries().empty());
  a->Object().SendMessage("NoSuchMethod", {}, eng::SendOptions::RequireReceiver);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"NoSuchMethod\" has no receiver on \"a\""));
  b->Object().SetActive(false);
  b->Object().SendMessage("Ping", {}, eng::SendOptions::RequireReceiver);
  EXPECT_TRUE(log.Contains("\"Ping\" has no receiver on \"b\""));
}

// Handlers that send messages on and destroy receivers while a delivery is under way.
class Meddler : public eng::Component {
  FK_COMPONENT(Meddler)
 public:
  eng::ObjectRef victim;
  int depth = 0;
  void Ping() {
    Events().push_back("meddler:ping");
    if (depth++ == 0) Object().Root()->BroadcastMessage("Ping");  // re-entrant
    eng::Engine::Current().Destroy(victim.Get());
  }
};
void Meddler::Describe(eng::ClassBuilder<Meddler>& c) { c.Method("Ping", &Meddler::Ping); }

TEST_F(Messages, DeliveryIsReentrantAndSkipsReceiversDestroyedOnTheWay) {
  eng::RegisterComponent<Meddler>();
  auto* m = b->Object().AddComponent<Meddler>();  // b's second component
  m->victim = &d->Object();
  Events().clear();
  a->Object().BroadcastMessage("Ping");
  // a, then b's recorder, then b's meddler re-broadcasts from the root: a, b, the meddler
  // again (which destroys d), c, and d is skipped; then the outer delivery goes on with c and
  // skips d too.
  EXPECT_EQ(Events(), (Strings{"a:ping", "b:ping", "meddler:ping", "a:ping", "b:ping", "meddler:ping", "d:disable",
                               "d:destroy", "c:ping", "c:ping"}));
}

TEST_F(Messages, MethodBindingCallsEveryComponentThatHasTheMethod) {
  eng::MethodBinding binding{eng::ObjectRef(&c->Object()), "TakeInt", 9};
  EXPECT_TRUE(binding.Invoke());
  EXPECT_EQ(Events(), (Strings{"c:int 9"}));
  engine.Destroy(&c->Object());
  EXPECT_FALSE(binding.Invoke());
}

}  // namespace
