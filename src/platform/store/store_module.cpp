#include "platform/store/store_module.h"

#include <stdexcept>

#include "platform/core/log.h"

namespace eng {
namespace {

StoreModule* live = nullptr;

struct MemoryStores {
  MemoryStores() { Log::Error("store: no StoreModule is set up; using memory-only stores that are never saved"); }
  PreferencesStore encrypted{std::filesystem::path()};
  PlainStore plain{std::filesystem::path()};
};

MemoryStores& Memory() {
  static MemoryStores stores;
  return stores;
}

const std::filesystem::path& CheckedFolder(const std::filesystem::path& folder) {
  if (live) throw std::logic_error("a StoreModule is already live");
  if (folder.empty()) throw StoreError("StoreModule needs a data folder");
  return folder;
}

}  // namespace

StoreModule::StoreModule(const std::filesystem::path& dataFolder)
    : folder_(CheckedFolder(dataFolder)), encrypted_(folder_), plain_(folder_) {
  live = this;
}

StoreModule::~StoreModule() {
  SaveAll();
  if (live == this) live = nullptr;
}

bool StoreModule::SaveAll() {
  const bool encryptedSaved = encrypted_.Save();
  const bool plainSaved = plain_.Save();
  return encryptedSaved && plainSaved;
}

void StoreModule::OnEndOfFrame() {
  encrypted_.SaveIfChanged();
  plain_.SaveIfChanged();
}

void StoreModule::OnSceneUnloading() { SaveAll(); }
void StoreModule::OnQuit() { SaveAll(); }

namespace Prefs {

PreferencesStore& Encrypted() { return live ? live->Encrypted() : Memory().encrypted; }
PlainStore& Plain() { return live ? live->Plain() : Memory().plain; }
bool IsPersistent() { return live != nullptr; }
bool SaveAll() { return live ? live->SaveAll() : false; }

}  // namespace Prefs
}  // namespace eng
