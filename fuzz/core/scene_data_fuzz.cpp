// Feeds arbitrary text to the scene-data reader: it must refuse or load, never crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace {

// The fields differ in type so that scene text naming this component can reach the reader's
// handling of numbers, text, vectors, colours, references, lists and method bindings.
class FuzzThing : public eng::Component {
  FK_COMPONENT(FuzzThing)
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  eng::Vector3 offset;
  eng::Color tint;
  eng::ObjectRef target;
  eng::Ref<FuzzThing> peer;
  std::vector<eng::ObjectRef> list;
  eng::MethodBinding onUse;
  // Described by name below, so a method binding in the text has something to resolve to; the
  // empty body keeps a call free of effects.
  void Use() {}
};
void FuzzThing::Describe(eng::ClassBuilder<FuzzThing>& c) {
  c.Field("count", &FuzzThing::count)
      .Field("speed", &FuzzThing::speed)
      .Field("label", &FuzzThing::label)
      .Field("offset", &FuzzThing::offset)
      .Field("tint", &FuzzThing::tint)
      .Field("target", &FuzzThing::target)
      .Field("peer", &FuzzThing::peer)
      .Field("list", &FuzzThing::list)
      .Field("onUse", &FuzzThing::onUse)
      .Method("Use", &FuzzThing::Use);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Log::SetQuiet(true);
  // Registered before the load, because the text can only name component classes known by then.
  eng::RegisterComponent<FuzzThing>();
  eng::EngineConfig config;
  config.assetsDir = "/nonexistent";  // template paths resolve to nothing
  eng::Engine engine(config);
  eng::SceneLoader::Result result;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (eng::SceneLoader::LoadSceneText(engine, text, "fuzz.json", result).empty()) {
    // An empty message means the text loaded, and only then are there roots to destroy here.
    for (eng::SceneObject* root : result.roots) engine.Destroy(root);
  }
  // The frame runs after refused text too, not just after a load.
  engine.RunFrame();
  return 0;
}
