#pragma once
// What every drawn component shares: shown while the component is enabled and its object
// active, a sorting layer and order, and its own material instance.

#include <string>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace eng {

class Renderer : public Component {
  FK_COMPONENT(Renderer)

 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;  // draw order within its sorting layer: higher on top

  // Drawn this frame: enabled, and its object active in the hierarchy.
  bool IsVisible() const { return IsActiveAndEnabled(); }
  void SetVisible(bool visible) { SetEnabled(visible); }

  Material& GetMaterial() { return material_; }
  const Material& GetMaterial() const { return material_; }

 protected:
  Material material_;
};

}  // namespace eng
