#pragma once
// The settings file: every configuration value of the game, in a readable file, each one
// overridable from the environment. Hosts, addresses, links, codes and tokens live here and
// nowhere in code; every default is empty (the feature is then off) except the window's.
//
//   # Lines are "name = value"; a line starting with '#' is a comment. No quoting: the value
//   # is the rest of the line, trimmed. An empty value leaves the setting unset.
//   # https, no query; the game adds its paths
//   web_host = https://games.example.org
//   level_mailbox = levels@example.org
//   # secret: 8 letters and digits
//   access_code = Ab3dEf7h
//   playtest_endpoint = https://playtest.example.org/api
//   # production or sandbox
//   playtest_mode = production
//   # secret: three base64url segments joined by dots
//   developer_token = xxxxx.yyyyy.zzzzz
//   store_page_link = https://store.example.org/app/fuzzlet
//   window_width = 1280
//   window_height = 720
//   full_screen = false
//   # developer builds only: the walk-in menu level's level shortcut
//   developer_shortcuts = false
//
// Environment overrides: FK_ and the name in capitals (FK_WEB_HOST, FK_ACCESS_CODE, ...).
//
// Secrets (the access code and the developer token) are held as Secret, which never turns
// into text by itself; errors about them never quote the value, Describe() hides them, and
// Redact() removes them from any text before it is logged.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}
  bool IsSet() const { return !value_.empty(); }
  // False when unset; compares in time independent of where the texts differ.
  bool Matches(std::string_view candidate) const;
  // Only to hand the value to its one user (a request body); never to the log or the screen.
  const std::string& Reveal() const { return value_; }

 private:
  std::string value_;
};

enum class PlaytestMode { Production, Sandbox };

// A mail address that is safe to put in a mail's headers: at most kMaxMailAddressLength
// characters of printable ASCII, no spaces or control characters, none of , ; < > ", exactly
// one '@' with text on both sides and a dot after it.
inline constexpr size_t kMaxMailAddressLength = 254;
bool IsMailAddress(std::string_view address);

// Where the settings are read from without --settings: $XDG_CONFIG_HOME/fuzzlet-kerflumps/
// settings.conf, else ~/.config/fuzzlet-kerflumps/settings.conf, else "settings.conf".
std::filesystem::path DefaultSettingsFile();

// Looks up an environment variable; the process environment by default.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

class Settings {
 public:
  Settings() = default;  // the defaults

  // Reads the file, then applies the environment. A missing file means the defaults (logged).
  // Throws SettingsError naming the file and line, or the variable, for a bad value.
  static Settings Load(const std::filesystem::path& file, const EnvironmentLookup& env = ProcessEnvironment);
  // The file's text alone; `sourceName` opens each error message.
  static Settings Parse(std::string_view text, const std::string& sourceName);
  void ApplyEnvironment(const EnvironmentLookup& env);

  const std::string& WebHost() const { return webHost_; }
  const std::string& LevelMailbox() const { return levelMailbox_; }
  const Secret& AccessCode() const { return accessCode_; }
  const std::string& PlaytestEndpoint() const { return playtestEndpoint_; }
  PlaytestMode GetPlaytestMode() const { return playtestMode_; }
  const Secret& DeveloperToken() const { return developerToken_; }
  const std::string& StorePageLink() const { return storePageLink_; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  bool FullScreen() const { return fullScreen_; }
  bool DeveloperShortcuts() const { return developerShortcuts_; }

  // The web pages the game may open: the set link settings (the store page).
  std::vector<std::string> Links() const;
  // `text` with every set secret replaced by "[hidden]".
  std::string Redact(std::string_view text) const;
  // One "name = value" line per setting, secrets shown as "(set, hidden)" or "(not set)".
  std::string Describe() const;

 private:
  friend struct SettingFields;
  std::string webHost_;
  std::string levelMailbox_;
  Secret accessCode_;
  std::string playtestEndpoint_;
  PlaytestMode playtestMode_ = PlaytestMode::Production;
  Secret developerToken_;
  std::string storePageLink_;
  int windowWidth_ = 1280;
  int windowHeight_ = 720;
  bool fullScreen_ = false;
  bool developerShortcuts_ = false;
};

}  // namespace eng
