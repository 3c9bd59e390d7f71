/*
 * Supplies StoreBase with a sealed file format, using a key kept in the same folder as the store.
 */
#include "platform/store/preferences_store.h"

#include <sodium.h>

#include "platform/store/store_key.h"

namespace eng {

PreferencesStore::PreferencesStore(const std::filesystem::path& folder)
    : StoreBase(folder, kFileName, "preferences store") {
  if (folder.empty()) return;
  EnsureFolder(folder);
  // The key must be in place before Load, since Decode unseals with it.
  key_ = LoadOrCreateStoreKey(folder / kKeyFileName);
  Load();
}

// sodium_memzero is used because a plain memset before destruction may be optimised away.
PreferencesStore::~PreferencesStore() { sodium_memzero(key_.data(), key_.size()); }

store_format::Bytes PreferencesStore::Encode(const StoredValues& values) const {
  return store_format::Seal(values, key_);
}

bool PreferencesStore::Decode(std::span<const uint8_t> file, StoredValues& values, std::string* error) const {
  return store_format::Unseal(file, key_, values, error);
}

}  // namespace eng
