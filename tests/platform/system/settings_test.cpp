#include "platform/system/settings.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/log.h"
#include "platform/store/temp_folder.h"

namespace {

using eng::LogCapture;
using eng::PlaytestMode;
using eng::Settings;
using eng::SettingsError;

constexpr const char* kAccessCode = "Zq7Wx3Lp";
constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.eyJnYW1lIjoiZmsifQ.c2lnbmF0dXJlLXBhcnQ";

struct FakeEnvironment {
  std::map<std::string, std::string> values;
  eng::EnvironmentLookup Lookup() const {
    return [this](const char* name) -> std::optional<std::string> {
      const auto it = values.find(name);
      if (it == values.end()) return std::nullopt;
      return it->second;
    };
  }
};

std::string FullFile() {
  return std::string("\xEF\xBB\xBF# Fuzzlet settings\r\n") +
         "\n"
         "web_host = https://games.example.org/\r\n"
         "  level_mailbox=levels@example.org  \n"
         "   # indented comment\n"
         "access_code = " + kAccessCode + "\n"
         "playtest_endpoint = https://playtest.example.org/api\n"
         "playtest_mode = sandbox\n"
         "developer_token = " + kToken + "\n"
         "store_page_link = https://store.example.org/app/123?utm=menu\n"
         "window_width = 1920\n"
         "window_height = 1080\n"
         "full_screen = true";  // no final newline
}

TEST(Settings, AMissingFileGivesTheDefaults) {
  test::TempFolder folder;
  LogCapture log;
  const Settings settings = Settings::Load(folder / "settings.conf", FakeEnvironment().Lookup());
  EXPECT_TRUE(log.Contains("using the defaults")) << log.All();
  EXPECT_EQ(settings.WebHost(), "");
  EXPECT_EQ(settings.LevelMailbox(), "");
  EXPECT_FALSE(settings.AccessCode().IsSet());
  EXPECT_FALSE(settings.AccessCode().Matches("")) << "no code opens the editor when none is configured";
  EXPECT_EQ(settings.PlaytestEndpoint(), "");
  EXPECT_EQ(settings.GetPlaytestMode(), PlaytestMode::Production);
  EXPECT_FALSE(settings.DeveloperToken().IsSet());
  EXPECT_TRUE(settings.Links().empty());
  EXPECT_EQ(settings.WindowWidth(), 1280);
  EXPECT_EQ(settings.WindowHeight(), 720);
  EXPECT_FALSE(settings.FullScreen());
}

TEST(Settings, TheDefaultFileFollowsTheDesktopConventions) {
  test::ScopedEnv home("HOME", "/home/player");
  {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(eng::DefaultSettingsFile(), std::filesystem::path("/cfg/fuzzlet-kerflumps/settings.conf"));
  }
  test::ScopedEnv xdg("XDG_CONFIG_HOME", "relative");
  EXPECT_EQ(eng::DefaultSettingsFile(), std::filesystem::path("/home/player/.config/fuzzlet-kerflumps/settings.conf"));
}

TEST(Settings, ReadsEveryValueOfAFile) {
  test::TempFolder folder;
  test::WriteText(folder / "settings.conf", FullFile());
  const Settings settings = Settings::Load(folder / "settings.conf", FakeEnvironment().Lookup());
  EXPECT_EQ(settings.WebHost(), "https://games.example.org");
  EXPECT_EQ(settings.LevelMailbox(), "levels@example.org");
  EXPECT_TRUE(settings.AccessCode().Matches(kAccessCode));
  EXPECT_FALSE(settings.AccessCode().Matches("zq7Wx3Lp")) << "compared with case";
  EXPECT_FALSE(settings.AccessCode().Matches("Zq7Wx3L"));
  EXPECT_EQ(settings.PlaytestEndpoint(), "https://playtest.example.org/api");
  EXPECT_EQ(settings.GetPlaytestMode(), PlaytestMode::Sandbox);
  EXPECT_EQ(settings.DeveloperToken().Reveal(), kToken);
  EXPECT_EQ(settings.StorePageLink(), "https://store.example.org/app/123?utm=menu");
  EXPECT_EQ(settings.Links(), std::vector<std::string>{"https://store.example.org/app/123?utm=menu"});
  EXPECT_EQ(settings.WindowWidth(), 1920);
  EXPECT_EQ(settings.WindowHeight(), 1080);
  EXPECT_TRUE(settings.FullScreen());
}

TEST(Settings, TheEnvironmentOverridesTheFile) {
  test::TempFolder folder;
  test::WriteText(folder / "settings.conf", FullFile());
  FakeEnvironment env;
  env.values = {{"FK_WEB_HOST", "https://staging.example.org"},
                {"FK_ACCESS_CODE", "Other123"},
                {"FK_FULL_SCREEN", "false"},
                {"FK_STORE_PAGE_LINK", ""}};
  const Settings settings = Settings::Load(folder / "settings.conf", env.Lookup());
  EXPECT_EQ(settings.WebHost(), "https://staging.example.org");
  EXPECT_TRUE(settings.AccessCode().Matches("Other123"));
  EXPECT_FALSE(settings.FullScreen());
  EXPECT_EQ(settings.StorePageLink(), "") << "an empty variable unsets";
  EXPECT_EQ(settings.LevelMailbox(), "levels@example.org") << "the rest stays as the file says";

  env.values = {{"FK_WINDOW_WIDTH", "wide"}};
  try {
    Settings::Load(folder / "settings.conf", env.Lookup());
    FAIL() << "a bad override must be refused";
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("FK_WINDOW_WIDTH"), std::string::npos) << e.what();
  }
}

struct Malformed {
  const char* name;
  std::string text;
  const char* expected;  // the whole message starts with "settings.conf:<line>: "
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

const Malformed kMalformed[] = {
    {"NoEquals", "# ok\nweb_host https://a.example", "settings.conf:2: expected \"name = value\""},
    {"UnknownSetting", "web_hots = https://a.example", "settings.conf:1: unknown setting \"web_hots\""},
    {"SetTwice", "full_screen = true\n\nfull_screen = false", "settings.conf:3: full_screen is set twice (first on line 1)"},
    {"PlainHttpHost", "web_host = http://a.example", "settings.conf:1: web_host: \"http://a.example\" is not an https link"},
    {"HostWithUserInfo", "web_host = https://user@a.example", "settings.conf:1: web_host: "},
    {"HostWithQuery", "playtest_endpoint = https://a.example/x?y=1", "settings.conf:1: playtest_endpoint: "},
    {"StoreLinkWithSpace", "store_page_link = https://a.example/a b", "settings.conf:1: store_page_link: "},
    {"NotAMailAddress", "level_mailbox = levels", "settings.conf:1: level_mailbox: \"levels\" is not a mail address"},
    {"WidthNotANumber", "window_width = 12px", "settings.conf:1: window_width: \"12px\" is not a whole number"},
    {"WidthTooSmall", "window_width = 10", "settings.conf:1: window_width: "},
    {"HeightEmpty", "window_height =", "settings.conf:1: window_height: "},
    {"FullScreenYes", "full_screen = yes", "settings.conf:1: full_screen: \"yes\" is neither true nor false"},
    {"UnknownMode", "playtest_mode = live", "settings.conf:1: playtest_mode: "},
    {"AccessCodeTooShort", std::string("access_code = ") + "Zq7Wx3L", "settings.conf:1: access_code: must be 8 letters and digits"},
    {"AccessCodeWithSymbol", std::string("access_code = ") + "Zq7Wx3L!", "settings.conf:1: access_code: must be 8"},
    {"TokenTwoSegments", std::string("developer_token = ") + "eyJhbGciOiJIUzI1NiJ9.eyJnYW1lIjoiZmsifQ",
     "settings.conf:1: developer_token: must be three base64url segments"},
    {"TokenBadCharacter", std::string("\n\ndeveloper_token = ") + kToken + "+", "settings.conf:3: developer_token: "},
    {"TokenUnderTheEndpoint", std::string("playtest_endpoint = ") + kToken + "\ndeveloper_token = " + kToken,
     "settings.conf:1: playtest_endpoint: \"[hidden]\" is not an https link"},
    {"PasswordInALink", "store_page_link = https://player:Pa55word1@a.example/app",
     "settings.conf:1: store_page_link: \"https://[hidden]@a.example/app\" is not an https link"},
};

class MalformedSettings : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedSettings, IsRefusedNamingTheLineAndNeverQuotingASecret) {
  test::TempFolder folder;
  test::WriteText(folder / "settings.conf", GetParam().text);
  LogCapture log;
  try {
    Settings::Load(folder / "settings.conf", FakeEnvironment().Lookup());
    FAIL() << "accepted";
  } catch (const SettingsError& e) {
    const std::string message = e.what();
    const std::string expected = (folder / "").string() + GetParam().expected;
    EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
    for (const char* secret : {"Zq7Wx3L", "eyJhbGciOiJIUzI1NiJ9", "Pa55word1", "player:"}) {
      EXPECT_EQ(message.find(secret), std::string::npos) << message;
    }
  }
}

std::string MalformedName(const ::testing::TestParamInfo<Malformed>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSettings, ::testing::ValuesIn(kMalformed), MalformedName);

TEST(Settings, AnOverrideErrorHidesTheSecrets) {
  FakeEnvironment env;
  env.values = {{"FK_PLAYTEST_ENDPOINT", kToken}, {"FK_DEVELOPER_TOKEN", kToken}};
  try {
    Settings().ApplyEnvironment(env.Lookup());
    FAIL() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_EQ(std::string(e.what()), "environment FK_PLAYTEST_ENDPOINT: \"[hidden]\" is not an https link without a query");
  }
}

TEST(Settings, SecretsNeverReachTheLog) {
  test::TempFolder folder;
  test::WriteText(folder / "settings.conf", FullFile());
  FakeEnvironment env;
  env.values = {{"FK_DEVELOPER_TOKEN", kToken}};
  LogCapture log;
  const Settings settings = Settings::Load(folder / "settings.conf", env.Lookup());
  eng::Log::Info("settings in use:\n" + settings.Describe());
  // A reply that echoes what was sent, logged the way callers must log outside text.
  eng::Log::Warning(settings.Redact(std::string("reply: bad token ") + kToken + " for code " + kAccessCode + "!"));
  EXPECT_TRUE(log.Contains("developer_token = (set, hidden)")) << log.All();
  EXPECT_TRUE(log.Contains("access_code = (set, hidden)")) << log.All();
  EXPECT_TRUE(log.Contains("web_host = https://games.example.org")) << log.All();
  EXPECT_TRUE(log.Contains("reply: bad token [hidden] for code [hidden]!")) << log.All();
  EXPECT_TRUE(log.Contains("developer_token from FK_DEVELOPER_TOKEN")) << log.All();
  EXPECT_EQ(log.All().find(kAccessCode), std::string::npos) << log.All();
  EXPECT_EQ(log.All().find(kToken), std::string::npos) << log.All();
  EXPECT_EQ(log.All().find("eyJhbGciOiJIUzI1NiJ9"), std::string::npos) << log.All();
}

}  // namespace
