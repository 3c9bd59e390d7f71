#include "platform/system/system_services.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store_module.h"
#include "platform/system/headless_system.h"

#ifndef FK_VERSION
#error "FK_VERSION comes from the project version"
#endif

namespace eng {
namespace {

// Not owned; null until MakeCurrent, and again once the registered object is destroyed.
SystemServices* current = nullptr;

}  // namespace

SystemServices::SystemServices(Settings settings, const std::filesystem::path& dataFolder)
    : settings_(std::move(settings)), analytics_(dataFolder) {}

SystemServices::~SystemServices() {
  // If a newer object has registered since, destroying this one must leave that registration
  // alone.
  if (current == this) current = nullptr;
}

SystemServices& SystemServices::Current() {
  if (current) return *current;
  // Built on first use and kept, so the error is logged once; a later MakeCurrent still takes
  // over, because current is tested first.
  static std::unique_ptr<HeadlessSystem> fallback = [] {
    Log::Error("system: no system services are set up; using headless ones on the default settings");
    return std::make_unique<HeadlessSystem>(Settings(), std::filesystem::path());
  }();
  return *fallback;
}

void SystemServices::MakeCurrent() { current = this; }

void SystemServices::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    Log::Warning("system: refused the screen size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  ApplyResolution(width, height, fullScreen);
}

bool SystemServices::OpenWebPage(std::string_view url) {
  // substr clamps, so an empty or short url fails the comparison instead of throwing.
  if (url.substr(0, 8) != "https://") {
    Log::Warning("system: refused to open a web page that is not an https link");
    return false;
  }
  for (const std::string& link : settings_.Links()) {
    // The whole text must match: an extra trailing slash or query is refused.
    if (url == link) {
      Log::Info("system: opening " + link);
      return LaunchWebPage(link);
    }
  }
  Log::Warning("system: refused to open a web page that is not one of the settings' links");
  return false;
}

void SystemServices::Quit() {
  Log::Info("system: quit requested");
  quitRequested_ = true;
  // The engine's quit runs every module's OnQuit (the stores save there); without an engine
  // the stores are saved here.
  if (Engine* engine = Engine::CurrentOrNull()) {
    engine->Quit();
  } else if (Prefs::IsPersistent()) {
    Prefs::SaveAll();
  }
  // Runs after either save path, so changes still pending here were not saved.
  if (Prefs::IsPersistent() && (Prefs::Encrypted().HasUnsavedChanges() || Prefs::Plain().HasUnsavedChanges())) {
    Log::Error("system: quitting with unsaved store changes");
  }
}

std::string SystemServices::Version() { return FK_VERSION; }

}  // namespace eng
