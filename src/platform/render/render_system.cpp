/*
 * Turns the active scene into a sorted draw list each frame, passes it to the backend, and answers
 * screen captures. OnDraw builds and draws the list, then OnEndOfFrame serves the captures queued
 * since the last one. Both work without a backend: nothing is drawn, and captures get a black
 * image. The system registers itself with the engine as a module and as a service, which is how
 * Current finds it.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/renderer.h"
#include "platform/core/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/tilemap.h"

namespace eng {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
  engine_.AddModule(this, kModuleOrder);
  engine_.SetService<RenderSystem>(this);
}

RenderSystem::~RenderSystem() {
  engine_.RemoveModule(this);
  // Clears the service only if it still points here, so a system that has since taken the slot
  // stays registered.
  if (engine_.GetService<RenderSystem>() == this) engine_.SetService<RenderSystem>(nullptr);
}

RenderSystem* RenderSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetService<RenderSystem>() : nullptr;
}

void RenderSystem::SetSortingLayers(std::vector<std::string> names) {
  sortingLayers_.clear();
  // Puts \"Default\" at the back when the list lacks it: Back, Front becomes Default, Back, Front.
  // A list that names it keeps its own order, so layers can lie behind it.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) sortingLayers_.emplace_back("Default");
  for (std::string& name : names) sortingLayers_.push_back(std::move(name));
}

int RenderSystem::SortingLayerIndex(std::string_view name) const {
  for (size_t i = 0; i < sortingLayers_.size(); ++i) {
    if (sortingLayers_[i] == name) return static_cast<int>(i);
  }
  // Warns once per unknown name, as this runs for every renderer in every draw list.
  if (std::find(warnedLayers_.begin(), warnedLayers_.end(), name) == warnedLayers_.end()) {
    warnedLayers_.emplace_back(name);
    Log::Warning("unknown sorting layer '" + std::string(name) + "', drawn with Default");
  }
  // The recursion ends because \"Default\" itself is in the list, which SetSortingLayers
  // guarantees.
  return SortingLayerIndex("Default");
}

DrawList RenderSystem::BuildDrawList() const {
  DrawList list;
  struct Entry {
    Renderer* renderer;
    int layer;
    int order;
    float z;
    size_t index;
  };
  std::vector<Entry> entries;
  engine_.ForEachActive([&](SceneObject* o) {
    for (const auto& c : o->Components()) {
      Component* comp = c.get();
      if (!comp->Enabled()) continue;
      if (auto* r = dynamic_cast<Renderer*>(comp)) {
        // The index is the number of entries so far, which records scene order for breaking ties
        // below.
        entries.push_back({r, SortingLayerIndex(r->sortingLayerName), r->sortingOrder,
                           o->GetTransform().Position().z, entries.size()});
      } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
        list.cameras.push_back(cam);
      } else if (auto* light = dynamic_cast<Light2D*>(comp)) {
        if (light->IsLit()) list.lights.push_back(light);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
        if (ps->IsAlive()) list.particles.push_back(ps);
      }
    }
    return true;
  });
  // Back to front: layer, then order, then larger z first, since a camera looks along +z by
  // default and must draw the far ones earlier. The index makes the order total; without it
  // std::sort could swap equal sprites from frame to frame.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  list.renderers.reserve(entries.size());
  for (const Entry& e : entries) list.renderers.push_back(e.renderer);
  // Stable, so cameras of equal depth keep scene order.
  std::stable_sort(list.cameras.begin(), list.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  list.vignette = PostProcessVolume::Active();
  return list;
}

// The caller and the queue share the request; the caller holds it as const and watches for done to
// turn true.
std::shared_ptr<const CaptureRequest> RenderSystem::RequestCapture() {
  auto request = std::make_shared<CaptureRequest>();
  pendingCaptures_.push_back(request);
  return request;
}

void RenderSystem::OnDraw() {
  // The list holds plain pointers to components, so it is built anew for each draw and not kept
  // here.
  if (backend_ != nullptr) backend_->Draw(BuildDrawList());
}

void RenderSystem::OnEndOfFrame() {
  if (pendingCaptures_.empty()) return;
  TexturePtr texture;
  if (backend_ != nullptr) texture = backend_->CaptureScreen();
  if (texture == nullptr) {
    auto blank = std::make_shared<Texture>();
    blank->width = Screen::width();
    blank->height = Screen::height();
    blank->pixels.assign(static_cast<size_t>(blank->width) * static_cast<size_t>(blank->height) * 4, 0);
    // Every fourth byte is alpha, so the zeroed image becomes opaque black.
    for (size_t i = 3; i < blank->pixels.size(); i += 4) blank->pixels[i] = 255;
    texture = std::move(blank);
  }
  ++capturesTaken_;
  // Names a copy, leaving the texture returned by the backend unchanged. All requests of this
  // frame share the one copy.
  auto named = std::make_shared<Texture>(*texture);
  named->name = "ScreenCapture" + std::to_string(capturesTaken_);
  for (auto& request : pendingCaptures_) {
    request->texture = named;
    request->done = true;
  }
  pendingCaptures_.clear();
}

std::shared_ptr<const CaptureRequest> ScreenCapture::CaptureAtEndOfFrame() {
  RenderSystem* render = RenderSystem::Current();
  if (render == nullptr) {
    Log::Error("screen capture asked for without a render system");
    return nullptr;
  }
  return render->RequestCapture();
}

// Gives a name the same colour on every run: the hash picks a hue, while saturation and value are
// fixed.
Color ColorForName(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char ch : name) {
    h ^= static_cast<uint8_t>(ch);
    h *= 16777619u;
  }
  // Scales the hue to 0 up to 6, one unit per sector of the colour wheel. A remainder of 90 gives
  // 1.5, sector 1, where x is half of c, so the result is about (0.62, 0.85, 0.38).
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.55f, v = 0.85f;
  const float c = v * s;
  const float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
  // Added to all three channels to lift the strongest one to v.
  const float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

void RegisterRenderComponents() {
  RegisterComponent<Renderer>();
  RegisterComponent<SpriteRenderer>();
  RegisterComponent<Grid>();
  RegisterComponent<Tilemap>();
  RegisterComponent<TilemapRenderer>();
  RegisterComponent<Light2D>();
  RegisterComponent<ParticleSystem>();
  RegisterComponent<LineRenderer>();
  RegisterComponent<TextMesh>();
  RegisterComponent<Camera>();
  RegisterComponent<PostProcessVolume>();
}

}  // namespace eng
