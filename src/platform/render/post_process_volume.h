#pragma once
// Camera post-processing: the vignette whose intensity pulses when the player is hurt.
// The volume's profile holds the settings; game code keeps a handle to the volume and
// reaches the setting through GetVignette().

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/field_types.h"
#include "platform/core/math.h"

namespace eng {

struct Vignette {
  float intensity = 0;   // 0 (off) to 1, clamped when set
  float smoothness = 0.2f;
  Color color = Color::Black();
  Vector2 center{0.5f, 0.5f};
  void SetIntensity(float value) { intensity = math::Clamp01(std::isnan(value) ? 0.0f : value); }
};

// Scene data: {"intensity": 0.2, "smoothness": 0.2, "color": "#000000", "center": [0.5, 0.5]}
template <>
struct FieldCodec<Vignette> {
  static constexpr bool kHoldsRefs = false;
  static const char* TypeName() { return "vignette"; }
  static std::string Set(Vignette& field, const nlohmann::json& value, LoadContext& ctx);
};

class PostProcessVolume : public Component {
  FK_COMPONENT(PostProcessVolume)

 public:
  Vignette& GetVignette() { return vignette_; }
  const Vignette& GetVignette() const { return vignette_; }

  // The vignette the screen shows: that of the first enabled volume on an active object.
  static const Vignette* Active();

  void OnCreate() override;

 private:
  Vignette vignette_;
};

}  // namespace eng
