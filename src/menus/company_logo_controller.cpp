/*
 * Sets the display mode, then runs the logo sequence on a fixed timeline. OnCreate covers the
 * picture; OnStart applies the resolution, starts the cover's fade and schedules the two later
 * steps by name. The cover clears between 0.1 and 0.6 s, the logos move from 1.5 to 2.5 s, and the
 * cover returns from 4.0 s; LoadIntro runs when that last fade ends. The sequence goes on even
 * without a cover.
 */
#include "menus/company_logo_controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/scene_names.h"
#include "common/stored_keys.h"
#include "platform/core/log.h"
#include "platform/system/system_services.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr float kFadeInDelay = 0.1f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kMoveLogosAt = 1.5f;
constexpr float kFadeOutAt = 4.0f;
constexpr float kLogoMoveSeconds = 1.0f;
constexpr eng::Resolution kPreferred{1920, 1080};

// These strings match the method names registered in Describe, so a renamed step must change in
// both places.
const eng::Name kMoveLogos("MoveLogos");
const eng::Name kFadeToBlack("FadeToBlack");

}  // namespace

void CompanyLogoController::Describe(eng::ClassBuilder<CompanyLogoController>& c) {
  c.Field("logo", &CompanyLogoController::logo)
      .Field("pwLogo", &CompanyLogoController::pwLogo)
      .Field("fkLogo", &CompanyLogoController::fkLogo)
      .Field("black", &CompanyLogoController::black)
      .Field("xboxDataObject", &CompanyLogoController::xboxDataObject)
      .Method("MoveLogos", &CompanyLogoController::MoveLogos)
      .Method("FadeToBlack", &CompanyLogoController::FadeToBlack)
      .Method("LoadIntro", &CompanyLogoController::LoadIntro);
}

void CompanyLogoController::OnCreate() {
  // The cover's art is black; a white tint shows it fully.
  if (eng::SpriteRenderer* cover = black.Get()) cover->SetColor({1, 1, 1, 1});
}

void CompanyLogoController::OnStart() {
  ApplyResolution();
  if (eng::SpriteRenderer* cover = black.Get()) {
    eng::tween::Color(cover, {1, 1, 1, 0}, kFadeSeconds).SetDelay(kFadeInDelay);
  }
  Invoke(kMoveLogos, kMoveLogosAt);
  Invoke(kFadeToBlack, kFadeOutAt);
}

void CompanyLogoController::ApplyResolution() {
  eng::SystemServices& system = eng::SystemServices::Current();
  int width = Read(keys::kScreenWidth);
  int height = Read(keys::kScreenHeight);
  const std::vector<eng::Resolution> supported = system.SupportedResolutions();
  // Width and height must match a listed mode as a pair: a stored 1920 x 1200 is not offered by a
  // list that has 1920 x 1080 but no 1920 x 1200.
  const bool offered =
      std::find(supported.begin(), supported.end(), eng::Resolution{width, height}) != supported.end();
  // Nothing stored yet, or a size this screen does not offer: choose as on the first start.
  if (width == 0 || !offered) {
    // A width of 0 means nothing is stored, so the warning is kept for a stored size that was
    // rejected.
    if (width != 0) {
      eng::Log::Warning("companyLogo: the stored screen size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is not offered by this screen");
    }
    // The current screen size stands unless the loop finds the preferred mode, so even an empty
    // list gives a size.
    eng::Resolution chosen = system.ScreenSize();
    for (const eng::Resolution& r : supported) {
      if (r == kPreferred) {
        chosen = r;
        break;
      }
    }
    width = chosen.width;
    height = chosen.height;
    Write(keys::kScreenWidth, width);
    Write(keys::kScreenHeight, height);
  }
  system.SetResolution(width, height, true);
}

void CompanyLogoController::MoveLogos() {
  // Both small logos travel to their parent's origin, tip by 90 degrees about x and fade to a
  // quarter alpha within the same second, while the main logo below turns to rotation 0. OutBack
  // carries the main logo a little past y 0 before it settles.
  for (eng::SpriteRenderer* small : {pwLogo.Get(), fkLogo.Get()}) {
    if (small == nullptr) continue;
    eng::SceneObject* o = &small->Object();
    eng::Tween::LocalMove(o, {0, 0, 0}, kLogoMoveSeconds).SetEase(eng::Ease::InOutSine);
    eng::Tween::Rotate(o, {90, 0, 0}, kLogoMoveSeconds).SetEase(eng::Ease::InOutSine);
    eng::tween::Color(small, {1, 1, 1, 0.25f}, kLogoMoveSeconds);
  }
  if (eng::SpriteRenderer* main = logo.Get()) {
    eng::SceneObject* o = &main->Object();
    eng::Tween::LocalMoveY(o, 0, kLogoMoveSeconds).SetEase(eng::Ease::OutBack);
    eng::Tween::Rotate(o, {0, 0, 0}, kLogoMoveSeconds).SetEase(eng::Ease::InOutSine);
  }
}

void CompanyLogoController::FadeToBlack() {
  if (eng::SpriteRenderer* cover = black.Get()) {
    eng::tween::Color(cover, {1, 1, 1, 1}, kFadeSeconds).OnComplete(this, &CompanyLogoController::LoadIntro);
  } else {
    // Without a cover the intro still follows when the fade would have ended.
    Invoke(eng::Name("LoadIntro"), kFadeSeconds);
  }
}

void CompanyLogoController::LoadIntro() { eng::Engine::Current().LoadScene(scenes::kIntro); }

}  // namespace fk
