// The headless input script reader and its player on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::InputScript script;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!eng::InputScript::Parse(text, "fuzz.input", script).empty()) return 0;
  eng::ScriptInputBackend backend(script);
  eng::RawInputFrame frame;
  // Plays at most 64 frames: a script whose last frame is 10 is sampled for frames 1 to 11, one
  // past its end, while a huge last frame neither stalls the run nor overflows the + 1.
  const int64_t last = script.LastFrame() < 64 ? script.LastFrame() + 1 : 64;
  for (int64_t f = 1; f <= last; ++f) backend.Sample(f, frame);
  return 0;
}
