#pragma once
// The one source of truth for the screen size in pixels. The window backend sets it when the
// window opens or resizes; headless runs keep the default.
//
// Screen coordinates everywhere in the engine (mouse, touches, cameras, the HUD) are pixels
// with the origin at the bottom-left corner and y pointing up.

namespace eng {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // Sizes below one pixel are raised to one, so aspect ratios stay finite.
  static void SetSize(int width, int height);
  static void ResetToDefault() { SetSize(kDefaultWidth, kDefaultHeight); }
};

}  // namespace eng
