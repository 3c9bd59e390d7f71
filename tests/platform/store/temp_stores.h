#pragma once
// For tests of game code: live stores (eng::Prefs) on a fresh temporary folder, removed after.
//
//   test::TempStores stores;               // in a fixture, before the code under test runs
//   engine.AddModule(&stores.Module(), 100);  // when the test runs frames

#include "platform/store/store_module.h"
#include "platform/store/temp_folder.h"

namespace test {

class TempStores {
 public:
  TempStores() : module_(folder_.Path()) {}
  eng::StoreModule& Module() { return module_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }

 private:
  TempFolder folder_;
  eng::StoreModule module_;
};

}  // namespace test
