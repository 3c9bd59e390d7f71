/*
 * Exercises scene loading end to end: JSON becomes live objects with fields and references,
 * templates are copied into scenes, and one scene replaces another. Most tests load named scene
 * assets through the engine, while the variant and bad-data tests pass JSON text straight to the
 * loader. Recorder components serve as the probe, since their fields show what the loader wrote
 * and the shared event list shows which callbacks ran. That list accumulates, so a test clears it
 * before checking an exact sequence. Load calls that return a string report success as an empty
 * one and otherwise return the error text.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "recorder.h"

using coretest::Events;
using coretest::Recorder;

namespace {

class Scenes : public coretest::CoreTest {};

// Loads one scene and checks it in layers: plain values first, then references between objects,
// then template instances with and without overrides.
TEST_F(Scenes, LoadBuildsObjectsFieldsAndReferences) {
  ASSERT_EQ(engine.LoadSceneNow("first"), "");
  eng::SceneObject* root = engine.Find("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetTag(), "Boss");
  EXPECT_EQ(root->GetTransform().Position(), eng::Vector3(1, 2, 0));
  auto* rec = root->GetComponent<Recorder>();
  EXPECT_EQ(rec->number, 3);
  EXPECT_FLOAT_EQ(rec->speed, 1.5f);
  EXPECT_TRUE(rec->flag);
  EXPECT_EQ(rec->offset, eng::Vector3(1, 2, 0));
  eng::SceneObject* kid = engine.Find("kid");
  // An object reference resolves to the kid itself, whereas the partner reference below resolves
  // to the component on that kid.
  EXPECT_EQ(rec->other.Get(), kid);
  EXPECT_EQ(rec->partner.Get(), kid->GetComponent<Recorder>());
  // Stops the test here on a wrong size, because the next lines index the list. Its entries may be
  // of different kinds: the second is a template and the third refers to nothing that exists.
  ASSERT_EQ(rec->list.size(), 3u);
  EXPECT_EQ(rec->list[1]->GetName(), "crate");
  EXPECT_TRUE(rec->list[1]->IsTemplate());
  EXPECT_TRUE(rec->list[2].IsMissing());
  EXPECT_EQ(engine.Find("sleeper"), nullptr);  // inactive objects are not found
  EXPECT_NE(root->FindChild("sleeper"), nullptr);
  // Drops the events recorded while the scene was loading, so the comparison below sees just the
  // one call made by the binding.
  Events().clear();
  // The binding's target, method and argument all come from the scene data; invoking it delivers
  // the int 4 to the kid.
  EXPECT_TRUE(rec->onUse.Invoke());
  EXPECT_EQ(Events(), std::vector<std::string>{"kid:int 4"});

  eng::SceneObject* placed = engine.Find("placedCrate");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetComponent<Recorder>()->number, 42);
  // The reference inside the template was remapped to this instance's own lid, not left on the
  // template's.
  EXPECT_EQ(placed->GetComponent<Recorder>()->other.Get(), placed->FindChild("lid"));
  EXPECT_EQ(engine.ActiveSceneName(), "first");

  // An instance sets fields of its template's children by their ids, and refers to them.
  eng::SceneObject* painted = engine.Find("paintedCrate");
  ASSERT_NE(painted, nullptr);
  // The override also renamed the child, so it is looked up by its new name. It is inactive as
  // well, which FindChild on the parent accepts but Find on the engine does not.
  eng::SceneObject* lid = painted->FindChild("openLid");
  ASSERT_NE(lid, nullptr);
  EXPECT_FALSE(lid->ActiveSelf());
  EXPECT_EQ(lid->GetTransform().LocalPosition(), eng::Vector3(0, 2, 0));
  EXPECT_EQ(lid->GetComponent<Recorder>()->number, 7);
  EXPECT_EQ(lid->GetComponent<Recorder>()->other.Get(), kid);
  EXPECT_EQ(painted->GetComponent<Recorder>()->other.Get(), lid) << "the template's own reference still holds";
  // An object outside the instance can refer to a child within it, and gets the same lid that the
  // override changed.
  EXPECT_EQ(engine.Find("watcher")->GetComponent<Recorder>()->other.Get(), lid);
  EXPECT_EQ(placed->FindChild("lid")->GetComponent<Recorder>()->number, 0) << "other instances keep the template's values";
}

// A variant template keeps its template's ids, so an instance of the variant reaches the same
// children by the same names, on top of the variant's own overrides, and adds objects under them.
TEST_F(Scenes, AVariantTemplateKeepsTheIdsOfTheTemplateItIsAnInstanceOf) {
  // The override is keyed by the child id "lid", which bigCrate has from its own template. It sets
  // a field there and hangs a new object, "knob", under that child. The watcher reaches the same
  // child from outside by the path "big/lid": the instance's id, then the child's.
  const char* text = R"({"objects": [{"id": "big", "instance": "things/bigCrate", "override": {"lid": {"set": {"Recorder": {"number": 9}},
      "children": [{"id": "knob", "name": "knob", "position": [0, 0.5, 0]}]}}},
      {"name": "watcher", "components": [{"type": "Recorder", "fields": {"other": {"ref": "big/lid"}, "recordFrames": false}}]}]})";
  eng::SceneLoader::Result result;
  ASSERT_EQ(eng::SceneLoader::LoadSceneText(engine, text, "variant.json", result), "");
  // Roots come back in the order of the text, so index 0 is the crate and index 1 the watcher.
  ASSERT_EQ(result.roots.size(), 2u);
  eng::SceneObject* big = result.roots[0];
  eng::SceneObject* lid = big->FindChild("lid");
  ASSERT_NE(lid, nullptr);
  // The instance gives an id but no name, so the object keeps the template's name.
  EXPECT_EQ(big->GetName(), "bigCrate");
  EXPECT_EQ(lid->GetTransform().LocalPosition(), eng::Vector3(0, 3, 0)) << "the variant's override";
  EXPECT_EQ(lid->GetComponent<Recorder>()->number, 9) << "the instance's override";
  EXPECT_EQ(big->GetComponent<Recorder>()->other.Get(), lid);
  EXPECT_EQ(result.roots[1]->GetComponent<Recorder>()->other.Get(), lid);
  ASSERT_NE(lid->FindChild("knob"), nullptr) << "an override adds objects under the template's child";
  EXPECT_EQ(lid->FindChild("knob")->GetTransform().LocalPosition(), eng::Vector3(0, 0.5f, 0));
  // Three levels give the lid's height: 1 in the base template, 3 in the variant, and the instance
  // leaves it alone. The base must still read 1, or overrides would leak into the shared template.
  EXPECT_EQ(engine.LoadTemplate("things/crate")->FindChild("lid")->GetTransform().LocalPosition(), eng::Vector3(0, 1, 0));
}

// Copies a template, then copies the copy. References to objects inside the copied tree must point
// into the new tree, while references to objects outside it stay as they are.
TEST_F(Scenes, TemplateCopiesRemapInternalReferencesAndKeepOuterOnes) {
  eng::SceneObject* outside = engine.CreateObject("outside");
  eng::SceneObject* crate = engine.LoadTemplate("things/crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(engine.LoadTemplate("things/crate"), crate);  // cached
  // This writes to the cached template itself, so that the copy made next carries a reference
  // leading out of the tree.
  crate->GetComponent<Recorder>()->list = {eng::ObjectRef(outside)};
  eng::SceneObject* copy = engine.Instantiate(crate, eng::Vector3(3, 4, 0));
  ASSERT_NE(copy, nullptr);
  // A copy's name is the source's name plus "(Clone)", so copying the copy below adds the suffix a
  // second time.
  EXPECT_EQ(copy->GetName(), "crate(Clone)");
  EXPECT_FALSE(copy->IsTemplate());
  EXPECT_EQ(copy->GetTransform().Position(), eng::Vector3(3, 4, 0));
  EXPECT_EQ(copy->GetTransform().LocalScale(), eng::Vector3(-1, 1, 1));
  EXPECT_EQ(copy->GetLayer(), 3);
  auto* rec = copy->GetComponent<Recorder>();
  eng::SceneObject* lid = copy->FindChild("lid");
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(rec->other.Get(), lid);
  EXPECT_EQ(rec->partner.Get(), lid->GetComponent<Recorder>());
  EXPECT_EQ(rec->list[0].Get(), outside);
  // Mirrored parent: the lid sits at world (3, 5) whatever the x flip.
  EXPECT_EQ(lid->GetTransform().Position(), eng::Vector3(3, 5, 0));
  // The copy ran its lifecycle; the template never does.
  EXPECT_NE(std::find(Events().begin(), Events().end(), "crate:create"), Events().end());
  // Counted before the second copy is made, so the one event belongs to the first copy.
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "crate:create"), 1);
  eng::SceneObject* second = engine.Instantiate(copy);  // a live object can be copied too
  EXPECT_EQ(second->GetName(), "crate(Clone)(Clone)");
  // The second copy must refer to its own lid; pointing at the first copy's lid would tie two live
  // objects together.
  EXPECT_EQ(second->GetComponent<Recorder>()->other.Get(), second->FindChild("lid"));
}

// A requested switch stays pending until the running frame ends. A second request in the meantime
// is dropped with a log line and does not replace the first.
TEST_F(Scenes, SwitchHappensAtTheEndOfTheFrameAndTheFirstRequestWins) {
  ASSERT_EQ(engine.LoadSceneNow("first"), "");
  // Held as a reference, not a raw pointer, because the switch destroys the object: the reference
  // can then be asked whether its target is missing, while a pointer would dangle.
  eng::ObjectRef oldRoot(engine.Find("root"));
  eng::SceneObject* keeper = engine.CreateObject("keeper");
  keeper->SetKeepOnSceneChange(true);
  eng::LogCapture log;
  engine.LoadScene("second");
  engine.LoadScene("first");
  EXPECT_TRUE(log.Contains("scene \"first\" ignored: \"second\" was requested first"));
  EXPECT_FALSE(oldRoot.IsMissing());  // nothing changes until the frame ends
  engine.RunFrame();
  EXPECT_TRUE(oldRoot.IsMissing());
  EXPECT_NE(engine.Find("second root"), nullptr);
  // Compares the pointer, so the kept object must be the same one and not a rebuilt copy.
  EXPECT_EQ(engine.Find("keeper"), keeper);
  EXPECT_EQ(engine.ActiveSceneName(), "second");
  // Scenes can also be requested by position in the scene list, where index 0 is "first".
  engine.LoadScene(0);
  engine.RunFrame();
  EXPECT_EQ(engine.ActiveSceneName(), "first");
}

// Templates defined within a scene belong to it: they survive the load that made them and the
// frames after it, and go when the next scene is loaded.
TEST_F(Scenes, ASceneKeepsItsOwnTemplatesUntilTheNextScene) {
  ASSERT_EQ(engine.LoadSceneNow("withTemplates"), "");
  // Copies the reference out of the recorder, because the holder goes away with its scene and the
  // last check still needs the reference.
  const eng::ObjectRef box = engine.Find("holder")->GetComponent<Recorder>()->other;
  ASSERT_NE(box.Get(), nullptr) << "loading a scene keeps the templates it just made";
  EXPECT_TRUE(box.Get()->IsTemplate());
  engine.RunFrame();
  eng::SceneObject* copy = engine.Instantiate(box.Get());
  EXPECT_EQ(copy->GetName(), "box(Clone)");
  ASSERT_EQ(engine.LoadSceneNow("second"), "");
  EXPECT_TRUE(box.IsMissing()) << "the next scene drops them";
}

// A queued switch has no caller left to return an error to, so its failure goes to the log. The
// immediate load returns the error text instead. Either way the scene that was running stays.
TEST_F(Scenes, AFailedSwitchKeepsTheCurrentScene) {
  ASSERT_EQ(engine.LoadSceneNow("second"), "");
  eng::LogCapture log;
  engine.LoadScene("broken");
  engine.RunFrame();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "broken.json: not valid scene data"));
  EXPECT_NE(engine.Find("second root"), nullptr);
  // A name that climbs out with ".." is refused as a bad name, unlike the missing scene below,
  // which fails on reading.
  EXPECT_EQ(engine.LoadSceneNow("../outside"), "bad scene name \"../outside\"");
  EXPECT_NE(engine.LoadSceneNow("nowhere").find("cannot read scene \"nowhere\""), std::string::npos);
}

// One malformed input: a name for the test, the JSON text, and a piece of the message that the
// loader must return.
struct BadData {
  const char* name;
  const char* text;
  const char* error;
};

class BadSceneData : public Scenes, public ::testing::WithParamInterface<BadData> {};

// Loading bad data must be all or nothing: the error is reported and no part of the scene stays
// behind, even if the mistake sits deep in a child or in the last object.
TEST_P(BadSceneData, IsRefusedNamingTheFileAndTheObject) {
  const BadData& c = GetParam();
  eng::SceneLoader::Result result;
  // The root count before the load is the baseline; an object left over at the top level would
  // raise it.
  const size_t objectsBefore = engine.Roots().size();
  std::string error = eng::SceneLoader::LoadSceneText(engine, c.text, "bad.json", result);
  EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  // Searching backwards from position 0 can match only at the start, so this requires the message
  // to begin with the file name.
  EXPECT_EQ(error.rfind("bad.json", 0), 0u) << error;
  EXPECT_TRUE(result.roots.empty());
  EXPECT_EQ(engine.Roots().size(), objectsBefore);
  EXPECT_TRUE(Events().empty());  // nothing of it ever ran
}

// Expected texts that begin with an object give its path from the root, so a mistake in child b of
// a reads "a/b". The overflow case writes 1e999, beyond the range of a double, and is refused as
// invalid data instead of becoming infinity. The names contain spaces, which gtest does not allow
// in test names, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneData,
    ::testing::Values(
        BadData{"unknown component", R"({"objects":[{"name":"a","components":[{"type":"Nope"}]}]})",
                "object \"a\": unknown component \"Nope\""},
        BadData{"unknown field", R"({"objects":[{"name":"a","components":[{"type":"Recorder","fields":{"bogus":1}}]}]})",
                "object \"a\": component \"Recorder\" has no field \"bogus\""},
        BadData{"wrong value type",
                R"({"objects":[{"name":"a","children":[{"name":"b","components":[{"type":"Recorder","fields":{"number":"three"}}]}]}]})",
                "object \"a/b\": component \"Recorder\" field \"number\": expects an int, got string"},
        BadData{"fraction for an int", R"({"objects":[{"name":"a","components":[{"type":"Recorder","fields":{"number":1.5}}]}]})",
                "expects a whole number"},
        BadData{"unknown reference", R"({"objects":[{"name":"a","components":[{"type":"Recorder","fields":{"other":{"ref":"ghost"}}}]}]})",
                "object \"a\": component \"Recorder\" field \"other\": unknown reference \"ghost\""},
        BadData{"unknown method",
                R"({"objects":[{"id":"a","name":"a","components":[{"type":"Recorder","fields":{"onUse":{"target":{"ref":"a"},"method":"Fly"}}}]}]})",
                "object \"a\": unknown method \"Fly\""},
        BadData{"unknown template", R"({"objects":[{"name":"a","instance":"things/none"}]})",
                "object \"a\": template \"things/none\" could not be loaded"},
        BadData{"override of an id the template lacks",
                R"({"objects":[{"name":"a","instance":"things/crate","override":{"box":{"active":false}}}]})",
                "\"override\" names \"box\""},
        BadData{"override of a plain object", R"({"objects":[{"name":"a","override":{"lid":{}}}]})",
                "\"override\" must be an object of child ids"},
        BadData{"override with an unknown key",
                R"({"objects":[{"name":"a","instance":"things/crate","override":{"lid":{"components":[]}}}]})",
                "unknown key \"components\""},
        BadData{"template path escaping assets", R"({"objects":[{"name":"a","instance":"../../etc/passwd"}]})",
                "bad resource path"},
        BadData{"truncated file", R"({"objects":[{"name":"a","components":[{"type":"Rec)", "not valid scene data"},
        BadData{"not an object", R"([1, 2])", "scene data must be an object"},
        BadData{"unknown object key", R"({"objects":[{"name":"a","colour":1}]})", "object \"a\": unknown key \"colour\""},
        BadData{"number overflow", R"({"objects":[{"name":"a","position":[1e999,0]}]})", "not valid scene data"},
        BadData{"vector of the wrong size", R"({"objects":[{"name":"a","position":[1]}]})", "object \"a\": position expects [x, y, z]"},
        BadData{"layer out of range", R"({"objects":[{"name":"a","layer":40}]})", "\"layer\" must be a whole number"},
        BadData{"key given twice", R"({"objects":[{"name":"a","components":[{"type":"Recorder","fields":{"number":1,"number":2}}]}]})",
                "the key \"number\" is given twice in one object"},
        BadData{"duplicate id", R"({"objects":[{"id":"x","name":"a"},{"id":"x","name":"b"}]})",
                "the id \"x\" is used twice"}),
    [](const auto& p) { return coretest::CaseName(p.param.name); });

TEST_F(Scenes, SceneListComesFromTheAssets) {
  // The order matters, since a scene can be loaded by its index here. Listing does not vouch for
  // the content: "broken" is listed though it fails to load, while "withTemplates" loads by name
  // without being listed.
  EXPECT_EQ(engine.SceneList(), (std::vector<std::string>{"first", "second", "broken"}));
}

}  // namespace

namespace {

// Reads fields through the class description instead of the members, as code that knows just a
// field's name would do.
TEST_F(Scenes, FieldsOfArgumentTypesReadBackByName) {
  Recorder* r = MakeRecorder("reader");
  r->number = 7;
  r->label = "seven";
  r->offset = {1, 2, 3};
  r->list = {eng::ObjectRef(&r->Object())};
  const eng::ClassInfo& cls = r->GetClass();
  // std::get throws if the variant holds another type, so these lines check the stored type as
  // well as the value.
  EXPECT_EQ(std::get<int>(cls.FindField("number")->get(*r)), 7);
  EXPECT_EQ(std::get<std::string>(cls.FindField("label")->get(*r)), "seven");
  EXPECT_EQ(std::get<eng::Vector3>(cls.FindField("offset")->get(*r)), eng::Vector3(1, 2, 3));
  // List fields have a separate getter that yields one argument per element. It is tested first
  // because the next line calls it.
  ASSERT_TRUE(cls.FindField("list")->getList);
  std::vector<eng::Arg> list = cls.FindField("list")->getList(*r);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::get<eng::ObjectRef>(list[0]).Get(), &r->Object());
}

}  // namespace
