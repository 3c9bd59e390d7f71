/*
 * Holds shader values by name and reads them from scene JSON. Getters search without inserting and
 * fall back to a default, while setters overwrite an entry or append one. The name \"_Color\" is
 * kept apart in color_, so both forms of GetColor and SetColor agree on it. The codec goes through
 * these same setters, so loaded and scripted values follow the same rules.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {
// Returns a pointer into the vector, or null when the name is absent. Appending a value may
// reallocate the storage, so the pointer must not be kept across a SetValue.
template <class V>
const V* FindValue(const std::vector<std::pair<std::string, V>>& values, std::string_view name) {
  for (const auto& [key, value] : values) {
    if (key == name) return &value;
  }
  return nullptr;
}
// Overwrites in place when the name exists, so each name appears at most once and entries keep the
// order in which they were first set.
template <class V>
void SetValue(std::vector<std::pair<std::string, V>>& values, std::string_view name, V value) {
  for (auto& [key, existing] : values) {
    if (key == name) {
      existing = value;
      return;
    }
  }
  values.emplace_back(std::string(name), value);
}
}  // namespace

float Material::GetFloat(std::string_view name) const {
  const float* v = FindValue(floats_, name);
  return v ? *v : 0.0f;
}
void Material::SetFloat(std::string_view name, float value) { SetValue(floats_, name, value); }
// Tells a float that was set to 0 from one never set, which GetFloat reports alike.
bool Material::HasFloat(std::string_view name) const { return FindValue(floats_, name) != nullptr; }

Color Material::GetColor(std::string_view name) const {
  // The main colour never enters colors_, so Colors() does not list it.
  if (name == "_Color") return color_;
  const Color* v = FindValue(colors_, name);
  return v ? *v : Color::White();
}
void Material::SetColor(std::string_view name, Color value) {
  if (name == "_Color") {
    color_ = value;
    return;
  }
  SetValue(colors_, name, value);
}

// Finds or creates: setting only an offset on a new name leaves scale 1, 1 and no texture. The
// reference is good only until another slot is appended, so callers use it at once.
Material::TextureSlot& Material::Slot(std::string_view name) {
  for (auto& slot : textures_) {
    if (slot.name == name) return slot;
  }
  textures_.push_back(TextureSlot{std::string(name), {0, 0}, {1, 1}, nullptr});
  return textures_.back();
}
// The lookup for the getters, which must not add a slot just because a name was asked for.
const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
  for (const auto& slot : textures_) {
    if (slot.name == name) return &slot;
  }
  return nullptr;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->offset : Vector2{0, 0};
}
void Material::SetTextureOffset(std::string_view name, Vector2 offset) { Slot(name).offset = offset; }
Vector2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->scale : Vector2{1, 1};
}
void Material::SetTextureScale(std::string_view name, Vector2 scale) { Slot(name).scale = scale; }
TexturePtr Material::GetTexture(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->texture : nullptr;
}
void Material::SetTexture(std::string_view name, TexturePtr texture) { Slot(name).texture = std::move(texture); }

std::string FieldCodec<Material>::Set(Material& field, const nlohmann::json& value, LoadContext& ctx) {
  if (!value.is_object()) return std::string("expects a material object, got ") + value.type_name();
  // Works on a copy, so an error halfway through leaves the field as it was. Starting from the
  // current value also means that keys absent from the JSON keep their settings.
  Material m = field;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    if (key == "shader") {
      if (auto e = FieldCodec<std::string>::Set(m.shader, v, ctx); !e.empty()) return "shader: " + e;
    } else if (key == "color") {
      Color c;
      if (auto e = FieldCodec<Color>::Set(c, v, ctx); !e.empty()) return "color: " + e;
      m.SetColor(c);
    } else if (key == "floats" || key == "colors" || key == "textures") {
      if (!v.is_object()) return key + ": expects an object of named values";
      for (auto p = v.begin(); p != v.end(); ++p) {
        // Prefixes errors with the path to the value, such as \"floats._Distortion: \".
        const std::string where = key + "." + p.key() + ": ";
        if (key == "floats") {
          float f = 0;
          if (auto e = FieldCodec<float>::Set(f, p.value(), ctx); !e.empty()) return where + e;
          m.SetFloat(p.key(), f);
        } else if (key == "colors") {
          Color c;
          if (auto e = FieldCodec<Color>::Set(c, p.value(), ctx); !e.empty()) return where + e;
          // A \"_Color\" entry here sets the main colour. The JSON object iterates in sorted key
          // order, so \"colors\" comes after \"color\" and wins when both give it.
          m.SetColor(p.key(), c);
        } else {
          if (!p.value().is_object()) return where + "expects {\"offset\", \"scale\"}";
          for (auto t = p.value().begin(); t != p.value().end(); ++t) {
            Vector2 vec;
            // Only offset and scale can come from the data; the slot's texture pointer is left
            // alone.
            if (t.key() != "offset" && t.key() != "scale") return where + "unknown key \"" + t.key() + "\"";
            if (auto e = FieldCodec<Vector2>::Set(vec, t.value(), ctx); !e.empty()) return where + e;
            if (t.key() == "offset") m.SetTextureOffset(p.key(), vec);
            else m.SetTextureScale(p.key(), vec);
          }
        }
      }
    } else {
      return "unknown material key \"" + key + "\"";
    }
  }
  field = std::move(m);
  return {};
}

}  // namespace eng
