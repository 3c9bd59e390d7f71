/*
 * Tests the animator on a small creature built anew for each fixture test: a probe component that
 * writes down the events sent to it, next to an Animator running the fixture controller "walker".
 * A test sets parameters or plays a state, moves time on with engine frames (0.02 s unless a
 * length is given) or with Advance, then compares the probe's record and the animator's state. The
 * expected numbers rest on clip lengths, speeds and event times in the fixture files, so a change
 * there moves them. Faulty controller files are tried without the creature, by handing JSON text
 * to the parser.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// Records the animation events it receives, with the frame they came in.
class AnimProbe : public eng::Component {
  // The macro has to declare Describe: the class body doesn't, and the definition stands outside
  // it.
  FK_COMPONENT(AnimProbe)
 public:
  std::vector<std::string> events;
  // Filled by Step alone, one entry per call; clearing events leaves it as it was.
  std::vector<int64_t> stepFrames;
  void Step() {
    events.push_back("Step");
    stepFrames.push_back(eng::Time::frameCount());
  }
  void PassBegins() { events.push_back("PassBegins"); }
  void Landed() { events.push_back("Landed"); }
  void Hit(int n) {
    events.push_back("Hit " + std::to_string(n));
    // Changes the state from inside the event call, which the attack test depends on. It needs an
    // Animator on the same object, as the creature has.
    GetComponent<eng::Animator>()->Play("idle");
  }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};
void AnimProbe::Describe(eng::ClassBuilder<AnimProbe>& c) {
  // These strings are the names that controller events call by, so they must match the "method"
  // entries in the controller files.
  c.Method("Step", &AnimProbe::Step)
      .Method("PassBegins", &AnimProbe::PassBegins)
      .Method("Landed", &AnimProbe::Landed)
      .Method("Hit", &AnimProbe::Hit);
}

// Declares a method that the creature's own components lack.
class Bystander : public eng::Component {
  FK_COMPONENT(Bystander)
 public:
  void Unheard() {}
};
void Bystander::Describe(eng::ClassBuilder<Bystander>& c) { c.Method("Unheard", &Bystander::Unheard); }

class Animators : public ::testing::Test {
 protected:
  Animators() : engine(Config()) {
    // Components are registered before the object is built and before the controller is loaded,
    // whose events name their methods.
    eng::RegisterAnimComponents();
    eng::RegisterComponent<AnimProbe>();
    // Makes the name Unheard known although no Bystander is on the creature. The parser refuses
    // unknown methods, as with "Stepp" below, so this lets the orphan state load and fail only
    // when its event fires.
    eng::RegisterComponent<Bystander>();
    eng::SceneObject* o = engine.CreateObject("creature");
    probe = o->AddComponent<AnimProbe>();
    anim = o->AddComponent<eng::Animator>();
    // EXPECT rather than ASSERT, because googletest's fatal assertions can't be used in a
    // constructor.
    EXPECT_TRUE(anim->SetController("walker"));
  }
  // Static because it runs in the initializer list, before the engine it configures exists.
  static eng::EngineConfig Config() {
    eng::EngineConfig c;
    c.assetsDir = FK_ANIM_FIXTURES;
    return c;
  }
  eng::Engine engine;
  AnimProbe* probe = nullptr;
  eng::Animator* anim = nullptr;
};

TEST_F(Animators, EventFiresOncePerPassAlsoWhenAFrameStepsOverIt) {
  anim->SetFloat("speed", 1.0f / 1.5f);  // one pass per second
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.2);  // clip times 0.2, 0.4, 0.6 ...: never 0.5 itself
  // Frame 3 goes from 0.4 to 0.6 and frame 8 from 1.4 to 1.6, each crossing the 0.5 mark of its
  // pass. Matching the event time by equality would miss both.
  EXPECT_EQ(probe->stepFrames, (std::vector<int64_t>{3, 8}));

  probe->events.clear();
  anim->Play("walk", 0, 0.0f);
  anim->Advance(2.5);  // one step over two and a half passes
  // Step falls at 0.5, 1.5 and 2.5. The last lies right on the end of the span, so the end counts
  // as reached.
  EXPECT_EQ(probe->Count("Step"), 3);
  EXPECT_EQ(probe->Count("PassBegins"), 3);  // the start and two wraps
}

TEST_F(Animators, OneShotStateFiresItsEndEventOnceAndHolds) {
  // Cleared first, or the exit-time transition could leave jump at its end and there would be
  // nothing to hold.
  anim->SetBool("grounded", false);
  anim->Play("jump");
  // 50 frames are 1 s, twice the length of jump, so a second Landed would show if the state
  // looped.
  engine.RunFrames(50);
  EXPECT_EQ(probe->Count("Landed"), 1);
  EXPECT_EQ(anim->CurrentState(), "jump");
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
  anim->SetBool("grounded", true);  // the exit-time transition is taken once it holds
  engine.RunFrame();
  EXPECT_EQ(anim->CurrentState(), "idle");
}

TEST_F(Animators, CrossFadeLastsTheStatedFractionOfTheStateBeingLeft) {
  struct Case {
    const char* from;
    // True picks CrossFadeSeconds, with duration in seconds; false makes duration a fraction of
    // the length of the state in from.
    bool seconds;
    float duration;
    // The frame in which the fade ends: its length divided by 0.02, rounded up. For jump 0.25 /
    // 0.02 is 12.5, hence 13.
    int frames;  // of 0.02 s
  };
  const Case cases[] = {
      {"walk", false, 0.5f, 25},   // walk is 1 s long (its speed does not count): 0.5 s
      {"jump", false, 0.5f, 13},   // jump is 0.5 s: 0.25 s, in the 13th frame
      {"walk", true, 0.3f, 15},    // seconds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.seconds ? " seconds" : " normalized"));
    // The explicit time starts each case at the beginning of its state, whatever the case before
    // left behind.
    anim->Play(c.from, 0, 0.0f);
    if (c.seconds) anim->CrossFadeSeconds("idle", c.duration);
    else anim->CrossFade("idle", c.duration);
    // The target counts as current as soon as the fade is asked for, before a frame has run.
    EXPECT_EQ(anim->CurrentState(), "idle");
    EXPECT_EQ(anim->PreviousState(), c.from);
    // Stopping one frame short pins the end from both sides: a fade that is too short fails here,
    // one that is too long fails after the last frame.
    engine.RunFrames(c.frames - 1);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_LT(anim->TransitionProgress(), 1.0f);
    engine.RunFrame();
    EXPECT_FALSE(anim->IsInTransition());
  }
}

// The free calls reach an animator and do nothing without one (a reference the scene left unset).
TEST_F(Animators, FreeCallsReachTheAnimatorAndSkipAMissingOne) {
  eng::Play(anim, "jump", 0, 0.0f);
  EXPECT_EQ(anim->CurrentState(), "jump");
  eng::CrossFade(anim, "idle", 0.5f);
  EXPECT_EQ(anim->PreviousState(), "jump");
  eng::CrossFadeSeconds(anim, "walk", 0.1f);
  EXPECT_EQ(anim->CurrentState(), "walk");
  EXPECT_TRUE(anim->IsInTransition());
  // Nothing is expected after these calls; returning from them at all is what is tested.
  eng::Play(nullptr, "jump");
  eng::CrossFade(nullptr, "idle", 0.5f);
  eng::CrossFadeSeconds(nullptr, "idle", 0.5f);
}

TEST_F(Animators, SpeedParameterStateSpeedAndPlaybackSpeedMultiply) {
  anim->SetFloat("speed", 2);
  anim->speed = 0.5f;
  engine.RunFrames(10);  // 0.2 s x 1.5 x 2 x 0.5
  // The product is 0.3 s of clip time, and as walk is 1 s long that is also 0.3 normalized.
  EXPECT_NEAR(anim->NormalizedTime(), 0.3f, 1e-5);
}

TEST_F(Animators, PlayAtANormalizedTimeFiresTheEventsFromThere) {
  anim->Play("walk", 0, 0.5f);
  // Adds no time, so the clip still stands at 0.5 when Play is called again below. PassBegins, at
  // the start of the pass, must not appear.
  anim->Advance(0);
  EXPECT_EQ(probe->events, std::vector<std::string>{"Step"});  // from 0.5 on, the event at 0.5 included
  anim->Play("walk");  // already playing: goes on
  EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-6);
}

TEST_F(Animators, StoppedDisabledOrInactiveAnimatorsStandStill) {
  engine.RunFrames(5);
  // Compared exactly below, since an animator that stands still adds nothing that could be
  // rounded.
  const float at = anim->NormalizedTime();
  anim->StopPlayback();
  engine.RunFrames(5);
  EXPECT_EQ(anim->NormalizedTime(), at);
  anim->Play("walk");  // plays on from where it stood
  // Disabled before a frame runs, so the time can still be compared with at. Had Play restarted
  // the state, it would be 0 instead.
  anim->SetEnabled(false);
  engine.RunFrames(5);
  EXPECT_EQ(anim->NormalizedTime(), at);
  anim->SetEnabled(true);
  anim->Object().SetActive(false);
  engine.RunFrames(5);
  EXPECT_EQ(anim->NormalizedTime(), at);
  anim->Object().SetActive(true);
  engine.RunFrame();
  // One frame covers less than the five before it, so a restart from 0 on reactivation would fail
  // here too.
  EXPECT_GT(anim->NormalizedTime(), at);
}

TEST_F(Animators, TriggerTakesItsTransitionOnceAndIsConsumed) {
  anim->SetTrigger("attack");
  engine.RunFrame();
  EXPECT_EQ(anim->CurrentState(), "attack");
  EXPECT_TRUE(anim->IsInTransition());  // a quarter of the walk
  // Puts walk back by hand. Were the trigger still set, the next frame would take the transition
  // to attack again.
  anim->Play("walk", 0, 0.0f);
  engine.RunFrame();
  EXPECT_EQ(anim->CurrentState(), "walk");
}

TEST_F(Animators, EventThatPlaysAnotherStateDropsTheRestOfTheOldOnes) {
  anim->Play("attack", 0, 0.0f);
  // Hit runs within this step and plays idle. Whatever attack still had to fire in the same step
  // belongs to a state already left, so "Hit 7" stays the only entry.
  anim->Advance(1.0);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"Hit 7"}));
  EXPECT_EQ(anim->CurrentState(), "idle");
}

TEST_F(Animators, EventWithoutAReceiverIsAnErrorNamingMethodAndObject) {
  eng::LogCapture log;
  anim->Play("orphan", 0, 0.0f);
  engine.RunFrame();
  EXPECT_TRUE(log.Contains("Unheard")) << log.All();
  EXPECT_TRUE(log.Contains("creature")) << log.All();
}

TEST_F(Animators, LayersAndRuntimeErrors) {
  // No layer is given, and the state is found in layer 1; the base layer goes on with walk.
  anim->Play("attackLayer");
  EXPECT_EQ(anim->CurrentState(1), "attackLayer");
  EXPECT_EQ(anim->CurrentState(0), "walk");
  EXPECT_EQ(anim->GetLayerWeight(1), 0.0f);
  // The layer drawn: an upper layer with weight whose state has art, else the base layer.
  auto hasArt = [](std::string_view s) { return s == "attackLayer"; };
  EXPECT_EQ(anim->ShownLayer(hasArt), 0);  // no weight yet
  // A quarter of the weight is enough for the layer to be shown; it need not outweigh the base
  // layer.
  anim->SetLayerWeight(1, 0.25f);
  EXPECT_EQ(anim->GetLayerWeight(1), 0.25f);
  EXPECT_EQ(anim->ShownLayer(hasArt), 1);
  EXPECT_EQ(anim->ShownLayer([](std::string_view) { return false; }), 0);
  EXPECT_EQ(anim->GetInteger("lives"), 3);

  eng::LogCapture log;
  anim->Play("flying");
  // The parameter exists but is an integer, which gives a different message from a name that is
  // unknown.
  anim->SetFloat("lives", 1);
  anim->SetBool("sleepy", true);
  EXPECT_TRUE(log.Contains("unknown state \"flying\"")) << log.All();
  EXPECT_TRUE(log.Contains("\"lives\" has another type")) << log.All();
  EXPECT_TRUE(log.Contains("unknown parameter \"sleepy\"")) << log.All();
  // The failed Play left the base layer in its state.
  EXPECT_EQ(anim->CurrentState(0), "walk");
}

TEST_F(Animators, SceneDataNamesTheController) {
  ASSERT_EQ(engine.LoadSceneNow("creature"), "");
  auto* loaded = engine.Find("creature")->GetComponent<eng::Animator>();
  ASSERT_NE(loaded->Controller(), nullptr);
  EXPECT_EQ(loaded->CurrentState(), "walk");

  // The fault sits in the controller file the scene refers to, so the message must lead there and
  // to the misspelt state.
  const std::string error = engine.LoadSceneNow("broken_creature");
  EXPECT_NE(error.find("anim/broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("\"idel\""), std::string::npos) << error;
}

// Faults in controller files, each reported with the file and the name at fault.
TEST(AnimatorFiles, BadDataFailsWithAMessageNamingIt) {
  eng::Engine engine;
  // Makes Step a known method, so that the case with its event at time 2 fails on the time and not
  // on the name.
  eng::RegisterComponent<AnimProbe>();
  struct Case {
    const char* text;
    // Looked for as a part of the message, so the wording around it is free.
    const char* expected;
  };
  const Case cases[] = {
      {R"({"layers": [{"default": "idel", "states": [{"name": "idle", "length": 1}]}]})",
       "unknown default state \"idel\""},
      {R"({"layers": [{"states": [{"name": "a", "length": 1, "transitions": [{"to": "b", "exitTime": 1}]}]}]})",
       "unknown state \"b\""},
      {R"({"layers": [{"states": [{"name": "a", "length": 1,
           "transitions": [{"to": "a", "conditions": [{"parameter": "jumpp"}]}]}]}]})",
       "unknown parameter \"jumpp\""},
      {R"({"layers": [{"states": [{"name": "a", "length": 1, "speedParameter": "fast"}]}]})",
       "unknown parameter \"fast\""},
      {R"({"layers": [{"states": [{"name": "a", "length": 1, "events": [{"time": 0.5, "method": "Stepp"}]}]}]})",
       "unknown method \"Stepp\""},
      {R"({"layers": [{"states": [{"name": "a", "length": 1, "lenght": 2}]}]})", "unknown key \"lenght\""},
      {R"({"layers": [{"states": [{"name": "a", "clip": "nowhere"}]}]})", "nowhere"},
      {R"({"parameters": [{"name": "p", "type": "double"}], "layers": [{"states": []}]})", "unknown type \"double\""},
      {R"({"layers": [{"states": [{"name": "a", "length": 1, "events": [{"time": 2, "method": "Step"}]}]}]})",
       "\"time\" must lie between 0 and the clip's length"},
      {R"({"layers": [{"states": [{"name": "a", "length": 0}]}]})", "\"length\" must be a number above 0"},
      {R"({"layers": [ {"states": ]})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // New for each case, so nothing left by a failed parse reaches the next one.
    eng::AnimatorControllerData data;
    const std::string error =
        eng::ParseAnimatorController(c.text, "anim/bad.json", FK_ANIM_FIXTURES, &eng::ReadClipFile, data);
    EXPECT_NE(error.find("anim/bad.json"), std::string::npos) << c.text << "\n" << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n" << error;
  }
}

}  // namespace

namespace {

// Plays its sibling animator from its own creation step, which runs before the animator's.
class EarlyPlayer : public eng::Component {
  FK_COMPONENT(EarlyPlayer)
 public:
  void OnCreate() override {
    if (auto* a = GetComponent<eng::Animator>()) a->Play("idle");
  }
};
void EarlyPlayer::Describe(eng::ClassBuilder<EarlyPlayer>&) {}

TEST_F(Animators, PlayingBeforeTheAnimatorsOwnCreationIsKept) {
  eng::RegisterComponent<EarlyPlayer>();
  eng::SceneObject* templ = engine.CreateTemplateObject("early");
  // Added ahead of the Animator, as its creation step has to come first for the test to mean
  // anything.
  templ->AddComponent<EarlyPlayer>();
  templ->AddComponent<eng::Animator>()->SetController("walker");
  eng::SceneObject* copy = engine.Instantiate(templ);
  // The controller's default is walk. Getting idle shows that the animator's own creation doesn't
  // reset a state chosen earlier.
  EXPECT_EQ(copy->GetComponent<eng::Animator>()->CurrentState(0), "idle");
}

}  // namespace
