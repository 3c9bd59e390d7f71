#pragma once
// System services: the screen, the clipboard, web pages, quitting, the version and analytics.
// The backend-specific parts are virtual (HeadlessSystem here, the SDL backend elsewhere); the
// rules that must hold on every backend (which links open, what quitting saves, how events are
// recorded) are here, once.
//
// The app makes one backend object after loading the settings and preparing the data folder,
// and calls MakeCurrent(); game code reaches it through eng::SystemServices::Current().

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/analytics_log.h"
#include "platform/system/settings.h"

namespace eng {

struct Resolution {
  int width = 0;
  int height = 0;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

class SystemServices {
 public:
  SystemServices(Settings settings, const std::filesystem::path& dataFolder);
  virtual ~SystemServices();
  SystemServices(const SystemServices&) = delete;
  SystemServices& operator=(const SystemServices&) = delete;

  // The live services; without any, a headless one on the default settings (logged once).
  static SystemServices& Current();
  void MakeCurrent();

  const Settings& GetSettings() const { return settings_; }

  // Screen, in pixels.
  virtual Resolution ScreenSize() const = 0;
  // Never empty.
  virtual std::vector<Resolution> SupportedResolutions() const = 0;
  // Refuses (with a log line) sizes that are not positive.
  void SetResolution(int width, int height, bool fullScreen);
  virtual bool IsFullScreen() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual bool IsCursorVisible() const = 0;
  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;

  // Frames per second the windowed loop aims for; 0 or less for the display's own pace.
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  int TargetFrameRate() const { return targetFrameRate_; }

  // Opens the page only when `url` is an https link that equals one of the settings' links;
  // anything else is refused with a log line. Returns whether the page was opened.
  bool OpenWebPage(std::string_view url);

  // Asks the frame loop to stop after this frame and saves the stores: through the current
  // engine's Quit (every module's OnQuit) when there is one, else through eng::Prefs.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  // The application's version ("0.1.0"), from the build.
  static std::string Version();

  // A custom analytics event by name (see AnalyticsLog).
  bool AnalyticsEvent(std::string_view name) { return analytics_.Record(name); }

 protected:
  virtual void ApplyResolution(int width, int height, bool fullScreen) = 0;
  virtual bool LaunchWebPage(const std::string& url) = 0;

 private:
  Settings settings_;
  AnalyticsLog analytics_;
  int targetFrameRate_ = 0;
  bool quitRequested_ = false;
};

}  // namespace eng
