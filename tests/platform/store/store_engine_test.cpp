// The stores inside the engine's frame loop: saved at the end of a frame that changed them,
// before a scene is unloaded, and on quit.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/store/store_module.h"
#include "platform/store/temp_folder.h"

namespace {

// Changes the encrypted store on every frame through the global Prefs, so each frame has something
// to save. The increment comes before the write, so the first frame stores 1.
class GemCounter : public eng::Component {
  FK_COMPONENT(GemCounter)
 public:
  int gems = 0;
  void OnFrame() override { eng::Prefs::Encrypted().SetInt("gems", ++gems); }
};

void GemCounter::Describe(eng::ClassBuilder<GemCounter>& c) { c.Field("gems", &GemCounter::gems); }

class StoresInTheEngine : public ::testing::Test {
 protected:
  StoresInTheEngine() : engine(Config()), stores(folder.Path()) {
    eng::RegisterComponent<GemCounter>();
    engine.AddModule(&stores, 100);
  }
  ~StoresInTheEngine() override { engine.RemoveModule(&stores); }
  static eng::EngineConfig Config() {
    eng::EngineConfig c;
    c.assetsDir = FK_TEST_FIXTURES "/core";
    return c;
  }
  // Opens a separate store on the same folder, so the value comes from disk and not from the live
  // store's memory; -1 means the key was not saved.
  int GemsOnDisk() const { return eng::PreferencesStore(folder.Path()).GetInt("gems", -1); }

  // Declaration order matters: the folder is built first and removed last, so it exists for as
  // long as the stores that use its path.
  test::TempFolder folder;
  eng::Engine engine;
  eng::StoreModule stores;
};

TEST_F(StoresInTheEngine, EachFrameThatChangesAStoreEndsWithItOnDisk) {
  engine.CreateObject("counter")->AddComponent<GemCounter>();
  engine.RunFrame();
  EXPECT_EQ(GemsOnDisk(), 1);
  engine.RunFrame();
  EXPECT_EQ(GemsOnDisk(), 2);
  EXPECT_FALSE(stores.Encrypted().HasUnsavedChanges());
}

// No frame is run between a change and its check, so the end-of-frame save cannot be what wrote
// the value.
TEST_F(StoresInTheEngine, SceneChangeAndQuitSave) {
  eng::Prefs::Encrypted().SetInt("gems", 5);
  ASSERT_EQ(engine.LoadSceneNow("second"), "");
  EXPECT_EQ(GemsOnDisk(), 5);
  eng::Prefs::Plain().SetString("slot1", "level");
  engine.Quit();
  EXPECT_EQ(eng::PlainStore(folder.Path()).GetString("slot1"), "level");
}

}  // namespace
