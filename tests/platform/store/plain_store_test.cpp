/*
 * Checks the unencrypted key and value store: values last across a reopen, text stays readable on
 * disk, and damage is noticed. A store reads its file when constructed and writes it on Save, so
 * tests close one store in an inner block before opening the next on the same folder. Faults in
 * the file are reported through the log, not by exceptions.
 */
#include "platform/store/plain_store.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/preferences_store.h"
#include "platform/store/temp_folder.h"

namespace {

using eng::LogCapture;
using eng::LogLevel;
using eng::PlainStore;

TEST(PlainStore, ValuesSurviveARestartAndTheFileIsReadable) {
  test::TempFolder folder;
  // The text contains commas, semicolons and spaces, so it would break if the file format used
  // them as unescaped separators.
  const std::string level = "Level01,Jungle;platform 3 4;glommer 5 6";
  {
    PlainStore plain(folder.Path());
    plain.SetString("slot4", level);
    plain.SetInt("currentlyEditedLevel", -1);
    plain.SetFloat("volume", 0.75f);
    ASSERT_TRUE(plain.Save());
  }
  PlainStore plain(folder.Path());
  EXPECT_EQ(plain.GetString("slot4"), level);
  EXPECT_EQ(plain.GetInt("currentlyEditedLevel", 0), -1);
  EXPECT_EQ(plain.GetFloat("volume"), 0.75f);
  EXPECT_EQ(plain.GetString("currentlyEditedLevelName", "Unnamed"), "Unnamed");
  const auto bytes = test::ReadBytes(folder / PlainStore::kFileName);
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(level), std::string::npos) << "unencrypted";
  EXPECT_FALSE(std::filesystem::exists(folder / eng::PreferencesStore::kKeyFileName)) << "needs no key";
}

TEST(PlainStore, ReadingAnotherTypeGivesTheDefault) {
  test::TempFolder folder;
  PlainStore plain(folder.Path());
  plain.SetString("currentlyEditedLevel", "4");
  LogCapture log;
  // The stored text "4" looks like a number but is not converted; the caller's default is returned
  // with a warning.
  EXPECT_EQ(plain.GetInt("currentlyEditedLevel", -1), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"currentlyEditedLevel\" holds string, read as int")) << log.All();
}

TEST(PlainStore, AnAlteredByteIsCaughtAndTheLastGoodCopyRestored) {
  test::TempFolder folder;
  {
    PlainStore plain(folder.Path());
    plain.SetString("slot0", "first");
    plain.Save();
    plain.SetString("slot0", "second");
    // The second save keeps the file of the first as the last good copy, which is what the
    // recovery below returns to.
    plain.Save();
  }
  const auto file = folder / PlainStore::kFileName;
  auto bytes = test::ReadBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  // One byte is swapped for another, so the length and structure stay valid and the checksum has
  // to catch it.
  bytes.at(text.find("second")) = 'S';  // a hand edit of the value
  test::WriteBytes(file, bytes);
  LogCapture log;
  PlainStore plain(folder.Path());
  EXPECT_EQ(plain.GetString("slot0"), "first");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "checksum does not match")) << log.All();
}

TEST(PlainStore, RefusesTheEncryptedStoresFile) {
  test::TempFolder folder;
  {
    eng::PreferencesStore prefs(folder.Path());
    prefs.SetInt("gems", 1);
    prefs.Save();
  }
  // The encrypted file is put under the plain store's name. It must be recognised as the wrong
  // kind and yield no values.
  std::filesystem::copy_file(folder / eng::PreferencesStore::kFileName, folder / PlainStore::kFileName);
  LogCapture log;
  PlainStore plain(folder.Path());
  EXPECT_FALSE(plain.HasKey("gems"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "an encrypted store where a plain store belongs")) << log.All();
}

}  // namespace
