// What a store refuses: files that are not regular files (which must never hang a start), and
// values that would make a file too large to read back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/plain_store.h"
#include "platform/store/preferences_store.h"
#include "platform/store/temp_folder.h"

namespace {

using eng::LogCapture;
using eng::LogLevel;

// Runs `body` in a child process: fails when it returns false or has not ended within
// `seconds` (it hangs), without hanging the test itself.
::testing::AssertionResult EndsWithin(int seconds, const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body() ? 0 : 1);
  for (int waited = 0; waited < seconds * 100; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the check failed (status " << status << ")";
    }
    ::usleep(10'000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return ::testing::AssertionFailure() << "still waiting after " << seconds << " s";
}

TEST(StoreFiles, AFifoInPlaceOfAStoreFileNeverHangs) {
  struct Case {
    const char* file;
    bool opens;  // the store opens (the FIFO moved aside); else it refuses with a StoreError
  } cases[] = {
      {"preferences.store", true},
      {"preferences.store.bak", true},
      {"editor.store", true},
      {"preferences.key", false},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / c.file).c_str(), 0600), 0);
    EXPECT_TRUE(EndsWithin(20, [&] {
      try {
        eng::PreferencesStore prefs(folder.Path());
        eng::PlainStore plain(folder.Path());
        return c.opens && prefs.GetInt("gems", 3) == 3;
      } catch (const eng::StoreError& e) {
        return !c.opens && std::string(e.what()).find("is not a regular file") != std::string::npos;
      }
    })) << c.file;
  }
}

TEST(StoreFiles, AKeyFileThatIsALinkIsRefusedNamingIt) {
  test::TempFolder folder;
  test::WriteText(folder / "elsewhere", "not a key");
  ASSERT_EQ(::symlink((folder / "elsewhere").c_str(), (folder / "preferences.key").c_str()), 0);
  try {
    eng::PreferencesStore prefs(folder.Path());
    FAIL() << "a linked key was used";
  } catch (const eng::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("preferences.key is a symbolic link"), std::string::npos) << e.what();
  }
}

// Each store keeps what it can read back: a value that would take the file beyond the read
// limit is refused at once, and the slots already kept survive the next start.
template <class Store>
void RefusesWhatItCouldNotReadBack() {
  constexpr size_t kMiB = size_t(1) << 20;
  test::TempFolder folder;
  {
    Store store(folder.Path());
    store.SetInt("slots", 7);
    store.SetString("slot1", std::string(40 * kMiB, 'a'));
    LogCapture log;
    store.SetString("slot2", std::string(30 * kMiB, 'b'));
    store.SetString("slot1", std::string(65 * kMiB, 'c'));
    EXPECT_FALSE(store.HasKey("slot2"));
    EXPECT_EQ(store.GetString("slot1").size(), 40 * kMiB);
    EXPECT_EQ(log.Count("refused to keep \"slot"), 2) << log.All();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "more than the")) << log.All();
    EXPECT_TRUE(store.SetString("slot3", "small"));
    EXPECT_TRUE(store.Save());
  }
  Store again(folder.Path());
  EXPECT_EQ(again.GetInt("slots"), 7);
  EXPECT_EQ(again.GetString("slot1").size(), 40 * kMiB);
  EXPECT_EQ(again.GetString("slot3"), "small");
}

TEST(StoreLimits, TheEncryptedStoreRefusesWhatItCouldNotReadBack) { RefusesWhatItCouldNotReadBack<eng::PreferencesStore>(); }
TEST(StoreLimits, ThePlainStoreRefusesWhatItCouldNotReadBack) { RefusesWhatItCouldNotReadBack<eng::PlainStore>(); }

}  // namespace
