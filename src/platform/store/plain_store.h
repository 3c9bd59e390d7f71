#pragma once
// The plain store of the level editor's keys (save slots, the working copy, the sender's
// address): int, float and string values, unencrypted but checksummed, in "editor.store".
// Same rules as the preferences store: caller's defaults, type checks, atomic saves, recovery.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/store_base.h"

namespace eng {

class PlainStore : public StoreBase {
 public:
  static constexpr const char* kFileName = "editor.store";

  // An empty folder gives a memory-only store. Throws StoreError when the folder cannot be made.
  explicit PlainStore(const std::filesystem::path& folder);

  int GetInt(std::string_view key, int fallback = 0) const { return Get<int32_t>(key, fallback); }
  float GetFloat(std::string_view key, float fallback = 0) const { return Get<float>(key, fallback); }
  std::string GetString(std::string_view key, std::string fallback = {}) const {
    return Get<std::string>(key, std::move(fallback));
  }

  bool SetInt(std::string_view key, int value) { return Set<int32_t>(key, value); }
  bool SetFloat(std::string_view key, float value) { return Set<float>(key, value); }
  bool SetString(std::string_view key, std::string value) { return Set<std::string>(key, std::move(value)); }

 protected:
  store_format::Bytes Encode(const StoredValues& values) const override;
  bool Decode(std::span<const uint8_t> file, StoredValues& values, std::string* error) const override;
};

}  // namespace eng
