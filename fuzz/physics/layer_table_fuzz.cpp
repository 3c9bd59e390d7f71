// The layer table reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/physics/layer_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LayerTable table;
  table.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "layers.json");
  // The masks are read whatever LoadText made of the text, so a table whose text was refused is
  // queried too.
  for (int a = 0; a < eng::kLayerCount; ++a) (void)table.CollisionMask(a);
  return 0;
}
