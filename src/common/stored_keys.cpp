/*
 * Passes typed reads and writes to the encrypted preferences store, with the name and default
 * taken from the key entry. Only ints are checked, and only when read: Write stores what it is
 * given, and a later Read replaces a bad value with the default. Nothing is cached here, so each
 * call goes to the store.
 */
#include "common/stored_keys.h"

#include "platform/core/log.h"
#include "platform/store/store_module.h"

namespace fk {

namespace keys {
bool IsMissionNumber(int value) { return value >= 1; }
bool IsOutfitIndex(int value) { return value >= 0 && value <= 20; }
}  // namespace keys

namespace {
eng::PreferencesStore& Store() { return eng::Prefs::Encrypted(); }
}  // namespace

int Read(const keys::IntKey& key) { return ReadOr(key, key.fallback); }

// The fallback is returned unchecked, so a caller's own default must already satisfy key.valid.
// For example, a stored activeWorld of 15 fails IsLevelCode and reads as 11. The bad value stays
// in the store and is logged again at the next read.
int ReadOr(const keys::IntKey& key, int fallback) {
  const int value = Store().GetInt(key.name, fallback);
  if (key.valid != nullptr && !key.valid(value)) {
    eng::Log::Warning("stored \"" + std::string(key.name) + "\" = " + std::to_string(value) +
                      " is out of range; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

float Read(const keys::FloatKey& key) { return Store().GetFloat(key.name, key.fallback); }
std::string Read(const keys::StringKey& key) { return Store().GetString(key.name, key.fallback); }
std::string ReadOr(const keys::StringKey& key, const std::string& fallback) {
  return Store().GetString(key.name, fallback);
}
bool Read(const keys::BoolKey& key) { return Store().GetBool(key.name, key.fallback); }
std::vector<std::string> Read(const keys::StringArrayKey& key) { return Store().GetStringArray(key.name); }
eng::Vector3 Read(const keys::Vector3Key& key) { return Store().GetVector3(key.name, key.fallback); }
eng::Vector3 ReadOr(const keys::Vector3Key& key, eng::Vector3 fallback) {
  return Store().GetVector3(key.name, fallback);
}
bool Has(const char* keyName) { return Store().HasKey(keyName); }
bool HoldsValid(const keys::IntKey& key) {
  if (!Store().HasKey(key.name)) return false;
  // Presence is settled above, so a key without a check is valid by being there.
  return key.valid == nullptr || key.valid(Store().GetInt(key.name, key.fallback));
}

void Write(const keys::IntKey& key, int value) { Store().SetInt(key.name, value); }
void Write(const keys::FloatKey& key, float value) { Store().SetFloat(key.name, value); }
void Write(const keys::StringKey& key, std::string value) { Store().SetString(key.name, std::move(value)); }
void Write(const keys::BoolKey& key, bool value) { Store().SetBool(key.name, value); }
void Write(const keys::StringArrayKey& key, std::vector<std::string> value) {
  Store().SetStringArray(key.name, std::move(value));
}
void Write(const keys::Vector3Key& key, eng::Vector3 value) { Store().SetVector3(key.name, value); }

}  // namespace fk
