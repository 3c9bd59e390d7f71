#pragma once
// A transporter pad's graphic: beams in (the teleport amount falls from 1 to 0 as the shadow
// fades in) and beams out (the distortion rises as the shadow fades out). The pad animations'
// events start both routines.

#include <vector>

#include "platform/core/component.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class Transporter_Shader : public eng::Component {
  FK_COMPONENT(Transporter_Shader)
 public:
  bool beamingIn = false;
  // The teleport effect: the renderer's alpha and its material's "_Teleport" amount.
  eng::Ref<eng::SpriteRenderer> teleporterScript;
  std::vector<eng::Ref<eng::Renderer>> myMaterials;  // materials with a "_Distortion" value
  eng::Ref<eng::SpriteRenderer> palletShadow;

  eng::Routine StartBeamingIn();
  eng::Routine StartBeamingOut();

  void OnCreate() override;

 private:
  void SetTeleportAmount(float amount);
  void SetShadowAlpha(float alpha);
};

}  // namespace fk
