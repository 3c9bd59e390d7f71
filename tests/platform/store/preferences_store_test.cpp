/*
 * Checks the encrypted preferences store: typed values, change tracking, file permissions,
 * recovery from damage and saves that are cut short. Opening a store reads the key file and the
 * sealed file from one folder, and Save replaces the sealed file while keeping the previous one as
 * a backup. Tests act out a restart by ending the scope of one store and opening another on the
 * same folder. Parameterised suites run the same recovery checks over a table of file damages and
 * over the steps of a save. Problems surface as log lines and return values, which is why the log
 * is captured so often.
 */
#include "platform/store/preferences_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/store/temp_folder.h"

namespace {

using eng::LogCapture;
using eng::LogLevel;
using eng::PreferencesStore;
using eng::SaveStep;
using eng::Vector3;

// Fills a store with values that are easy to lose: the integer limits, negative zero, empty text
// and an empty array. The text with a zero byte is built with an explicit length of 3, because a
// plain literal would end at the first zero and leave just "a".
void WriteEveryType(PreferencesStore& prefs) {
  prefs.SetInt("health", 5);
  prefs.SetInt("minInt", INT_MIN);
  prefs.SetLong("bigLong", INT64_MAX);
  prefs.SetFloat("totalTime", 123.456f);
  prefs.SetFloat("negativeZero", -0.0f);
  prefs.SetString("gameMode", "hard");
  prefs.SetString("unicode", "Grüße, 世界 \n\t\"quoted\"");
  prefs.SetString("empty", "");
  prefs.SetString("withNul", std::string("a\0b", 3));
  prefs.SetBool("showScore", true);
  prefs.SetBool("continueGame", false);
  prefs.SetStringArray("bindings", {"LeftArrow", "", "JoystickButton10"});
  prefs.SetStringArray("none", {});
  prefs.SetVector3("outfitColour", {0.25f, -1.5f, 1e30f});
}

TEST(PreferencesStore, EveryTypeSurvivesARestart) {
  test::TempFolder folder;
  {
    PreferencesStore prefs(folder.Path());
    WriteEveryType(prefs);
    ASSERT_TRUE(prefs.Save());
  }
  PreferencesStore prefs(folder.Path());
  EXPECT_EQ(prefs.GetInt("health", -1), 5);
  EXPECT_EQ(prefs.GetInt("minInt"), INT_MIN);
  EXPECT_EQ(prefs.GetLong("bigLong"), INT64_MAX);
  EXPECT_EQ(prefs.GetFloat("totalTime"), 123.456f);
  // Negative zero compares equal to zero, so the sign bit is tested instead. The default of 1 has
  // no sign bit, so a missing key would fail here as well.
  EXPECT_TRUE(std::signbit(prefs.GetFloat("negativeZero", 1)));
  EXPECT_EQ(prefs.GetString("gameMode", "normal"), "hard");
  EXPECT_EQ(prefs.GetString("unicode"), "Grüße, 世界 \n\t\"quoted\"");
  // An empty value is still a stored value. HasKey and a default that differs from it prove that
  // the key was kept, not dropped as if it were missing.
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_EQ(prefs.GetString("empty", "default"), "");
  EXPECT_EQ(prefs.GetString("withNul"), std::string("a\0b", 3));
  EXPECT_TRUE(prefs.GetBool("showScore"));
  EXPECT_FALSE(prefs.GetBool("continueGame", true));
  EXPECT_EQ(prefs.GetStringArray("bindings"), (std::vector<std::string>{"LeftArrow", "", "JoystickButton10"}));
  EXPECT_TRUE(prefs.HasKey("none"));
  EXPECT_TRUE(prefs.GetStringArray("none", {"x"}).empty());
  EXPECT_EQ(prefs.GetVector3("outfitColour"), (Vector3{0.25f, -1.5f, 1e30f}));
  // Keys are case-sensitive, and missing keys give the caller's default.
  EXPECT_FALSE(prefs.HasKey("Health"));
  EXPECT_EQ(prefs.GetInt("activeWorld", 11), 11);
  // Loading and reading must not mark the store as changed, or merely opening it would cause a
  // save.
  EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST(PreferencesStore, WritesAndDeletesAreSeenAtOnceAndPersist) {
  test::TempFolder folder;
  {
    PreferencesStore prefs(folder.Path());
    prefs.SetInt("gems", 10);
    EXPECT_EQ(prefs.GetInt("gems"), 10);
    prefs.SetInt("gems", 60);
    EXPECT_EQ(prefs.GetInt("gems"), 60);
    prefs.SetString("theMessage", "done");
    prefs.DeleteKey("theMessage");
    EXPECT_FALSE(prefs.HasKey("theMessage"));
    EXPECT_EQ(prefs.GetString("theMessage", "x"), "x");
    // A key may be rewritten with another type; the new type is what later reads must use.
    prefs.SetInt("screenWidth", 1920);
    // The float replaces the integer entry under the same key, so the number and its type both
    // have to survive the reopen.
    prefs.SetFloat("screenWidth", 1920.5f);
    EXPECT_EQ(prefs.GetFloat("screenWidth"), 1920.5f);
    ASSERT_TRUE(prefs.Save());
  }
  PreferencesStore prefs(folder.Path());
  EXPECT_EQ(prefs.GetInt("gems"), 60);
  EXPECT_FALSE(prefs.HasKey("theMessage"));
  EXPECT_EQ(prefs.GetFloat("screenWidth"), 1920.5f);
  // Deleting works on the values in memory. The save that follows makes it last, and the third
  // store confirms that from disk.
  prefs.DeleteAll();
  ASSERT_TRUE(prefs.Save());
  PreferencesStore again(folder.Path());
  EXPECT_FALSE(again.HasKey("gems"));
}

TEST(PreferencesStore, ReadingAnotherTypeGivesTheDefaultAndOneLogLine) {
  test::TempFolder folder;
  PreferencesStore prefs(folder.Path());
  prefs.SetInt("health", 5);
  prefs.SetString("gameMode", "easy");
  LogCapture log;
  EXPECT_EQ(prefs.GetString("health", "none"), "none");
  EXPECT_EQ(prefs.GetFloat("health", 2.5f), 2.5f);
  // Even an int read as a long counts as a wrong type: the result is the default 7, not the stored
  // 5.
  EXPECT_EQ(prefs.GetLong("health", 7), 7);
  EXPECT_EQ(prefs.GetInt("gameMode", 3), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"health\" holds int, read as string")) << log.All();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"health\" holds int, read as float")) << log.All();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"gameMode\" holds string, read as int")) << log.All();
  // A reader that runs every frame does not flood the log.
  log.Clear();
  // The same wrong read was already reported above, so ten more add no line. Reports are held back
  // by key and requested type, since reading as string and as float each gave a warning.
  for (int i = 0; i < 10; ++i) prefs.GetString("health", "none");
  EXPECT_EQ(log.Count("\"health\""), 0);
  // Once the key is written again, a wrong read is reported again.
  prefs.SetInt("health", 4);
  prefs.GetString("health");
  EXPECT_EQ(log.Count("\"health\" holds int, read as string"), 1);
  EXPECT_EQ(prefs.GetInt("health"), 4);
}

TEST(PreferencesStore, UnchangedValuesOweNoSave) {
  test::TempFolder folder;
  PreferencesStore prefs(folder.Path());
  prefs.SetInt("gems", 3);
  ASSERT_TRUE(prefs.Save());
  // Writing the value that is already stored, or deleting a key that is not there, leaves the
  // saved file up to date, so no save is owed.
  prefs.SetInt("gems", 3);
  prefs.DeleteKey("missing");
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  prefs.SetFloat("gems", 3);  // same number, another type: a change
  EXPECT_TRUE(prefs.HasUnsavedChanges());
}

TEST(PreferencesStore, KeyAndStoreAreOwnerOnlyAndTheFileHoldsNoPlainText) {
  test::TempFolder folder;
  {
    PreferencesStore prefs(folder.Path());
    prefs.SetString("playerName", "SecretPlayerName");
    ASSERT_TRUE(prefs.Save());
  }
  struct stat st {};
  ASSERT_EQ(::stat((folder / PreferencesStore::kKeyFileName).c_str(), &st), 0);
  // Read and write for the owner and nothing for others. The key needs this as much as the store,
  // because whoever reads the key can open the sealed file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((folder / PreferencesStore::kFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto bytes = test::ReadBytes(folder / PreferencesStore::kFileName);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("SecretPlayerName"), std::string::npos);
  // Key names are sealed along with the values, so neither can be found in the raw bytes.
  EXPECT_EQ(text.find("playerName"), std::string::npos);

  // A key file that others can read is made owner-only again, and still opens the store.
  ASSERT_EQ(::chmod((folder / PreferencesStore::kKeyFileName).c_str(), 0644), 0);
  LogCapture log;
  PreferencesStore prefs(folder.Path());
  EXPECT_EQ(prefs.GetString("playerName"), "SecretPlayerName");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "made owner-only")) << log.All();
  ASSERT_EQ(::stat((folder / PreferencesStore::kKeyFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PreferencesStore, ADamagedKeyFileIsMovedAsideAndNothingIsOverwritten) {
  test::TempFolder folder;
  {
    PreferencesStore prefs(folder.Path());
    prefs.SetInt("gems", 42);
    ASSERT_TRUE(prefs.Save());
  }
  // Without the old key the existing store cannot be opened. Both files may still be of use to
  // someone, so they are to be renamed, not replaced.
  test::WriteText(folder / PreferencesStore::kKeyFileName, "not a key");
  LogCapture log;
  PreferencesStore prefs(folder.Path());
  EXPECT_FALSE(prefs.HasKey("gems"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a key file")) << log.All();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "fails authentication")) << log.All();
  int asideFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    // The comparison adds 1 for a name that carries the damage marker and 0 otherwise. Key file
    // and store together give 2.
    asideFiles += entry.path().filename().string().find(".damaged-") != std::string::npos;
  }
  EXPECT_EQ(asideFiles, 2) << "the old key and the store it sealed are both kept aside";
}

// ---- Damaged files ----

struct Damage {
  const char* name;
  // Receives a copy of the file's bytes to alter, and the folder for damages that act on the file
  // system itself.
  std::function<void(std::vector<uint8_t>&, const test::TempFolder&)> apply;
  const char* logged;  // a fragment of the log line that names the fault
};

// The test framework finds this by its name and argument type and prints the short case name in
// failure messages.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// Flips a single bit, so the byte is certain to change whatever its value was. An index past the
// end throws instead of touching other memory.
void FlipBit(std::vector<uint8_t>& bytes, size_t at) { bytes.at(at) ^= 0x10; }

// Produces a well-formed store file sealed with the key of a different folder. The bytes are read
// before the temporary folder goes out of scope.
std::vector<uint8_t> SealedByAnotherInstallation() {
  test::TempFolder other;
  PreferencesStore prefs(other.Path());
  prefs.SetInt("gems", 999);
  prefs.Save();
  return test::ReadBytes(other / PreferencesStore::kFileName);
}

// The offsets follow the file layout: version in bytes 4 and 5 with the low byte first, kind in
// byte 6, a reserved byte 7, then a 24-byte nonce from byte 8. The body starts at 32, so 8 + 24 +
// 3 = 35 lies inside it, and the tag is at the end. Signature, version and kind have messages of
// their own, so they must be checked before authentication; a change in the reserved byte is
// caught by authentication alone.
const Damage kDamages[] = {
    {"Empty", [](auto& b, auto&) { b.clear(); }, "the file is empty"},
    {"TruncatedToOneByte", [](auto& b, auto&) { b.resize(1); }, "too short"},
    {"TruncatedToHalf", [](auto& b, auto&) { b.resize(b.size() / 2); }, "fails authentication"},
    {"FlippedBitInSignature", [](auto& b, auto&) { FlipBit(b, 1); }, "bad signature"},
    {"FlippedBitInReservedHeaderByte", [](auto& b, auto&) { FlipBit(b, 7); }, "fails authentication"},
    {"FlippedBitInNonce", [](auto& b, auto&) { FlipBit(b, 12); }, "fails authentication"},
    {"FlippedBitInTag", [](auto& b, auto&) { FlipBit(b, b.size() - 1); }, "fails authentication"},
    {"FlippedBitInBody", [](auto& b, auto&) { FlipBit(b, 8 + 24 + 3); }, "fails authentication"},
    {"AnotherInstallationsKey", [](auto& b, auto&) { b = SealedByAnotherInstallation(); }, "fails authentication"},
    {"UnknownFormatVersion", [](auto& b, auto&) { b.at(4) = 2; b.at(5) = 0; }, "unknown format version 2"},
    {"KindOfAPlainStore", [](auto& b, auto&) { b.at(6) = 2; }, "a plain store where an encrypted store belongs"},
    {"ReplacedByAFolder", [](auto&, auto& f) {
       std::filesystem::remove(f / PreferencesStore::kFileName);
       std::filesystem::create_directory(f / PreferencesStore::kFileName);
     }, "not a regular file"},
};

class DamagedPreferencesFile : public ::testing::TestWithParam<Damage> {
 protected:
  // Applies the current case to the saved file and remembers the resulting bytes. The store must
  // be closed and saved before the call. Inside this class the name means this method, not the
  // struct.
  void Damage() {
    const auto file = folder_ / PreferencesStore::kFileName;
    auto bytes = test::ReadBytes(file);
    damagedBytes_ = bytes;
    GetParam().apply(damagedBytes_, folder_);
    // The folder case has already removed the file and put a directory in its place, so there is
    // nothing to write back to.
    if (std::filesystem::is_regular_file(file)) test::WriteBytes(file, damagedBytes_);
  }

  // The damaged file is kept under a new name, byte for byte.
  void ExpectMovedAside() {
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test. Names that do not begin with the store name and the marker are skipped.
      if (name.rfind(std::string(PreferencesStore::kFileName) + ".damaged-", 0) != 0) continue;
      found = true;
      // A moved-aside directory has no bytes to compare, so finding its name is enough.
      if (entry.is_regular_file()) {
        EXPECT_EQ(test::ReadBytes(entry.path()), damagedBytes_);
      }
    }
    EXPECT_TRUE(found) << "no moved-aside copy";
  }

  test::TempFolder folder_;
  // Set by Damage and compared in ExpectMovedAside, so the calls must come in that order.
  std::vector<uint8_t> damagedBytes_;
};

TEST_P(DamagedPreferencesFile, RecoversTheLastGoodCopy) {
  {
    PreferencesStore prefs(folder_.Path());
    prefs.SetInt("gems", 10);
    prefs.SetString("gameMode", "easy");
    // The long text makes the file big enough that half of it still passes the length check. The
    // truncation case can then reach authentication instead of ending as too short.
    prefs.SetString("theMessage", std::string(200, 'm'));
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("gems", 20);
    ASSERT_TRUE(prefs.Save());  // the first save is now the last good copy
  }
  Damage();
  LogCapture log;
  {
    PreferencesStore prefs(folder_.Path());
    // The value 10 comes from the first save. The 20 of the second save was in the damaged file
    // and is lost, which is the price of falling back one save.
    EXPECT_EQ(prefs.GetInt("gems"), 10);
    EXPECT_EQ(prefs.GetString("gameMode"), "easy");
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged)) << log.All();
    EXPECT_TRUE(log.Contains("restored the last good copy")) << log.All();
    EXPECT_FALSE(prefs.HasUnsavedChanges()) << "the recovered values are written back at once";
  }
  ExpectMovedAside();
  log.Clear();
  // Opening once more shows that the repair reached the disk: the value is still there and no
  // error is logged this time.
  PreferencesStore again(folder_.Path());
  EXPECT_EQ(again.GetInt("gems"), 10);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.All();
}

TEST_P(DamagedPreferencesFile, StartsFromTheDefaultsWithoutAGoodCopy) {
  {
    PreferencesStore prefs(folder_.Path());
    prefs.SetInt("gems", 10);
    prefs.SetString("theMessage", std::string(200, 'm'));
    ASSERT_TRUE(prefs.Save());  // a first save keeps no copy
  }
  // Makes sure there is really no backup; otherwise the store could recover and the case would not
  // test the defaults.
  ASSERT_FALSE(std::filesystem::exists(eng::BackupPath(folder_ / PreferencesStore::kFileName)));
  Damage();
  LogCapture log;
  PreferencesStore prefs(folder_.Path());
  EXPECT_FALSE(prefs.HasKey("gems"));
  EXPECT_EQ(prefs.GetInt("gems", 7), 7);
  EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged)) << log.All();
  EXPECT_TRUE(log.Contains("starting from the defaults")) << log.All();
  ExpectMovedAside();
  // The store works on: the next save makes a good file again.
  prefs.SetInt("gems", 1);
  ASSERT_TRUE(prefs.Save());
  // A separate store reads the value from disk, so the result does not depend on what the first
  // one still holds in memory.
  EXPECT_EQ(PreferencesStore(folder_.Path()).GetInt("gems"), 1);
}

// Supplies the suffix of the generated test names. The framework does not accept spaces there, so
// they are removed.
std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
  std::string name = info.param.name;
  std::erase(name, ' ');
  return name;
}

// The twelve damages run through both tests of the suite, giving 24 cases. A new row in the table
// is picked up without further changes.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPreferencesFile, ::testing::ValuesIn(kDamages), DamageName);

TEST(PreferencesStore, ADamagedLastGoodCopyFallsBackToTheDefaults) {
  test::TempFolder folder;
  {
    PreferencesStore prefs(folder.Path());
    prefs.SetInt("gems", 10);
    prefs.Save();
    prefs.SetInt("gems", 20);
    prefs.Save();
  }
  test::WriteText(folder / PreferencesStore::kFileName, "x");
  // The backup is spoiled as well as the main file, so both attempts to load fail. The store must
  // then start empty and still report what was wrong with the copy.
  test::WriteText(eng::BackupPath(folder / PreferencesStore::kFileName), "");
  LogCapture log;
  PreferencesStore prefs(folder.Path());
  EXPECT_FALSE(prefs.HasKey("gems"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the last good copy")) << log.All();
  EXPECT_TRUE(log.Contains("starting from the defaults")) << log.All();
}

// ---- Interrupted saves ----

struct Interrupted : std::runtime_error {
  // A distinct exception thrown from the save hook stands in for a save that stops midway. Its
  // text is searched for in the log to prove that this was the failure reported.
  Interrupted() : std::runtime_error("interrupted for the test") {}
};

class InterruptedSave : public ::testing::TestWithParam<SaveStep> {};

TEST_P(InterruptedSave, LeavesTheOldOrTheNewContentsWhole) {
  test::TempFolder folder;
  const SaveStep step = GetParam();
  {
    PreferencesStore prefs(folder.Path());
    prefs.SetInt("gems", 1);
    prefs.SetString("gameMode", "easy");
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("gems", 2);
    prefs.SetString("gameMode", "hard");
    // The hook is called as the save reaches its steps, and throwing from it ends the save at the
    // chosen one. The step is captured by value, so the hook does not depend on the local
    // variable.
    prefs.SetSaveStepHook([step](SaveStep reached) {
      if (reached == step) throw Interrupted();
    });
    LogCapture log;
    // The exception must not escape from Save. It becomes a false result and an error line, and
    // the changes stay marked as unsaved so that a later save can write them.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "interrupted for the test"));
    EXPECT_TRUE(prefs.HasUnsavedChanges());
  }
  LogCapture log;
  PreferencesStore prefs(folder.Path());
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.All();
  // Relies on the enum values being in the order the steps happen. Stopping at BackupKept or
  // earlier leaves gems at 1, while stopping at Replaced or FolderFlushed leaves 2, even though
  // Save returned false.
  const bool replaced = step >= SaveStep::Replaced;
  EXPECT_EQ(prefs.GetInt("gems"), replaced ? 2 : 1);
  // Both values must come from the same save. A mix such as gems 2 with "easy" would mean that the
  // file was only partly replaced.
  EXPECT_EQ(prefs.GetString("gameMode"), replaced ? "hard" : "easy");
  // A temporary file left behind by the interrupted save must be gone once the store has been
  // opened again.
  EXPECT_FALSE(std::filesystem::exists(eng::TempPath(folder / PreferencesStore::kFileName)));
}

std::string StepName(const ::testing::TestParamInfo<SaveStep>& info) {
  static const char* kNames[] = {"TempWritten", "TempFlushed", "BackupKept", "Replaced", "FolderFlushed"};
  // The step's numeric value is the index, so the names must stay in enum order and a new step
  // needs an entry here.
  return kNames[int(info.param)];
}

}  // namespace

namespace eng {
// It has to be in the enum's own namespace, because the framework finds it through
// argument-dependent lookup. That is why the unnamed namespace is closed before it and opened
// again after it. The 0 is a dummy index that StepName does not read.
void PrintTo(SaveStep step, std::ostream* os) { *os << StepName({step, 0}); }
}  // namespace eng

namespace {

INSTANTIATE_TEST_SUITE_P(AfterEachStep, InterruptedSave,
                         ::testing::Values(SaveStep::TempWritten, SaveStep::TempFlushed, SaveStep::BackupKept,
                                           SaveStep::Replaced, SaveStep::FolderFlushed),
                         StepName);

TEST(PreferencesStore, AFailedSaveIsLoggedOnceAndRetriedAfterTheNextChange) {
  test::TempFolder folder;
  PreferencesStore prefs(folder.Path());
  bool failing = true;
  int written = 0;
  prefs.SetSaveStepHook([&](SaveStep step) {
    if (failing && step == SaveStep::TempWritten) throw Interrupted();
    // The last step is reached only by a save that went through, so this counts completed saves.
    written += step == SaveStep::FolderFlushed;
  });
  LogCapture log;
  prefs.SetInt("gems", 1);
  EXPECT_FALSE(prefs.SaveIfChanged());
  // Nothing has changed since the failure, so this call gives up without trying again. The new
  // value set next is what permits another attempt.
  EXPECT_FALSE(prefs.SaveIfChanged());  // not retried every frame
  prefs.SetInt("gems", 2);
  EXPECT_FALSE(prefs.SaveIfChanged());  // retried after a change, failing again silently
  EXPECT_EQ(log.Count("saving failed"), 1) << log.All();
  failing = false;
  // An explicit Save tries regardless of the earlier failures. It succeeds now, and the log tells
  // that saving works again.
  EXPECT_TRUE(prefs.Save());
  // The failed attempts stopped at the first step and added nothing, so the count is exactly 1.
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(log.Contains("again"));
  EXPECT_EQ(PreferencesStore(folder.Path()).GetInt("gems"), 2);
}

}  // namespace
