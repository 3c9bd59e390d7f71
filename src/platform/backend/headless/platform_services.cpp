/*
 * Builds the services of a running engine in a fixed order and takes them down again. Scene
 * components are registered first. The HTTP client and the stores are not given the engine, so
 * they are added to it by hand here and have to be removed by hand in the destructor.
 */
#include "platform/backend/headless/platform_services.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_system.h"
#include "platform/input/input_system.h"
#include "platform/net/http_client.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/pointer_events.h"
#include "platform/physics/register_physics_components.h"
#include "platform/platformer/platformer_components.h"
#include "platform/render/render_system.h"
#include "platform/store/store_module.h"
#include "platform/system/headless_system.h"
#include "platform/tween/tween.h"

namespace eng {

namespace {
constexpr int kHttpOrder = 5;
constexpr int kStoreOrder = 1000;  // after every other module at the end of a frame
}  // namespace

PlatformServices::PlatformServices(Engine& engine, Options options) {
  RegisterComponents();
  input_ = std::make_unique<InputSystem>(engine);
  hud_ = std::make_unique<HudSystem>(engine);
  render_ = std::make_unique<RenderSystem>(engine);
  http_ = std::make_unique<HttpClient>();
  engine.AddModule(http_.get(), kHttpOrder);
  engine.SetService(http_.get());
  stores_ = std::make_unique<StoreModule>(options.dataFolder);
  engine.AddModule(stores_.get(), kStoreOrder);
  physics_ = std::make_unique<PhysicsWorld>(engine);
  pointer_ = std::make_unique<PointerEvents>(engine);
  tweens_ = std::make_unique<TweenModule>(engine);
  if (options.audioModule) audio_ = std::make_unique<AudioSystem>(engine, std::move(options.audio));
  auto system = std::make_unique<HeadlessSystem>(std::move(options.settings), options.dataFolder);
  system->MakeCurrent();
  system_ = std::move(system);
}

PlatformServices::~PlatformServices() {
  // Tweens and audio first: their callbacks and voices may refer to anything below.
  audio_.reset();
  // After these resets the members left are freed in reverse order of declaration: system, stores,
  // HTTP, render, HUD, input.
  tweens_.reset();
  pointer_.reset();
  physics_.reset();
  Engine* engine = Engine::CurrentOrNull();
  // Both modules must leave the engine while they still exist, which is why this happens before
  // the members are freed. Without a current engine there is no list to leave.
  if (engine) {
    engine->RemoveModule(stores_.get());
    engine->RemoveModule(http_.get());
    // The slot is cleared only while it still names this client, so another client's entry
    // survives.
    if (engine->GetService<HttpClient>() == http_.get()) engine->SetService<HttpClient>(nullptr);
  }
}

void PlatformServices::RegisterComponents() {
  RegisterRenderComponents();
  RegisterHudComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterPlatformerComponents();
}

}  // namespace eng
