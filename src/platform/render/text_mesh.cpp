/*
 * Checks packed alignment codes and splits them into two directions: the low byte holds the
 * horizontal part, the bits above it the vertical part. Scene data fills alignment_ without going
 * through SetAlignment, so OnCreate repeats the check.
 */
#include "platform/render/text_mesh.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace eng {

void TextMesh::Describe(ClassBuilder<TextMesh>& c) {
  c.Inherit<Renderer>()
      .Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("color", &TextMesh::color)
      .Field("alignment", &TextMesh::alignment_);
}

bool TextMesh::IsAlignmentCode(int code) {
  // For 516, 516 & 0xff is 4 (right) and 516 >> 8 is 2 (middle).
  const int h = code & 0xff;
  const int v = code >> 8;
  return (h == 1 || h == 2 || h == 4) && (v == 1 || v == 2 || v == 4);
}

int TextMesh::HorizontalPart(int code) {
  const int h = code & 0xff;
  // Does not validate: a part other than 1 or 4 reads as centred.
  return h == 1 ? -1 : h == 4 ? 1 : 0;
}

int TextMesh::VerticalPart(int code) {
  const int v = code >> 8;
  return v == 1 ? 1 : v == 4 ? -1 : 0;
}

void TextMesh::SetAlignment(int code) {
  if (!IsAlignmentCode(code)) {
    Log::Error("TextMesh on '" + Object().GetName() + "': unknown alignment code " + std::to_string(code));
    return;
  }
  alignment_ = code;
}

void TextMesh::OnCreate() {
  if (!IsAlignmentCode(alignment_)) {
    Log::Error("TextMesh on '" + Object().GetName() + "': unknown alignment code " + std::to_string(alignment_) +
               ", using middle-center");
    alignment_ = kMiddleCenter;
  }
}

}  // namespace eng
