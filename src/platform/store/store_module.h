#pragma once
// The live stores of a run, and the engine module that saves them.
//
// The app (and a test fixture) makes one StoreModule for the data folder and adds it to the
// engine's modules; while it lives, game code reaches the stores through eng::Prefs:
//
//   eng::StoreModule stores(eng::PrepareDataFolder(args.dataDir));
//   engine.AddModule(&stores);
//   ...
//   eng::Prefs::Encrypted().SetInt("gems", gems);      // game keys
//   eng::Prefs::Plain().GetString("slot4", "");         // editor keys
//
// Saving: at the end of any frame that changed a store (OnEndOfFrame), before a scene is
// unloaded (OnSceneUnloading) and on quit (OnQuit); the destructor saves what is still pending.

#include <filesystem>

#include "platform/core/module.h"
#include "platform/store/plain_store.h"
#include "platform/store/preferences_store.h"

namespace eng {

class StoreModule : public EngineModule {
 public:
  // Opens both stores in `dataFolder` (see PrepareDataFolder) and makes them the live ones.
  // Throws StoreError when the folder or the key cannot be used. One at a time.
  explicit StoreModule(const std::filesystem::path& dataFolder);
  ~StoreModule() override;
  StoreModule(const StoreModule&) = delete;
  StoreModule& operator=(const StoreModule&) = delete;

  PreferencesStore& Encrypted() { return encrypted_; }
  PlainStore& Plain() { return plain_; }
  const std::filesystem::path& DataFolder() const { return folder_; }

  // Saves each store with unsaved changes; false when a save failed (logged by the store).
  bool SaveAll();

  void OnEndOfFrame() override;
  void OnSceneUnloading() override;
  void OnQuit() override;

 private:
  std::filesystem::path folder_;
  PreferencesStore encrypted_;
  PlainStore plain_;
};

// The live stores. Without a StoreModule (a bare unit test of game code) they are memory-only
// stores that never save, and the first use says so in the log.
namespace Prefs {
PreferencesStore& Encrypted();
PlainStore& Plain();
bool IsPersistent();
// Saves the live stores now (quitting); true when everything is on disk.
bool SaveAll();
}  // namespace Prefs

}  // namespace eng
