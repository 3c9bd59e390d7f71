#include "platform/system/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>

#include "platform/core/log.h"
#include "platform/core/regular_file.h"
#include "platform/store/data_folder.h"

namespace eng {
namespace {

constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;
constexpr size_t kMaxSettingsBytes = 1 << 20;
constexpr const char* kHidden = "[hidden]";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "value" in double quotes, for messages about settings that are not secret.
std::string Quote(std::string_view value) {
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

bool IsPrintableAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

// https://authority[/path]; with allowQuery, a query and fragment may follow.
bool IsHttpsUrl(std::string_view url, bool allowQuery) {
  constexpr std::string_view kScheme = "https://";
  if (url.substr(0, kScheme.size()) != kScheme || !IsPrintableAscii(url)) return false;
  const std::string_view rest = url.substr(kScheme.size());
  const size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  if (authority.empty()) return false;
  for (char c : authority) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') {
      return false;  // no user info, no odd characters in the host
    }
  }
  return allowQuery || rest.find_first_of("?#") == std::string_view::npos;
}

bool IsBase64UrlSegment(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  }
  return true;
}

}  // namespace

bool IsMailAddress(std::string_view s) {
  const size_t at = s.find('@');
  if (s.size() > kMaxMailAddressLength || at == 0 || at == std::string_view::npos || at + 1 >= s.size() ||
      s.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  return IsPrintableAscii(s) && s.find_first_of(",;<>\"") == std::string_view::npos &&
         s.find('.', at) != std::string_view::npos;
}

bool Secret::Matches(std::string_view candidate) const {
  if (value_.empty() || candidate.size() != value_.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < value_.size(); ++i) {
    difference |= static_cast<unsigned char>(value_[i] ^ candidate[i]);
  }
  return difference == 0;
}

std::filesystem::path DefaultSettingsFile() {
  constexpr const char* kFileName = "settings.conf";
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kApplicationFolderName / kFileName;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / kApplicationFolderName / kFileName;
  }
  return kFileName;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

// One row per setting: its name, whether it is secret, how a text becomes its value, and how
// it is shown. An apply function returns an empty text on success, else what is wrong (without
// quoting a secret).
struct SettingFields {
  struct Field {
    const char* name;
    bool secret;
    std::string (*apply)(Settings&, std::string_view value);
    std::string (*show)(const Settings&);
  };

  static std::string Url(std::string& field, std::string_view value, bool allowQuery) {
    if (value.empty()) {
      field.clear();
      return {};
    }
    if (!IsHttpsUrl(value, allowQuery)) {
      return Quote(value) + " is not an https link" + (allowQuery ? "" : " without a query");
    }
    field = value;
    if (!allowQuery) {
      while (field.size() > 8 && field.back() == '/') field.pop_back();
    }
    return {};
  }

  static std::string WindowSide(int& field, std::string_view value) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || end != value.data() + value.size() || parsed < kMinWindowSide ||
        parsed > kMaxWindowSide) {
      return Quote(value) + " is not a whole number from " + std::to_string(kMinWindowSide) +
             " to " + std::to_string(kMaxWindowSide);
    }
    field = parsed;
    return {};
  }

  static const std::vector<Field>& All() {
    static const std::vector<Field> fields = {
        {"web_host", false, [](Settings& s, std::string_view v) { return Url(s.webHost_, v, false); },
         [](const Settings& s) { return s.webHost_; }},
        {"level_mailbox", false,
         [](Settings& s, std::string_view v) -> std::string {
           if (!v.empty() && !IsMailAddress(v)) return Quote(v) + " is not a mail address";
           s.levelMailbox_ = v;
           return {};
         },
         [](const Settings& s) { return s.levelMailbox_; }},
        {"access_code", true,
         [](Settings& s, std::string_view v) -> std::string {
           bool ok = v.empty() || v.size() == 8;
           for (char c : v) ok = ok && std::isalnum(static_cast<unsigned char>(c));
           if (!ok) return "must be 8 letters and digits";
           s.accessCode_ = Secret(std::string(v));
           return {};
         },
         nullptr},
        {"playtest_endpoint", false, [](Settings& s, std::string_view v) { return Url(s.playtestEndpoint_, v, false); },
         [](const Settings& s) { return s.playtestEndpoint_; }},
        {"playtest_mode", false,
         [](Settings& s, std::string_view v) -> std::string {
           if (v == "production") {
             s.playtestMode_ = PlaytestMode::Production;
           } else if (v == "sandbox") {
             s.playtestMode_ = PlaytestMode::Sandbox;
           } else {
             return Quote(v) + " is neither production nor sandbox";
           }
           return {};
         },
         [](const Settings& s) {
           return std::string(s.playtestMode_ == PlaytestMode::Production ? "production" : "sandbox");
         }},
        {"developer_token", true,
         [](Settings& s, std::string_view v) -> std::string {
           if (!v.empty()) {
             const size_t first = v.find('.');
             const size_t second = first == std::string_view::npos ? first : v.find('.', first + 1);
             if (second == std::string_view::npos || !IsBase64UrlSegment(v.substr(0, first)) ||
                 !IsBase64UrlSegment(v.substr(first + 1, second - first - 1)) ||
                 !IsBase64UrlSegment(v.substr(second + 1))) {
               return "must be three base64url segments joined by dots";
             }
           }
           s.developerToken_ = Secret(std::string(v));
           return {};
         },
         nullptr},
        {"store_page_link", false, [](Settings& s, std::string_view v) { return Url(s.storePageLink_, v, true); },
         [](const Settings& s) { return s.storePageLink_; }},
        {"window_width", false, [](Settings& s, std::string_view v) { return WindowSide(s.windowWidth_, v); },
         [](const Settings& s) { return std::to_string(s.windowWidth_); }},
        {"window_height", false, [](Settings& s, std::string_view v) { return WindowSide(s.windowHeight_, v); },
         [](const Settings& s) { return std::to_string(s.windowHeight_); }},
        {"full_screen", false,
         [](Settings& s, std::string_view v) -> std::string {
           if (v == "true") {
             s.fullScreen_ = true;
           } else if (v == "false") {
             s.fullScreen_ = false;
           } else {
             return Quote(v) + " is neither true nor false";
           }
           return {};
         },
         [](const Settings& s) { return std::string(s.fullScreen_ ? "true" : "false"); }},
        {"developer_shortcuts", false,
         [](Settings& s, std::string_view v) -> std::string {
           if (v == "true") {
             s.developerShortcuts_ = true;
           } else if (v == "false") {
             s.developerShortcuts_ = false;
           } else {
             return Quote(v) + " is neither true nor false";
           }
           return {};
         },
         [](const Settings& s) { return std::string(s.developerShortcuts_ ? "true" : "false"); }},
    };
    return fields;
  }

  static const Field* Find(std::string_view name) {
    for (const auto& field : All()) {
      if (name == field.name) return &field;
    }
    return nullptr;
  }

  static const Secret* SecretOf(const Settings& s, const Field& field) {
    return std::string_view(field.name) == "access_code" ? &s.accessCode_ : &s.developerToken_;
  }

  static std::string EnvironmentName(const Field& field) {
    std::string name = "FK_";
    for (const char* c = field.name; *c; ++c) name += char(std::toupper(static_cast<unsigned char>(*c)));
    return name;
  }
};

namespace {

// Calls visit(lineNumber, line) for each line that is neither blank nor a comment, trimmed.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.front() != '#') visit(lineNumber, line);
  }
}

}  // namespace

Settings Settings::Parse(std::string_view text, const std::string& sourceName) {
  Settings settings;
  // The secrets first, so that an error on any line, before or after theirs, can hide them;
  // a secret's own errors are reported in the second pass.
  ForEachLine(text, [&](int, std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const SettingFields::Field* field = SettingFields::Find(Trim(line.substr(0, equals)));
    if (field && field->secret) field->apply(settings, Trim(line.substr(equals + 1)));
  });
  std::map<std::string_view, int> seenOnLine;
  ForEachLine(text, [&](int lineNumber, std::string_view line) {
    const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
    const auto error = [&](const std::string& what) { return SettingsError(settings.Redact(where + what)); };
    // Never quote a line whole: it may hold a secret.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) throw error("expected \"name = value\"");
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const SettingFields::Field* field = SettingFields::Find(name);
    if (!field) {
      const bool plainName = !name.empty() && name.size() <= 40 && IsPrintableAscii(name);
      throw error(plainName ? "unknown setting \"" + std::string(name) + "\"" : "unknown setting");
    }
    if (const auto [it, fresh] = seenOnLine.emplace(field->name, lineNumber); !fresh) {
      throw error(std::string(field->name) + " is set twice (first on line " + std::to_string(it->second) + ")");
    }
    if (std::string problem = field->apply(settings, value); !problem.empty()) throw error(field->name + (": " + problem));
  });
  return settings;
}

void Settings::ApplyEnvironment(const EnvironmentLookup& env) {
  // As in Parse: the secrets first, so that every error can hide them.
  for (const auto& field : SettingFields::All()) {
    if (!field.secret) continue;
    if (const std::optional<std::string> value = env(SettingFields::EnvironmentName(field).c_str())) {
      field.apply(*this, Trim(*value));
    }
  }
  for (const auto& field : SettingFields::All()) {
    const std::string variable = SettingFields::EnvironmentName(field);
    const std::optional<std::string> value = env(variable.c_str());
    if (!value) continue;
    if (std::string problem = field.apply(*this, Trim(*value)); !problem.empty()) {
      throw SettingsError(Redact("environment " + variable + ": " + problem));
    }
    Log::Info("settings: " + std::string(field.name) + " from " + variable);
  }
}

Settings Settings::Load(const std::filesystem::path& file, const EnvironmentLookup& env) {
  Settings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Log::Info("settings: no file " + file.string() + "; using the defaults");
  } else {
    std::string text;
    if (std::string error = ReadRegularFile(file, kMaxSettingsBytes, text); !error.empty()) throw SettingsError(error);
    settings = Parse(text, file.string());
    Log::Info("settings: read " + file.string());
  }
  settings.ApplyEnvironment(env);
  return settings;
}

std::vector<std::string> Settings::Links() const {
  std::vector<std::string> links;
  if (!storePageLink_.empty()) links.push_back(storePageLink_);
  return links;
}

std::string Settings::Redact(std::string_view text) const {
  std::string result(text);
  for (const Secret* secret : {&accessCode_, &developerToken_}) {
    const std::string& value = secret->Reveal();
    if (value.empty()) continue;
    for (size_t at = result.find(value); at != std::string::npos; at = result.find(value, at + std::string_view(kHidden).size())) {
      result.replace(at, value.size(), kHidden);
    }
  }
  // The user part of a link ("https://name:password@host") is a credential wherever it stands.
  for (size_t scheme = result.find("://"); scheme != std::string::npos; scheme = result.find("://", scheme + 3)) {
    const size_t start = scheme + 3;
    const size_t end = std::min(result.find_first_of("/?#\" \t", start), result.size());
    const size_t at = result.rfind('@', end == 0 ? 0 : end - 1);
    if (at != std::string::npos && at >= start && at < end) result.replace(start, at - start, kHidden);
  }
  return result;
}

std::string Settings::Describe() const {
  std::string lines;
  for (const auto& field : SettingFields::All()) {
    lines += field.name;
    lines += " = ";
    if (field.secret) {
      lines += SettingFields::SecretOf(*this, field)->IsSet() ? "(set, hidden)" : "(not set)";
    } else {
      lines += field.show(*this);
    }
    lines += '\n';
  }
  return lines;
}

}  // namespace eng
