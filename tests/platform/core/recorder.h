/*
 * Turns component callbacks and received messages into "label:what" strings, so a test can compare
 * the order of events across several objects with one list. The fixture registers the component
 * and clears the list before each test body, and its helper builds labelled recorders in the
 * fixture's own engine.
 */
#pragma once
// Test components that write what happens to them into one shared event list.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace coretest {

// A static inside an inline function gives all including source files the same list.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Recorder : public eng::Component {
  FK_COMPONENT(Recorder)
 public:
  std::string label = "r";
  int number = 0;
  float speed = 0;
  bool flag = false;
  eng::Vector3 offset;
  eng::ObjectRef other;
  eng::Ref<Recorder> partner;
  std::vector<eng::ObjectRef> list;
  eng::MethodBinding onUse;
  // Set to false, this silences the three repeating callbacks and keeps the lifecycle events
  // readable.
  bool recordFrames = true;

  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnFrame() override { if (recordFrames) Add("frame"); }
  void OnPhysicsStep() override { if (recordFrames) Add("physics"); }
  void OnLateFrame() override { if (recordFrames) Add("late"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }

  void Ping() { Add("ping"); }
  void TakeInt(int v) { Add("int " + std::to_string(v)); }
  void TakeFloat(float v) { Add("float " + std::to_string(v)); }
  void TakeString(std::string v) { Add("string " + v); }
  // An empty reference is recorded as "object missing" and is not dereferenced.
  void TakeObject(eng::ObjectRef o) { Add(std::string("object ") + (o ? o->GetName() : "missing")); }

  void Add(const std::string& what) { Events().push_back(label + ":" + what); }
};

// Messages find handlers by the names bound here, so renaming a string breaks the tests that send
// it.
inline void Recorder::Describe(eng::ClassBuilder<Recorder>& c) {
  c.Field("label", &Recorder::label)
      .Field("number", &Recorder::number)
      .Field("speed", &Recorder::speed)
      .Field("flag", &Recorder::flag)
      .Field("offset", &Recorder::offset)
      .Field("other", &Recorder::other)
      .Field("partner", &Recorder::partner)
      .Field("list", &Recorder::list)
      .Field("onUse", &Recorder::onUse)
      .Field("recordFrames", &Recorder::recordFrames)
      .Method("Ping", &Recorder::Ping)
      .Method("TakeInt", &Recorder::TakeInt)
      .Method("TakeFloat", &Recorder::TakeFloat)
      .Method("TakeString", &Recorder::TakeString)
      .Method("TakeObject", &Recorder::TakeObject);
}

// Each test starts with a fresh engine on the fixture assets and an empty event list.
class CoreTest : public ::testing::Test {
 protected:
  // Config is static because it runs before the engine member exists.
  CoreTest() : engine(Config()) {
    eng::RegisterComponent<Recorder>();
    Events().clear();
  }
  static eng::EngineConfig Config() {
    eng::EngineConfig c;
    c.assetsDir = FK_TEST_FIXTURES "/core";
    return c;
  }
  Recorder* MakeRecorder(const std::string& label, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = engine.CreateObject(label, parent);
    // The object is switched off while the label is set, so events fired by activation carry it
    // and not the default "r".
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    o->SetActive(true);
    return r;
  }
  eng::Engine engine;
};

// A test-case name from a case's description.
inline std::string CaseName(std::string n) {
  // Test names allow no spaces or punctuation: "0.04 s" becomes "0_04_s". Descriptions in one
  // suite must still differ after this.
  for (char& ch : n) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
}

}  // namespace coretest
