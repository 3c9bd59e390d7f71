/*
 * Checks where saved data goes by default and how that folder is prepared. The default is worked
 * out from environment variables, so the tests override them for a limited scope and use temporary
 * folders. Preparing takes an explicit path or falls back to the default, creates what is missing
 * and returns the path.
 */
#include "platform/store/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/store/store_file.h"
#include "platform/store/temp_folder.h"

namespace {

using test::ScopedEnv;

TEST(DataFolder, DefaultFollowsTheDesktopConventions) {
  test::TempFolder folder;
  {
    ScopedEnv xdg("XDG_DATA_HOME", folder.Path().c_str());
    EXPECT_EQ(eng::DefaultDataFolder(), folder.Path() / "fuzzlet-kerflumps");
  }
  ScopedEnv home("HOME", "/home/player");
  // An unset, empty or relative value is ignored and the folder under HOME is used instead.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/path"}) {
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(eng::DefaultDataFolder(), std::filesystem::path("/home/player/.local/share/fuzzlet-kerflumps"))
        << (xdgValue ? xdgValue : "(unset)");
  }
  ScopedEnv noHome("HOME", nullptr);
  ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  // With neither variable there is no place to derive, so an exception is thrown instead of a
  // guess being returned.
  EXPECT_THROW(eng::DefaultDataFolder(), eng::StoreError);
}

TEST(DataFolder, PrepareCreatesTheGivenOrDefaultFolderOwnerOnly) {
  test::TempFolder folder;
  // The parent "given" does not exist yet either, so missing levels are created along the way.
  const auto given = eng::PrepareDataFolder((folder / "given/nested").string());
  EXPECT_EQ(given, folder.Path() / "given/nested");
  struct stat st {};
  ASSERT_EQ(::stat(given.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ScopedEnv xdg("XDG_DATA_HOME", folder.Path().c_str());
  EXPECT_EQ(eng::PrepareDataFolder(), folder.Path() / "fuzzlet-kerflumps");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "fuzzlet-kerflumps"));

  test::WriteText(folder / "plainfile", "x");
  try {
    // The path exists but is a plain file. Preparing must fail, and the message must name the
    // path.
    eng::PrepareDataFolder((folder / "plainfile").string());
    FAIL() << "a file is not a data folder";
  } catch (const eng::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("plainfile"), std::string::npos) << e.what();
  }
}

}  // namespace
