#pragma once
// World-space text (signs in the level). Alignment codes combine a vertical part (top 256,
// middle 512, bottom 1024) with a horizontal part (left 1, centre 2, right 4): 257 is
// top-left, 513 middle-left, 516 middle-right.

#include <string>

#include "platform/render/renderer.h"

namespace eng {

class TextMesh : public Renderer {
  FK_COMPONENT(TextMesh)

 public:
  enum Alignment : int {
    kTopLeft = 257, kTopCenter = 258, kTopRight = 260,
    kMiddleLeft = 513, kMiddleCenter = 514, kMiddleRight = 516,
    kBottomLeft = 1025, kBottomCenter = 1026, kBottomRight = 1028,
  };

  std::string text;
  float fontSize = 36;      // points: 10 at characterSize 1 is a line of one world unit, > 0
  float characterSize = 1;  // factor of the line height, > 0
  Color color = Color::White();

  int GetAlignment() const { return alignment_; }
  // Codes outside the table are logged and leave the alignment as it was.
  void SetAlignment(int code);
  static bool IsAlignmentCode(int code);
  // -1, 0 or +1 along each axis: where the anchor sits on the text's box.
  static int HorizontalPart(int code);
  static int VerticalPart(int code);

  void OnCreate() override;

 private:
  int alignment_ = kMiddleCenter;  // an Alignment code; scene data as "alignment"
};

}  // namespace eng
