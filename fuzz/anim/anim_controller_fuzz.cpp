// The animator controller reader on arbitrary text: it must answer with data or an error,
// never crash. Clip files resolve to one small fixed clip, or to an error for odd paths.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/anim/animator_controller.h"

namespace {

std::string FixedClip(const std::string&, const std::string& path, std::string& text) {
  if (path.size() % 2) return "clip file anim/clips/" + path + ".json not found";
  text = R"({"length": 0.5, "loop": true})";
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::AnimatorControllerData out;
  (void)eng::ParseAnimatorController(text, "anim/fuzz.json", "", &FixedClip, out);
  return 0;
}
