#pragma once
// The encrypted preferences store of the game: typed values by plain, case-sensitive string key.
// Every reader passes its own default; a value read with another type than it was written with
// gives that default and a log line. A setter returns false (and logs) when the value would
// make the file larger than the store can read back; the key then keeps its old value. The file "preferences.store" is sealed with libsodium under
// the installation's key "preferences.key" beside it (see store_key.h, store_format.h).
//
//   eng::PreferencesStore prefs(folder);          // loads, recovering a damaged file
//   prefs.SetInt("health", 5);
//   int health = prefs.GetInt("health", 5);
//   prefs.Save();                                 // or let StoreModule save at the end of the frame

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_base.h"

namespace eng {

class PreferencesStore : public StoreBase {
 public:
  static constexpr const char* kFileName = "preferences.store";
  static constexpr const char* kKeyFileName = "preferences.key";

  // Opens (and if needed creates) the store in `folder`; an empty folder gives a memory-only
  // store. Throws StoreError when the key can be neither read nor made.
  explicit PreferencesStore(const std::filesystem::path& folder);
  ~PreferencesStore() override;

  int GetInt(std::string_view key, int fallback = 0) const { return Get<int32_t>(key, fallback); }
  int64_t GetLong(std::string_view key, int64_t fallback = 0) const { return Get<int64_t>(key, fallback); }
  float GetFloat(std::string_view key, float fallback = 0) const { return Get<float>(key, fallback); }
  std::string GetString(std::string_view key, std::string fallback = {}) const {
    return Get<std::string>(key, std::move(fallback));
  }
  bool GetBool(std::string_view key, bool fallback = false) const { return Get<bool>(key, fallback); }
  std::vector<std::string> GetStringArray(std::string_view key, std::vector<std::string> fallback = {}) const {
    return Get<std::vector<std::string>>(key, std::move(fallback));
  }
  Vector3 GetVector3(std::string_view key, Vector3 fallback = {}) const {
    return Get<Vector3>(key, fallback);
  }

  bool SetInt(std::string_view key, int value) { return Set<int32_t>(key, value); }
  bool SetLong(std::string_view key, int64_t value) { return Set<int64_t>(key, value); }
  bool SetFloat(std::string_view key, float value) { return Set<float>(key, value); }
  bool SetString(std::string_view key, std::string value) { return Set<std::string>(key, std::move(value)); }
  bool SetBool(std::string_view key, bool value) { return Set<bool>(key, value); }
  bool SetStringArray(std::string_view key, std::vector<std::string> value) {
    return Set<std::vector<std::string>>(key, std::move(value));
  }
  bool SetVector3(std::string_view key, Vector3 value) { return Set<Vector3>(key, value); }

 protected:
  store_format::Bytes Encode(const StoredValues& values) const override;
  bool Decode(std::span<const uint8_t> file, StoredValues& values, std::string* error) const override;

 private:
  store_format::Key key_{};
};

}  // namespace eng
