/*
 * Supplies StoreBase with an unencrypted file format and limits it to int, float and string
 * values.
 */
#include "platform/store/plain_store.h"

namespace eng {

PlainStore::PlainStore(const std::filesystem::path& folder) : StoreBase(folder, kFileName, "plain store") {
  // Returns before any disk access, leaving the store in memory only.
  if (folder.empty()) return;
  EnsureFolder(folder);
  // Called from this body because virtual calls reach this class's Decode only once StoreBase is
  // constructed.
  Load();
}

store_format::Bytes PlainStore::Encode(const StoredValues& values) const { return store_format::WritePlain(values); }

bool PlainStore::Decode(std::span<const uint8_t> file, StoredValues& values, std::string* error) const {
  if (!store_format::ReadPlain(file, values, error)) return false;
  // Only the three plain types belong here; anything else is not a file we wrote.
  for (const auto& [key, value] : values) {
    if (!std::holds_alternative<int32_t>(value) && !std::holds_alternative<float>(value) &&
        !std::holds_alternative<std::string>(value)) {
      *error = "key \"" + key + "\" holds a " + StoredTypeName(value) + ", which a plain store does not keep";
      // ReadPlain has already filled values, so they are dropped to keep a refused file from being
      // partly used.
      values.clear();
      return false;
    }
  }
  return true;
}

}  // namespace eng
