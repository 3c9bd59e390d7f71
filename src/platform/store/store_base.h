#pragma once
// What the two stores share: typed values in memory, seen at once by later reads; a file that
// is loaded once, recovered from its last good copy when damaged, and replaced atomically.
// Main thread only.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/store/store_file.h"
#include "platform/store/store_format.h"
#include "platform/store/stored_value.h"

namespace eng {

class StoreBase {
 public:
  virtual ~StoreBase() = default;
  StoreBase(const StoreBase&) = delete;
  StoreBase& operator=(const StoreBase&) = delete;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file now when something changed since the last save. Returns false (and logs,
  // once per run of failures) when the write failed; the changes stay pending.
  bool Save();
  // Like Save, but does not retry a save that failed until something changes again: the
  // end-of-frame path, which must not try (and log) every frame while the disk is full.
  bool SaveIfChanged();
  bool HasUnsavedChanges() const { return dirty_; }

  // Every value held now, in key order (whole-game checks compare them).
  const StoredValues& Values() const { return values_; }
  // Empty for a memory-only store.
  const std::filesystem::path& File() const { return file_; }
  // Tests: runs after each step of the atomic write (throw from it to interrupt a save).
  void SetSaveStepHook(SaveStepHook hook) { hook_ = std::move(hook); }

 protected:
  // An empty folder makes a memory-only store that never touches the disk.
  StoreBase(const std::filesystem::path& folder, std::string_view fileName, std::string_view logName);

  // Reads the file (or its last good copy); derived constructors call it once their key is ready.
  void Load();

  template <class T>
  T Get(std::string_view key, T fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    WarnWrongType(it->first, it->second, StoredTypeName<T>());
    return fallback;
  }

  // False (with a log line, the old value kept) when the store would grow beyond what it can
  // read back.
  template <class T>
  bool Set(std::string_view key, T value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
      if (const T* old = std::get_if<T>(&it->second); old && *old == value) return true;  // no save owed
    }
    const size_t oldBytes = it == values_.end() ? 0 : store_format::EntryBytes(key, store_format::ValueBytes(it->second));
    const size_t newBytes = store_format::EntryBytes(key, store_format::ValueBytes(value));
    if (bodyBytes_ - oldBytes + newBytes > store_format::kMaxBodyBytes) {
      RefuseTooLarge(key, bodyBytes_ - oldBytes + newBytes);
      return false;
    }
    if (it == values_.end()) {
      values_.emplace(std::string(key), StoredValue(std::move(value)));
    } else {
      it->second = std::move(value);
    }
    bodyBytes_ = bodyBytes_ - oldBytes + newBytes;
    Changed(key);
    return true;
  }

  virtual store_format::Bytes Encode(const StoredValues& values) const = 0;
  virtual bool Decode(std::span<const uint8_t> file, StoredValues& values, std::string* error) const = 0;

 private:
  bool ReadFile(const std::filesystem::path& file, StoredValues& values, std::string* error) const;
  void Changed(std::string_view key);
  void WarnWrongType(const std::string& key, const StoredValue& held, const char* wanted) const;
  void RefuseTooLarge(std::string_view key, size_t bodyBytes) const;
  void LoadValues();
  void CountBytes();
  bool Write();

  std::filesystem::path file_;
  std::string logName_;
  StoredValues values_;
  size_t bodyBytes_ = store_format::kEmptyBodyBytes;  // what values_ take in a file's body
  bool dirty_ = false;
  bool failedSinceChange_ = false;
  bool failing_ = false;  // the last write failed: logged once until one succeeds
  bool fileIsGood_ = false;  // the file on disk is one we read or wrote whole: worth keeping as backup
  SaveStepHook hook_;
  mutable std::set<std::pair<std::string, std::string>, std::less<>> warned_;
};

}  // namespace eng
