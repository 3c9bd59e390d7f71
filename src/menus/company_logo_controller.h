#pragma once
// The company-logo scene, the first of the build: applies the screen resolution (choosing
// 1920 x 1080 on the first start when the screen offers it), plays the logo motion and loads
// the intro at 4.5 s.

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class CompanyLogoController : public eng::Component {
  FK_COMPONENT(CompanyLogoController)

 public:
  eng::Ref<eng::SpriteRenderer> logo, pwLogo, fkLogo, black;
  eng::ObjectRef xboxDataObject;  // not used

  void OnCreate() override;
  void OnStart() override;

  // Timed steps.
  void MoveLogos();
  void FadeToBlack();
  void LoadIntro();

  // The resolution of this start: the stored one, or on the first start 1920 x 1080 when
  // supported, else the current one (both stored). Applied full screen.
  static void ApplyResolution();
};

}  // namespace fk
