#pragma once
// The drawing side of the frame: collects what is visible into a draw list for the window
// backend (nothing is drawn headless), fulfils screen-capture requests at the end of the
// frame, and keeps the sorting-layer order.
//
//   eng::Engine engine;
//   eng::RenderSystem render(engine);   // a module and a service of that engine
//
// The window backend implements DrawBackend and calls SetBackend; it sets Screen::SetSize.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/module.h"
#include "platform/render/texture.h"

namespace eng {

class Engine;
class Renderer;
class Camera;
class Light2D;
class ParticleSystem;
struct Vignette;

struct DrawList {
  std::vector<Camera*> cameras;        // enabled cameras, ascending depth
  std::vector<Renderer*> renderers;    // visible renderers, back to front
  std::vector<Light2D*> lights;        // lit 2D lights
  std::vector<ParticleSystem*> particles;  // systems with live particles
  const Vignette* vignette = nullptr;  // the active vignette, if any
};

class DrawBackend {
 public:
  virtual ~DrawBackend() = default;
  // Called in the drawing point of the frame with the world as it stands.
  virtual void Draw(const DrawList& list) = 0;
  // The pixels of the last drawn frame.
  virtual TexturePtr CaptureScreen() = 0;
};

// A capture asked for during a frame, filled at the end of that frame.
struct CaptureRequest {
  bool done = false;
  TexturePtr texture;
};

class RenderSystem : public EngineModule {
 public:
  static constexpr int kModuleOrder = 800;

  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem* Current();

  void SetBackend(DrawBackend* backend) { backend_ = backend; }
  DrawBackend* Backend() const { return backend_; }

  // Sorting layers from back to front; "Default" is always present (first when not named).
  void SetSortingLayers(std::vector<std::string> names);
  const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
  // Unknown names sort with "Default" (logged once per name).
  int SortingLayerIndex(std::string_view name) const;

  // Visible renderers back to front: by sorting layer, then sorting order, then farther
  // (greater z) first, then scene order.
  DrawList BuildDrawList() const;

  // The screen as drawn at the end of this frame. Headless captures are black, screen-sized.
  std::shared_ptr<const CaptureRequest> RequestCapture();
  int CapturesTaken() const { return capturesTaken_; }

  void OnDraw() override;
  void OnEndOfFrame() override;

 private:
  Engine& engine_;
  DrawBackend* backend_ = nullptr;
  std::vector<std::string> sortingLayers_{"Default"};
  mutable std::vector<std::string> warnedLayers_;
  std::vector<std::shared_ptr<CaptureRequest>> pendingCaptures_;
  int capturesTaken_ = 0;
};

// Screen capture as game code asks for it.
class ScreenCapture {
 public:
  // Null (and logged) when no render system runs.
  static std::shared_ptr<const CaptureRequest> CaptureAtEndOfFrame();
};

// The flat colour that stands in for missing art: stable for a name, never fully dark.
Color ColorForName(std::string_view name);

// Registers Renderer, SpriteRenderer, Tilemap, TilemapRenderer, Grid, Light2D,
// ParticleSystem, LineRenderer, TextMesh, Camera and PostProcessVolume.
void RegisterRenderComponents();

}  // namespace eng
