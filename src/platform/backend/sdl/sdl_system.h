#pragma once
// The system services of the window: the display's size and modes, the window's size and
// full screen, the cursor, the clipboard and web pages through SDL.

#include <SDL.h>

#include "platform/system/system_services.h"

namespace eng {

class SdlSystem : public SystemServices {
 public:
  // `window` must outlive this object; the window's display answers the screen questions.
  SdlSystem(Settings settings, const std::filesystem::path& dataFolder, SDL_Window* window);

  Resolution ScreenSize() const override;
  std::vector<Resolution> SupportedResolutions() const override;
  bool IsFullScreen() const override;
  void SetCursorVisible(bool visible) override;
  bool IsCursorVisible() const override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;

 protected:
  void ApplyResolution(int width, int height, bool fullScreen) override;
  bool LaunchWebPage(const std::string& url) override;

 private:
  SDL_Window* window_;
};

}  // namespace eng
