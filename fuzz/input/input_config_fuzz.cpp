// The input configuration reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/input_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::InputConfig config;
  eng::ParseInputConfig(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", config);
  return 0;
}
