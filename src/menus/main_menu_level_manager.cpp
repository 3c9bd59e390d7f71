/*
 * Sets up the title scene and keeps it moving. The start launches routines that run side by side:
 * one fades out a black cover, if it is showing, and then slides a guide object in, one drifts the
 * foreground tile colours from shade to shade, and one resets the stored run values once creation
 * has raised the ready flag. Apart from them, each frame places two background layers from the
 * camera's position, at a fraction of its movement.
 */
#include "menus/main_menu_level_manager.h"

#include <cmath>

#include "common/flicker_colour.h"
#include "common/stored_keys.h"
#include "menus/xbox_data.h"
#include "platform/core/random.h"
#include "platform/system/system_services.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr int kFrameRate = 60;
constexpr float kFadeSeconds = 0.5f;
constexpr float kGuideSeconds = 0.75f;
constexpr float kShortestStretch = 0.5f, kLongestStretch = 1.0f;
constexpr float kSegmentHeight = 28;

}  // namespace

void MainMenuLevelManager::Describe(eng::ClassBuilder<MainMenuLevelManager>& c) {
  c.Field("blackScreen", &MainMenuLevelManager::blackScreen)
      .Field("guideOffset", &MainMenuLevelManager::guideOffset)
      .Field("foregroundTilemaps", &MainMenuLevelManager::foregroundTilemaps)
      .Field("foregroundOptionsTilemaps", &MainMenuLevelManager::foregroundOptionsTilemaps)
      .Field("backgroundTiles", &MainMenuLevelManager::backgroundTiles)
      .Field("midgroundTiles", &MainMenuLevelManager::midgroundTiles)
      .Field("xboxRunRecord", &MainMenuLevelManager::xboxRunRecord);
}

void MainMenuLevelManager::OnCreate() {
  if (eng::HudSprite* black = blackScreen.Get()) black->Object().SetActive(true);
  // ResetRunState waits for this flag before it writes anything to the store.
  storeReady = true;
}

void MainMenuLevelManager::OnStart() {
  eng::SystemServices::Current().SetTargetFrameRate(kFrameRate);
  if (eng::HudSprite* black = blackScreen.Get(); black && black->Object().ActiveSelf()) StartRoutine(FadeIn());
  myCamera = eng::Find("Main Camera");
  player = eng::Find("Player");
  StartRoutine(LightFlicker());
  StartRoutine(ResetRunState());
}

eng::Routine MainMenuLevelManager::FadeIn() {
  co_await eng::NextPhysicsStep{};
  const float start = eng::Time::time();
  while (true) {
    // The sprite is looked up again after each wait, as it may have gone in the meantime; the fade
    // then simply ends.
    eng::HudSprite* black = blackScreen.Get();
    if (black == nullptr) co_return;
    const float passed = eng::Time::time() - start;
    if (passed > kFadeSeconds) {
      black->Object().SetActive(false);
      if (eng::SceneObject* guide = guideOffset.Get()) {
        eng::Tween::LocalMoveX(guide, 0, kGuideSeconds).SetEase(eng::Ease::OutBack);
      }
      co_return;
    }
    // The factor 2 is one over the fade time: alpha is 0.5 after 0.25 s and 0 after 0.5 s, so it
    // has to change together with kFadeSeconds.
    black->SetColor({0, 0, 0, eng::math::Clamp01(1 - 2 * passed)});
    co_await eng::NextPhysicsStep{};
  }
}

eng::Routine MainMenuLevelManager::LightFlicker() {
  co_await eng::NextPhysicsStep{};
  const eng::Tilemap* tiles = foregroundTilemaps.Get();
  eng::Color from = tiles ? tiles->GetColor() : eng::Color::White();
  eng::Color to = NextFlickerColour();
  float duration = eng::Random::Range(kShortestStretch, kLongestStretch);
  float endTime = eng::Time::time() + duration;
  while (true) {
    const float now = eng::Time::time();
    if (endTime < now) {
      // The old target becomes the new start, so the colour carries on without a jump.
      from = to;
      to = NextFlickerColour();
      duration = eng::Random::Range(kShortestStretch, kLongestStretch);
      endTime = now + duration;
    }
    // The share of the stretch already passed: with 0.2 s left of 0.8 s, p is 0.75.
    const float p = 1 - (endTime - now) / duration;
    const eng::Color c{from.r + (to.r - from.r) * p, from.g + (to.g - from.g) * p, from.b + (to.b - from.b) * p, 1};
    if (eng::Tilemap* map = foregroundTilemaps.Get()) map->SetColor(c);
    if (eng::Tilemap* map = foregroundOptionsTilemaps.Get()) map->SetColor(c);
    co_await eng::NextPhysicsStep{};
  }
}

eng::Routine MainMenuLevelManager::ResetRunState() {
  while (!storeReady) co_await eng::NextFrame{};
  Write(keys::kActiveWorld, 11);
  // Health is refilled to the stored maximum, which itself is kept.
  Write(keys::kHealth, Read(keys::kHealthMax));
  Write(keys::kGems, 0);
  Write(keys::kQTC, 0);
  Write(keys::kTotalTime, 0.0f);
  Write(keys::kTheMessage, std::string());
}

void MainMenuLevelManager::OnFrame() {
  const eng::SceneObject* camera = myCamera.Get();
  if (camera == nullptr) return;
  const eng::Vector3 at = camera->GetTransform().Position();
  if (eng::SceneObject* back = backgroundTiles.Get()) back->GetTransform().SetPosition({0.2f * at.x, 0.3f * at.y, 1});
  if (eng::SceneObject* mid = midgroundTiles.Get()) {
    const float ownY = GetTransform().Position().y;
    // Height is measured from this object: a camera 14 above it gives 14 / 28 * 4 - 1 = 1, so each
    // 28 units of climb move the layer by 4.
    mid->GetTransform().SetPosition({0.1f * at.x, (at.y - ownY) / kSegmentHeight * 4 - 1, 0});
  }
}

}  // namespace fk
