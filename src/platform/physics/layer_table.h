#pragma once
// The 32 physics layers: their names and which pairs meet. Project data
// (assets/physics/layers.json); tests may set it in code.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

class LayerTable {
 public:
  LayerTable();  // every layer unnamed but "Default" (0), every pair meets

  // Reads the table from JSON text (comments allowed); on error the table is unchanged
  // and the error text names the source, the key and the line where it can.
  std::string LoadText(std::string_view text, const std::string& sourceName);
  std::string LoadFile(const std::string& path);

  const std::string& LayerName(int layer) const;
  // -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  // A mask of the named layers; unknown names are logged and skipped.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  bool Meets(int a, int b) const;
  void SetMeets(int a, int b, bool meets);
  // The layers that layer `layer` meets, as a mask.
  uint32_t CollisionMask(int layer) const;

 private:
  std::array<std::string, kLayerCount> names_;
  std::array<uint32_t, kLayerCount> masks_;
};

}  // namespace eng
