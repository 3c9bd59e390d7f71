// The settings reader on arbitrary text: it accepts or throws SettingsError, nothing else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const eng::Settings settings = eng::Settings::Parse(text, "fuzz");
    (void)settings.Describe();
    (void)settings.Redact(text);
  } catch (const eng::SettingsError&) {
  }
  return 0;
}
