#pragma once
// A material instance: the named shader values of one renderer ("_Distortion",
// "_HitEffectBlend", "_MainTex" offset and scale...). Every renderer owns its own instance, so
// changing one never changes another.
//
// Scene data: {"shader": "Sprites/Default", "color": [r, g, b, a],
//              "floats": {"_Distortion": 0}, "colors": {"_GlowColor": "#ff0000"},
//              "textures": {"_MainTex": {"offset": [0, 0], "scale": [1, 1]}}}

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/field_types.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

class Material {
 public:
  struct TextureSlot {
    std::string name;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
    TexturePtr texture;
  };

  static constexpr std::string_view kMainTex = "_MainTex";

  std::string shader = "Sprites/Default";

  // The main colour ("_Color"). Not clamped: shaders take values above 1 as a glow.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  float GetFloat(std::string_view name) const;  // 0 when never set
  void SetFloat(std::string_view name, float value);
  bool HasFloat(std::string_view name) const;
  Color GetColor(std::string_view name) const;  // white when never set
  void SetColor(std::string_view name, Color value);

  Vector2 GetTextureOffset(std::string_view name = kMainTex) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  void SetTextureOffset(Vector2 offset) { SetTextureOffset(kMainTex, offset); }
  Vector2 GetTextureScale(std::string_view name = kMainTex) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  void SetTextureScale(Vector2 scale) { SetTextureScale(kMainTex, scale); }
  TexturePtr GetTexture(std::string_view name = kMainTex) const;
  void SetTexture(std::string_view name, TexturePtr texture);
  void SetTexture(TexturePtr texture) { SetTexture(kMainTex, std::move(texture)); }

  const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }
  const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }
  const std::vector<TextureSlot>& Textures() const { return textures_; }

 private:
  TextureSlot& Slot(std::string_view name);
  const TextureSlot* FindSlot(std::string_view name) const;

  Color color_ = Color::White();
  // Few values per material: linear search, no allocation once a value exists.
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<TextureSlot> textures_;
};

template <>
struct FieldCodec<Material> {
  static constexpr bool kHoldsRefs = false;
  static const char* TypeName() { return "material"; }
  static std::string Set(Material& field, const nlohmann::json& value, LoadContext& ctx);
};

}  // namespace eng
