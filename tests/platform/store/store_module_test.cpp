/*
 * Calls a store module's frame, unload and quit hooks directly, without an engine, and checks when
 * its two stores are written. Changes go in through the global Prefs, which reach the module's
 * stores while a module exists and a memory-only store otherwise. Saves are observed by counting
 * save steps and by opening the same folder again. A second module throws while one is alive, so
 * tests that need another end the first one's scope beforehand.
 */
#include "platform/store/store_module.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/temp_stores.h"

namespace {

using eng::LogCapture;
namespace Prefs = eng::Prefs;
using eng::SaveStep;
using eng::StoreModule;

// Counts whole saves of each store of a module.
struct SaveCounter {
  // A save reports several steps; adding the result of the comparison counts only the folder
  // flush, so one whole save adds one. The hooks capture this object's address, so it must stay in
  // place while they are set.
  explicit SaveCounter(StoreModule& stores) : stores_(stores) {
    stores.Encrypted().SetSaveStepHook([this](SaveStep s) { encrypted += s == SaveStep::FolderFlushed; });
    stores.Plain().SetSaveStepHook([this](SaveStep s) { plain += s == SaveStep::FolderFlushed; });
  }
  // The counter is destroyed before the module, which may still save pending changes as it shuts
  // down. Without clearing the hooks, that save would call into a dead counter.
  ~SaveCounter() {
    stores_.Encrypted().SetSaveStepHook({});
    stores_.Plain().SetSaveStepHook({});
  }
  StoreModule& stores_;
  int encrypted = 0;
  int plain = 0;
};

TEST(StoreModule, SavesAtTheEndOfAFrameThatChangedAStoreOnly) {
  test::TempFolder folder;
  StoreModule stores(folder.Path());
  SaveCounter saves(stores);
  stores.OnEndOfFrame();
  EXPECT_EQ(saves.encrypted + saves.plain, 0);

  Prefs::Encrypted().SetInt("gems", 5);
  Prefs::Encrypted().SetInt("score", 100);
  // Two changes in one frame lead to a single save.
  stores.OnEndOfFrame();
  EXPECT_EQ(saves.encrypted, 1);
  EXPECT_EQ(saves.plain, 0);
  stores.OnEndOfFrame();
  EXPECT_EQ(saves.encrypted, 1);

  Prefs::Plain().SetString("slot0", "level");
  stores.OnEndOfFrame();
  EXPECT_EQ(saves.plain, 1);
  EXPECT_EQ(eng::PlainStore(folder.Path()).GetString("slot0"), "level");
  EXPECT_EQ(eng::PreferencesStore(folder.Path()).GetInt("score"), 100);
}

TEST(StoreModule, SceneChangeQuitAndShutdownSavePendingChanges) {
  test::TempFolder folder;
  {
    StoreModule stores(folder.Path());
    SaveCounter saves(stores);
    Prefs::Encrypted().SetString("activeWorld", "12");
    stores.OnSceneUnloading();
    EXPECT_EQ(saves.encrypted, 1);
    Prefs::Encrypted().SetInt("gems", 2);
    EXPECT_TRUE(Prefs::SaveAll());
    EXPECT_EQ(saves.encrypted, 2);
    Prefs::Plain().SetInt("currentlyEditedLevel", 3);
    stores.OnQuit();
    EXPECT_EQ(saves.plain, 1);
    Prefs::Encrypted().SetBool("showScore", true);  // changed after the last hook
  }
  StoreModule stores(folder.Path());
  EXPECT_EQ(Prefs::Encrypted().GetString("activeWorld"), "12");
  EXPECT_EQ(Prefs::Encrypted().GetInt("gems"), 2);
  EXPECT_TRUE(Prefs::Encrypted().GetBool("showScore"));
  EXPECT_EQ(Prefs::Plain().GetInt("currentlyEditedLevel"), 3);
}

TEST(StoreModule, WithoutAModuleThePrefsAreMemoryOnlyAndSaySo) {
  // Holds only if no module from an earlier test is still alive.
  ASSERT_FALSE(Prefs::IsPersistent());
  LogCapture log;
  Prefs::Encrypted().SetInt("gems", 1);
  EXPECT_EQ(Prefs::Encrypted().GetInt("gems"), 1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "memory-only")) << log.All();
  EXPECT_FALSE(Prefs::SaveAll());

  test::TempFolder folder;
  {
    StoreModule stores(folder.Path());
    EXPECT_TRUE(Prefs::IsPersistent());
    EXPECT_FALSE(Prefs::Encrypted().HasKey("gems")) << "the live store, not the memory one";
    EXPECT_THROW(StoreModule second(folder.Path()), std::logic_error);
  }
  EXPECT_FALSE(Prefs::IsPersistent());

  // The helper for tests of game code.
  std::filesystem::path used;
  {
    test::TempStores temp;
    // Kept outside the block because the helper is gone by the time the folder is checked.
    used = temp.Folder();
    Prefs::Encrypted().SetInt("gems", 3);
  }
  EXPECT_FALSE(std::filesystem::exists(used));
}

}  // namespace
