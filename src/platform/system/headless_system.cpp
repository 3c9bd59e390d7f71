#include "platform/system/headless_system.h"

#include <algorithm>

namespace eng {
namespace {

const Resolution kCommonSizes[] = {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};

}  // namespace

HeadlessSystem::HeadlessSystem(Settings settings, const std::filesystem::path& dataFolder, Resolution screen,
                               std::vector<Resolution> resolutions)
    : SystemServices(std::move(settings), dataFolder), screen_(screen), resolutions_(std::move(resolutions)) {
  if (resolutions_.empty()) {
    resolutions_.assign(std::begin(kCommonSizes), std::end(kCommonSizes));
    if (std::find(resolutions_.begin(), resolutions_.end(), screen_) == resolutions_.end()) {
      resolutions_.push_back(screen_);
    }
    std::sort(resolutions_.begin(), resolutions_.end(), [](Resolution a, Resolution b) {
      return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
  }
}

void HeadlessSystem::ApplyResolution(int width, int height, bool fullScreen) {
  screen_ = {width, height};
  fullScreen_ = fullScreen;
}

bool HeadlessSystem::LaunchWebPage(const std::string& url) {
  openedPages_.push_back(url);
  return true;
}

}  // namespace eng
