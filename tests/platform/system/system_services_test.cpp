#include "platform/system/headless_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/preferences_store.h"
#include "platform/store/store_module.h"
#include "platform/store/temp_folder.h"

namespace {

using eng::HeadlessSystem;
using eng::LogCapture;
using eng::LogLevel;
using eng::Resolution;
using eng::Settings;

constexpr const char* kStoreLink = "https://store.example.org/app/123";

Settings WithStoreLink(const char* link) {
  return Settings::Parse(std::string("store_page_link = ") + link, "test");
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessSystem, ScreenResolutionsAndClipboard) {
  HeadlessSystem system(Settings(), {}, {1600, 900});
  EXPECT_EQ(system.ScreenSize(), (Resolution{1600, 900}));
  const auto list = system.SupportedResolutions();
  ASSERT_FALSE(list.empty());
  EXPECT_NE(std::find(list.begin(), list.end(), Resolution{1920, 1080}), list.end());
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                             [](Resolution a, Resolution b) { return a.width < b.width; }));

  HeadlessSystem odd(Settings(), {}, {1000, 700});
  const auto oddList = odd.SupportedResolutions();
  EXPECT_NE(std::find(oddList.begin(), oddList.end(), Resolution{1000, 700}), oddList.end())
      << "the current size is always supported";

  system.SetResolution(1920, 1080, true);
  EXPECT_EQ(system.ScreenSize(), (Resolution{1920, 1080}));
  EXPECT_TRUE(system.IsFullScreen());
  LogCapture log;
  system.SetResolution(0, 1080, false);
  EXPECT_EQ(system.ScreenSize(), (Resolution{1920, 1080}));
  EXPECT_TRUE(system.IsFullScreen());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused the screen size 0x1080"));

  system.SetClipboardText("Level: Grüße\n1,2,3");
  EXPECT_EQ(system.ClipboardText(), "Level: Grüße\n1,2,3");
  system.SetTargetFrameRate(60);
  EXPECT_EQ(system.TargetFrameRate(), 60);
  system.SetCursorVisible(false);
  EXPECT_FALSE(system.IsCursorVisible());
}

struct PageCase {
  const char* settingsLink;  // "" for none
  const char* requested;
  bool opens;
};

TEST(HeadlessSystem, OpensOnlyTheSettingsHttpsLinks) {
  const PageCase cases[] = {
      {kStoreLink, kStoreLink, true},
      {kStoreLink, "http://store.example.org/app/123", false},
      {kStoreLink, "https://store.example.org/app/1234", false},
      {kStoreLink, "https://store.example.org/app/123/", false},
      {kStoreLink, "https://evil.example.org/", false},
      {kStoreLink, "file:///etc/passwd", false},
      {kStoreLink, "", false},
      {"", "", false},
      {"", kStoreLink, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settingsLink) + " / " + c.requested);
    HeadlessSystem system(WithStoreLink(c.settingsLink), {});
    LogCapture log;
    EXPECT_EQ(system.OpenWebPage(c.requested), c.opens);
    if (c.opens) {
      EXPECT_EQ(system.OpenedPages(), std::vector<std::string>{c.requested});
    } else {
      EXPECT_TRUE(system.OpenedPages().empty());
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused to open a web page")) << log.All();
    }
  }
}

TEST(HeadlessSystem, QuitSavesTheStoresAndRaisesTheFlag) {
  test::TempFolder folder;
  HeadlessSystem system(Settings(), folder.Path());
  {
    eng::StoreModule stores(folder.Path());
    eng::Prefs::Encrypted().SetInt("gems", 77);
    eng::Prefs::Plain().SetString("userEmail", "a@example.org");
    EXPECT_FALSE(system.QuitRequested());
    system.Quit();
    EXPECT_TRUE(system.QuitRequested());
    // Read the files while the module still lives: the quit itself wrote them.
    EXPECT_EQ(eng::PreferencesStore(folder.Path()).GetInt("gems"), 77);
    EXPECT_EQ(eng::PlainStore(folder.Path()).GetString("userEmail"), "a@example.org");
  }
}

TEST(HeadlessSystem, QuitInsideTheEngineStopsTheLoopAndFlushesThroughTheModules) {
  test::TempFolder folder;
  eng::EngineConfig config;
  config.assetsDir = FK_TEST_FIXTURES "/core";
  eng::Engine engine(config);
  eng::StoreModule stores(folder.Path());
  engine.AddModule(&stores, 100);
  HeadlessSystem system(Settings(), folder.Path());
  eng::Prefs::Encrypted().SetString("theMessage", "bye");
  system.Quit();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_TRUE(system.QuitRequested());
  EXPECT_EQ(eng::PreferencesStore(folder.Path()).GetString("theMessage"), "bye");
  engine.RemoveModule(&stores);
}

TEST(HeadlessSystem, AnalyticsEventsGoToTheEventLogAndTheEngineLog) {
  test::TempFolder folder;
  HeadlessSystem system(Settings(), folder.Path());
  LogCapture log;
  EXPECT_TRUE(system.AnalyticsEvent("PT_hard_Level_23_ShieldUsed"));
  EXPECT_TRUE(system.AnalyticsEvent("PT_normal_Level_11_SonicAttackUsed"));
  EXPECT_FALSE(system.AnalyticsEvent("PT_hard\nforged 2000-01-01T00:00:00Z line"));
  EXPECT_FALSE(system.AnalyticsEvent(""));
  EXPECT_TRUE(log.Contains("analytics: PT_hard_Level_23_ShieldUsed")) << log.All();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused an event")) << log.All();

  const auto lines = Lines(folder / eng::AnalyticsLog::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(" PT_hard_Level_23_ShieldUsed")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" PT_normal_Level_11_SonicAttackUsed")) << lines[1];
  EXPECT_EQ(lines[0].size(), std::string("2024-01-01T00:00:00Z PT_hard_Level_23_ShieldUsed").size());
  struct stat st {};
  ASSERT_EQ(::stat((folder / eng::AnalyticsLog::kFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(HeadlessSystem, VersionComesFromTheBuildAndCurrentFallsBackLoudly) {
  EXPECT_EQ(eng::SystemServices::Version(), FK_EXPECTED_VERSION);
  {
    LogCapture log;
    eng::SystemServices& fallback = eng::SystemServices::Current();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no system services are set up")) << log.All();
    EXPECT_FALSE(fallback.OpenWebPage(kStoreLink));
  }
  HeadlessSystem system(WithStoreLink(kStoreLink), {});
  system.MakeCurrent();
  EXPECT_EQ(&eng::SystemServices::Current(), &system);
  EXPECT_TRUE(eng::SystemServices::Current().OpenWebPage(kStoreLink));
}

}  // namespace
