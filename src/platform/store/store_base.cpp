/*
 * Holds the values in memory and decides when they go to disk and which copy to load, leaving the
 * byte format to the derived class through Encode and Decode. A change sets dirty_, and only a
 * successful Write clears it. fileIsGood_ guards the backup: it becomes true after a whole read or
 * write of the main file, and only then may a save turn that file into the backup. Load has to
 * wait for the derived constructor, because Decode is not available while the base is being
 * constructed.
 */
#include "platform/store/store_base.h"

#include "platform/core/log.h"

namespace eng {

StoreBase::StoreBase(const std::filesystem::path& folder, std::string_view fileName, std::string_view logName)
    : logName_(logName) {
  if (!folder.empty()) file_ = folder / fileName;
}

bool StoreBase::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoreBase::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  // Subtracted before the erase, while the value can still be measured.
  bodyBytes_ -= store_format::EntryBytes(key, store_format::ValueBytes(it->second));
  values_.erase(it);
  Changed(key);
}

void StoreBase::DeleteAll() {
  // An already empty store owes no save.
  if (values_.empty()) return;
  values_.clear();
  bodyBytes_ = store_format::kEmptyBodyBytes;
  warned_.clear();
  dirty_ = true;
  failedSinceChange_ = false;
}

// A new change gives SaveIfChanged another try after a failure, and lets wrong-type warnings for
// this key appear again, whatever type they were about.
void StoreBase::Changed(std::string_view key) {
  dirty_ = true;
  failedSinceChange_ = false;
  for (auto it = warned_.begin(); it != warned_.end();) {
    it = it->first == key ? warned_.erase(it) : std::next(it);
  }
}

void StoreBase::WarnWrongType(const std::string& key, const StoredValue& held, const char* wanted) const {
  // Once per key and type until the key is written again: readers run every frame.
  if (!warned_.emplace(key, wanted).second) return;
  Log::Warning(logName_ + ": key \"" + key + "\" holds " + StoredTypeName(held) + ", read as " + wanted +
               "; using the caller's default");
}

void StoreBase::RefuseTooLarge(std::string_view key, size_t bodyBytes) const {
  Log::Error(logName_ + ": refused to keep \"" + Log::Escape(key) + "\": the store would take " +
             std::to_string(bodyBytes) + " bytes, more than the " + std::to_string(store_format::kMaxBodyBytes) +
             " it can read back; the key keeps its old value");
}

// Loading fills values_ without going through Set, so the running total that Set checks against
// its limit is recounted from scratch.
void StoreBase::CountBytes() {
  bodyBytes_ = store_format::kEmptyBodyBytes;
  for (const auto& [key, value] : values_) bodyBytes_ += store_format::EntryBytes(key, store_format::ValueBytes(value));
}

// `error` must not be null: it receives the reason when the file cannot be read.
bool StoreBase::ReadFile(const std::filesystem::path& file, StoredValues& values, std::string* error) const {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(file, store_format::kMaxFileBytes);
  } catch (const StoreError& e) {
    *error = e.what();
    return false;
  }
  return Decode(bytes, values, error);
}

void StoreBase::Load() {
  LoadValues();
  CountBytes();
}

void StoreBase::LoadValues() {
  if (file_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(TempPath(file_), ec);  // an interrupted save never replaced the file
  const auto backup = BackupPath(file_);
  bool damaged = false;
  if (std::filesystem::exists(file_, ec)) {
    std::string error;
    if (ReadFile(file_, values_, &error)) {
      // From here on, the next save keeps this file as the backup.
      fileIsGood_ = true;
      return;
    }
    damaged = true;
    const auto aside = MoveAside(file_);
    Log::Error(logName_ + ": " + file_.string() + " cannot be read: " + error + "; " +
               (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside.string()));
  }
  // Also reached when the main file is simply missing, which is not counted as damage.
  if (std::filesystem::exists(backup, ec)) {
    std::string error;
    if (ReadFile(backup, values_, &error)) {
      Log::Warning(logName_ + ": restored the last good copy " + backup.string());
      // Put the main file back at once, so that the recovery does not hang on the next change.
      dirty_ = true;
      // fileIsGood_ is still false, so this save leaves the backup just read in place. If it
      // fails, the values stay loaded and dirty.
      Save();
      return;
    }
    const auto aside = MoveAside(backup);
    Log::Error(logName_ + ": the last good copy " + backup.string() + " cannot be read either: " + error + "; " +
               (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside.string()));
  }
  if (damaged) Log::Warning(logName_ + ": starting from the defaults");
}

// A memory-only store returns false while it holds changes, since they have nowhere to go.
bool StoreBase::Save() {
  if (!dirty_) return true;
  if (file_.empty()) return false;
  return Write();
}

bool StoreBase::SaveIfChanged() {
  // Returns true when nothing is pending and false while a failed save waits for the next change.
  if (!dirty_ || failedSinceChange_) return !dirty_;
  return Save();
}

bool StoreBase::Write() {
  try {
    const store_format::Bytes bytes = Encode(values_);
    // Set keeps the values within bounds; this holds the line should a value slip past it.
    if (bytes.size() > store_format::kMaxFileBytes) {
      throw StoreError(file_.string() + " would be " + std::to_string(bytes.size()) + " bytes, more than the " +
                       std::to_string(store_format::kMaxFileBytes) + " a store reads back; not written");
    }
    // Until this call the disk is untouched, so a failure in Encode or an oversized result leaves
    // both copies as they were.
    ReplaceFileAtomically(file_, bytes, fileIsGood_, hook_);
  } catch (const std::exception& e) {
    // failing_ outlasts new changes and keeps the log to one line per run of failures, whereas
    // failedSinceChange_ is reset by each change and only holds back SaveIfChanged.
    if (!failing_) Log::Error(logName_ + ": saving failed: " + e.what());
    failing_ = true;
    failedSinceChange_ = true;
    return false;
  }
  if (failing_) Log::Info(logName_ + ": saved " + file_.string() + " again");
  failing_ = false;
  dirty_ = false;
  failedSinceChange_ = false;
  fileIsGood_ = true;
  return true;
}

}  // namespace eng
