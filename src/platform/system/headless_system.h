#pragma once
// System services without a window: a fixed screen and resolution list, the clipboard in
// memory, and web pages recorded instead of opened. Every test runs on these.

#include <string>
#include <vector>

#include "platform/system/system_services.h"

namespace eng {

class HeadlessSystem : public SystemServices {
 public:
  static constexpr Resolution kDefaultScreen{1920, 1080};

  // `resolutions` empty gives a fixed list of common sizes that includes the screen's.
  HeadlessSystem(Settings settings, const std::filesystem::path& dataFolder, Resolution screen = kDefaultScreen,
                 std::vector<Resolution> resolutions = {});

  Resolution ScreenSize() const override { return screen_; }
  std::vector<Resolution> SupportedResolutions() const override { return resolutions_; }
  bool IsFullScreen() const override { return fullScreen_; }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  bool IsCursorVisible() const override { return cursorVisible_; }
  std::string ClipboardText() const override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }

  // The pages that OpenWebPage let through, in order.
  const std::vector<std::string>& OpenedPages() const { return openedPages_; }

 protected:
  void ApplyResolution(int width, int height, bool fullScreen) override;
  bool LaunchWebPage(const std::string& url) override;

 private:
  Resolution screen_;
  std::vector<Resolution> resolutions_;
  bool fullScreen_ = false;
  bool cursorVisible_ = true;
  std::string clipboard_;
  std::vector<std::string> openedPages_;
};

}  // namespace eng
