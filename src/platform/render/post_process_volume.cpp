/*
 * Loads vignette settings from scene JSON and finds the volume whose vignette applies. Intensity
 * is brought into 0 to 1 both after decoding and when the component is created.
 */
#include "platform/render/post_process_volume.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace eng {

std::string FieldCodec<Vignette>::Set(Vignette& field, const nlohmann::json& value, LoadContext& ctx) {
  if (!value.is_object()) return std::string("expects a vignette object, got ") + value.type_name();
  // Decodes into a copy, so a bad key leaves the field untouched and omitted keys keep their
  // values.
  Vignette v = field;
  for (auto it = value.begin(); it != value.end(); ++it) {
    std::string e;
    if (it.key() == "intensity") e = FieldCodec<float>::Set(v.intensity, it.value(), ctx);
    else if (it.key() == "smoothness") e = FieldCodec<float>::Set(v.smoothness, it.value(), ctx);
    else if (it.key() == "color") e = FieldCodec<Color>::Set(v.color, it.value(), ctx);
    else if (it.key() == "center") e = FieldCodec<Vector2>::Set(v.center, it.value(), ctx);
    else e = "unknown key";
    if (!e.empty()) return "vignette \"" + it.key() + "\": " + e;
  }
  // The loop writes intensity directly, so it is clamped here: 1.5 becomes 1, and NaN becomes 0.
  v.SetIntensity(v.intensity);
  field = v;
  return {};
}

void PostProcessVolume::Describe(ClassBuilder<PostProcessVolume>& c) {
  c.Field("vignette", &PostProcessVolume::vignette_);
}

void PostProcessVolume::OnCreate() { vignette_.SetIntensity(vignette_.intensity); }

const Vignette* PostProcessVolume::Active() {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return nullptr;
  const PostProcessVolume* found = nullptr;
  engine->ForEachActive([&](SceneObject* o) {
    // Returning false once a volume is found ends the walk, so the first one wins. The result
    // points into that component and must not outlive it.
    if (auto* v = o->GetComponent<PostProcessVolume>(); v && v->Enabled()) found = v;
    return found == nullptr;
  });
  return found ? &found->vignette_ : nullptr;
}

}  // namespace eng
